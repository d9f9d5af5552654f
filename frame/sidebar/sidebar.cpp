/*
 * Builds a dock panel that pairs a stack of pages with a strip of tabs below it, and ties both to
 * the main window's commands. The stack's current index is the one record of the chosen page: a
 * tab click or ShowExtraBarPage changes it, and pageChanged then brings the strip, the title and
 * the page's fill hook into line. Page indexes count from 0, while the page numbers in commands
 * count from 1, with 0 for "show as it is" and -1 for "hide". InstallSideBar creates the panel,
 * registers actions whose check marks are read from the panel's live state, and installs the
 * explorer page last.
 */
#include "frame/sidebar/sidebar.h"

#include "foundation/controls/fourthtabset.h"
#include "frame/chrome/commandstates.h"
#include "frame/chrome/idlework.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "frame/sidebar/explorerpage.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The texts and names of one page. tab, caption and select are shown to the user and read as
// UTF-8; action, hideItem and icon are identifiers read as Latin-1, so they must stay plain ASCII.
struct PageRow {
    const char* tab;
    const char* caption;
    const char* action;
    const char* select;
    const char* hideItem;
    const char* icon;
    QStyle::StandardPixmap fallback;
};

// The row number is the page index, so the rows must keep the order of TSideBarPage. The tab texts
// must differ from one another, because hidden tabs are named to the strip by text, not by index.
const PageRow kPages[kSideBarPageCount] = {
    { "ファイル", "ファイル エクスプローラ", "ActExtraBarFileExplorer", "ファイル エクスプローラ(&F)",
      "MenuExtraBarVisibleFile", "folder", QStyle::SP_DirIcon },
    { "リンク", "リンク チェッカー", "ActExtraBarLinkChecker", "リンク チェッカー(&L)", "MenuExtraBarVisibleLink",
      "insert-link", QStyle::SP_DialogApplyButton },
    { "ジャンプ", "クイック ジャップ", "ActExtraBarQuickJump", "クイック ジャンプ(&J)", "MenuExtraBarVisibleJump",
      "go-jump", QStyle::SP_ArrowRight },
    { "登録タグ", "ユーザー登録タグ", "ActExtraBarUserTag", "ユーザー登録タグ(&U)", "MenuExtraBarVisibleUser",
      "text-html", QStyle::SP_FileDialogDetailedView },
    { "マーク", "ブックマーク", "ActExtraBarBookmark", "ブックマーク(&B)", "MenuExtraBarVisibleBook",
      "bookmark-new", QStyle::SP_DialogYesButton },
    { "マクロ", "マクロ エクスプローラ", "ActExtraBarMacroExplorer", "マクロ エクスプローラ(&M)",
      "MenuExtraBarVisibleMacro", "system-run", QStyle::SP_MediaPlay },
};

// The tab widths were made for a strip that drew each tab's slanted edges
// inside the tab; ours draws them in the gap between tabs, so each tab is
// given this much more and its contents are laid out on the width without it.
constexpr int kTabEdge = 10;

QString nameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

} // namespace

// The strip is shared out evenly, then an amount that depends on the number of visible tabs comes
// off each share. On 190 pixels two tabs get 95 - 31 = 64, three get 63 - 29 = 34 and six get 31 -
// 27 = 4. On a narrower strip the result could fall below zero, so it is raised to 0.
int SideBarTabWidth(int stripWidth, int visible)
{
    static const int kLess[kSideBarPageCount] = { 38, 31, 29, 28, 27, 27 };
    if (visible < 1)
        return 0;
    const int w = stripWidth / visible - kLess[std::min(visible, kSideBarPageCount) - 1];
    return std::max(w, 0);
}

// An index outside the table gives an empty string, which covers the -1 that QStackedWidget
// reports when it has no page. BarCaption and SelectCaption keep the same rule.
QString TSideBar::TabText(int index)
{
    return index >= 0 && index < kSideBarPageCount ? QString::fromUtf8(kPages[index].tab) : QString();
}

QString TSideBar::BarCaption(int index)
{
    return index >= 0 && index < kSideBarPageCount ? QString::fromUtf8(kPages[index].caption) : QString();
}

QString TSideBar::SelectCaption(int index)
{
    return index >= 0 && index < kSideBarPageCount ? QString::fromUtf8(kPages[index].select) : QString();
}

TSideBar::TSideBar(TFormVandrelMain& form) : QDockWidget(&form), m_form(form)
{
    // Of() finds the bar by this name, and QMainWindow::saveState tells docks apart by their
    // object names, so a change here breaks both.
    setObjectName(QStringLiteral("DockPanelSpecialBar"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    // DockWidgetFloatable is left out, so the bar can be closed or moved to the other side but not
    // torn off as a window of its own.
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);

    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_notebook = new QStackedWidget(body);
    m_notebook->setObjectName(QStringLiteral("NotebookSpecialBar"));
    for (int i = 0; i < kSideBarPageCount; ++i) {
        auto* page = new QWidget(m_notebook);
        page->setObjectName(QStringLiteral("PageSpecialBar%1").arg(i));
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        auto* caption = new QLabel(BarCaption(i), page);
        caption->setObjectName(QStringLiteral("LabelPageCaption"));
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        caption->setMargin(8);
        pageLayout->addWidget(caption);
        m_notebook->addWidget(page);
        // Appended in page order, so that drawTab can look an icon up by the tab's index.
        m_images << QIcon::fromTheme(QString::fromLatin1(kPages[i].icon), style()->standardIcon(kPages[i].fallback));
    }
    layout->addWidget(m_notebook, 1);

    m_tabs = new TFourthTabSet(body);
    m_tabs->setObjectName(QStringLiteral("TabSetSpecialBar"));
    QStringList texts;
    for (int i = 0; i < kSideBarPageCount; ++i)
        texts << TabText(i);
    m_tabs->SetTabs(texts);
    m_tabs->SetStyle(tsOwnerDraw);
    m_tabs->SetTabHeight(21);
    m_tabs->SetAutoScroll(false);
    m_tabs->setFixedHeight(21 + 4);
    // Measured from the strip's present width and the tabs still visible, so hiding tabs widens
    // the rest. With two visible on 190 pixels each tab is 64 + 10 = 74 wide.
    m_tabs->OnMeasureTab = [](TFourthTabSet* sender, int, int& tabWidth) {
        const int visible = sender->Tabs().Count() - int(sender->DisabledTabs().size());
        if (visible > 0)
            tabWidth = SideBarTabWidth(sender->width(), visible) + kTabEdge;
    };
    m_tabs->OnDrawTab = [this](TFourthTabSet*, QPainter& canvas, const QRect& r, int index, bool selected) {
        drawTab(canvas, r, index, selected);
    };
    layout->addWidget(m_tabs);
    setWidget(body);

    // The comparison with the current page ends the circle in which a page change moves the tab
    // and a tab change moves the page. An index below 0, no tab selected, leaves the page alone.
    connect(m_tabs, &TFourthTabSet::OnClick, this, [this] {
        const int index = m_tabs->TabIndex();
        if (index >= 0 && index != m_notebook->currentIndex())
            m_notebook->setCurrentIndex(index);
    });
    // Connected only now because adding the first page already makes it current, and pageChanged
    // uses m_tabs, which did not exist while the pages were being added.
    connect(m_notebook, &QStackedWidget::currentChanged, this, &TSideBar::pageChanged);

    // "タブの表示/非表示(&T)" and the bar's popup menu.
    m_visibleMenu = new QMenu(QStringLiteral("タブの表示/非表示(&T)"), this);
    m_visibleMenu->setObjectName(QStringLiteral("MenuExtraBarVisible"));
    for (int i = 0; i < kSideBarPageCount; ++i) {
        auto* item = new QAction(SelectCaption(i), this);
        item->setObjectName(QString::fromLatin1(kPages[i].hideItem));
        item->setCheckable(true);
        item->setChecked(true);
        // triggered comes from a click or trigger(), not from setChecked(). Code that sets these
        // check marks itself must call MenuExtraBarVisibleClick afterwards for the strip to
        // follow.
        connect(item, &QAction::triggered, this, [this] { MenuExtraBarVisibleClick(); });
        m_visibleItems << item;
        m_visibleMenu->addAction(item);
    }
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenuExtraBarTab"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        m_form.UpdateCommandStates();
        m_popup->popup(mapToGlobal(pos));
    });
    m_tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    // The strip needs a handler of its own because pos is relative to the widget that was clicked,
    // so each handler maps it from a different widget.
    connect(m_tabs, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        m_form.UpdateCommandStates();
        m_popup->popup(m_tabs->mapToGlobal(pos));
    });

    // The first page became current before the connection to pageChanged, so the first title has
    // to be set here.
    UpdateExtraBarCaption();
}

// Only direct children are searched, which works because the constructor makes the form the bar's
// parent. The answer is null for a null window or one without a bar.
TSideBar* TSideBar::Of(const QWidget* window)
{
    return window ? window->findChild<TSideBar*>(QStringLiteral("DockPanelSpecialBar"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

QWidget* TSideBar::Page(int index) const
{
    return m_notebook->widget(index);
}

// The page becomes the parent of contents and deletes it with itself. With a bad index or null
// contents nothing happens, and contents stays with the caller. A second call finds no caption
// label and adds its widget below the earlier one.
void TSideBar::SetPageContents(int index, QWidget* contents)
{
    QWidget* page = Page(index);
    if (!page || !contents)
        return;
    if (QLabel* caption = page->findChild<QLabel*>(QStringLiteral("LabelPageCaption"), Qt::FindDirectChildrenOnly))
        delete caption;
    contents->setParent(page);
    page->layout()->addWidget(contents);
}

int TSideBar::PageIndex() const
{
    return m_notebook->currentIndex();
}

// Asks for the bar's own hidden state. isVisible() would also be false whenever the main window is
// not shown.
bool TSideBar::BarVisible() const
{
    return !isHidden();
}

// A number of 0, or one above the page count, shows the bar on the page it last had.
void TSideBar::ShowExtraBarPage(int number)
{
    if (number == -1) {
        hide();
        return;
    }
    // The bar must be shown before the page is chosen, since InitExplorer does nothing while it is
    // hidden.
    show();
    if (number >= 1 && number <= kSideBarPageCount)
        m_notebook->setCurrentIndex(number - 1);
    // Needed when the page did not change, as pageChanged is not called then. When it did change,
    // InitExplorer has already run once, so the hooks must bear being called twice in a row.
    InitExplorer();
    UpdateExtraBarCaption();
}

void TSideBar::UpdateExtraBarCaption()
{
    const int index = PageIndex();
    QString caption = BarCaption(index);
    // The choice yields a temporary copy whose life the reference extends to the end of the
    // function. Pages other than these two get an empty string and so a plain caption.
    const QString& file = index == spLinkChecker ? LinkCheckPath : index == spQuickJump ? QuickJumpPath : QString();
    if (!file.isEmpty())
        caption += QStringLiteral(" - ") + nameOf(file);
    setWindowTitle(caption);
}

void TSideBar::pageChanged(int index)
{
    UpdateExtraBarCaption();
    if (m_tabs->TabIndex() != index) {
        // A page whose tab is hidden can still be shown.
        const QStringList hidden = m_tabs->DisabledTabs();
        // The hidden tabs are given back for a moment so that the strip accepts the index, then
        // hidden again from the saved list.
        m_tabs->SetDisabledTabs({});
        m_tabs->SetTabIndex(index);
        m_tabs->SetDisabledTabs(hidden);
    }
    InitExplorer();
}

// Rebuilds the whole list of hidden tabs from the check marks instead of changing one entry. The
// current page is not changed here, even when its own tab is hidden; with all tabs hidden the
// strip itself disappears.
void TSideBar::MenuExtraBarVisibleClick()
{
    QStringList hidden;
    for (int i = 0; i < kSideBarPageCount; ++i)
        if (!m_visibleItems[i]->isChecked())
            hidden << TabText(i);
    m_tabs->SetDisabledTabs(hidden);
    m_tabs->Invalidate();
    m_tabs->setVisible(hidden.size() < kSideBarPageCount);
}

// Nothing here records that a page was filled: the hook runs on every call for its page, and a
// hook that must work only once has to see to that itself. An unset hook is skipped.
void TSideBar::InitExplorer()
{
    if (!BarVisible())
        return;
    if (PageIndex() == spFileExplorer && OnInitExplorer)
        OnInitExplorer();
    else if (PageIndex() == spMacroExplorer && OnInitMacroList)
        OnInitMacroList();
}

void TSideBar::drawTab(QPainter& canvas, const QRect& r, int index, bool selected)
{
    const QString text = TabText(index);
    const QIcon& icon = m_images.value(index);
    const QIcon::Mode mode = selected ? QIcon::Normal : QIcon::Disabled;
    const int inner = r.width() - kTabEdge;
    const int half = r.width() / 2;
    const int top = r.top() + 2;
    canvas.setPen(selected ? palette().color(QPalette::WindowText) : palette().color(QPalette::Disabled, QPalette::WindowText));
    // Tabs up to 50 pixels wide, 40 plus the edge, show the icon alone, centred.
    if (inner <= 40) {
        icon.paint(&canvas, QRect(r.left() + half - 8, top, 16, 16), Qt::AlignCenter, mode);
        return;
    }
    const int textWidth = canvas.fontMetrics().horizontalAdvance(text);
    // The text starts 16 pixels after the icon, exactly the icon's width. In a tab 74 wide with a
    // text of 30, the icon starts at 37 - 15 - 2 = 20 and the text at 36.
    icon.paint(&canvas, QRect(r.left() + half - textWidth / 2 - 2, top, 16, 16), Qt::AlignCenter, mode);
    canvas.drawText(QRect(r.left() + half - textWidth / 2 + 14, top, textWidth + 2, 16),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

// The lambdas below keep a bare pointer to the bar, which belongs to the form, so none of them may
// run after the bar is deleted.
void InstallSideBar(TFormVandrelMain& form, TCommandCatalogue& catalogue)
{
    auto* bar = new TSideBar(form);
    form.addDockWidget(Qt::LeftDockWidgetArea, bar);
    form.resizeDocks({ bar }, { kSideBarDefaultWidth }, Qt::Horizontal);

    QList<QAction*> actions;
    auto* toggle = new QAction(QStringLiteral("エクストラ バーの表示(&E)"), &form);
    toggle->setObjectName(QStringLiteral("ActViewSidebar"));
    toggle->setCheckable(true);
    // Opening passes 0, so the bar comes back on the page it had when it was closed.
    QObject::connect(toggle, &QAction::triggered, bar, [bar] { bar->ShowExtraBarPage(bar->BarVisible() ? -1 : 0); });
    actions << toggle;
    QList<QAction*> selects;
    for (int i = 0; i < kSideBarPageCount; ++i) {
        auto* a = new QAction(TSideBar::SelectCaption(i), &form);
        a->setObjectName(QString::fromLatin1(kPages[i].action));
        a->setProperty("Tag", i + 1);
        a->setCheckable(true);
        QObject::connect(a, &QAction::triggered, bar, [bar, i] { bar->ShowExtraBarPage(i + 1); });
        selects << a;
    }
    actions << selects;
    catalogue.RegisterActions(actions);
    catalogue.RegisterMenu(bar->MenuExtraBarVisible());
    catalogue.RegisterMenuFiller(QStringLiteral("MenuExtraBarVisible"), [bar](QMenu* menu) {
        for (int i = 0; i < kSideBarPageCount; ++i)
            menu->addAction(bar->VisibleItem(i));
    });
    // The popup shares the actions registered above, so a check mark set by a state rule appears
    // in both places.
    bar->PopupMenuExtraBarTab()->addActions(selects);
    bar->PopupMenuExtraBarTab()->addSeparator();
    bar->PopupMenuExtraBarTab()->addMenu(bar->MenuExtraBarVisible());

    // Clicking a checkable action flips its mark by itself, even on the page already shown. These
    // rules take the mark from the bar instead.
    TCommandStates::Of(&form).Register({
        {{"ActViewSidebar"}, TCommandStateKind::Checked, [bar](const TCommandContext&) { return bar->BarVisible(); }},
    });
    // The select items: the current page's item is checked while the bar is visible.
    for (int i = 0; i < kSideBarPageCount; ++i)
        TCommandStates::Of(&form).Register({
            {{kPages[i].action}, TCommandStateKind::Checked,
             [bar, i](const TCommandContext&) { return bar->BarVisible() && bar->PageIndex() == i; }},
        });
    TCommandStates::Of(&form).Invalidate();

    form.OnShowExtraBarPage = [bar](int page) { bar->ShowExtraBarPage(page); };
    // The hook is looked up when the call comes, so it may be set after this line.
    TIdleWork::Of(form).OnSideBarFirstStart = [bar] { bar->InitExplorer(); };

    InstallExplorerPage(form, *bar);
}
