/*
 * Carries out the start-up's requests on a main window, using IMainForm for documents and optional
 * hooks for the rest. FirstShow and OpenHandOver both send their actions through Run, so a command
 * line and a hand-over are treated alike.
 */
#include "frame/startup/mainformhost.h"

#include "foundation/mainform.h"
#include "frame/startup/jump.h"
#include "frame/startup/reopen.h"
#include "platform/editor/editor.h"

#include <QApplication>
#include <QWidget>

namespace startup {

MainFormStartupHost::MainFormStartupHost(IMainForm& form, Hooks hooks, std::unique_ptr<QObject> owned)
    : m_form(form), m_hooks(std::move(hooks)), m_owned(std::move(owned))
{
}

// The destroy hook runs while the window still exists, because its saving steps read from it; only
// then is the owned object deleted.
MainFormStartupHost::~MainFormStartupHost()
{
    if (m_hooks.destroy)
        m_hooks.destroy();
    m_owned.reset();
}

void MainFormStartupHost::Run(const QList<StartupAction>& actions)
{
    RunStartupActions(
        actions, [this](const QString& path, bool html) { m_form.OpenFile(path, html); },
        [this](const JumpTarget& target) {
            // Asked anew for each jump, since an earlier open may have changed the active editor;
            // without one the jump is dropped.
            if (TEditor* editor = m_form.GetActiveEditor())
                ApplyJump(*editor, target);
        });
}

void MainFormStartupHost::FirstShow(const QList<StartupAction>& commandLineActions)
{
    if (m_hooks.show)
        m_hooks.show();
    m_form.NewEditorTab(kUntitledDocument, false);
    Run(commandLineActions);
    if (m_hooks.setActiveTab)
        m_hooks.setActiveTab(0);
    if (m_hooks.afterCommandLine)
        m_hooks.afterCommandLine();
    if (m_hooks.reopenList) {
        for (const QString& path : m_hooks.reopenList())
            m_form.OpenFile(path, false);
    }
    // Opening the documents may have moved the active tab, so the first is chosen again.
    if (m_hooks.setActiveTab)
        m_hooks.setActiveTab(0);
}

void MainFormStartupHost::OpenHandOver(const QList<StartupAction>& actions)
{
    Run(actions);
}

void MainFormStartupHost::BringToFront()
{
    // An open modal dialog blocks the main window, so the dialog is what must come forward.
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = m_form.Window();
    if (!window)
        return;
    window = window->window();
    // Only the minimised bit goes: a maximised window comes back maximised
    // (showNormal would drop that too).
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

} // namespace startup
