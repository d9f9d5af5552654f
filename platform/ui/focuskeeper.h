#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

namespace ui {

// When a window of the program that had the focus goes away (a dialog, a
// message box, the splash) and leaves nothing with the focus, the window it
// belonged to is activated again, so that its control, and the input method
// with it, has the focus once more. A window still shown while the focus
// went to another program is left as it is.
class FocusKeeper : public QObject {
    Q_OBJECT
public:
    explicit FocusKeeper(QObject* parent = nullptr);

private:
    void restore();

    QPointer<QWindow> m_last;      // the window that had the focus last
    QPointer<QWindow> m_owner;     // the window it belonged to (its transient parent)
    QPointer<QWindow> m_topLevel;  // the last window with the focus that belongs to none
};

} // namespace ui
