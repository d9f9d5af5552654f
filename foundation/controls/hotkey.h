#pragma once

// A box that shows and takes one key combination, as the key dialogs set a
// command's or a user tag's key: pressing a combination makes it the value,
// shown as its key text; an empty value means no key and shows "なし".
// Keys without Ctrl or Alt (a plain key, or Shift alone with it) are refused
// and leave the value as it was; Backspace or Delete without a modifier clears
// it. While the box has the focus it takes every combination it can hold
// before the window's shortcuts and a button's mnemonic see it.

#include <QKeySequence>
#include <QLineEdit>

class THotKey : public QLineEdit {
    Q_OBJECT
public:
    explicit THotKey(QWidget* parent = nullptr);

    QKeySequence HotKey() const { return m_key; }
    // Sets the value (one combination; empty for none). Emits HotKeyChanged
    // when it differs from the current one.
    void SetHotKey(const QKeySequence& key);

    // The combination a key press gives the box; empty when it is refused
    // (a lone modifier key, no Ctrl or Alt).
    static QKeySequence AcceptedKey(const QKeyEvent& event);

signals:
    void HotKeyChanged(const QKeySequence& key);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    void showKey();
    QKeySequence m_key;
};
