/*
 * Drives the toolbar customising dialog through its widgets and checks the rows it shows against
 * the TBarLists held by the window's command catalogue. The fixture builds a main window, opens
 * the dialog on it, and the tests then pick a list, a category, a command and a row before
 * clicking a button. Edits must reach BarItems and BarTitles at once, while toolbars and menus are
 * looked at after the dialog has closed. The dialog is made from the window, so it has to be
 * destroyed first. List indexes count from 0, but toolbar numbers and titles count from 1, so list
 * 12 is Toolbar(13).
 */
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include "frame/app/mainwindowparts.h"
#include "frame/bars/mainbars.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/customize/commandrows.h"
#include "frame/customize/formtoolbarset.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace commands;
using namespace customize;

namespace {

class FormToolbarSetTest : public MainWindowTest {
protected:
    // The restart test passes the same function by hand when it builds its second window, so both
    // windows get the same parts.
    TFormVandrelMain::Parts windowParts() const override { return &AddMainWindowParts; }
    void SetUp() override
    {
        MainWindowTest::SetUp();
        open();
    }
    void TearDown() override
    {
        // The dialog was constructed from *window, so it goes before the base class tears the
        // window down.
        dialog.reset();
        MainWindowTest::TearDown();
    }
    // Runs from SetUp and again after the restart, where the catalogue pointer of the destroyed
    // window must be replaced. A failed ASSERT leaves this helper but not the calling test, and
    // dialog then stays null.
    void open()
    {
        catalogue = TCommandCatalogue::Of(window.get());
        ASSERT_NE(catalogue, nullptr);
        dialog = std::make_unique<TFormToolbarSet>(*window);
        dialog->show();
    }
    // Returns the live lists, so a later call sees what the dialog changed; a test that needs the
    // earlier state has to take a copy.
    TBarLists& lists() { return catalogue->Bars; }
    void chooseList(int list) { dialog->ComboBoxToolbar->setCurrentIndex(list); }
    void chooseCategory(int category) { dialog->ComboBoxCommand->setCurrentIndex(category); }
    // Selects a command of the chosen category by its id.
    void selectCommand(int id)
    {
        // Rows are found by the id parsed from their text, so the tests do not depend on the order
        // within a category. FAIL ends the helper only; the test runs on with the old selection.
        for (int i = 0; i < dialog->ListBoxCommand->count(); ++i)
            if (ParseCommandRow(RowText(dialog->ListBoxCommand, i)).id == id) {
                dialog->ListBoxCommand->setCurrentRow(i);
                return;
            }
        FAIL() << "no command " << id;
    }
    void selectRow(int row)
    {
        // A negative row stands for no selection. clearSelection leaves the current item of the
        // list widget alone, so a button state must come from the selection and not from the
        // current row.
        if (row < 0)
            dialog->ListBoxToolbar->clearSelection();
        else
            dialog->ListBoxToolbar->setCurrentRow(row);
    }
    static void click(QAbstractButton* b)
    {
        // A mouse click on a disabled button does nothing, so the state is asserted first;
        // otherwise a wrongly disabled button would only show up as a puzzling list later.
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The end row parses to -1 just as a separator does, so the result is one longer than the
    // stored list: 70,300 is read back as 70, 300, -1.
    QList<int> shownIds() const
    {
        QList<int> ids;
        for (int i = 0; i < dialog->ListBoxToolbar->count(); ++i)
            ids << ParseCommandRow(RowText(dialog->ListBoxToolbar, i)).id;
        return ids;
    }
    QAction* action(const char* name) const { return catalogue->Action(QLatin1String(name)); }

    TCommandCatalogue* catalogue = nullptr;
    std::unique_ptr<TFormToolbarSet> dialog;
};

TEST_F(FormToolbarSetTest, ShowsTheListsAndCategories)
{
    ASSERT_EQ(dialog->ComboBoxToolbar->count(), kBarLists);
    EXPECT_EQ(dialog->ComboBoxToolbar->itemText(0), QStringLiteral("01 : 標準"));
    EXPECT_EQ(dialog->ComboBoxToolbar->itemText(11), QStringLiteral("12 : ツール バー 12"));
    EXPECT_EQ(dialog->ComboBoxToolbar->itemText(16), QStringLiteral("タグ パレットのカスタム ページ"));
    EXPECT_EQ(dialog->ComboBoxToolbar->itemText(17), QStringLiteral("エディタのコンテキスト メニュー"));
    EXPECT_EQ(dialog->ComboBoxToolbar->itemText(27), QStringLiteral("カスタムメニュー 10"));
    // Categories count from 0, hence the one added to the last category's number.
    EXPECT_EQ(dialog->ComboBoxCommand->count(), ActionCatalogue().LastCategory + 1);
    EXPECT_EQ(dialog->ComboBoxCommand->itemText(26), QStringLiteral("サブ メニュー"));

    // The standard bar: its ids with separators, then the end row.
    const QList<int> standard = lists().BarItems[0];
    QList<int> expected;
    // Stored ids below 1, both 0 and -1, are shown as separators with id -1.
    for (int id : standard)
        expected << (id < 1 ? -1 : id);
    expected << -1;
    EXPECT_EQ(shownIds(), expected);
    EXPECT_EQ(RowText(dialog->ListBoxToolbar, 1), QStringLiteral("\"----- (セパレータ) -----\",-1,-1"));
    EXPECT_EQ(RowText(dialog->ListBoxToolbar, dialog->ListBoxToolbar->count() - 1), QStringLiteral("\"\",-1,-1"));
    EXPECT_EQ(RowText(dialog->ListBoxToolbar, 0), QStringLiteral("\"新規作成\",0,1"));
    EXPECT_EQ(dialog->EditToolName->text(), QStringLiteral("標準"));
    EXPECT_EQ(dialog->ListBoxCommand->count(), ActionCatalogue().CategoryCommands[0].size());

    // The font bar's 0 items are separators too.
    chooseList(3);
    EXPECT_EQ(RowText(dialog->ListBoxToolbar, 1), SeparatorRow());
    EXPECT_EQ(dialog->EditToolName->text(), QStringLiteral("フォント"));
    // An id the catalogue lacks keeps its id and is stored as it was.
    lists().SetToolbarItems(12, DefaultToolbarTitle(13), QStringLiteral("70,300"));
    chooseList(12);
    EXPECT_EQ(shownIds(), (QList<int> { 70, 300, -1 }));
    selectRow(0);
    click(dialog->ToolbarButtonDown);
    // Moving the row writes the list back from the dialog: 70, 300 becomes 300, 70, with the
    // unknown id kept and the end row left out.
    EXPECT_EQ(lists().BarItems[12], (QList<int> { 300, 70 }));
}

// The buttons' states over the rows of a list: R rows (the entries and the
// end row) and the selected row S.
TEST_F(FormToolbarSetTest, ButtonsFollowTheListAndTheSelection)
{
    // One state of the dialog and the buttons expected for it. The end row is not counted in
    // entries, so 3 entries give rows 0 to 3 and a selected value of 3 means the end row.
    struct Case {
        int entries;
        int selected;  // -1 none; entries: the end row
        bool command;  // a command row is selected
        bool separator, add, del, up, down;
    };
    // With E entries and row S, a separator needs E below 126, and adding needs a selected command
    // as well. Delete needs S from 0 to E-1, up needs S from 1 to E-1, and down needs S from 0 to
    // E-2. For E = 3 and S = 2 that gives delete and up but not down.
    const Case cases[] = {
        { 0, -1, false, true, false, false, false, false },
        { 0, 0, true, true, true, false, false, false },      // only the end row
        { 3, -1, true, true, true, false, false, false },
        { 3, 0, true, true, true, true, false, true },        // the first entry
        { 3, 1, false, true, false, true, true, true },
        { 3, 2, true, true, true, true, true, false },        // the last entry
        { 3, 3, true, true, true, false, false, false },      // the end row
        { 125, 0, true, true, true, true, false, true },
        { 126, 0, true, false, false, true, false, true },    // full
        { 126, 125, true, false, false, true, true, false },
        { 126, 126, true, false, false, false, false, false },
    };
    chooseCategory(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entries << " entries, row " << c.selected);
        QStringList ids;
        // The ids run through 31 to 39 again and again, so long lists hold duplicates, which the
        // dialog must accept.
        for (int i = 0; i < c.entries; ++i)
            ids << QString::number(31 + i % 9);
        lists().SetToolbarItems(12, DefaultToolbarTitle(13), ids.join(u','));
        // Setting a combo box to the index it already has raises no signal. The detour over list 0
        // makes the dialog read the entries just written.
        chooseList(0);
        chooseList(12);
        ASSERT_EQ(dialog->ListBoxToolbar->count(), c.entries + 1);
        if (c.command)
            selectCommand(33);
        else
            dialog->ListBoxCommand->clearSelection();
        selectRow(c.selected);
        EXPECT_EQ(dialog->ToolbarButtonSepalate->isEnabled(), c.separator);
        EXPECT_EQ(dialog->ToolbarButtonAdd->isEnabled(), c.add);
        EXPECT_EQ(dialog->ToolbarButtondelete->isEnabled(), c.del);
        EXPECT_EQ(dialog->ToolbarButtonUp->isEnabled(), c.up);
        EXPECT_EQ(dialog->ToolbarButtonDown->isEnabled(), c.down);
    }
}

TEST_F(FormToolbarSetTest, AFullListCanStillLoseAndMoveEntries)
{
    // 126 entries fill a list, so the expected limit is reached without a single edit through the
    // dialog.
    QStringList ids;
    for (int i = 0; i < 126; ++i)
        ids << QString::number(70 + i % 10);
    lists().SetToolbarItems(12, DefaultToolbarTitle(13), ids.join(u','));
    chooseList(12);
    // A command is selected so that the disabled add button can only be due to the full list.
    selectCommand(1);
    // Neither the button nor a double click adds a 127th entry.
    EXPECT_FALSE(dialog->ToolbarButtonAdd->isEnabled());
    // The handlers are called directly, past the disabled buttons, so they have to refuse the
    // entry on their own.
    dialog->ToolbarButtonAddClick();
    dialog->ToolbarButtonSepalateClick();
    EXPECT_EQ(lists().BarItems[12].size(), 126);
    selectRow(0);
    click(dialog->ToolbarButtonDown);
    // The list began 70, 71; moving row 0 down swaps the two, and the size stays 126.
    EXPECT_EQ(lists().BarItems[12].mid(0, 2), (QList<int> { 71, 70 }));
    click(dialog->ToolbarButtondelete);
    EXPECT_EQ(lists().BarItems[12].size(), 125);
    EXPECT_TRUE(dialog->ToolbarButtonSepalate->isEnabled());
}

TEST_F(FormToolbarSetTest, EditsGoIntoTheListAtOnce)
{
    chooseList(12);  // an empty toolbar
    // The steps below build on one another: each expected list is the starting point of the next
    // edit.
    chooseCategory(9);
    selectCommand(70);
    // No row selected: the command goes before the end row.
    click(dialog->ToolbarButtonAdd);
    EXPECT_EQ(lists().BarItems[12], (QList<int> { 70 }));
    // With one entry the end row is row 1. Because it is selected again, repeated adding appends
    // in the order of the clicks.
    EXPECT_EQ(dialog->SelectedRow(), 1);  // the end row, selected again
    // A double click on a command adds it.
    selectCommand(71);
    const QPoint at = dialog->ListBoxCommand->visualItemRect(dialog->ListBoxCommand->currentItem()).center();
    // A plain click goes first, as with a real double click. It must add nothing by itself, or 71
    // would stand in the list twice.
    QTest::mouseClick(dialog->ListBoxCommand->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dialog->ListBoxCommand->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(lists().BarItems[12], (QList<int> { 70, 71 }));
    // Before the selected row; that row stays selected.
    selectRow(1);
    // Row 1 is 71. The separator takes its place, 71 moves to row 2, and the selection goes with
    // it.
    click(dialog->ToolbarButtonSepalate);
    EXPECT_EQ(lists().BarItems[12], (QList<int> { 70, -1, 71 }));
    EXPECT_EQ(dialog->SelectedRow(), 2);
    // Up swaps rows 2 and 1 and the selection follows the moved entry, so the Down after it
    // restores the order.
    click(dialog->ToolbarButtonUp);
    EXPECT_EQ(lists().BarItems[12], (QList<int> { 70, 71, -1 }));
    EXPECT_EQ(dialog->SelectedRow(), 1);
    click(dialog->ToolbarButtonDown);
    EXPECT_EQ(lists().BarItems[12], (QList<int> { 70, -1, 71 }));
    // Delete selects the next row.
    selectRow(1);
    click(dialog->ToolbarButtondelete);
    EXPECT_EQ(lists().BarItems[12], (QList<int> { 70, 71 }));
    EXPECT_EQ(dialog->SelectedRow(), 1);
    // A double click on a row deletes it; on the end row nothing.
    auto doubleClick = [this](int row) {
        selectRow(row);
        // The rectangle is in viewport coordinates, which is why the events go to the viewport and
        // not to the list widget.
        const QPoint p = dialog->ListBoxToolbar->visualItemRect(dialog->ListBoxToolbar->item(row)).center();
        QTest::mouseClick(dialog->ListBoxToolbar->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(dialog->ListBoxToolbar->viewport(), Qt::LeftButton, {}, p);
    };
    // Two entries are left, so row 2 is the end row.
    doubleClick(2);
    EXPECT_EQ(lists().BarItems[12], (QList<int> { 70, 71 }));
    // One double click must delete one entry; a second deletion would empty the list.
    doubleClick(0);
    EXPECT_EQ(lists().BarItems[12], (QList<int> { 71 }));
}

TEST_F(FormToolbarSetTest, TitlesOfToolbarsAndThePalettePage)
{
    chooseList(1);
    dialog->EditToolName->clear();
    // The text is typed key by key, and the combo box item is rewritten along the way. That
    // rewriting must not move the current index off list 1.
    QTest::keyClicks(dialog->EditToolName, QStringLiteral("Tools"));
    EXPECT_EQ(lists().BarTitles[1], QStringLiteral("Tools"));
    EXPECT_EQ(dialog->ComboBoxToolbar->itemText(1), QStringLiteral("02 : Tools"));
    EXPECT_EQ(dialog->ComboBoxToolbar->currentIndex(), 1);

    chooseList(kTagPaletteList);
    EXPECT_TRUE(dialog->EditToolName->isEnabled());
    dialog->EditToolName->setText(QStringLiteral("私の"));
    EXPECT_EQ(lists().BarTitles[kTagPaletteList], QStringLiteral("私の"));
    // The palette page stores its title, but its item in the combo box keeps the fixed name.
    EXPECT_EQ(dialog->ComboBoxToolbar->itemText(kTagPaletteList), QStringLiteral("タグ パレットのカスタム ページ"));

    for (int list : { kContextMenuList, kFirstCustomMenuList, kBarLists - 1 }) {
        chooseList(list);
        EXPECT_FALSE(dialog->EditToolName->isEnabled()) << list;
    }
    // The last list is custom menu 10: its name is still shown although it cannot be edited.
    EXPECT_EQ(dialog->EditToolName->text(), CustomMenuTitle(10));

    // Closing builds the bars: the toolbar and the palette tab carry the new titles.
    dialog->ButtonClose->click();
    TMainBars* bars = TMainBars::Of(window.get());
    // List index 1 is toolbar number 2.
    EXPECT_EQ(bars->Toolbar(2)->windowTitle(), QStringLiteral("Tools"));
    EXPECT_EQ(action("ActViewToolbar2")->text(), QStringLiteral("Tools(&B)"));
}

TEST_F(FormToolbarSetTest, ResetAsksFirst)
{
    chooseList(0);
    selectRow(0);
    click(dialog->ToolbarButtondelete);
    chooseList(1);
    dialog->EditToolName->setText(QStringLiteral("X"));
    // This must be a copy, since lists() hands out a reference to what the reset changes.
    const TBarLists before = lists();

    answers = { QMessageBox::No };
    dialog->ButtonReset->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("すべてのツールバーとメニューの設定を、初期状態に戻します。\r\n\r\n"
                                          "本当によろしいですか? (注意: 現在の設定内容は失われます!)"));
    // After No, both the title X and the deletion in list 0 must still stand.
    EXPECT_EQ(lists().BarTitles, before.BarTitles);
    EXPECT_EQ(lists().BarItems, before.BarItems);
    EXPECT_EQ(dialog->ComboBoxToolbar->currentIndex(), 1);

    answers = { QMessageBox::Yes };
    dialog->ButtonReset->click();
    // The defaults are built in a separate object, so the comparison does not rely on the lists
    // being reset.
    TBarLists defaults;
    defaults.SetDefaultToolbarItems();
    EXPECT_EQ(lists().BarTitles, defaults.BarTitles);
    EXPECT_EQ(lists().BarItems, defaults.BarItems);
    EXPECT_EQ(dialog->ComboBoxToolbar->currentIndex(), 0);
    EXPECT_EQ(dialog->ComboBoxToolbar->itemText(1), QStringLiteral("02 : ツール"));
    // Filling the combo box again must replace its items; appending them would double the count.
    EXPECT_EQ(dialog->ComboBoxToolbar->count(), kBarLists);
}

// A toolbar and a custom menu edited, the program ended and started again.
TEST_F(FormToolbarSetTest, ChangesLastAcrossARestart)
{
    chooseCategory(9);
    chooseList(12);
    selectCommand(70);
    click(dialog->ToolbarButtonAdd);
    // The end row is still selected after the first add, so this separator and the next command
    // land behind 70.
    click(dialog->ToolbarButtonSepalate);
    selectCommand(71);
    click(dialog->ToolbarButtonAdd);
    dialog->EditToolName->setText(QStringLiteral("書式"));

    chooseList(kFirstCustomMenuList + 2);
    // The category chosen at the start still holds after the change of list. Adding gives 73, 72,
    // moving row 1 up gives 72, 73, and a separator before row 1 gives 72, -1, 73.
    selectCommand(73);
    click(dialog->ToolbarButtonAdd);
    selectCommand(72);
    click(dialog->ToolbarButtonAdd);
    selectRow(1);
    click(dialog->ToolbarButtonUp);
    // The selection followed the moved entry to row 0, so row 1 has to be picked again.
    selectRow(1);
    click(dialog->ToolbarButtonSepalate);
    // The standard bar loses its first button.
    chooseList(0);
    selectRow(0);
    click(dialog->ToolbarButtondelete);
    dialog->ButtonClose->click();
    dialog.reset();

    // The program's own end and start.
    window->FormDestroy();
    window.reset();
    // Both windows live in one process, so the shared TMemIniFile state is dropped between them,
    // as a real restart would begin without it.
    TMemIniFile::ForgetShared();
    window = std::make_unique<TFormVandrelMain>(nullptr, &AddMainWindowParts);
    window->FormShow({});
    open();
    EXPECT_EQ(lists().BarItems[12], (QList<int> { 70, -1, 71 }));
    EXPECT_EQ(lists().BarTitles[12], QStringLiteral("書式"));
    EXPECT_EQ(lists().BarItems[kFirstCustomMenuList + 2], (QList<int> { 72, -1, 73 }));
    chooseList(12);
    EXPECT_EQ(shownIds(), (QList<int> { 70, -1, 71, -1 }));

    TMainBars* bars = TMainBars::Of(window.get());
    QToolBar* bar = bars->Toolbar(13);
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("書式"));
    QList<QAction*> items = bar->actions();
    // Three actions for three entries: the end row of the dialog adds nothing to the bar.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0], action("ActTagB"));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2], action("ActTagI"));
    EXPECT_TRUE(action("ActViewToolbar13")->isVisible());
    EXPECT_NE(bars->Toolbar(1)->actions().first(), action("ActFileNewOpen"));

    window->show();
    // Custom menus count from 1, so this action belongs to the list at kFirstCustomMenuList + 2.
    action("ActCustMenu3")->trigger();
    items = bars->PopupMenuCustom->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0], action("ActTagS"));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2], action("ActTagU"));
    bars->PopupMenuCustom->close();
}

TEST_F(FormToolbarSetTest, TheCommandOpensTheDialogModally)
{
    // The fixture's dialog is dropped first, so that a TFormToolbarSet met below can only come
    // from the command.
    dialog.reset();
    QString title;
    bool modal = false;
    // trigger() does not return while the modal dialog is open. The check is therefore queued
    // beforehand and runs inside the dialog's own event loop, where it also has to close the
    // dialog.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TFormToolbarSet*>(QApplication::activeModalWidget());
        if (!d)
            return;
        title = d->windowTitle();
        modal = d->isModal();
        // Closed by Escape (the close button is the cancel button).
        QTest::keyClick(d, Qt::Key_Escape);
    });
    action("ActViewToolbarCustmize")->trigger();
    EXPECT_EQ(title, QStringLiteral("ツール バーとメニューのカスタマイズ"));
    EXPECT_TRUE(modal);
    // The command must leave no dialog behind under the window.
    EXPECT_EQ(window->findChild<TFormToolbarSet*>(), nullptr);
}

} // namespace
