#pragma once

// Keeps a text list with the form that owns it (the command catalogue text
// of the main window). Assigning copies the lines.

#include <QObject>
#include <QStringList>

class TOnFormStringList : public QObject {
    Q_OBJECT
public:
    explicit TOnFormStringList(QObject* parent = nullptr) : QObject(parent) {}

    const QStringList& Lines() const { return m_lines; }
    QStringList& Lines() { return m_lines; }
    void SetLines(const QStringList& lines) { m_lines = lines; }
    // The lines joined with CRLF, and back.
    QString Text() const { return m_lines.join(QStringLiteral("\r\n")); }
    void SetText(const QString& text);

private:
    QStringList m_lines;
};
