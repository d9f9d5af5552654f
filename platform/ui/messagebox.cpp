/*
 * Shows a message box and waits for its answer, or passes the request to a responder when one is
 * installed. Both paths meet in one static slot, which ShowMessageBox reads at each call and
 * ScopedMessageResponder fills and later restores.
 */
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QPushButton>

namespace ui {
namespace {

// Answers a reference, so that assigning to it replaces the installed responder; an empty function
// means real boxes are shown.
MessageResponder& responder()
{
    static MessageResponder r;
    return r;
}

} // namespace

QMessageBox::StandardButton ShowMessageBox(const MessageRequest& request)
{
    if (responder())
        return responder()(request);

    QMessageBox box(request.owner);
    box.setWindowTitle(request.title.isEmpty() ? QApplication::applicationDisplayName() : request.title);
    box.setIcon(request.icon);
    // Markup in a message, such as a quoted tag, appears as typed.
    box.setTextFormat(Qt::PlainText);
    if (request.instruction.isEmpty()) {
        box.setText(request.content);
    } else {
        box.setText(request.instruction);
        box.setInformativeText(request.content);
    }
    box.setStandardButtons(request.buttons);
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    if (request.place) {
        // The size must be settled first, because place computes the position from it.
        box.adjustSize();
        const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
        const QRect work = screen ? screen->availableGeometry() : QRect();
        box.move(request.place(box.size(), work));
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (!clicked)
        return QMessageBox::NoButton;
    return box.standardButton(clicked);
}

ScopedMessageResponder::ScopedMessageResponder(MessageResponder answer) : m_responder(std::move(answer))
{
    m_previous = responder();
    // The lambda holds this object's address, so nested responders must end in reverse order;
    // otherwise a restored one would call into a destroyed object.
    responder() = [this](const MessageRequest& request) {
        m_requests.push_back(request);
        return m_responder(request);
    };
}

ScopedMessageResponder::ScopedMessageResponder(QMessageBox::StandardButton answer)
    : ScopedMessageResponder([answer](const MessageRequest&) { return answer; })
{
}

ScopedMessageResponder::~ScopedMessageResponder()
{
    responder() = m_previous;
}

} // namespace ui
