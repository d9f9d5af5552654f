/*
 * Pushes the values of the global LumoOption into the main window's widgets and actions, and makes
 * the two commands that open the options dialogs. The flow is one way: nothing is read back from
 * the window, so a caller changes LumoOption first and then applies it, as the application options
 * dialog does on confirmation. Widgets are looked up by object name or through their Of()
 * functions on each run. The tool and browser commands share one pattern, in which a slot number
 * selects the option entry and the letter shown in the caption.
 */
#include "frame/options/applyoptions.h"

#include "foundation/controls/filedialogs/filedialogs.h"
#include "foundation/controls/fourthtabset.h"
#include "foundation/options.h"
#include "explorer/shexplorerlists.h"
#include "frame/bars/mainbars.h"
#include "frame/chrome/windowchrome.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/commands/imagelist.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "frame/options/formoption.h"
#include "frame/options/formoptioneditor.h"
#include "frame/sidebar/explorerdialogs.h"
#include "frame/sidebar/explorerpage.h"
#include "frame/sidebar/sidebar.h"
#include "frame/sidebar/toolbarwrap.h"

#include <QAction>
#include <QBoxLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QTabWidget>

namespace {

// Null when the form has no catalogue; callers test the result before using it.
QAction* actionOf(TFormVandrelMain& form, const char* name)
{
    TCommandCatalogue* catalogue = TCommandCatalogue::Of(&form);
    return catalogue ? catalogue->Action(QLatin1String(name)) : nullptr;
}

void setTexts(QAction* a, const QString& caption, const QString& hint)
{
    if (!a)
        return;
    a->setText(caption);
    // A hint holds two texts around a bar: the part before it becomes the tool tip, the rest the
    // status bar text. A hint without a bar leaves the status tip empty.
    a->setStatusTip(hint.section(u'|', 1));
    a->setToolTip(hint.section(u'|', 0, 0));
}

void SetToolActionTexts(TFormVandrelMain& form, int n, const char* editorAction, const char* explorerAction)
{
    // Slots count from 1, so slot 1 gives A and slot 3 gives C. The letter also serves as the menu
    // key: slot 2 named "Edit" gets the caption "Edit(&B)", and with an empty name the generic
    // word plus B stands in for it.
    const QString letter = QString(QChar(u'A' + n - 1));
    const QString name = LumoOption.ExtToolName[n].isEmpty() ? QStringLiteral("ツール") + letter : LumoOption.ExtToolName[n];
    const QString caption = name + QStringLiteral("(&") + letter + u')';
    setTexts(actionOf(form, editorAction), caption, QStringLiteral("%1で開く|編集中の文書を、%1で開きます。").arg(name));
    setTexts(actionOf(form, explorerAction), caption, QStringLiteral("%1で開く|選択したファイルを、%1で開きます。").arg(name));
}

void SetBrowserActionTexts(TFormVandrelMain& form, int n, const char* previewAction, const char* explorerAction)
{
    // Same numbering as for the tools, running from 1 for A to 4 for D.
    const QString letter = QString(QChar(u'A' + n - 1));
    const QString name = LumoOption.BrowserName[n].isEmpty() ? QStringLiteral("ブラウザ") + letter : LumoOption.BrowserName[n];
    const QString caption = name + QStringLiteral("(&") + letter + u')';
    // An icon choice outside the list leaves the browser's commands without a picture.
    const int icon = BrowserIconImage(LumoOption.BrowserIcon[n]);
    QAction* preview = actionOf(form, previewAction);
    QAction* explorer = actionOf(form, explorerAction);
    setTexts(preview, caption, QStringLiteral("%1でプレビュー|編集中の文書を、%1でプレビューします。").arg(name));
    setTexts(explorer, caption, QStringLiteral("%1で開く|選択したファイルを、%1で開きます。").arg(name));
    for (QAction* a : { preview, explorer })
        if (a) {
            // The property and the icon come from the same number, so the two cannot disagree.
            a->setProperty("ImageIndex", icon);
            a->setIcon(commands::ImageListIcon(commands::ImageIndex { icon }));
        }
}

// A tab strip above or below the page book it selects from.
void placeStrip(TFourthTabSet* strip, bool top)
{
    // A strip that is missing, has no parent or does not stand in a box layout is left where it
    // is.
    auto* box = strip && strip->parentWidget() ? qobject_cast<QBoxLayout*>(strip->parentWidget()->layout()) : nullptr;
    if (!box)
        return;
    strip->SetOrientation(top ? toTop : toBottom);
    // The strip is taken out before count() is read, otherwise it would count itself. With a strip
    // and a book in the layout, count() is 1 after the removal, and inserting at 1 puts the strip
    // below the book.
    box->removeWidget(strip);
    box->insertWidget(top ? 0 : box->count(), strip);
}

} // namespace

bool IsNewStyleWindows()
{
    return true;
}

void ApplyOptionsToMainForm(TFormVandrelMain& form)
{
    // The text dialogs' filters and default extension.
    form.ApplyTextDialogFilters();
    // IsNewStyleWindows() is constant here, so the option alone decides.
    TCoolOpenDialog::SetUseLatestCommonDialogs(LumoOption.DlgNewStyle && IsNewStyleWindows());
    // The explorer's filter box ends with the user's and the one-time filter.
    if (auto* page = form.findChild<TExplorerPage*>())
        page->ShFilterComboBox->SetFilter(ExplorerFilterText());
    if (QAction* a = actionOf(form, "ActExplorerDelete"))
        a->setVisible(LumoOption.IncDelete);
    if (QAction* a = actionOf(form, "ActExplorerShellExec"))
        a->setVisible(LumoOption.IncAppOpen);
    ApplyWindowChromeOptions(form);

    // The side bar's toolbars (the explorer's folder and file bars, the link
    // checker's, the quick jump's): wrapped into rows, or one row with a chevron.
    for (const char* name : { "ToolbarExplorer", "ToolbarExplorerFile", "ToolbarLink", "ToolbarHeader" })
        if (auto* bar = form.findChild<QToolBar*>(QLatin1String(name)))
            SetToolbarWrap(bar, LumoOption.ExtraWrap);

    // Document tabs: plain tabs on top unless the options say otherwise.
    if (auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"))) {
        // The order matches the entries of ComboTabPos in the options dialog, whose index is what
        // TabPos stores: 0 top, 1 bottom, 2 left, 3 right.
        static const QTabWidget::TabPosition positions[] = { QTabWidget::North, QTabWidget::South, QTabWidget::West, QTabWidget::East };
        // The stored numbers are bounded before use, so a value such as 9 in the settings cannot
        // index past the table. A design other than 0 forces the tabs to the top whatever TabPos
        // says.
        const int design = qBound(0, LumoOption.TabDesign, 2);
        pages->setTabPosition(design == 0 ? positions[qBound(0, LumoOption.TabPos, 3)] : QTabWidget::North);
        pages->setProperty("TabDesign", design);
        pages->tabBar()->setDrawBase(design != 2);
        pages->tabBar()->setExpanding(false);
        // Several rows are not a Qt tab bar's way: without wrapping the bar scrolls.
        pages->setUsesScrollButtons(!LumoOption.TabWrap);
        // With wrapping on there are no scroll buttons, so long captions are shortened with an
        // ellipsis; a scrolling bar shows them in full.
        pages->tabBar()->setElideMode(LumoOption.TabWrap ? Qt::ElideRight : Qt::ElideNone);
    }

    // The tag palette's tabs and the side bar's, above or below their pages.
    if (TMainBars* bars = TMainBars::Of(&form)) {
        const bool top = LumoOption.TagPalTabPos == 0;
        placeStrip(bars->TabSetTagPalette, top);
        // The two margins add up to 5 either way (3 + 2 or 4 + 1), so moving the strip shifts its
        // text by one without changing the total.
        bars->TabSetTagPalette->Margins().SetTextTopMargin(top ? 3 : 4);
        bars->TabSetTagPalette->Margins().SetTextBottomMargin(top ? 2 : 1);
    }
    if (TSideBar* bar = TSideBar::Of(&form))
        placeStrip(bar->TabSetSpecialBar(), LumoOption.ExtraTabPos == 0);

    // The recent-file list keeps HistoryNum entries.
    const int max = qMax(0, LumoOption.HistoryNum);
    while (form.MRUList.size() > max)
        form.MRUList.removeLast();
    form.RebuildRecentMenu();
    for (int i = 0; i < form.TabCount(); ++i)
        form.UpdateTabCaption(i);

    // The slot number and the letter that ends the action names must agree, since the caption's
    // letter is computed from the number alone.
    SetToolActionTexts(form, 1, "ActToolOpenA", "ActExplorerToolOpenA");
    SetToolActionTexts(form, 2, "ActToolOpenB", "ActExplorerToolOpenB");
    SetToolActionTexts(form, 3, "ActToolOpenC", "ActExplorerToolOpenC");
    SetBrowserActionTexts(form, 1, "ActToolBrowseA", "ActExplorerBrowseA");
    SetBrowserActionTexts(form, 2, "ActToolBrowseB", "ActExplorerBrowseB");
    SetBrowserActionTexts(form, 3, "ActToolBrowseC", "ActExplorerBrowseC");
    SetBrowserActionTexts(form, 4, "ActToolBrowseD", "ActExplorerBrowseD");
}

QList<QAction*> CreateOptionCommands(TFormVandrelMain& form)
{
    // Both actions belong to the form and are deleted with it. Another call would create a second
    // pair under the same object names.
    auto* option = new QAction(QStringLiteral("動作環境 オプション(&O)..."), &form);
    option->setObjectName(QStringLiteral("ActToolOption"));
    QObject::connect(option, &QAction::triggered, &form, [&form] { ExecuteOptionDialog(form); });
    auto* editor = new QAction(QStringLiteral("エディタ オプション(&E)..."), &form);
    editor->setObjectName(QStringLiteral("ActToolOptionEditor"));
    QObject::connect(editor, &QAction::triggered, &form, [&form] { ExecuteOptionEditorDialog(form); });
    return { option, editor };
}
