#pragma once

#include <QMessageBox>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QWidget;

// The one place where the program shows a message box. Higher layers map
// their own button and result codes onto QMessageBox's; tests install a
// responder that answers instead of a user.
namespace ui {

struct MessageRequest {
    QWidget* owner = nullptr;
    QString title;         // window title; empty: the application's name
    QString instruction;   // main instruction (shown emphasised); may be empty
    QString content;       // the message text
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Where the box goes (its top-left, from its size and the work area of
    // its screen); centred on its owner when not given.
    std::function<QPoint(QSize size, QRect workArea)> place;
};

// Shows the request modal to its owner and answers the button pressed
// (QMessageBox::NoButton when the box was closed without one).
QMessageBox::StandardButton ShowMessageBox(const MessageRequest& request);

using MessageResponder = std::function<QMessageBox::StandardButton(const MessageRequest&)>;

// Installs a responder that answers every message box for the lifetime of the
// object (the requests it saw are kept), then restores the one before it.
class ScopedMessageResponder {
public:
    explicit ScopedMessageResponder(MessageResponder responder);
    // Answers every request with the same button.
    explicit ScopedMessageResponder(QMessageBox::StandardButton answer);
    ~ScopedMessageResponder();
    ScopedMessageResponder(const ScopedMessageResponder&) = delete;
    ScopedMessageResponder& operator=(const ScopedMessageResponder&) = delete;

    const std::vector<MessageRequest>& requests() const { return m_requests; }

private:
    MessageResponder m_responder;
    MessageResponder m_previous;
    std::vector<MessageRequest> m_requests;
};

} // namespace ui
