#include "foundation/controls/hotkey.h"

#include "foundation/tags/usertagcodec.h"

#include <QKeyEvent>

THotKey::THotKey(QWidget* parent) : QLineEdit(parent)
{
    // Typed text never reaches the box: it only shows the key.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setReadOnly(true); // no paste, no drop: the text is the key's
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setDragEnabled(false);
    showKey();
}

void THotKey::SetHotKey(const QKeySequence& key)
{
    const QKeySequence k = key.isEmpty() ? QKeySequence() : QKeySequence(key[0]);
    if (k == m_key) {
        showKey();
        return;
    }
    m_key = k;
    showKey();
    emit HotKeyChanged(m_key);
}

QKeySequence THotKey::AcceptedKey(const QKeyEvent& event)
{
    int key = event.key();
    switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_unknown:
    case 0:
        return {};
    case Qt::Key_Backtab:
        key = Qt::Key_Tab; // Shift+Tab arrives as its own key
        break;
    case Qt::Key_Enter:
        key = Qt::Key_Return;
        break;
    default:
        break;
    }
    const Qt::KeyboardModifiers m = event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (!(m & (Qt::ControlModifier | Qt::AltModifier)))
        return {};
    return QKeySequence(QKeyCombination(m, static_cast<Qt::Key>(key)));
}

bool THotKey::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // A combination the box can hold is its own, not a shortcut's.
        auto* k = static_cast<QKeyEvent*>(e);
        if (!AcceptedKey(*k).isEmpty()) {
            e->accept();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        // Ctrl+Tab and Alt+Tab are keys here, not a move of the focus.
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !AcceptedKey(*k).isEmpty()) {
            keyPressEvent(k);
            return true;
        }
    }
    return QLineEdit::event(e);
}

void THotKey::keyPressEvent(QKeyEvent* e)
{
    const QKeySequence key = AcceptedKey(*e);
    if (!key.isEmpty()) {
        SetHotKey(key);
        e->accept();
        return;
    }
    const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (m == Qt::NoModifier && (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete)) {
        SetHotKey(QKeySequence());
        e->accept();
        return;
    }
    // Enter, Escape and the rest go on to the dialog (default and cancel
    // buttons); other plain keys are refused.
    if (m == Qt::NoModifier && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape)) {
        e->ignore();
        return;
    }
    e->accept();
}

void THotKey::keyReleaseEvent(QKeyEvent* e)
{
    e->accept();
}

void THotKey::inputMethodEvent(QInputMethodEvent* e)
{
    e->ignore();
}

void THotKey::showKey()
{
    const QString text = m_key.isEmpty() ? QStringLiteral("なし") : ShortcutToText(m_key);
    if (QLineEdit::text() != text)
        setText(text);
    setCursorPosition(int(text.size()));
}
