#pragma once

#include <QString>

#include <stdexcept>

// A failure of the namespace controls, with the text shown to the user.
class EShellError : public std::runtime_error {
public:
    explicit EShellError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString Message() const { return m_message; }

private:
    QString m_message;
};
