#pragma once

#include <QString>
#include <functional>

// The order in which the main window loads everything when it is created and
// saves and frees it when it is destroyed. The window fills in the steps it
// has; a step left empty is skipped, so that each part of the window takes
// its place in the order as it comes.
namespace startup {

struct CreationSteps {
    std::function<void()> picturePlugins;      // the picture plug-in search, as the window's form is loaded
    std::function<void()> altKeyFix;           // keyboard-cue repaint fix (nothing needed here)
    std::function<void()> startState;          // first-idle flag, cleared state, Ini/IniBookmark bound, lists created
    std::function<void()> hintHandler;         // application hints to the status bar, run once
    // "ツールバーを作成中です..."
    std::function<void()> macroManager;        // CreateMacroManager
    std::function<void()> commandCatalogue;    // BuildActionCatalogue
    std::function<void()> toolbarItems;        // LoadToolbarCustomization
    std::function<void()> toolbars;            // toolbars, tag palette page, editor context menu
    std::function<void()> bookmarkCategories;  // 65 empty categories, category 0 "(ルート)"
    std::function<void()> fontLists;           // quick-jump offsets, Document path list, FontList.ini
    std::function<void()> userTags;            // UserTag.ini
    // "基本設定をロード中です..."
    std::function<void()> options;             // LoadOptions
    std::function<void()> editorOptions;       // LoadEditorOptions
    std::function<void()> applyOptions;        // ApplyOptionsToMainForm
    std::function<void()> windowState;         // LoadWindowState
    std::function<void()> dialogFolder;        // DlgDefault / DlgFolder for the text dialogs
    std::function<void()> shortcuts;           // LoadShortcutFile, RestoreShortcuts or CaptureShortcuts
    // "ユーザー設定をロード中です..."
    std::function<void()> bookmarks;           // LoadBookmarks and the bookmark menus
    std::function<void()> userTagMenus;
    // "エディタ設定をロード中です..."
    std::function<void()> syntaxColors;        // SetDefaultSyntaxColors, LoadSyntaxColors, ApplySyntaxColors
    std::function<void()> acceptDrops;
    std::function<void()> recentFiles;         // Misc.ini [History]
    std::function<void()> statusBar;           // hint font, height, panel widths
    // "起動しています..."
};

// Runs the creation steps in order with the splash messages between them
// (splashMessage: ShowSplashMessage when not given).
void RunCreationSteps(const CreationSteps& steps,
                      const std::function<void(const QString&)>& splashMessage = {});

struct DestructionSteps {
    std::function<void()> recentFiles;    // Misc.ini [History] written and flushed
    std::function<void()> quitState;      // [General] QuitState
    std::function<void()> toolbarItems;   // SaveToolbarCustomization with the bar positions
    std::function<void()> windowState;    // SaveWindowState (flushes the main ini)
    std::function<void()> shortcuts;      // SaveShortcutFile
    std::function<void()> freeLists;      // lists, macro manager, catalogue, bookmark categories
    std::function<void()> previewFile;    // Temp.html deleted (DeletePreviewFile)
    std::function<void()> dockBars;       // floating bars hidden and docked right
};

void RunDestructionSteps(const DestructionSteps& steps);

// Deletes Temp.html in the profile folder when it is there (a link is removed,
// not what it points to); true when no such file is left.
bool DeletePreviewFile(const QString& profileFolder);

} // namespace startup
