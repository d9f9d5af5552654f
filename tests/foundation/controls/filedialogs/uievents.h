/*
 * Builds Qt events on the stack and passes them to QApplication::sendEvent, which delivers them
 * before returning and does not take ownership. A widget's handlers have therefore run by the time
 * a helper returns. Text goes character by character through the single-key helper, while a drag
 * is put together from a press, moves and a release.
 */
#pragma once

// Real key and mouse events sent to widgets (the Qt test module is not linked).

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace uievents {

inline void keyClick(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

inline void keyClicks(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        // Qt's codes for ASCII letters equal the upper-case character, so 'a' sends 0x41 (Key_A)
        // while the text argument keeps the lower-case letter.
        int key = c.toUpper().unicode();
        if (c.unicode() >= 0x80)
            key = Qt::Key_unknown;
        keyClick(w, key, Qt::NoModifier, QString(c));
    }
}

inline void mouseClick(QWidget* w, Qt::MouseButton button = Qt::LeftButton, QPoint pos = QPoint(-1, -1))
{
    // The point (-1, -1) stands for the centre of the widget.
    if (pos == QPoint(-1, -1))
        pos = w->rect().center();
    const QPointF local(pos);
    const QPointF global(w->mapToGlobal(pos));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    // The button state describes the moment after the event, so a release names its button but
    // holds none.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

inline void mouseMove(QWidget* w, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton)
{
    const QPointF local(pos);
    const QPointF global(w->mapToGlobal(pos));
    // A move is caused by no button; those held during a drag go in the state argument.
    QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

inline void mousePress(QWidget* w, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF local(pos);
    const QPointF global(w->mapToGlobal(pos));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

inline void mouseRelease(QWidget* w, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF local(pos);
    const QPointF global(w->mapToGlobal(pos));
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

}  // namespace uievents
