/*
 * Registers itself with the idle dispatcher and does the main window's upkeep on each call.
 * One-time steps wait on flags that other code sets, and a flag is cleared before its step runs.
 */
#include "frame/chrome/idlework.h"

#include "frame/chrome/statusbar.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "frame/startup/formsprash.h"
#include "foundation/tags/completionrequest.h"
#include "platform/ui/idle.h"

#include <QAction>
#include <QPointer>

TIdleWork::TIdleWork(TFormVandrelMain& form) : QObject(&form), m_form(form)
{
    setObjectName(QStringLiteral("ApplicationEvents"));
    // The handler may be called after this object is gone; the guarded pointer then makes it do
    // nothing.
    QPointer<TIdleWork> self(this);
    ui::IdleDispatcher::Instance().SetHandler(this, [self] {
        if (self)
            self->ApplicationEventsIdle();
    });
}

TIdleWork& TIdleWork::Of(TFormVandrelMain& form)
{
    if (auto* existing = form.findChild<TIdleWork*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new TIdleWork(form);
}

void TIdleWork::ApplicationEventsIdle()
{
    if (TStatusBarMain* bar = TStatusBarMain::Of(&m_form))
        bar->UpdateStatusBar();
    m_form.UpdateCommandStates();
    if (m_form.DropsPending)
        m_form.ProcessDroppedFiles();
    if (FirstIdle) {
        // Cleared first, so that a hook running its own event loop cannot start this step again
        // from a nested idle.
        FirstIdle = false;
        if (OnSideBarFirstStart)
            OnSideBarFirstStart();
        CloseSplashWindow();
    }
    if (TipsOnIdle) {
        TipsOnIdle = false;
        if (QAction* tips = m_form.findChild<QAction*>(QStringLiteral("ActHelpTips")))
            tips->trigger();
    }
    // The flag stays set until a hook exists, so the request is not lost.
    if (FreeShortcutViewOnIdle && OnFreeShortcutView) {
        FreeShortcutViewOnIdle = false;
        OnFreeShortcutView();
    }
    // Without a popup the request waits: taking it would leave CompletionOpen
    // set with nothing open, and no completion could be asked for again.
    if (CompletionPending && OnCompletionPopup) {
        CompletionPending = false;
        CompletionOpen = true;
        OnCompletionPopup();
    }
}
