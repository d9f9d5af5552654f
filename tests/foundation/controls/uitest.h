/*
 * Sends made-up key and mouse input to Qt widgets and runs the event loop while a test waits for a
 * result. Both mouse roads and the key helpers share one clock, and both mouse roads share one set
 * of held buttons; these last for the whole process, so a press stays held in later events until a
 * release of the same button. The click helpers are built from a press and a release, and each of
 * those advances the clock before it sends. The waiting helpers process events in short slices, so
 * timers and posted events run while the condition is polled.
 */
#pragma once

// Input for the widget tests: keys and mouse events delivered the way Qt's
// test library delivers them (a shortcut-override pass, then the key event;
// mouse events sent to the widget with the buttons held so far), plus the
// window-system road for mouse events that must follow mouse grabs across
// top-level windows.

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <functional>

// Exported by QtGui for the test library.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace uitest {

// Returned by reference so that the senders can advance it. The static sits in an inline function,
// so all translation units of a test program share one clock, and event times keep rising from
// test to test.
inline ulong& timestamp()
{
    static ulong t = 1000;
    return t;
}
// A test that presses without releasing leaves the button set for the tests that run after it in
// the same process.
inline Qt::MouseButtons& buttons()
{
    static Qt::MouseButtons b;
    return b;
}

inline QString keyText(Qt::Key key, Qt::KeyboardModifiers mods)
{
    // Shift is left out of this test because it still gives printable text. Ctrl with a letter
    // gives the control character, so Ctrl+A is U+0001 and Ctrl+Z is U+001A; other keys with Ctrl,
    // Alt or Meta carry no text.
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        if ((mods & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
            return QString(QChar(char16_t(key - Qt::Key_A + 1)));
        return QString();
    }
    switch (key) {
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Return: return QStringLiteral("\r");
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    case Qt::Key_Delete: return QStringLiteral("\x7f");
    case Qt::Key_Space: return QStringLiteral(" ");
    default: break;
    }
    // Qt's codes for these keys equal the ASCII codes, with letters in upper case. Key_A (0x41)
    // therefore has to be lowered to give "a" when Shift is not held.
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
        const QChar c = QChar(char16_t(key));
        return QString(mods & Qt::ShiftModifier ? c.toUpper() : c.toLower());
    }
    return QString();
}

inline void sendKey(QWidget* w, QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString& text)
{
    timestamp() += 5;
    // A true result means that a shortcut took the press, so the widget must not get a KeyPress as
    // well. The caller's KeyRelease is a separate call and is still sent.
    if (type == QEvent::KeyPress && qt_sendShortcutOverrideEvent(w, timestamp(), key, mods, text, false, 1))
        return;
    QKeyEvent e(type, key, mods, text);
    e.setTimestamp(timestamp());
    QApplication::sendEvent(w, &e);
}

inline void keyClick(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const QString text = keyText(key, mods);
    sendKey(w, QEvent::KeyPress, key, mods, text);
    sendKey(w, QEvent::KeyRelease, key, mods, text);
}

// Types each character as its key (ASCII).
inline void keyClicks(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        // Key codes for letters are the upper-case ones, so "a" and "A" both give 0x41; the Shift
        // modifier and the text tell them apart.
        int key = c.toUpper().unicode();
        Qt::KeyboardModifiers mods;
        if (c.isUpper())
            mods = Qt::ShiftModifier;
        const QString t(c);
        sendKey(w, QEvent::KeyPress, key, mods, t);
        sendKey(w, QEvent::KeyRelease, key, mods, t);
    }
}

inline QPoint centre(QWidget* w) { return w->rect().center(); }

// Widget road: the event goes to the widget itself.
inline void mouseEvent(QEvent::Type type, QWidget* w, Qt::MouseButton button, QPoint pos,
                       Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // The held set changes before the event is built, as Qt expects: a press lists its own button
    // among those held, a release no longer does.
    if (type == QEvent::MouseButtonPress)
        buttons() |= button;
    else if (type == QEvent::MouseButtonRelease)
        buttons() &= ~Qt::MouseButtons(button);
    timestamp() += 20;
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), type == QEvent::MouseMove ? Qt::NoButton : button,
                  buttons(), mods);
    e.setTimestamp(timestamp());
    // The jump comes after the event took its time, so it only moves whatever follows.
    if (type == QEvent::MouseButtonRelease)
        timestamp() += 1000; // no double clicks by accident
    QApplication::sendEvent(w, &e);
}
inline void mousePress(QWidget* w, Qt::MouseButton b = Qt::LeftButton, QPoint pos = QPoint(-1, -1))
{
    // The point (-1, -1) stands for "no position given" and is replaced by the centre, so this
    // helper cannot send a press at exactly that point.
    mouseEvent(QEvent::MouseButtonPress, w, b, pos == QPoint(-1, -1) ? centre(w) : pos);
}
inline void mouseRelease(QWidget* w, Qt::MouseButton b = Qt::LeftButton, QPoint pos = QPoint(-1, -1))
{
    mouseEvent(QEvent::MouseButtonRelease, w, b, pos == QPoint(-1, -1) ? centre(w) : pos);
}
inline void mouseMove(QWidget* w, QPoint pos)
{
    mouseEvent(QEvent::MouseMove, w, Qt::NoButton, pos);
}
inline void mouseClick(QWidget* w, Qt::MouseButton b = Qt::LeftButton, QPoint pos = QPoint(-1, -1))
{
    mousePress(w, b, pos);
    mouseRelease(w, b, pos);
}

// Window-system road: the event enters at the top-level window under the
// widget and Qt picks the receiver (mouse grabs, implicit grabs, enter/leave).
inline void windowMouse(QEvent::Type type, QWidget* w, Qt::MouseButton button, QPoint pos)
{
    if (type == QEvent::MouseButtonPress)
        buttons() |= button;
    else if (type == QEvent::MouseButtonRelease)
        buttons() &= ~Qt::MouseButtons(button);
    // The top-level widget needs its native window by now, for instance by having been shown,
    // because the handle is used at once.
    QWindow* win = w->window()->windowHandle();
    const QPoint global = w->mapToGlobal(pos);
    timestamp() += 20;
    // The local position is worked out again relative to the top-level window, since pos is
    // relative to w, which may be a child.
    qt_handleMouseEvent(win, win->mapFromGlobal(QPointF(global)), QPointF(global), buttons(),
                        type == QEvent::MouseMove ? Qt::NoButton : button, type, Qt::NoModifier, int(timestamp()));
    if (type == QEvent::MouseButtonRelease)
        timestamp() += 1000;
    // Lets reactions that were queued by the event run before the test goes on.
    QCoreApplication::processEvents();
}

inline void wait(int ms)
{
    QDeadlineTimer deadline(ms);
    // The body runs before the deadline is checked, so wait(0) still processes events once.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    } while (!deadline.hasExpired());
}

inline bool waitFor(const std::function<bool()>& done, int timeoutMs = 3000)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is checked before the deadline, so a condition that already holds succeeds
    // without processing events, and one met during the last slice still counts.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

inline bool waitForExposed(QWidget* w, int timeoutMs = 3000)
{
    // The handle is null until the native window exists, so it is checked again on every poll.
    return waitFor([w] { return w->windowHandle() && w->windowHandle()->isExposed(); }, timeoutMs);
}

// Counts the emissions of a signal.
struct SignalCounter {
    int count = 0;
    template <typename Obj, typename Sig>
    SignalCounter(Obj* o, Sig sig)
    {
        // The lambda takes any argument list, so any signal fits. It keeps the counter's address,
        // so the counter must stay in place, uncopied, for as long as the sender may emit.
        QObject::connect(o, sig, [this](auto&&...) { ++count; });
    }
};

} // namespace uitest
