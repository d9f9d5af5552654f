/*
 * Fixes the order in which the main window's parts are loaded and later saved and freed. The
 * caller supplies the work as functions, and empty ones are passed over. Creation puts splash
 * messages between its groups of steps.
 */
#include "frame/startup/lifecycle.h"

#include "frame/startup/formsprash.h"

#include <QFile>
#include <QFileInfo>

namespace startup {

namespace {
void Run(const std::function<void()>& step)
{
    if (step)
        step();
}
} // namespace

void RunCreationSteps(const CreationSteps& s, const std::function<void(const QString&)>& splashMessage)
{
    const auto message = [&](const QString& text) {
        if (splashMessage)
            splashMessage(text);
        else
            ShowSplashMessage(text);
    };
    Run(s.picturePlugins);
    Run(s.altKeyFix);
    Run(s.startState);
    Run(s.hintHandler);
    message(QStringLiteral("ツールバーを作成中です..."));
    Run(s.macroManager);
    Run(s.commandCatalogue);
    Run(s.toolbarItems);
    Run(s.toolbars);
    Run(s.bookmarkCategories);
    Run(s.fontLists);
    Run(s.userTags);
    message(QStringLiteral("基本設定をロード中です..."));
    Run(s.options);
    Run(s.editorOptions);
    Run(s.applyOptions);
    Run(s.windowState);
    Run(s.dialogFolder);
    Run(s.shortcuts);
    message(QStringLiteral("ユーザー設定をロード中です..."));
    Run(s.bookmarks);
    Run(s.userTagMenus);
    message(QStringLiteral("エディタ設定をロード中です..."));
    Run(s.syntaxColors);
    Run(s.acceptDrops);
    Run(s.recentFiles);
    Run(s.statusBar);
    message(QStringLiteral("起動しています..."));
}

// The steps that save come before freeLists, since they may still need the lists it frees; keep
// new saving steps above it.
void RunDestructionSteps(const DestructionSteps& s)
{
    Run(s.recentFiles);
    Run(s.quitState);
    Run(s.toolbarItems);
    Run(s.windowState);
    Run(s.shortcuts);
    Run(s.freeLists);
    Run(s.previewFile);
    Run(s.dockBars);
}

bool DeletePreviewFile(const QString& profileFolder)
{
    const QString path = profileFolder + (profileFolder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/"))
                         + QStringLiteral("Temp.html");
    const QFileInfo info(path);
    // exists() follows links, so a link whose target is gone counts as missing; the isSymLink test
    // catches it and lets it be removed.
    if (!info.exists() && !info.isSymLink())
        return true;
    // A real folder of that name stays and gives false, while a link to a folder goes on to be
    // removed as a link.
    if (info.isDir() && !info.isSymLink())
        return false;
    return QFile::remove(path);
}

} // namespace startup
