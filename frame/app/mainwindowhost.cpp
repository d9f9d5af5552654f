/*
 * Puts the main window behind the start-up interface: creating the host creates the window, with
 * AddMainWindowParts hooking in its parts, and the later calls are passed on to it.
 */
#include "frame/app/mainwindowhost.h"

#include "frame/app/mainwindowparts.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "frame/startup/startupcontroller.h"

namespace {

class TMainWindowHost : public startup::IStartupHost {
public:
    // The window's bounds are those of the last run (the layout store).
    TMainWindowHost() : m_window(std::make_unique<TFormVandrelMain>(nullptr, &AddMainWindowParts)) {}

    void FirstShow(const QList<startup::StartupAction>& actions) override
    {
        // The window is shown before the start-up actions are handed over, so they meet a window
        // that is already visible.
        m_window->show();
        m_window->FormShowActions(actions);
    }
    void OpenHandOver(const QList<startup::StartupAction>& actions) override
    {
        m_window->OpenStartupActions(actions);
    }
    void BringToFront() override { m_window->BringToFront(); }

private:
    std::unique_ptr<TFormVandrelMain> m_window;
};

} // namespace

std::unique_ptr<startup::IStartupHost> CreateMainWindowHost(const startup::ProfileChoice&)
{
    return std::make_unique<TMainWindowHost>();
}
