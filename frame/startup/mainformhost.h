#pragma once

#include "frame/startup/startupcontroller.h"

#include <QStringList>
#include <functional>
#include <memory>

class IMainForm;
class QObject;

namespace startup {

// The start-up's view of a main window that offers the common services
// (IMainForm: OpenFile, NewEditorTab, the active editor); what those do not
// cover comes as hooks, each optional.
class MainFormStartupHost : public IStartupHost {
public:
    struct Hooks {
        std::function<void()> show;                 // show the window
        std::function<void(int)> setActiveTab;      // make tab n the active one
        std::function<QStringList()> reopenList;    // DocumentsToReopen(...) of the window's settings
        std::function<void()> afterCommandLine;     // e.g. read the tips-on-idle flag
        std::function<void()> destroy;              // the window's saving steps at the end
    };

    // owned (may be null): the window, deleted after destroy ran.
    MainFormStartupHost(IMainForm& form, Hooks hooks, std::unique_ptr<QObject> owned = nullptr);
    ~MainFormStartupHost() override;

    // Shows the window; the untitled tab; the command line's documents and
    // jumps; tab 0 active; the documents of the start-up option; tab 0 again.
    void FirstShow(const QList<StartupAction>& commandLineActions) override;
    // Opens (OpenFile with the HTML flag) and jumps (in the active editor).
    void OpenHandOver(const QList<StartupAction>& actions) override;
    // The active window of the program (an open dialog, else the main
    // window) comes to the front.
    void BringToFront() override;

private:
    void Run(const QList<StartupAction>& actions);

    IMainForm& m_form;
    Hooks m_hooks;
    std::unique_ptr<QObject> m_owned;
};

} // namespace startup
