#pragma once

// The main window's picture plug-ins: its manager SusiePlugin searches the
// program folder once, when the window is loaded, keeps only the plug-ins
// whose extension list has "*.gif" (SusiePluginSearch) and registers their
// formats with the picture class, so that every picture the program loads by
// file name can use them.

#include <QString>

#include <functional>

class QObject;
class TSPI;
class TSPIs;

// The main window's choice: a plug-in is kept when one of its extension
// patterns, lower-cased, equals "*.gif" as a whole.
bool SusiePluginSearch(const TSPI& plugin);

// The message for a plug-in file that could not be loaded.
QString PluginLoadFailedMessage(const QString& fileName);

// Creates the manager (owned by owner; SearchOptions the program folder,
// GraphicPreview off) and searches; each plug-in file that fails to load is
// told through report. Answers the manager (the running one when the
// process has one already).
TSPIs* InstallPicturePlugins(QObject* owner, const std::function<void(const QString&)>& report);
