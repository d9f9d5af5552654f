/*
 * Builds the toolbars, tag palette, menu dock and popup menus as empty shells, and fills them
 * later from the item lists the command catalogue holds. The constructor registers the show/hide
 * and custom-menu commands, so they can be looked up by name before BuildBars has run. BuildBars
 * can run again after the lists change, because it empties each bar or menu before refilling it.
 * InstallBars sets the start order: fill, restore stored positions, hide what has no items, then
 * bring the menu bar and the check marks into line. Visibility is read back from the widgets' own
 * hidden flags, not from a separate record.
 */
#include "frame/bars/mainbars.h"

#include "foundation/controls/fourthtabset.h"
#include "foundation/mainform.h"
#include "frame/bars/baritem.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "platform/editor/editor.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace commands;

namespace {

// Of finds the object by this name among the window's direct children, so the name and the parent
// given in the constructor belong together.
const QString kObjectName = QStringLiteral("MainBars");
// Written by saveState and demanded by restoreState, which refuses a state stored under another
// number. Changing it makes LoadBarPositions return false for files already on disk, and the
// first-start layout is used.
constexpr int kStateVersion = 1;

// The fixed pages of the tag palette after the custom one: a toolbar each,
// with the commands of a catalogue category (the user-tag page shows the
// user tags).
struct PalettePage {
    const char* bar;
    const char* caption;
    int category;  // -1: the user tags
};
// Row order is tab order. Row p becomes page p + 1 of the palette, since page 0 is the custom one;
// row 0 (category 9) is therefore page 1.
const PalettePage kPages[] = {
    { "TagBarFontStyle", "フォント", 9 },  { "TagBarRStyle", "論理", 10 },       { "TagBarLayout", "レイアウト", 11 },
    { "TagBarStruct", "文書構造", 12 },    { "TagBarLink", "リンク", 13 },       { "TagBarTable", "テーブル", 14 },
    { "TagBarForm", "フォーム", 15 },      { "TagBarScript", "スクリプト", 16 }, { "TagBarStyle", "スタイル", 17 },
    { "TagBarPageSet", "ページ設定", 18 }, { "TagBarExChar", "特殊記号", 19 },   { "TagBarRegTag", "登録タグ", -1 },
};

// The object name is required, not decoration: QMainWindow matches toolbars by it when it saves
// and restores its state.
QToolBar* newBar(const QString& name, QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setIconSize(QSize(16, 16));
    return bar;
}

} // namespace

TMainBars::TMainBars(QMainWindow& window, TCommandCatalogue& catalogue)
    : QObject(&window), m_window(window), m_catalogue(catalogue)
{
    setObjectName(kObjectName);
    // n counts from 1 in the object names but the lists count from 0, so "Toolbar1" is
    // m_toolbars[0] and its view action is m_viewActions[0].
    for (int n = 1; n <= kToolbarCount; ++n) {
        QToolBar* bar = newBar(QStringLiteral("Toolbar%1").arg(n), &window);
        window.addToolBar(Qt::TopToolBarArea, bar);
        m_toolbars << bar;
        auto* view = new QAction(&window);
        view->setObjectName(QStringLiteral("ActViewToolbar%1").arg(n));
        view->setCheckable(true);
        view->setData(n);
        // Acts on triggered, which setChecked does not emit, so the check mark that follows the
        // bar's visibility on the next line cannot switch the bar again.
        connect(view, &QAction::triggered, this, [bar] { bar->setVisible(bar->isHidden()); });
        connect(bar, &QToolBar::visibilityChanged, view, &QAction::setChecked);
        m_viewActions << view;
    }
    catalogue.RegisterActions(m_viewActions);

    createPalette();

    // The movable place of the menu bar: a toolbar of its own, hidden while
    // the menu bar is fixed.
    m_menuDock = newBar(QStringLiteral("TBDockTopMenu"), &window);
    m_menuDock->setWindowTitle(QStringLiteral("メニュー バー"));
    m_movableMenu = new QMenuBar(m_menuDock);
    m_movableMenu->setNativeMenuBar(false);
    m_menuDock->addWidget(m_movableMenu);
    // The dock goes in before the first toolbar and then a break is put before that same toolbar,
    // which leaves the dock alone on the top row.
    window.insertToolBar(m_toolbars.first(), m_menuDock);
    window.insertToolBarBreak(m_toolbars.first());
    m_menuDock->hide();
    m_menuDock->toggleViewAction()->setVisible(false);  // moved by its own command only
    m_fixedMenu = new QAction(CatalogueEntry(245).caption + QStringLiteral("(&X)"), &window);
    m_fixedMenu->setObjectName(QStringLiteral("ActViewFixedMenubar"));
    m_fixedMenu->setCheckable(true);
    m_fixedMenu->setChecked(true);
    connect(m_fixedMenu, &QAction::triggered, this, &TMainBars::ActViewFixedMenubarExecute);
    catalogue.RegisterAction(m_fixedMenu);

    PopupMenuEditor = new QMenu(&window);
    PopupMenuEditor->setObjectName(QStringLiteral("PopupMenuEditor"));
    PopupMenuCustom = new QMenu(&window);
    PopupMenuCustom->setObjectName(QStringLiteral("PopupMenuCustom"));
    QList<QAction*> custom;
    for (int t = 0; t < kCustomMenuCount; ++t) {
        const CatalogueCommand row = CatalogueEntry(17 + t);
        // The access key is the last digit of the menu's number: t = 0 gives (&1), t = 8 gives
        // (&9) and t = 9 gives (&0). The caption comes from catalogue entry 17 + t.
        auto* a = new QAction(row.caption + QStringLiteral("(&%1)").arg((t + 1) % 10), &window);
        a->setObjectName(QStringLiteral("ActCustMenu%1").arg(t + 1));
        a->setData(t);
        connect(a, &QAction::triggered, this, [this, t] { ActCustMenu1Execute(t); });
        custom << a;
    }
    catalogue.RegisterActions(custom);
}

TMainBars::~TMainBars() = default;

TMainBars* TMainBars::Of(const QWidget* window)
{
    return window ? window->findChild<TMainBars*>(kObjectName, Qt::FindDirectChildrenOnly) : nullptr;
}

// Builds the dock window with a strip of tabs above a stack of toolbars. Tab i and page i belong
// together, so captions and m_pages have to grow in the same order. The fixed pages stay empty
// until the first BuildBars.
void TMainBars::createPalette()
{
    ToolWindowTab = new QDockWidget(QStringLiteral("タグ パレット"), &m_window);
    ToolWindowTab->setObjectName(QStringLiteral("ToolWindowTab"));
    auto* body = new QWidget(ToolWindowTab);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    TabSetTagPalette = new TFourthTabSet(body);
    TabSetTagPalette->setObjectName(QStringLiteral("TabSetTagPalette"));
    TabSetTagPalette->SetOrientation(toTop);
    TabSetTagPalette->SetAutoScroll(true);
    NotebookTagPalette = new QStackedWidget(body);
    NotebookTagPalette->setObjectName(QStringLiteral("NotebookTagPalette"));
    layout->addWidget(TabSetTagPalette);
    layout->addWidget(NotebookTagPalette);
    ToolWindowTab->setWidget(body);
    m_window.addDockWidget(Qt::TopDockWidgetArea, ToolWindowTab);

    QStringList captions { QStringLiteral("カスタム") };
    QToolBar* basic = newBar(QStringLiteral("TagBarBasic"), NotebookTagPalette);
    m_pages << basic;
    for (const PalettePage& p : kPages) {
        m_pages << newBar(QString::fromLatin1(p.bar), NotebookTagPalette);
        captions << QString::fromUtf8(p.caption);
    }
    for (QToolBar* page : m_pages) {
        page->setMovable(false);
        NotebookTagPalette->addWidget(page);
    }
    TabSetTagPalette->SetTabs(captions);
    TabSetTagPalette->SetTabIndex(0);
    // The strip has no size of its own: one row of tabs and its edge.
    TabSetTagPalette->setFixedHeight(TabSetTagPalette->CurrentTabHeight() + 2 * TabSetTagPalette->Margins().EdgeHeight() + 2);
    // Tab strip and stack drive each other. There is no endless loop, because the stack signals
    // only a real change of page and NotebookTagPalettePageChanged leaves a tab index that already
    // matches alone.
    connect(TabSetTagPalette, &TFourthTabSet::OnClick, this, &TMainBars::TabSetTagPaletteChange);
    connect(NotebookTagPalette, &QStackedWidget::currentChanged, this, &TMainBars::NotebookTagPalettePageChanged);

    m_viewPalette = new QAction(QStringLiteral("タグ パレット(&Y)"), &m_window);
    m_viewPalette->setObjectName(QStringLiteral("ActViewToolbarTab"));
    m_viewPalette->setCheckable(true);
    connect(m_viewPalette, &QAction::triggered, this, [this] { ToolWindowTab->setVisible(ToolWindowTab->isHidden()); });
    // Reads isHidden instead of the signal's argument: a dock window tabbed behind another one
    // also reports itself invisible, though it has not been switched off.
    connect(ToolWindowTab, &QDockWidget::visibilityChanged, this,
            [this] { m_viewPalette->setChecked(!ToolWindowTab->isHidden()); });
    m_catalogue.RegisterAction(m_viewPalette);
}

void TMainBars::TabSetTagPaletteChange()
{
    // The strip can report an index with no page behind it, such as -1 for no tab; the page shown
    // then stays.
    const int i = TabSetTagPalette->TabIndex();
    if (i >= 0 && i < NotebookTagPalette->count())
        NotebookTagPalette->setCurrentIndex(i);
}

void TMainBars::NotebookTagPalettePageChanged(int index)
{
    if (TabSetTagPalette->TabIndex() != index)
        TabSetTagPalette->SetTabIndex(index);
}

void TMainBars::fillPalettePages()
{
    // The fixed pages hold the same commands whatever the lists say: built once.
    for (int p = 0; p < int(std::size(kPages)); ++p) {
        // Skips page 0, the custom page, which BuildBars refills each time from its own list.
        QToolBar* bar = m_pages[p + 1];
        QList<int> ids;
        // The user-tag page has no category to collect; it holds the single command 177.
        if (kPages[p].category < 0) {
            ids << 177;
        } else {
            for (const CatalogueCommand& c : CatalogueCommands())
                if (c.category == kPages[p].category)
                    ids << c.id;
        }
        bars::FillToolbarFromList(bar, m_catalogue, ids);
    }
    m_pagesFilled = true;
}

// Refills in place: the bar objects, their positions and their view actions survive, and only the
// contents and titles change. A bar that gains items is not shown by this, it just becomes
// available in the view menu again.
void TMainBars::BuildBars()
{
    TBarLists& lists = m_catalogue.Bars;
    for (int n = 0; n < kToolbarCount; ++n) {
        QToolBar* bar = m_toolbars[n];
        QAction* view = m_viewActions[n];
        const QList<int>& ids = lists.BarItems[static_cast<std::size_t>(n)];
        const QString title = lists.BarTitles[static_cast<std::size_t>(n)];
        // The access key is a letter counted from A by position: n = 0 gives (&A), n = 2 gives
        // (&C).
        view->setText(title + QStringLiteral("(&%1)").arg(QChar(u'A' + n)));
        bar->setUpdatesEnabled(false);
        bar->setWindowTitle(title);
        bars::ClearBar(bar);
        // Counts the items really shown, which can be 0 for a list that is not empty when none of
        // its ids gives an item. Such a bar is treated like one with an empty list.
        const int shown = ids.isEmpty() ? 0 : bars::FillToolbarFromList(bar, m_catalogue, ids);
        bar->setUpdatesEnabled(true);
        // An empty toolbar shows nothing and has no entry under the view menu.
        view->setVisible(shown > 0);
        bar->toggleViewAction()->setVisible(shown > 0);  // the bars' own context menu
        if (shown == 0)
            bar->hide();
    }
    QToolBar* basic = m_pages.first();
    bars::ClearBar(basic);
    bars::FillToolbarFromList(basic, m_catalogue, lists.BarItems[kTagPaletteList]);
    TabSetTagPalette->Tabs().Put(0, lists.BarTitles[kTagPaletteList]);
    if (!m_pagesFilled)
        fillPalettePages();
    bars::ClearBarMenu(PopupMenuEditor);
    bars::FillMenuFromList(PopupMenuEditor, m_catalogue, lists.BarItems[kContextMenuList]);
}

void TMainBars::ActCustMenu1Execute(int tag)
{
    if (tag < 0 || tag >= kCustomMenuCount)
        return;
    // Custom menus share one popup, rebuilt at each call, so a changed list shows without any step
    // in BuildBars. Menu t comes from list kFirstCustomMenuList + t.
    bars::ClearBarMenu(PopupMenuCustom);
    bars::FillMenuFromList(PopupMenuCustom, m_catalogue,
                           m_catalogue.Bars.BarItems[static_cast<std::size_t>(kFirstCustomMenuList + tag)]);
    TEditor* editor = MainForm() ? MainForm()->GetActiveEditor() : nullptr;
    // Without an active editor the menu opens at the middle of the window.
    QPoint at = m_window.mapToGlobal(m_window.rect().center());
    if (editor) {
        const QRect caret = editor->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        at = editor->mapToGlobal(caret.bottomLeft());
    }
    PopupMenuCustom->popup(at);
}

bool TMainBars::MenuBarFixed() const
{
    // The hidden flag of the dock toolbar is the one record of the choice. As that toolbar is part
    // of the window state, restoring Toolbar.ini restores the choice too.
    return m_menuDock->isHidden();
}

void TMainBars::ActViewFixedMenubarExecute()
{
    // The new state is worked out from the dock, not from the action's check, which a click has
    // already flipped by the time this runs. The check is set to the result at the end.
    const bool fix = !MenuBarFixed();
    if (!fix)
        SyncMenuBar();
    m_menuDock->setVisible(!fix);
    m_window.menuBar()->setVisible(fix);
    m_fixedMenu->setChecked(fix);
}

void TMainBars::SyncMenuBar()
{
    // Both menu bars carry the same QAction objects, so nothing is copied and clearing the movable
    // bar leaves the menus themselves alive. Menus added to the fixed bar later appear here after
    // another call.
    m_movableMenu->clear();
    m_movableMenu->addActions(m_window.menuBar()->actions());
}

void TMainBars::ToolbarMenuToggle()
{
    m_fixedMenu->setChecked(MenuBarFixed());
    // The edit mode of the active document.
    struct Mode {
        const char* action;
        TFountainKind kind;
    };
    static const Mode kModes[] = {
        { "ActViewColorNone", fkNone }, { "ActViewColorHTML", fkHTML }, { "ActViewColorPerl", fkPerl },
        { "ActViewColorJava", fkJava }, { "ActViewColorCpp", fkCpp },   { "ActViewColorDelphi", fkDelphi },
    };
    // Null when there is no active editor or it is not a TVellEditorEx; every mode found in the
    // catalogue is then unchecked.
    auto* editor = MainForm() ? dynamic_cast<TVellEditorEx*>(MainForm()->GetActiveEditor()) : nullptr;
    for (const Mode& m : kModes)
        if (QAction* a = m_catalogue.Action(QString::fromLatin1(m.action)))
            a->setChecked(editor && editor->Fountain() == m.kind);
    m_viewPalette->setChecked(!ToolWindowTab->isHidden());
    // isHidden tells whether a bar was itself switched off, so the checks come out right even
    // while the main window is not on screen yet.
    for (int n = 0; n < kToolbarCount; ++n)
        m_viewActions[n]->setChecked(!m_toolbars[n]->isHidden());
}

void TMainBars::AttachEditor(TEditor* editor)
{
    // The property marks an editor that already has the filter. InstallBars offers every open
    // editor again at each tab change, so repeated calls must do nothing.
    if (!editor || editor->property("qcContextMenu").toBool())
        return;
    editor->setProperty("qcContextMenu", true);
    // A click reaches the viewport, the menu key the editor.
    editor->installEventFilter(this);
    editor->viewport()->installEventFilter(this);
}

bool TMainBars::eventFilter(QObject* watched, QEvent* event)
{
    // The watched object is either the editor or its viewport, whose parent is the editor; the two
    // casts cover both.
    if (event->type() == QEvent::ContextMenu
        && (qobject_cast<TEditor*>(watched) || qobject_cast<TEditor*>(watched->parent()))) {
        auto* e = static_cast<QContextMenuEvent*>(event);
        if (!PopupMenuEditor->isEmpty())
            PopupMenuEditor->popup(e->globalPos());
        // The event is consumed even when the menu is empty, so the editor's built-in context menu
        // does not appear in its place.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool TMainBars::LoadBarPositions(const QString& profileFolder)
{
    // The folder and the file name are joined as they are, so profileFolder must end with a
    // separator; SaveBarPositions relies on the same.
    QFile file(profileFolder + QStringLiteral("Toolbar.ini"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray prefix("State=");
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QByteArray l = line.trimmed();
        // The first State line decides: the text after its six-character prefix is decoded from
        // Base64. False, whether for a missing file, a missing line or a state Qt rejects, makes
        // InstallBars use the first-start layout.
        if (l.startsWith(prefix))
            return m_window.restoreState(QByteArray::fromBase64(l.mid(prefix.size())), kStateVersion);
    }
    return false;
}

bool TMainBars::SaveBarPositions(const QString& profileFolder) const
{
    // QSaveFile writes to a temporary file and replaces the old one at commit, so a failed write
    // leaves the earlier positions in place.
    QSaveFile file(profileFolder + QStringLiteral("Toolbar.ini"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("[Toolbar]\r\nState=" + m_window.saveState(kStateVersion).toBase64() + "\r\n");
    return file.commit();
}

void InstallBars(TFormVandrelMain& form, TCommandCatalogue& catalogue, TMainBars& bars, const QString& profileFolder)
{
    // Must come before the positions are loaded and checked: it sets the visibility of the view
    // actions, which the loop further down uses to tell which bars have items.
    bars.BuildBars();
    if (!bars.LoadBarPositions(profileFolder)) {
        for (int n = 3; n <= kToolbarCount; ++n)
            bars.Toolbar(n)->hide();
        // Bar 1 stays on its row and the break moves bar 2 to the next one.
        form.insertToolBarBreak(bars.Toolbar(2));
    }
    // Positions stored while a list held more: a bar that shows nothing stays hidden.
    for (int n = 1; n <= kToolbarCount; ++n) {
        QAction* view = catalogue.Action(QStringLiteral("ActViewToolbar%1").arg(n));
        if (!view || !view->isVisible())
            bars.Toolbar(n)->hide();
    }
    // Restored on its toolbar: the menu bar is not fixed.
    bars.SyncMenuBar();
    // The stored window state covers toolbars and dock windows but not the menu bar, so its
    // visibility is derived here from the restored dock.
    form.menuBar()->setVisible(bars.MenuBarFixed());
    bars.ToolbarMenuToggle();
    // Holds bars by reference, so the object has to live as long as the catalogue may call this.
    catalogue.OnSaveBarPositions = [&bars](const QString& folder) { bars.SaveBarPositions(folder); };
    // The checks are refreshed as a menu opens, since the active editor and its mode can change
    // without any signal to the bars. A menu the catalogue does not know is skipped.
    for (const char* menu : { "MenuView", "MenuViewToolbar", "MenuViewColor" })
        if (QMenu* m = catalogue.Menu(QString::fromLatin1(menu)))
            QObject::connect(m, &QMenu::aboutToShow, &bars, &TMainBars::ToolbarMenuToggle);
    auto attach = [&form, &bars] {
        for (int i = 0; i < form.TabCount(); ++i)
            bars.AttachEditor(form.GetTabEditor(i));
    };
    attach();
    // A change of tab serves as the sign that editors may have been added, and all tabs are gone
    // through again. With bars as context object the connection ends when bars is destroyed.
    QObject::connect(form.PageControlMain(), &QTabWidget::currentChanged, &bars, attach);
}
