#include "frame/sidebar/explorertoolbars.h"

#include "frame/commands/imagelist.h"
#include "frame/sidebar/explorerpage.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

const char* const kJumps[] = {"ActExpdirMydoc", "ActExpdirDeskTop", "ActExpdirNowDoc", nullptr};
const char* const kInserts[] = {"ActExplorerLink",     "ActExplorerIMG",      "ActExplorerRPath", "ActExplorerZPath",
                                "ActExplorerFileName", "ActExplorerInsert",   nullptr};
const char* const kBrowsers[] = {"ActExplorerBrowseA", "ActExplorerBrowseB", "ActExplorerBrowseC", "ActExplorerBrowseD",
                                 nullptr};

const TExplorerToolButton kFolderBar[] = {
    {"ActExplorerBack", 16, nullptr, nullptr},
    {"ActExplorerNext", 15, nullptr, nullptr},
    {"ActExpdirUp", 13, nullptr, nullptr},
    {nullptr, 0, nullptr, nullptr},
    {"ActExpFolder", -1, "folder-open", kJumps},
    {"ActExplorerRefresh", 219, nullptr, nullptr},
    {nullptr, -1, nullptr, nullptr},
};

const TExplorerToolButton kFileBar[] = {
    {"ActExplorerOpen", 1, nullptr, nullptr},
    {"ActExplorerLink", 77, nullptr, kInserts},
    {"ActExplorerIMG", 83, nullptr, nullptr},
    {"ActExplorerBrowseA", 237, nullptr, kBrowsers},
    {nullptr, 0, nullptr, nullptr},
    {"ActExplorerOnetimeFilter", 11, "view-filter", nullptr},
    {"ActExplorerDelete", 10, nullptr, nullptr},
    {nullptr, -1, nullptr, nullptr},
};

bool isEnd(const TExplorerToolButton& b)
{
    return !b.command && b.image < 0;
}

} // namespace

const TExplorerToolButton* ExplorerToolButtons(int barIndex)
{
    return barIndex == 0 ? kFolderBar : kFileBar;
}

QString ExplorerToolTip(const QString& caption)
{
    static const QRegularExpression accelerator(QStringLiteral("\\(&.\\)"));
    QString tip = caption;
    tip.remove(accelerator);
    if (tip.endsWith(QLatin1String("...")))
        tip.chop(3);
    tip.remove(u'&');
    return tip;
}

QToolBar* BuildExplorerToolbar(TExplorerPage& page, int barIndex, const QString& objectName, QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(objectName);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const TExplorerToolButton* b = ExplorerToolButtons(barIndex); !isEnd(*b); ++b) {
        if (!b->command) {
            bar->addSeparator();
            continue;
        }
        QAction* action = page.Action(QString::fromLatin1(b->command));
        if (!action)
            continue;
        // Without an image of the main list, the style's own drawing of a folder.
        const QIcon drawn = b->image >= 0 ? commands::ImageListIcon(commands::ImageIndex{b->image})
                                          : bar->style()->standardIcon(QStyle::SP_DirOpenIcon);
        if (action->icon().isNull())
            action->setIcon(b->theme ? QIcon::fromTheme(QString::fromLatin1(b->theme), drawn) : drawn);
        bar->addAction(action);
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        if (!button)
            continue;
        // The caption can change (the browsers' names come from the options).
        auto tip = [button, action] { button->setToolTip(ExplorerToolTip(action->text())); };
        tip();
        QObject::connect(action, &QAction::changed, button, tip);
        if (!b->menu)
            continue;
        auto* menu = new QMenu(button);
        for (const char* const* m = b->menu; *m; ++m)
            if (QAction* item = page.Action(QString::fromLatin1(*m)))
                menu->addAction(item);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    return bar;
}
