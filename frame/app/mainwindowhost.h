#pragma once

#include <memory>

namespace startup {
class IStartupHost;
struct ProfileChoice;
}

// The program's main window with all its parts, for the start-up controller
// (startup::StartupController::Run). The window is created, with its whole
// loading, before this returns; it is shown by FirstShow and destroyed (its
// state saved) with the host.
std::unique_ptr<startup::IStartupHost> CreateMainWindowHost(const startup::ProfileChoice& profile);
