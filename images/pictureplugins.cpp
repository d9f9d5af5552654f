/*
 * Builds the process-wide plug-in manager, fills in its options and handlers, then runs one search
 * that loads the plug-ins and registers their formats. The handlers have to be in place before the
 * search, because it calls them while it runs.
 */
#include "images/pictureplugins.h"

#include "foundation/picture.h"
#include "images/spi.h"

#include <QFileInfo>
#include <QObject>

bool SusiePluginSearch(const TSPI& plugin)
{
    // Patterns are compared unsplit: "*.GIF" matches, but a joined "*.gif;*.jpg" does not.
    for (const QString& pattern : plugin.Extensions())
        if (pattern.toLower() == QLatin1String("*.gif"))
            return true;
    return false;
}

QString PluginLoadFailedMessage(const QString& fileName)
{
    return QStringLiteral("%1:Susie Pluginがロードできませんでした").arg(QFileInfo(fileName).fileName());
}

TSPIs* InstallPicturePlugins(QObject* owner, const std::function<void(const QString&)>& report)
{
    // One manager a process: a second window shares the first one's.
    if (TSPIs* running = TSPIs::Instance())
        return running;
    auto* manager = new TSPIs(owner);
    manager->setObjectName(QStringLiteral("SusiePlugin"));
    manager->SearchOptions = spsAppDir;
    manager->GraphicPreview = false;
    manager->OnSearch = [](TSPIs&, TSPI& plugin, bool& accept) { accept = SusiePluginSearch(plugin); };
    // report is captured by value because the handler stays in the manager after this function
    // returns.
    manager->OnLoadError = [report](TSPIs&, const QString& fileName, const QString&) {
        if (report)
            report(PluginLoadFailedMessage(fileName));
    };
    // The formats leave the picture class with the program's manager.
    QObject::connect(manager, &QObject::destroyed, [] { UnregisterGraphicClass(DefaultSPIGraphicClass()); });
    manager->Search();
    return manager;
}
