/*
 * Takes the program from its raw inputs to a running main window and back down. Run goes through
 * the single-instance guard, the profile and splash choice, the creation of the window and the
 * event loop, then Shutdown. The command line is parsed once in the constructor, and the later
 * stages share that result. The controller owns both the server and the host, and their order of
 * release matters.
 */
#include "frame/startup/startupcontroller.h"

#include "frame/startup/formsprash.h"
#include "frame/startup/shellfolders.h"
#include "platform/ipc/singleinstance.h"
#include "platform/sys/sysenv.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTimer>

namespace startup {

StartupInputs StartupInputs::FromSystem()
{
    StartupInputs in;
    // The first argument is the program itself and is dropped.
    in.arguments = QCoreApplication::arguments().mid(1);
    in.startFolder = QDir::currentPath();
    in.programFolder = sys::ProgramFolder();
    in.loginName = GetWindowsUserName();
    in.appDataFolder = sys::AppDataFolder();
    // Keyboard state needs a GUI application; under a plain QCoreApplication ctrlHeld keeps its
    // default.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        in.ctrlHeld = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    in.serverPath = ipc::DefaultServerPath();
    return in;
}

// The list order is kept, because a jump applies to whatever the opens before it left active.
void RunStartupActions(const QList<StartupAction>& actions,
                       const std::function<void(const QString& path, bool html)>& open,
                       const std::function<void(const JumpTarget&)>& jump)
{
    for (const StartupAction& a : actions) {
        if (a.kind == StartupAction::Kind::Open) {
            if (open)
                open(a.path, a.html);
        } else if (jump) {
            jump(a.jump);
        }
    }
}

StartupController::StartupController(StartupInputs inputs, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs))
{
    m_commandLine = ParseCommandLine(m_inputs.arguments, m_inputs.startFolder);
}

StartupController::~StartupController()
{
    Shutdown();
}

bool StartupController::RunGuard()
{
    m_server = std::make_unique<ipc::SingleInstanceServer>(m_inputs.serverPath);
    // Either Ctrl held at the start or the command line's own switch permits a second running
    // program.
    const bool allowSecond = m_inputs.ctrlHeld || m_commandLine.HasDouble();
    const ipc::GuardOutcome outcome = ipc::RunSingleInstanceGuard(
        *m_server, allowSecond, [this] { return HandOverLines(m_commandLine); });
    switch (outcome) {
    case ipc::GuardOutcome::First:
        return true;
    case ipc::GuardOutcome::SecondAllowed:
        // When the running program ends, this one takes its place.
        m_server->ListenWhenFree();
        return true;
    case ipc::GuardOutcome::HandedOver:
    case ipc::GuardOutcome::NotDelivered:
        break;
    }
    // This process is not going to serve, so the server is dropped and IsFirstInstance gives
    // false.
    m_server.reset();
    return false;
}

bool StartupController::IsFirstInstance() const
{
    return m_server && m_server->IsListening();
}

ProfileChoice StartupController::ChooseProfileAndSplash(bool showSplash)
{
    m_profile = ChooseProfile(m_inputs.loginName, ReadProfileIni(m_inputs.programFolder), m_commandLine);
    // The splash is decided by the user-named profile, whatever profile the
    // program then runs with, and stays as decided.
    if (showSplash
        && SplashWanted(m_inputs.programFolder, m_profile.userProfileName, m_profile.useHomeFolder,
                        m_inputs.appDataFolder)) {
        ShowSplashWindow();
        m_splashShown = true;
    }
    ApplyProfileChoice(m_profile);
    return m_profile;
}

// The returned pointer stays owned by the controller and is valid until Shutdown. A missing
// factory is treated like one that returns null: the splash is removed and null comes back.
IStartupHost* StartupController::CreateMainWindow(const MainWindowFactory& factory)
{
    m_host = factory ? factory(m_profile) : nullptr;
    if (!m_host) {
        CloseSplashWindow();
        return nullptr;
    }
    // The splash closes at the first idle: that may come inside the first
    // show, when a message (a file that cannot be opened) runs its own event
    // loop; the splash, which stays on top, must not hide that message.
    QTimer::singleShot(0, this, [] { CloseSplashWindow(); });
    m_host->FirstShow(ActionsFromCommandLine(m_commandLine));
    // Delivery is switched on only after the first show and after both connections, so that a
    // hand-over does not reach a window still opening its own documents.
    if (m_server) {
        connect(m_server.get(), &ipc::SingleInstanceServer::HandOverArrived, this, [this] {
            if (m_host)
                m_host->BringToFront();
        });
        connect(m_server.get(), &ipc::SingleInstanceServer::HandOverReceived, this,
                [this](const QStringList& lines) {
                    if (m_host)
                        m_host->OpenHandOver(ActionsFromHandOver(lines));
                });
        m_server->SetDeliveryEnabled(true);
    }
    return m_host.get();
}

// Gives 0 when another running program keeps this one from starting, 1 when no main window could
// be made, else the event loop's exit code.
int StartupController::Run(const MainWindowFactory& factory)
{
    if (!RunGuard())
        return 0;
    ChooseProfileAndSplash();
    if (!CreateMainWindow(factory))
        return 1;
    const int rc = QApplication::exec();
    Shutdown();
    return rc;
}

// Delivery stops first, so that no hand-over reaches a host being destroyed. The server closes
// last, after the host has run its saving steps. A repeated call does no harm, as each step copes
// with what is already gone; the destructor relies on this after Run.
void StartupController::Shutdown()
{
    if (m_server)
        m_server->SetDeliveryEnabled(false);
    m_host.reset();
    CloseSplashWindow();
    if (m_server) {
        m_server->Close();
        m_server.reset();
    }
}

} // namespace startup
