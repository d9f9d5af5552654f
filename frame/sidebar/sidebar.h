#pragma once

// The side bar of the main window (the extra bar): a dock panel, left or
// right, whose page book holds six pages chosen by a flat tab strip at its
// bottom. Each page belongs to a part of the program that fills it; until
// then it shows its caption and nothing else.

#include <QDockWidget>
#include <QIcon>
#include <QList>
#include <QString>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class TCommandCatalogue;
class TFormVandrelMain;
class TFourthTabSet;

// Page indexes of the page book (the page number of ShowExtraBarPage is the index plus one).
enum TSideBarPage : int {
    spFileExplorer = 0,
    spLinkChecker = 1,
    spQuickJump = 2,
    spUserTag = 3,
    spBookmark = 4,
    spMacroExplorer = 5,
};
constexpr int kSideBarPageCount = 6;
// The bar's width as designed.
constexpr int kSideBarDefaultWidth = 190;

// The width of each of visible tabs on a strip of stripWidth pixels; 0 with no visible tab.
int SideBarTabWidth(int stripWidth, int visible);

class TSideBar : public QDockWidget {
    Q_OBJECT
public:
    explicit TSideBar(TFormVandrelMain& form);

    // The side bar of a main window (none before it is installed).
    static TSideBar* Of(const QWidget* window);

    QStackedWidget* NotebookSpecialBar() const { return m_notebook; }
    TFourthTabSet* TabSetSpecialBar() const { return m_tabs; }
    QMenu* PopupMenuExtraBarTab() const { return m_popup; }
    QMenu* MenuExtraBarVisible() const { return m_visibleMenu; }
    // The check item of "タブの表示/非表示" for page index.
    QAction* VisibleItem(int index) const { return m_visibleItems.value(index); }

    // The page with index: its owner puts its contents in place of the caption.
    QWidget* Page(int index) const;
    void SetPageContents(int index, QWidget* contents);

    // -1 hides the bar; otherwise shows it and, for 1 to 6, selects page number - 1.
    void ShowExtraBarPage(int number);
    int PageIndex() const;
    bool BarVisible() const;
    void UpdateExtraBarCaption();
    // The tab strip's hidden tabs from the six check items.
    void MenuExtraBarVisibleClick();

    // The file names in the captions of the link checker and the quick jump.
    QString LinkCheckPath;
    QString QuickJumpPath;

    // Run by InitExplorer when the explorer page is to be filled (once), and
    // when the macro explorer page is selected.
    std::function<void()> OnInitExplorer;
    std::function<void()> OnInitMacroList;
    // Fills the page of the current page when it asks for it (first idle,
    // page change, ShowExtraBarPage).
    void InitExplorer();

    static QString TabText(int index);
    static QString BarCaption(int index);
    static QString SelectCaption(int index);

private:
    void pageChanged(int index);
    void drawTab(QPainter& canvas, const QRect& r, int index, bool selected);

    TFormVandrelMain& m_form;
    QStackedWidget* m_notebook;
    TFourthTabSet* m_tabs;
    QMenu* m_popup;
    QMenu* m_visibleMenu;
    QList<QAction*> m_visibleItems;
    QList<QIcon> m_images;
};

// Puts the side bar into the main window with its commands, menus and state rules.
void InstallSideBar(TFormVandrelMain& form, TCommandCatalogue& catalogue);
