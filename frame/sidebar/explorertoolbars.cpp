/*
 * Builds the two tool bars of the explorer page from static tables, one for the folders and one
 * for the files. A table row names a command, which is looked up among the page's actions, so the
 * page must have created its actions before a bar is built. Buttons and drop-down menus share
 * those action objects, and an icon or caption set on an action therefore shows in both.
 */
#include "frame/sidebar/explorertoolbars.h"

#include "frame/commands/imagelist.h"
#include "frame/sidebar/explorerpage.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// Images of our own beside those of the main image list.
constexpr int kStyleFolder = -1;
// Negative, so that neither value can be mistaken for an index into the image list; ownIcon tests
// for both first.
constexpr int kFunnel = -2;

// A funnel, the sign of a filter.
QIcon funnelIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1E6E9E), 1));
    p.setBrush(QColor(0x9CC8E8));
    const QPointF funnel[] = {{1.5, 2.5}, {14.5, 2.5}, {9.5, 8.5}, {9.5, 14.5}, {6.5, 12.5}, {6.5, 8.5}};
    p.drawPolygon(funnel, 6);
    return QIcon(pixmap);
}

QIcon ownIcon(int image, const QStyle* style)
{
    if (image == kFunnel)
        return funnelIcon();
    if (image == kStyleFolder)
        return style->standardIcon(QStyle::SP_DirOpenIcon);
    return commands::ImageListIcon(commands::ImageIndex{image});
}

// The menu lists end with nullptr, which stops the loop that fills the menu.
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
    {"ActExpFolder", kStyleFolder, "folder-open", kJumps},
    {"ActExplorerRefresh", 219, nullptr, nullptr},
};

const TExplorerToolButton kFileBar[] = {
    {"ActExplorerOpen", 1, nullptr, nullptr},
    {"ActExplorerLink", 77, nullptr, kInserts},
    {"ActExplorerIMG", 83, nullptr, nullptr},
    {"ActExplorerBrowseA", 237, nullptr, kBrowsers},
    {nullptr, 0, nullptr, nullptr},
    {"ActExplorerOnetimeFilter", kFunnel, "view-filter", nullptr},
    {"ActExplorerDelete", 10, nullptr, nullptr},
};

} // namespace

// Index 0 gives the folder bar, any other value the file bar. The span points at static tables and
// stays valid.
std::span<const TExplorerToolButton> ExplorerToolButtons(int barIndex)
{
    if (barIndex == 0)
        return kFolderBar;
    return kFileBar;
}

QString ExplorerToolTip(const QString& caption)
{
    // Goes first, while the ampersand still marks the accelerator: "Open...(&O)" becomes
    // "Open...", then "Open". If the ampersands went first, "(O)" would stay.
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
    for (const TExplorerToolButton& b : ExplorerToolButtons(barIndex)) {
        if (!b.command) {
            bar->addSeparator();
            continue;
        }
        // A name the page does not know leaves out its button, without an error.
        QAction* action = page.Action(QString::fromLatin1(b.command));
        if (!action)
            continue;
        const QIcon drawn = ownIcon(b.image, bar->style());
        // An icon the action already has is kept; the drawn one is also the fallback when the
        // theme lacks the name.
        if (action->icon().isNull())
            action->setIcon(b.theme ? QIcon::fromTheme(QString::fromLatin1(b.theme), drawn) : drawn);
        bar->addAction(action);
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        if (!button)
            continue;
        // The caption can change (the browsers' names come from the options).
        auto tip = [button, action] { button->setToolTip(ExplorerToolTip(action->text())); };
        tip();
        // The button is the context object, so the connection ends with it. The tip is set on the
        // button, not the action, which would emit changed again.
        QObject::connect(action, &QAction::changed, button, tip);
        if (!b.menu)
            continue;
        // Owned by the button, since setMenu does not take ownership.
        auto* menu = new QMenu(button);
        for (const char* const* m = b.menu; *m; ++m)
            if (QAction* item = page.Action(QString::fromLatin1(*m)))
                menu->addAction(item);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    return bar;
}
