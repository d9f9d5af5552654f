/*
 * Drives the dialog that assigns keys to commands, from the typed key to the shortcut that works
 * after a restart. A key passes through three stages: it is pending in the hot-key box, a commit
 * puts it into the catalogue's ShortcutTable, and closing the dialog gives it to the QAction. The
 * tests watch these stages through stored() for the table and action() for the live shortcut.
 * Conflicts with other commands or with a user tag raise message boxes; a test puts its reply into
 * answers before the commit and then reads messages, which grows through the whole test. Restart
 * tests destroy the window and call start() again, so the result must come from the files.
 */
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include "foundation/controls/hotkey.h"
#include "foundation/tags/usertagcodec.h"
#include "frame/app/mainwindowparts.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/customize/commandrows.h"
#include "frame/customize/formshortcutset.h"
#include "foundation/utils.h"
#include "frame/usertags/formshortcutview.h"
#include "frame/usertags/usertags.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace commands;
using namespace customize;

namespace {

QKeySequence key(const char* text)
{
    return QKeySequence(QLatin1String(text));
}

// The program with one user tag that holds Ctrl+Shift+Alt+U.
class FormShortcutSetTest : public MainWindowTest {
protected:
    // The same function that start() passes when it builds a window itself.
    TFormVandrelMain::Parts windowParts() const override { return &AddMainWindowParts; }
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The window made by the base class goes again, because the tag file has to be in place
        // before start() builds the one under test.
        window.reset();
        QFile file(GetProfileFolder() + QStringLiteral("/UserTag.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The bar in the tag's text is not inserted: running the tag in an empty editor gives
        // <b></b>, which later tests rely on to tell the tag from a command.
        const SjisString line = EncodeUserTagLine(Sjis(QStringLiteral("太字タグ")), SjisString("<b>|</b>"),
                                                  key("Ctrl+Shift+Alt+U"));
        // The line is already Shift_JIS, so its bytes are written as they are, without a detour
        // through QString.
        file.write(QByteArray(line.data(), int(line.size())) + "\r\n");
        file.close();
        start();
    }
    void TearDown() override
    {
        // The dialog was built on a reference to the window and must be gone before the base class
        // clears up.
        dialog.reset();
        MainWindowTest::TearDown();
    }
    // Also the second half of a restart, so it fetches the catalogue anew for the new window. The
    // assertion at its end leaves this function alone, not the test that called it.
    void start()
    {
        window = std::make_unique<TFormVandrelMain>(nullptr, &AddMainWindowParts);
        window->resize(900, 600);
        window->FormShow({});
        catalogue = TCommandCatalogue::Of(window.get());
        ASSERT_NE(catalogue, nullptr);
    }
    void open()
    {
        // show() and not a modal run, so the test goes on while the dialog is open. When a dialog
        // is still held from an earlier open(), the new one is built before the old one is
        // deleted.
        dialog = std::make_unique<TFormShortcutSet>(*window);
        dialog->show();
    }
    QAction* action(const char* name) const { return catalogue->Action(QLatin1String(name)); }
    // Reads the table, which changes at the commit, whereas action(name)->shortcut() changes when
    // the dialog closes. The id is used as an index without a check.
    QKeySequence stored(int id) const { return KeyFromStored(catalogue->ShortcutTable[static_cast<std::size_t>(id)]); }
    // Chooses the category and the row of a command; false when it is not listed.
    bool select(int category, int id)
    {
        // The category comes first, since it decides which rows the list holds. Rows are then
        // matched by the id parsed from their text, not by position.
        dialog->ComboBoxCommand->setCurrentIndex(category);
        for (int i = 0; i < dialog->ListBoxCommand->count(); ++i)
            if (ParseCommandRow(RowText(dialog->ListBoxCommand, i)).id == id) {
                // Not a mere lookup: moving to another row commits a key still pending for the row
                // left behind.
                dialog->ListBoxCommand->setCurrentRow(i);
                return true;
            }
        return false;
    }
    // Types a combination into the hot-key box.
    void type(Qt::Key k, Qt::KeyboardModifiers mods)
    {
        dialog->HotKey->setFocus();
        QTest::keyClick(dialog->HotKey, k, mods);
    }
    void commit() { dialog->ButtonEnter->trigger(); }
    // value(0) gives an empty line when there is no user tag, where at(0) would be out of range.
    SjisString userTagLine() const { return UserTagLines(*window).value(0); }

    TCommandCatalogue* catalogue = nullptr;
    std::unique_ptr<TFormShortcutSet> dialog;
};

TEST_F(FormShortcutSetTest, OffersTheCommandsWithTheirKeys)
{
    open();
    const TActionCatalogue& c = ActionCatalogue();
    // An assertion, as the combo's index is used further down as an index into CategoryCommands.
    ASSERT_EQ(dialog->ComboBoxCommand->count(), c.LastCategory);
    for (int i = 0; i < dialog->ComboBoxCommand->count(); ++i)
        EXPECT_NE(dialog->ComboBoxCommand->itemText(i), QStringLiteral("サブ メニュー"));
    // The open combo (176) of the file category has no command of its own.
    EXPECT_EQ(dialog->ComboBoxCommand->currentIndex(), 0);
    EXPECT_EQ(dialog->ListBoxCommand->currentRow(), 0);
    EXPECT_EQ(dialog->PendingIndex, 0);
    EXPECT_TRUE(select(0, 2));
    EXPECT_FALSE(select(0, 176));
    // Each row has a command; a category keeps a row unless none of its
    // commands is in this build yet.
    QSet<int> later;
    // LaterCommands() gives action names while the rows give ids, so the names are turned into ids
    // by trying the slots from 1 up.
    for (const LaterCommand& l : LaterCommands())
        for (int id = 1; id < kCommandSlots; ++id)
            if (QLatin1String(ActionNameOfId(id)) == QLatin1String(l.action))
                later.insert(id);
    for (int category = 0; category < c.LastCategory; ++category) {
        dialog->ComboBoxCommand->setCurrentIndex(category);
        bool arrived = false;
        // One command that is not in the later set is enough. With ids 5 and 6 in a category and 5
        // in the set, 6 makes arrived true and the list must have rows; with both in the set it
        // must be empty.
        for (const QString& row : c.CategoryCommands[category])
            arrived |= !later.contains(ParseCommandRow(row).id);
        EXPECT_EQ(dialog->ListBoxCommand->count() > 0, arrived) << category;
        for (int i = 0; i < dialog->ListBoxCommand->count(); ++i)
            EXPECT_NE(catalogue->GetActionById(ParseCommandRow(RowText(dialog->ListBoxCommand, i)).id), nullptr);
    }
    ASSERT_TRUE(select(0, 1));
    EXPECT_EQ(dialog->HotKey->HotKey(), key("Ctrl+N"));
    ASSERT_TRUE(select(9, 70));
    EXPECT_EQ(dialog->HotKey->HotKey(), key("Ctrl+Alt+B"));
}

TEST_F(FormShortcutSetTest, AKeyIsCommittedWhenAnotherRowIsChosenAndAppliedOnClose)
{
    open();
    ASSERT_TRUE(select(9, 70));  // bold
    type(Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(stored(70), key("Ctrl+Alt+B"));  // not yet committed
    // Choosing this row is the only commit so far. Ctrl+J was free, so no question comes up.
    ASSERT_TRUE(select(9, 71));
    EXPECT_EQ(stored(70), key("Ctrl+J"));
    EXPECT_TRUE(messages.isEmpty());
    // The command keeps its old key until the dialog closes.
    EXPECT_EQ(action("ActTagB")->shortcut(), key("Ctrl+Alt+B"));
    // A key typed and left pending is committed by the close.
    type(Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
    // Closing does two things in order: it commits Ctrl+Shift+J for row 71, then hands the table's
    // keys to the actions. In the other order the last key would be lost.
    dialog->ButtonClose->click();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(action("ActTagB")->shortcut(), key("Ctrl+J"));
    EXPECT_EQ(action("ActTagI")->shortcut(), key("Ctrl+Shift+J"));
}

TEST_F(FormShortcutSetTest, AKeyOfAnotherCommandIsMovedOnlyWhenTheUserSaysYes)
{
    open();
    ASSERT_TRUE(select(9, 70));
    type(Qt::Key_N, Qt::ControlModifier);  // the key of 新規作成
    // Set before commit(), because the question is asked and answered inside that call.
    answers = { QMessageBox::No };
    commit();
    ASSERT_EQ(messages.size(), 1);
    // The marker %1 stands in the text twice, and a single arg() fills both places.
    EXPECT_EQ(messages[0], QStringLiteral("'太字' に割り当てられるキー Ctrl+N は\r\n\r\n'%1' にも使われています。\r\n\r\n"
                                          "'%1' のキーを解除し、'太字' に割り当てますか??")
                               .arg(CommandShortHint(*window, 1)));
    // Without this check the comparison above would also pass with an empty command name between
    // the quotes.
    EXPECT_FALSE(CommandShortHint(*window, 1).isEmpty());
    // No: nothing changed, the row's own key shown again.
    EXPECT_EQ(stored(70), key("Ctrl+Alt+B"));
    EXPECT_EQ(stored(1), key("Ctrl+N"));
    EXPECT_EQ(dialog->HotKey->HotKey(), key("Ctrl+Alt+B"));

    // The key has to be typed again: after No the box went back to Ctrl+Alt+B.
    type(Qt::Key_N, Qt::ControlModifier);
    answers = { QMessageBox::Yes };
    commit();
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(stored(70), key("Ctrl+N"));
    // Yes moves the key: command 70 has it and command 1 is left with none, so the table never
    // holds Ctrl+N twice.
    EXPECT_TRUE(stored(1).isEmpty());
    dialog->ButtonClose->click();
    EXPECT_EQ(action("ActTagB")->shortcut(), key("Ctrl+N"));
    EXPECT_TRUE(action("ActFileNewOpen")->shortcut().isEmpty());
}

TEST_F(FormShortcutSetTest, AKeyOfAUserTagIsAskedAbout)
{
    open();
    ASSERT_TRUE(select(9, 71));  // italic
    type(Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    answers = { QMessageBox::No };
    commit();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("'斜体' に割り当てられるキー %1 は\r\n\r\nユーザー登録タグ '太字タグ' "
                                          "にも使われています。\r\n\r\nユーザー登録タグ '太字タグ' のキーを解除し、'斜体' "
                                          "に割り当てますか??")
                               .arg(ShortcutToText(key("Ctrl+Shift+Alt+U"))));
    EXPECT_EQ(stored(71), key("Ctrl+Alt+I"));
    // Kept to show below that Ignore leaves the tag's line as it was, byte for byte.
    const SjisString line = userTagLine();

    // Ignore: both keep the key.
    type(Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    answers = { QMessageBox::Ignore };
    commit();
    EXPECT_EQ(stored(71), key("Ctrl+Shift+Alt+U"));
    EXPECT_EQ(userTagLine(), line);

    // With the command's key removed, Yes on another command: the user tag
    // loses its key, and its menu item too.
    type(Qt::Key_Backspace, Qt::NoModifier);
    commit();
    EXPECT_EQ(messages.size(), 2);
    ASSERT_TRUE(select(9, 72));
    type(Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    answers = { QMessageBox::Yes };
    commit();
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages[2].contains(QStringLiteral("ユーザー登録タグ '太字タグ' にも使われています")));
    EXPECT_EQ(stored(72), key("Ctrl+Shift+Alt+U"));
    // Item 1 of the comma-separated line is the key. It is blank right after the commit, while the
    // dialog is still open.
    EXPECT_EQ(FromSjis(CommaListItem(1, userTagLine())), QString());
    dialog->ButtonClose->click();
    const TUserTagLine tag = DecodeUserTagLine(userTagLine());
    EXPECT_EQ(FromSjis(tag.Name), QStringLiteral("太字タグ"));
    EXPECT_EQ(tag.Text, SjisString("<b>|</b>"));
    EXPECT_TRUE(tag.Shortcut.isEmpty());
    QMenu* menu = window->findChild<QMenu*>(QStringLiteral("MenuCntUserTag"));
    // Both assertions guard the call of first(), which must not be made on an empty list.
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_TRUE(menu->actions().first()->shortcut().isEmpty());
    EXPECT_EQ(action("ActTagS")->shortcut(), key("Ctrl+Shift+Alt+U"));
}

// After Ignore the key is the command's: a key two window shortcuts shared
// would do nothing. The user tag's key works again once no command has it.
TEST_F(FormShortcutSetTest, AKeyBothKeepRunsTheCommandAndComesBackToTheTag)
{
    const QKeySequence shared = key("Ctrl+Shift+Alt+U");
    // Presses the shared key in an emptied editor and returns the text, which shows who received
    // it: <b></b> means the user tag, <i></i> the italic command. The window is made active first,
    // since Qt matches window shortcuts just in the active window.
    const auto press = [&] {
        window->show();
        QApplication::setActiveWindow(window.get());
        TVellEditorEx* editor = window->GetActiveEditor();
        editor->SetText(SjisString());
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        return editor->Text();
    };
    // One full round with the dialog for command 71. It ends by deleting the dialog, so the next
    // press() meets the main window alone. An assertion that fails in here leaves the lambda and
    // not the test.
    const auto giveItalic = [&](Qt::Key k, Qt::KeyboardModifiers mods) {
        open();
        ASSERT_TRUE(select(9, 71));
        type(k, mods);
        commit();
        dialog->ButtonClose->click();
        dialog.reset();
    };
    QMenu* menu = window->findChild<QMenu*>(QStringLiteral("MenuCntUserTag"));
    ASSERT_NE(menu, nullptr);
    QAction* item = menu->actions().value(0);
    ASSERT_NE(item, nullptr);
    // The starting point: before the command is given the key, it runs the tag.
    EXPECT_EQ(press(), SjisString("<b></b>"));

    answers = { QMessageBox::Ignore };
    giveItalic(Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(action("ActTagI")->shortcut(), shared);
    EXPECT_EQ(DecodeUserTagLine(userTagLine()).Shortcut, shared);
    QSignalSpy italic(action("ActTagI"), &QAction::triggered);
    EXPECT_EQ(press(), SjisString("<i></i>"));
    // The text shows what was inserted; the spy shows that it came from the command's action,
    // triggered once.
    EXPECT_EQ(italic.count(), 1);
    // The menu still tells the tag's key.
    item = menu->actions().value(0);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->shortcut().isEmpty());
    // Qt draws the part after the tab in the shortcut column. The key can thus be read in the menu
    // while the item's real shortcut is empty and does not compete with the command's.
    EXPECT_EQ(item->text(), QStringLiteral("太字タグ\t") + ShortcutToText(shared));
    // So it is after a restart.
    window->FormDestroy();
    window.reset();
    TMemIniFile::ForgetShared();
    start();
    EXPECT_EQ(press(), SjisString("<i></i>"));
    // The earlier menu and its items went with the old window, so they are looked up again. The
    // spy below is new for the same reason.
    menu = window->findChild<QMenu*>(QStringLiteral("MenuCntUserTag"));
    ASSERT_NE(menu, nullptr);

    QSignalSpy italicAgain(action("ActTagI"), &QAction::triggered);
    giveItalic(Qt::Key_Backspace, Qt::NoModifier);
    // Still the one message from before: removing a key asks nothing.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(press(), SjisString("<b></b>"));
    EXPECT_EQ(italicAgain.count(), 0);
    item = menu->actions().value(0);
    ASSERT_NE(item, nullptr);
    // With the command's key gone the item has a real shortcut again, and the tab with the key's
    // name has left its text.
    EXPECT_EQ(item->shortcut(), shared);
    EXPECT_EQ(item->text(), QStringLiteral("太字タグ"));
}

// The answer Yes reaches UserTag.ini: after a restart the tag has no key and
// the command keeps it.
TEST_F(FormShortcutSetTest, AKeyTakenFromAUserTagStaysTakenAfterARestart)
{
    const QKeySequence shared = key("Ctrl+Shift+Alt+U");
    open();
    ASSERT_TRUE(select(9, 72));
    type(Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    answers = { QMessageBox::Yes };
    commit();
    ASSERT_EQ(messages.size(), 1);
    dialog->ButtonClose->click();
    // No message was added by the close, so writing the tag file went through without a complaint.
    EXPECT_EQ(messages.size(), 1);
    dialog.reset();
    window->FormDestroy();
    window.reset();
    TMemIniFile::ForgetShared();
    start();
    // The tag must lose its key and nothing more: the line is neither dropped nor written twice.
    ASSERT_EQ(UserTagLines(*window).size(), 1);
    const TUserTagLine tag = DecodeUserTagLine(userTagLine());
    EXPECT_EQ(FromSjis(tag.Name), QStringLiteral("太字タグ"));
    EXPECT_EQ(tag.Text, SjisString("<b>|</b>"));
    EXPECT_TRUE(tag.Shortcut.isEmpty());
    EXPECT_EQ(action("ActTagS")->shortcut(), shared);
    EXPECT_EQ(stored(72), shared);
}

TEST_F(FormShortcutSetTest, AUserTagFileThatCannotBeWrittenIsReported)
{
    const QString file = UserTagFileName();
    ASSERT_TRUE(QFile::remove(file));
    // A directory now stands where the file should be, so opening that path for writing fails
    // whatever rights the test runs with.
    ASSERT_TRUE(QDir().mkpath(file));
    // No tag changed: nothing to write, nothing to say.
    open();
    dialog->ButtonClose->click();
    EXPECT_TRUE(messages.isEmpty());

    open();
    ASSERT_TRUE(select(9, 72));
    type(Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    answers = { QMessageBox::Yes };
    commit();
    dialog->ButtonClose->click();
    // Message 0 is the question about the tag's key, message 1 the failed write at the close.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], QStringLiteral("ファイル %1 を作成できません").arg(file));
    EXPECT_TRUE(QFileInfo(file).isDir());
    // The failed write does not hold back the command: it gets its key all the same.
    EXPECT_EQ(action("ActTagS")->shortcut(), key("Ctrl+Shift+Alt+U"));
}

// A key a command has of its own (not one of the table) cannot be released:
// the dialog refuses it.
TEST_F(FormShortcutSetTest, AKeyOfACommandOutsideTheTableIsRefused)
{
    QAction* stop = action("ActMacroStop");
    ASSERT_NE(stop, nullptr);
    const QKeySequence fixed = stop->shortcut();
    ASSERT_EQ(fixed, key("Ctrl+Pause"));
    open();
    ASSERT_TRUE(select(9, 70));
    type(Qt::Key_Pause, Qt::ControlModifier);
    // Makes sure that the box took the typed key. Otherwise the commit below would be tried with
    // another key and the refusal would prove nothing.
    ASSERT_EQ(dialog->HotKey->HotKey(), fixed);
    // The counter may have moved before this point, so the difference is checked and not the
    // total.
    const int beeps = sys::BeepCount();
    commit();
    EXPECT_EQ(sys::BeepCount(), beeps + 1);
    // No answer was prepared: the box states the refusal and offers no choice to move the key.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("キー %1 は\r\n\r\nコマンド 'カスタム マクロの中止' のキーで、解除できません。"
                                          "\r\n\r\n別のキーを選んでください。")
                               .arg(ShortcutToText(fixed)));
    EXPECT_EQ(stored(70), key("Ctrl+Alt+B"));
    EXPECT_EQ(dialog->HotKey->HotKey(), key("Ctrl+Alt+B"));
    dialog->ButtonClose->click();
    // After the refusal the box holds the row's own key again, so the close has nothing to commit
    // and does not complain a second time.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(stop->shortcut(), fixed);
    EXPECT_EQ(action("ActTagB")->shortcut(), key("Ctrl+Alt+B"));
}

TEST_F(FormShortcutSetTest, AnEmptyKeyRemovesTheCommandsKeyWithoutAQuestion)
{
    open();
    ASSERT_TRUE(select(9, 70));
    type(Qt::Key_Backspace, Qt::NoModifier);
    EXPECT_TRUE(dialog->HotKey->HotKey().isEmpty());
    commit();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(stored(70).isEmpty());
    dialog->ButtonClose->click();
    EXPECT_TRUE(action("ActTagB")->shortcut().isEmpty());
}

// A key Shortcut.dat cannot hold is not taken for "no key": the command keeps its own.
TEST_F(FormShortcutSetTest, AKeyWithoutAStoredCodeChangesNothing)
{
    open();
    ASSERT_TRUE(select(9, 70));
    const QKeySequence odd(QKeyCombination(Qt::ControlModifier, Qt::Key_Eacute));
    ASSERT_EQ(StoredFromKey(odd), 0);
    // Put into the box directly and not typed, so the test does not depend on how the box treats
    // such a key press.
    dialog->HotKey->SetHotKey(odd);
    const int beeps = sys::BeepCount();
    commit();
    EXPECT_EQ(sys::BeepCount(), beeps + 1);
    // Here the beep is the whole answer, unlike the refusal of another command's fixed key, which
    // also shows a message.
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(stored(70), key("Ctrl+Alt+B"));
    EXPECT_EQ(dialog->HotKey->HotKey(), key("Ctrl+Alt+B"));
}

TEST_F(FormShortcutSetTest, SpecialKeysComeFromTheDropDown)
{
    open();
    ASSERT_TRUE(select(9, 70));
    EXPECT_EQ(dialog->ButtonSpKey->text(), QStringLiteral("特殊(&S)"));
    QMenu* tab = nullptr;
    // The submenu is found by its text, so the order of the special keys in the drop-down does not
    // matter.
    for (QAction* a : dialog->ButtonSpKey->menu()->actions())
        if (a->menu() && a->text() == QLatin1String("Tab"))
            tab = a->menu();
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->actions().size(), 7);
    // Triggering the item does what a click on it would, without opening the popup, which could
    // block the test.
    tab->actions().last()->trigger();
    EXPECT_EQ(dialog->HotKey->HotKey(), key("Ctrl+Shift+Alt+Tab"));
    EXPECT_EQ(stored(70), key("Ctrl+Alt+B"));  // set, not committed
    commit();
    EXPECT_EQ(stored(70), key("Ctrl+Shift+Alt+Tab"));
}

// A key given in the dialog works after the program ends and starts again.
TEST_F(FormShortcutSetTest, AKeyWorksAfterARestart)
{
    open();
    ASSERT_TRUE(select(9, 70));
    type(Qt::Key_J, Qt::ControlModifier);
    dialog->ButtonClose->click();
    dialog.reset();
    window->FormDestroy();
    window.reset();
    TMemIniFile::ForgetShared();
    start();
    window->show();
    window->activateWindow();
    // A shortcut fires just in the active window. Stopping here keeps a window that never became
    // active from looking like a lost key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(action("ActTagB")->shortcut(), key("Ctrl+J"));
    TVellEditorEx* editor = window->GetActiveEditor();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QSignalSpy bold(action("ActTagB"), &QAction::triggered);
    QTest::keyClick(editor, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(bold.count(), 1);
    EXPECT_EQ(editor->Text(), SjisString("<b></b>"));
    // The old key no longer bolds.
    QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(bold.count(), 1);
}

TEST_F(FormShortcutSetTest, TheCommandRunsTheDialogUnderItsReference)
{
    bool seen = false;
    bool listSeen = false;
    // Queued before the command is triggered, because trigger() does not return until the modal
    // dialog closes. The timer fires inside the dialog's event loop.
    QTimer::singleShot(0, [&] {
        TFormShortcutSet* d = FormShortcutSet();
        seen = d && QApplication::activeModalWidget() == d && d->windowTitle() == QStringLiteral("キーのカスタマイズ");
        if (!d)
            return;
        // The key list opens modally over the dialog and goes with its close.
        QTimer::singleShot(0, [&] {
            TFormShortcutView* view = TFormShortcutView::Instance();
            listSeen = view && QApplication::activeModalWidget() == view && view->parent() == d;
            if (view)
                view->close();
            // Escape is queued and not sent at once, as this code still runs inside the list's own
            // modal loop.
            QTimer::singleShot(0, [d] { QTest::keyClick(d, Qt::Key_Escape); });
        });
        d->ButtonShowList->click();
    });
    action("ActToolOptionKey")->trigger();
    // The flags are checked out here, after both loops have ended; a callback that never ran
    // leaves them false and fails the test.
    EXPECT_TRUE(seen);
    EXPECT_TRUE(listSeen);
    EXPECT_EQ(FormShortcutSet(), nullptr);
    // The dialog must be deleted and not merely hidden, or one more would stay with the window
    // after each use.
    EXPECT_EQ(window->findChild<TFormShortcutSet*>(), nullptr);
}

} // namespace
