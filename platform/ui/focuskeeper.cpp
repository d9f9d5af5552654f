#include "platform/ui/focuskeeper.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace ui {

FocusKeeper::FocusKeeper(QObject* parent) : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (window) {
            m_last = window;
            m_owner = window->transientParent();
            if (!m_owner)
                m_topLevel = window;
        }
    });
    // The focus goes first, the window after: look once the events of the
    // closing have been handled.
    connect(qGuiApp, &QGuiApplication::focusObjectChanged, this, [this](QObject* object) {
        if (!object)
            QTimer::singleShot(0, this, &FocusKeeper::restore);
    });
}

void FocusKeeper::restore()
{
    if (QGuiApplication::focusObject())
        return;
    if (m_last && m_last->isVisible())
        return;  // still shown: the focus went to another program
    QWindow* back = m_owner ? m_owner.data() : m_topLevel.data();
    if (!back || back == m_last || !back->isVisible() || (back->windowStates() & Qt::WindowMinimized))
        return;
    back->requestActivate();
    // The control that had the focus in it takes it again.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() != back)
            continue;
        QWidget* focus = w->focusWidget() ? w->focusWidget() : w;
        focus->setFocus(Qt::ActiveWindowFocusReason);
    }
}

} // namespace ui
