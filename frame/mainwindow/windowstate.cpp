/*
 * Restores the main window's layout from the ini behind form.Ini(), writes it back, and enforces
 * two size rules in between. A filter object owned by the form watches the window, the side bar
 * and the tag palette window; it calls the resize functions and remembers the side bar's last
 * shown width. Loading sends the stored width through that same object, and saving reads it back
 * when the bar is not visible. InstallWindowLayoutRules therefore has to run before
 * LoadWindowState if a hidden bar's stored width is to survive the run.
 */
#include "frame/mainwindow/windowstate.h"

#include "foundation/controls/filedialogs/filedialogs.h"
#include "foundation/controls/fourthtabset.h"
#include "foundation/inigt.h"
#include "foundation/options.h"
#include "frame/bars/mainbars.h"
#include "frame/chrome/statusbar.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "frame/sidebar/explorerpage.h"
#include "frame/sidebar/sidebar.h"
#include "frame/startup/shellfolders.h"

#include <QAction>
#include <QDockWidget>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStackedWidget>

#include <algorithm>

namespace {

const QString kDialog = QStringLiteral("Dialog");
const QString kSidebar = QStringLiteral("Sidebar");
const QString kExplorer = QStringLiteral("Explorer");
const QString kWindow = QStringLiteral("Window");

// The window and the explorer's upper panel as designed.
constexpr QSize kDesignedSize(1000, 700);
constexpr int kDesignedTopHeight = 160;
// The room the side bar leaves in the window.
constexpr int kSideBarMargin = 16;

// Work areas leave out task bars and docks. With no screen attached the list is empty, and
// BringOntoScreens then returns its bounds untouched.
QList<QRect> screenAreas()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

// The designed bounds: centred on the primary screen's work area.
QRect designedBounds()
{
    // Without a primary screen this rectangle is returned as it stands: 1000 x 700 at (0, 0).
    QRect r(QPoint(0, 0), kDesignedSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The size is cut before centring, so that a small work area is filled exactly: on 800 x
        // 600 the window becomes 800 x 600 instead of hanging over the edges.
        r.setSize(r.size().boundedTo(area.size()));
        r.moveCenter(area.center());
    }
    return r;
}

// The side bar's width is followed while it is shown, so that a bar hidden
// for the whole run keeps the width it was given.
class TWindowLayoutRules : public QObject {
public:
    explicit TWindowLayoutRules(TFormVandrelMain& form) : QObject(&form), m_form(form)
    {
        // Of() finds the object by this name among the form's direct children, so both places must
        // use the same text.
        setObjectName(QStringLiteral("WindowLayoutRules"));
        form.installEventFilter(this);
        // The bar and the palette window are hooked once, here. One that is created after this
        // constructor has run is not watched.
        if (TSideBar* bar = TSideBar::Of(&form))
            bar->installEventFilter(this);
        if (TMainBars* bars = TMainBars::Of(&form))
            if (bars->ToolWindowTab)
                bars->ToolWindowTab->installEventFilter(this);
    }

    static TWindowLayoutRules* Of(const TFormVandrelMain& form)
    {
        return form.findChild<TWindowLayoutRules*>(QStringLiteral("WindowLayoutRules"), Qt::FindDirectChildrenOnly);
    }

    int sideBarWidth = kSideBarDefaultWidth;

protected:
    // Only observes: the base call returns false, so the watched widget still gets the event. A
    // Resize or Show arrives after Qt has updated the geometry and the visible flag, so width()
    // and isVisible() already give the new state.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            TSideBar* bar = TSideBar::Of(&m_form);
            TMainBars* bars = TMainBars::Of(&m_form);
            if (watched == &m_form && event->type() == QEvent::Resize)
                FormResize(m_form);
            else if (bar && watched == bar && bar->isVisible())
                sideBarWidth = bar->width();
            else if (bars && watched == bars->ToolWindowTab)
                ToolWindowTabResize(m_form);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TFormVandrelMain& m_form;
};

// The remembered width is set directly as well, because a hidden bar's resize does not pass the
// isVisible() test in the event filter and would be lost.
void setSideBarWidth(TFormVandrelMain& form, TSideBar& bar, int width)
{
    form.resizeDocks({ &bar }, { width }, Qt::Horizontal);
    if (TWindowLayoutRules* rules = TWindowLayoutRules::Of(form))
        rules->sideBarWidth = width;
}

void loadExplorer(TFormVandrelMain& form, TIniGT& ini)
{
    auto* page = form.findChild<TExplorerPage*>();
    if (!page)
        return;
    const QString documents = GetShellFolderPath(9);
    // With ExpDefault set, the option's folder wins and the ini's last folder is ignored. Either
    // one may have been removed since the last run; the directory test below then falls back to
    // the documents folder.
    QString folder = LumoOption.ExpDefault ? LumoOption.ExpFolder : ini.ReadString(kExplorer, QStringLiteral("Folder"), documents);
    if (!QFileInfo(folder).isDir())
        folder = documents;
    // The page starts there later, when it is first shown.
    page->ExplorerInitialFolder = folder;
    page->SetTopHeight(ini.ReadInteger(kExplorer, QStringLiteral("TopHeight"), kDesignedTopHeight));
}

void loadWindow(TFormVandrelMain& form, TIniGT& ini)
{
    const QRect designed = designedBounds();
    QRect bounds(ini.ReadInteger(kWindow, QStringLiteral("FormLeft"), designed.left()),
                 ini.ReadInteger(kWindow, QStringLiteral("FormTop"), designed.top()),
                 ini.ReadInteger(kWindow, QStringLiteral("FormWidth"), designed.width()),
                 ini.ReadInteger(kWindow, QStringLiteral("FormHeight"), designed.height()));
    // One bad measure replaces both: a stored width of 0 with a height of 500 gives the designed
    // width and height, while the stored left and top are kept.
    if (bounds.width() <= 0 || bounds.height() <= 0)
        bounds.setSize(designed.size());
    // Bounds from a screen that is gone come back onto one that is there.
    form.setGeometry(BringOntoScreens(bounds, screenAreas()));
    // Maximized over those bounds, which stay the restored ones.
    if (ini.ReadBool(kWindow, QStringLiteral("FormMaximized"), false))
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
    if (TStatusBarMain* status = TStatusBarMain::Of(&form))
        status->setVisible(ini.ReadBool(kWindow, QStringLiteral("StatusBar"), true));
    // Otherwise the menu bar stays where the bar positions put it.
    TMainBars* bars = TMainBars::Of(&form);
    // The command runs only to turn the fixed menu bar on. A stored false leaves a bar that is
    // already fixed as it is.
    if (bars && ini.ReadBool(kWindow, QStringLiteral("FixedMenuBar"), false) && !bars->MenuBarFixed())
        bars->ActViewFixedMenubarExecute();
}

void loadSideBar(TFormVandrelMain& form, TIniGT& ini)
{
    TSideBar* bar = TSideBar::Of(&form);
    if (!bar)
        return;
    bar->setVisible(ini.ReadBool(kSidebar, QStringLiteral("Visible"), true));
    // A page number outside the book, from an edited or older ini, is ignored and the current page
    // stays.
    const int page = ini.ReadInteger(kSidebar, QStringLiteral("Page"), 0);
    if (page >= 0 && page < kSideBarPageCount)
        bar->NotebookSpecialBar()->setCurrentIndex(page);
    setSideBarWidth(form, *bar, std::max(ini.ReadInteger(kSidebar, QStringLiteral("Width"), kSideBarDefaultWidth), 1));
    bar->UpdateExtraBarCaption();
    // The tab checks are set first for the whole row, then the click handler is called once to act
    // on them together.
    for (int i = 0; i < kSideBarPageCount; ++i)
        bar->VisibleItem(i)->setChecked(ini.ReadBool(kSidebar, QStringLiteral("TabVisible%1").arg(i), true));
    bar->MenuExtraBarVisibleClick();
}

} // namespace

QRect BringOntoScreens(const QRect& bounds, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return bounds;
    // A partial overlap is enough to keep the bounds, even if most of the window lies outside.
    for (const QRect& s : screens)
        if (s.intersects(bounds))
            return bounds;
    // Squared distance between the nearest edges; an axis on which the two overlap counts 0. A
    // screen covering x 0 to 1919 and a window starting at x 3000 on the same height give dx =
    // 3000 - 1919 = 1081 and dy = 0. The 64-bit type keeps the squares from overflowing.
    const auto gap = [&bounds](const QRect& s) {
        const qint64 dx = std::max({ 0, s.left() - bounds.right(), bounds.left() - s.right() });
        const qint64 dy = std::max({ 0, s.top() - bounds.bottom(), bounds.top() - s.bottom() });
        return dx * dx + dy * dy;
    };
    const QRect screen =
        *std::min_element(screens.begin(), screens.end(), [&gap](const QRect& a, const QRect& b) { return gap(a) < gap(b); });
    // The size must be bounded first: std::clamp needs its low limit not above its high one, and a
    // window wider than the screen would break that. For a 1000 wide window at x 3000 on a 1920
    // wide screen the limits are 0 and 1919 - 1000 + 1 = 920, so it lands at 920. The + 1 is there
    // because QRect::right() is left + width - 1.
    const QSize size = bounds.size().boundedTo(screen.size());
    const int x = std::clamp(bounds.left(), screen.left(), screen.right() - size.width() + 1);
    const int y = std::clamp(bounds.top(), screen.top(), screen.bottom() - size.height() + 1);
    return QRect(QPoint(x, y), size);
}

void LoadWindowState(TFormVandrelMain& form)
{
    TIniGT& ini = form.Ini();
    form.TextOpenDialog->SetPreview(ini.ReadBool(kDialog, QStringLiteral("OpenDlgPreview"), true));
    form.TextSaveDialog->SetPreview(ini.ReadBool(kDialog, QStringLiteral("SaveDlgPreview"), true));
    loadExplorer(form, ini);
    // The window is placed before the side bar is loaded, because the width given to a dock is
    // fitted into the window's size.
    loadWindow(form, ini);
    loadSideBar(form, ini);
}

void SaveWindowState(TFormVandrelMain& form)
{
    TIniGT& ini = form.Ini();
    const TLumoOptionExtras extras = OptionExtrasOf(form);
    WriteDialogPreviews(ini, extras);

    if (TSideBar* bar = TSideBar::Of(&form)) {
        ini.WriteBool(kSidebar, QStringLiteral("Visible"), bar->BarVisible());
        ini.WriteInteger(kSidebar, QStringLiteral("Page"), bar->PageIndex());
        const TWindowLayoutRules* rules = TWindowLayoutRules::Of(form);
        // isVisible() is also false for a switched-on bar whose window is already hidden, so
        // during closing the remembered width is the one that gets written.
        ini.WriteInteger(kSidebar, QStringLiteral("Width"),
                         bar->isVisible() || !rules ? bar->width() : rules->sideBarWidth);
        for (int i = 0; i < kSideBarPageCount; ++i)
            ini.WriteBool(kSidebar, QStringLiteral("TabVisible%1").arg(i), bar->VisibleItem(i)->isChecked());
    }

    WriteExplorerFolder(ini, extras);
    if (const auto* page = form.findChild<TExplorerPage*>())
        ini.WriteInteger(kExplorer, QStringLiteral("TopHeight"), page->TopHeight());

    // A maximized window keeps the bounds it is restored to.
    const bool maximized = form.isMaximized();
    const QRect bounds = maximized ? form.normalGeometry() : form.geometry();
    ini.WriteBool(kWindow, QStringLiteral("FormMaximized"), maximized);
    ini.WriteInteger(kWindow, QStringLiteral("FormLeft"), bounds.left());
    ini.WriteInteger(kWindow, QStringLiteral("FormTop"), bounds.top());
    ini.WriteInteger(kWindow, QStringLiteral("FormWidth"), bounds.width());
    ini.WriteInteger(kWindow, QStringLiteral("FormHeight"), bounds.height());
    const TStatusBarMain* status = TStatusBarMain::Of(&form);
    // isHidden() tells whether the status bar itself was switched off; isVisible() would report
    // false for it as soon as the whole window is hidden.
    ini.WriteBool(kWindow, QStringLiteral("StatusBar"), status && !status->isHidden());
    const TMainBars* bars = TMainBars::Of(&form);
    ini.WriteBool(kWindow, QStringLiteral("FixedMenuBar"), bars && bars->MenuBarFixed());
    ini.UpdateFile();
}

void InstallWindowLayoutRules(TFormVandrelMain& form)
{
    // A second filter object would handle each event twice.
    if (!TWindowLayoutRules::Of(form))
        new TWindowLayoutRules(form);
}

void FormResize(TFormVandrelMain& form)
{
    TSideBar* bar = TSideBar::Of(&form);
    if (!bar || bar->isFloating())
        return;
    // A window 300 wide leaves 284: a bar of 320 is narrowed to 284, one of 200 is left alone. The
    // rule only narrows; a window that grows again does not give the bar its old width back.
    const int room = std::max(form.width() - kSideBarMargin, 0);
    if (bar->width() > room)
        setSideBarWidth(form, *bar, room);
}

void ToolWindowTabResize(TFormVandrelMain& form)
{
    TMainBars* bars = TMainBars::Of(&form);
    QWidget* client = bars && bars->ToolWindowTab ? bars->ToolWindowTab->widget() : nullptr;
    if (!client)
        return;
    // The tab strip and one row of a page: it is not resized vertically.
    const int height = bars->TabSetTagPalette->height() + bars->NotebookTagPalette->sizeHint().height();
    // Setting the height can cause another Resize, which leads back here through the event filter;
    // the test ends that circle. The limits are compared too, since a height that merely happens
    // to match is not yet fixed.
    if (client->height() != height || client->minimumHeight() != height || client->maximumHeight() != height)
        client->setFixedHeight(height);
}
