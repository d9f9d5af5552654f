#pragma once

#include "foundation/inifile.h"

#include <QString>
#include <vector>

class QWidget;

// The message that tells the user about settings files this run could not
// take: which files are kept as they are (the program runs on defaults) and
// which cannot be read (nothing is saved to them in this run). Empty when
// there is nothing to tell.
QString SettingsFileProblemMessage(const std::vector<TSettingsFileProblem>& problems);

// Shows that message once for the problems noted since the last call (through
// the program's message helper, owner: the main window).
void ReportSettingsFileProblems(QWidget* owner);
