#pragma once

#include "frame/startup/commandline.h"
#include "frame/startup/profilechoice.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace ipc {
class SingleInstanceServer;
}

namespace startup {

// What the start-up needs to know about the world; FromSystem() fills it from
// the running process, tests fill it themselves.
struct StartupInputs {
    QStringList arguments;   // without the program name
    QString startFolder;     // the folder the program was started in
    QString programFolder;   // the folder of the executable
    QString loginName;       // empty when unknown
    QString appDataFolder;   // the per-user settings folder (~/.config); empty when unknown
    bool ctrlHeld = false;   // Ctrl held at start: allow a second program
    QString serverPath;      // the single-instance socket; empty: none

    static StartupInputs FromSystem();
};

// The main window as the start-up sees it. The integrator's window (or an
// adapter owning it) implements this; its destructor runs the window's
// destruction (saving state, deleting Temp.html).
class IStartupHost {
public:
    virtual ~IStartupHost() = default;

    // Shows the window and opens the first documents: the untitled tab, the
    // documents and jumps of the command line (in order), then what the
    // start-up option asks for; tab 0 active at the end.
    virtual void FirstShow(const QList<StartupAction>& commandLineActions) = 0;

    // The documents and jumps of a hand-over from a second start.
    virtual void OpenHandOver(const QList<StartupAction>& actions) = 0;

    // A hand-over arrived: the program's active window comes to the front.
    virtual void BringToFront() = 0;
};

// Runs actions in order with open (TFormVandrelMain::OpenFile) and jump (in
// the active document). For hosts that have nothing else to do.
void RunStartupActions(const QList<StartupAction>& actions,
                       const std::function<void(const QString& path, bool html)>& open,
                       const std::function<void(const JumpTarget&)>& jump);

// Builds the main window; runs its whole creation (the loading steps, with
// ShowSplashMessage between them) before it returns.
using MainWindowFactory = std::function<std::unique_ptr<IStartupHost>(const ProfileChoice&)>;

// The program's life cycle up to the message loop:
//   1. the single-instance guard (a second start hands over and ends);
//   2. the profile choice and the splash window;
//   3. the main window (factory), its first show, hand-overs delivered to it;
//   4. the message loop; the splash closes at the first idle.
// In main(), after the application object exists:
//   startup::StartupController controller(startup::StartupInputs::FromSystem());
//   return controller.Run(factory);
class StartupController : public QObject {
    Q_OBJECT
public:
    explicit StartupController(StartupInputs inputs, QObject* parent = nullptr);
    ~StartupController() override;

    const StartupInputs& Inputs() const { return m_inputs; }
    const CommandLine& ParsedCommandLine() const { return m_commandLine; }

    // Step 1. False when this program is to end now (its arguments went to
    // the running one, or that one did not take them).
    bool RunGuard();
    // Whether this program listens for hand-overs (it is the first one).
    bool IsFirstInstance() const;
    ipc::SingleInstanceServer* Server() const { return m_server.get(); }

    // Step 2: chooses the profile and makes it the program's (ProfileName,
    // UseHomeFolder); shows the splash window unless the user-named profile
    // turned it off (showSplash false: never, for tests). The user-named
    // profile is looked for where the profiles lie: beside the program, or in
    // the per-user settings folder when Profile.ini or "/phome" put them there.
    ProfileChoice ChooseProfileAndSplash(bool showSplash = true);
    const ProfileChoice& Profile() const { return m_profile; }
    bool SplashShown() const { return m_splashShown; }

    // Step 3: builds the main window, shows it with the command line's
    // documents and from then on hands it every hand-over (queued ones
    // first). The splash closes at the next idle.
    IStartupHost* CreateMainWindow(const MainWindowFactory& factory);
    IStartupHost* Host() const { return m_host.get(); }

    // Steps 1 to 4; the exit code of the program. The main window is
    // destroyed before this returns.
    int Run(const MainWindowFactory& factory);

    // Frees the main window (its destruction runs) and stops listening.
    void Shutdown();

private:
    StartupInputs m_inputs;
    CommandLine m_commandLine;
    ProfileChoice m_profile;
    bool m_splashShown = false;
    std::unique_ptr<ipc::SingleInstanceServer> m_server;
    std::unique_ptr<IStartupHost> m_host;
};

} // namespace startup
