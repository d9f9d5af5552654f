/*
 * Drives the tag list editor and the tag dialog with key and mouse events and checks the stored
 * lines, the file, the menu and the keys that result. Both dialogs block in an event loop of their
 * own, so a step is armed with WhenShown before the command that opens the dialog, and the checks
 * inside the step run while it is open. The edit helper returns only when the editor has closed,
 * which is when the file is written and the menu and command keys are brought up to date, so
 * checks on those come after it. Answers to questions are queued in answers beforehand, and the
 * texts shown are collected in messages.
 */
#include "tests/frame/usertags/usertagsfixture.h"

#include "foundation/controls/hotkey.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/usertags/formusertag.h"
#include "frame/usertags/formusertagedit.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Starts from the three lines the base fixture writes: a tag with a key at row 0, a separator at
// row 1 and a tag without a key at row 2. The row numbers and counts in the tests below rest on
// that order.
class UserTagEditTest : public UserTagsTest {
protected:
    QAction* command(const char* name) const
    {
        return TCommandCatalogue::Of(window.get())->Action(QString::fromLatin1(name));
    }
    // Opens the list editor, runs step in it, closes it with Esc.
    void edit(std::function<void(TFormUserTagEdit&)> step)
    {
        // The step is copied into the inner lambda because that one lives on in a timer. Tests may
        // still capture their locals by reference, since edit does not return before the step has
        // run.
        WhenShown<TFormUserTagEdit>([step](TFormUserTagEdit& e) {
            step(e);
            // A step has to close any tag dialog it opened before it ends, or this Esc would not
            // be the last thing the editor waits for.
            QTest::keyClick(e.ListBox, Qt::Key_Escape);
        });
        // Blocks until the editor closes, so the timer must already be running at this point.
        command("ActToolEditUserTag")->trigger();
    }
    // Reads what the list shows, with a tag's key in brackets after its name. Use names() for what
    // is stored.
    static QStringList rows(const TFormUserTagEdit& e)
    {
        QStringList out;
        for (int i = 0; i < e.ListBox->count(); ++i)
            out << e.ListBox->item(i)->text();
        return out;
    }
    // Reads the window's own lines and not the list widget, so a command that changed only the
    // display would fail. A separator shows up here under its caption, sep.
    QStringList names() const
    {
        QStringList out;
        for (const SjisString& line : UserTagLines(*window))
            out << FromSjis(DecodeUserTagHead(line).Name);
        return out;
    }
    QByteArray fileNow() const
    {
        QFile f(UserTagFileName());
        // The marker text tells a file that does not exist from one that is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    // Fills the open tag dialog: typed when the text is ASCII, else as an
    // input method commits it.
    static void fill(TFormUserTag& d, const QString& name, const QString& text)
    {
        // An empty string counts as ASCII here, since all_of is true for an empty range. Then no
        // key is typed and the selected old text stays, so fill cannot be used to clear a field.
        auto ascii = [](const QString& t) {
            return std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 0x80; });
        };
        // The dialog opens with a name already in it, and selecting that first lets the typed or
        // inserted text replace it.
        d.EditName->selectAll();
        if (ascii(name))
            QTest::keyClicks(d.EditName, name);
        else
            d.EditName->insert(name);
        d.EditValue->selectAll();
        if (ascii(text))
            QTest::keyClicks(d.EditValue, text);
        else
            d.EditValue->insertPlainText(text);
    }
    const QString sep = QString::fromUtf8(kSeparatorCaption);
};

// One editor session in which each command works on the list the one before it left. The count
// goes 3, 4, 3, 4, 3, 4: separator in and out, separator appended and removed, new tag added. The
// final change keeps it at 4, which is what the file and the menu are checked for.
TEST_F(UserTagEditTest, TheCommandsChangeTheListByTheirKeys)
{
    edit([&](TFormUserTagEdit& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("ユーザー登録タグの編集"));
        // The key is shown as Ctrl+Alt+Shift+U although the fixture spells it Ctrl+Shift+Alt+U.
        // The display has its own modifier order, and both spellings name the same key.
        EXPECT_EQ(rows(e), QStringList({ QStringLiteral("太字 (Ctrl+Alt+Shift+U)"), sep, QStringLiteral("改行付き") }));
        QListWidget* list = e.ListBox;
        list->setFocus();
        list->setCurrentRow(2);
        // Swaps row 2 with row 1, and the selection goes along with the moved line, so the
        // Alt+Down below takes the same line back.
        QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
        EXPECT_EQ(names(), QStringList({ QStringLiteral("太字"), QStringLiteral("改行付き"), sep }));
        EXPECT_EQ(list->currentRow(), 1);
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        EXPECT_EQ(names(), QStringList({ QStringLiteral("太字"), sep, QStringLiteral("改行付き") }));
        EXPECT_EQ(list->currentRow(), 2);

        // A separator goes before the selected line; Del removes the selected
        // line and the same row stays selected.
        list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_Space, Qt::AltModifier);
        EXPECT_EQ(names(), QStringList({ sep, QStringLiteral("太字"), sep, QStringLiteral("改行付き") }));
        EXPECT_EQ(list->currentRow(), 0);
        QTest::keyClick(list, Qt::Key_Delete);
        EXPECT_EQ(names(), QStringList({ QStringLiteral("太字"), sep, QStringLiteral("改行付き") }));
        EXPECT_EQ(list->currentRow(), 0);
        // Without a selection a separator is appended.
        list->clearSelection();
        QTest::keyClick(list, Qt::Key_Space, Qt::AltModifier);
        // With the selection cleared the new line has to be the fourth and last, not one placed
        // before the row that was selected earlier.
        EXPECT_EQ(names().size(), 4);
        EXPECT_EQ(names().last(), sep);
        QTest::keyClick(list, Qt::Key_Delete);
        EXPECT_EQ(names().size(), 3);

        // Ins: a new tag, with the name rules applied.
        WhenShown<TFormUserTag>([](TFormUserTag& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("ユーザータグの追加"));
            EXPECT_EQ(d.EditName->text(), QStringLiteral("(新しいユーザータグ)"));
            EXPECT_FALSE(d.ButtonOK->isEnabled()); // no text yet
            // A name of a single hyphen is one that the name rules replace, so this one entry
            // checks both adding a tag and the rules.
            fill(d, QStringLiteral("-"), QStringLiteral("<i>|</i>"));
            EXPECT_TRUE(d.ButtonOK->isEnabled());
            QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
        });
        // Returns only after the tag dialog has closed, so the new line can be checked at once.
        QTest::keyClick(list, Qt::Key_Insert);
        EXPECT_EQ(names().last(), QStringLiteral("－"));
        // Rows 0 to 2 were there before, so 3 is the added line, now the current one.
        EXPECT_EQ(list->currentRow(), 3);

        // Enter: the selected tag, filled in; the text changed.
        list->setCurrentRow(0);
        WhenShown<TFormUserTag>([](TFormUserTag& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("ユーザータグの変更"));
            EXPECT_EQ(d.EditName->text(), QStringLiteral("太字"));
            EXPECT_EQ(d.EditValue->toPlainText(), QStringLiteral("<b>|</b>"));
            // QKeySequence compares keys and not spelling, so the order of the modifiers does not
            // matter here.
            EXPECT_EQ(d.HotKey->HotKey(), QKeySequence(QStringLiteral("Ctrl+Shift+Alt+U")));
            fill(d, QStringLiteral("強調"), QStringLiteral("<strong>|</strong>"));
            QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
        });
        QTest::keyClick(list, Qt::Key_Return);
        // Decoded again from the stored line, so the check covers the encoding of the change as
        // well.
        const TUserTagLine changed = DecodeUserTagLine(UserTagLines(*window)[0]);
        EXPECT_EQ(changed.Name, sjis("強調"));
        EXPECT_EQ(changed.Text, sjis("<strong>|</strong>"));
        // Its own key is no clash.
        EXPECT_EQ(changed.Shortcut, QKeySequence(QStringLiteral("Ctrl+Shift+Alt+U")));
        // A clash would have put a question here. The tag kept its own key through the change, and
        // the clash test must leave out the line being edited.
        EXPECT_TRUE(messages.isEmpty());
    });
    // Closing stored the list and rebuilt the menu.
    EXPECT_EQ(fileNow().count("\r\n"), 4);
    // The file is UTF-8 and the quoted name is the first field of a line, so the renamed tag has
    // to open the file.
    EXPECT_TRUE(fileNow().startsWith(QStringLiteral("\"強調\",").toUtf8()));
    QMenu* menu = window->findChild<QMenu*>(QStringLiteral("MenuCntUserTag"));
    // The separator counts as an action too: three tags and one separator. The assertion guards
    // the index 3 below.
    ASSERT_EQ(menu->actions().size(), 4);
    EXPECT_EQ(menu->actions()[3]->text(), QStringLiteral("－"));
}

// With three lines, the first cannot go up, the last cannot go down, and a separator can be moved
// or deleted but not edited.
TEST_F(UserTagEditTest, CommandsAreEnabledByTheSelection)
{
    edit([&](TFormUserTagEdit& e) {
        const struct {
            int row; // -1 none
            bool up, down, del, edit;
        } cases[] = {
            { 0, false, true, true, true },
            { 1, true, true, true, false }, // the separator
            { 2, true, false, true, true },
            // Without a selection, delete and edit act on the last line.
            { -1, false, false, true, true },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.row);
            // Clearing the selection leaves the current row where it was, at 2 from the case
            // before. Up is expected to be off all the same, so the commands follow the selection
            // and not the current row. This case therefore belongs last.
            if (c.row < 0)
                e.ListBox->clearSelection();
            else
                QTest::mouseClick(e.ListBox->viewport(), Qt::LeftButton, {},
                                  e.ListBox->visualItemRect(e.ListBox->item(c.row)).center());
            EXPECT_EQ(e.ActUp->isEnabled(), c.up);
            EXPECT_EQ(e.ActDown->isEnabled(), c.down);
            EXPECT_EQ(e.ActDelete->isEnabled(), c.del);
            EXPECT_EQ(e.ActEdit->isEnabled(), c.edit);
        }
        // The last line a separator: nothing to edit without a selection.
        UserTagLines(*window).move(1, 2);
        // The lines were changed directly and not through a command, so the list has to be
        // refilled and the command states worked out again by hand.
        e.FillList();
        e.ListBox->clearSelection();
        e.EnabledRefresh();
        EXPECT_FALSE(e.ActEdit->isEnabled());
        // An empty list: neither.
        UserTagLines(*window).clear();
        e.FillList();
        e.EnabledRefresh();
        EXPECT_FALSE(e.ActDelete->isEnabled());
        EXPECT_FALSE(e.ActEdit->isEnabled());
        // Adding needs neither a line nor a selection, so it stays possible in an empty list.
        EXPECT_TRUE(e.ActAdd->isEnabled());
    });
}

TEST_F(UserTagEditTest, DraggingALineOntoAnotherMovesItThere)
{
    edit([&](TFormUserTagEdit& e) {
        QWidget* port = e.ListBox->viewport();
        auto centre = [&](int row) { return e.ListBox->visualItemRect(e.ListBox->item(row)).center(); };
        QTest::mousePress(port, Qt::LeftButton, {}, centre(0));
        // Built by hand so that the event says the left button is held: the button that changed is
        // none, the buttons down are left. Without that a move would not count as part of a drag.
        QMouseEvent move(QEvent::MouseMove, centre(1), port->mapToGlobal(centre(1)), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(port, &move);
        // The second move takes the pointer from row 1 on to row 2, so the outline has to follow
        // it and not stay on the first row reached.
        QMouseEvent over(QEvent::MouseMove, centre(2), port->mapToGlobal(centre(2)), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(port, &over);
        // The property holds the row plus one, so row 2 gives 3 and 0 is left to mean that no row
        // is outlined.
        EXPECT_EQ(e.ListBox->property("Tag").toInt(), 3); // the row under the pointer is outlined
        QTest::mouseRelease(port, Qt::LeftButton, {}, centre(2));
        // The dragged line ends at the index of the row it was dropped on. Row 0 goes to 2, and
        // the two lines between move up by one.
        EXPECT_EQ(names(), QStringList({ sep, QStringLiteral("改行付き"), QStringLiteral("太字") }));
        EXPECT_EQ(e.ListBox->currentRow(), 2);
        EXPECT_EQ(e.ListBox->property("Tag").toInt(), 0);

        // Dropped on itself: nothing moves.
        QTest::mousePress(port, Qt::LeftButton, {}, centre(2));
        // Moves 20 pixels sideways, which is a real movement of the pointer but stays inside row
        // 2.
        QMouseEvent self(QEvent::MouseMove, centre(2) + QPoint(20, 0), port->mapToGlobal(centre(2)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(port, &self);
        QTest::mouseRelease(port, Qt::LeftButton, {}, centre(2) + QPoint(20, 0));
        EXPECT_EQ(names().last(), QStringLiteral("太字"));
    });
}

// Needs no window, since the rules are a plain function from name to stored name.
TEST(UserTagNames, NamesThatWouldBeSeparatorsAreStoredOtherwise)
{
    // Only an exact match is changed: a lone hyphen becomes the wide one, and the separator's
    // caption gets wide brackets while its hyphens stay. Two hyphens, or a hyphen after a space,
    // pass unchanged.
    const struct {
        const char* name;
        const char* stored;
    } cases[] = {
        { "-", "－" },
        { "----- (セパレータ) -----", "----- （セパレータ） -----" },
        { "--", "--" },
        { " -", " -" },
        { "タグ", "タグ" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ApplyUserTagNameRules(sjis(c.name)), sjis(c.stored));
    }
}

// Takes the name rule through the dialog, the stored line and the menu, where a tag mistaken for a
// separator would lose its text and could not be chosen.
TEST_F(UserTagEditTest, ATagNamedLikeTheSeparatorIsAnOrdinaryTag)
{
    edit([&](TFormUserTagEdit& e) {
        WhenShown<TFormUserTag>([&](TFormUserTag& d) {
            fill(d, sep, QStringLiteral("x"));
            QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
        });
        e.ActAdd->trigger();
    });
    // The last line is the one just added, as new tags go to the end.
    EXPECT_FALSE(IsUserTagSeparator(UserTagLines(*window).last()));
    QMenu* menu = window->findChild<QMenu*>(QStringLiteral("MenuCntUserTag"));
    ASSERT_EQ(menu->actions().size(), 4);
    EXPECT_FALSE(menu->actions()[3]->isSeparator());
    EXPECT_EQ(menu->actions()[3]->text(), QStringLiteral("----- （セパレータ） -----"));
}

// A new tag given the key Ctrl+Alt+B, which the bold command has.
struct CommandClash {
    // The button the question is answered with. Yes moves the key to the tag, No leaves the tag
    // without one, Cancel goes back to the dialog, and Ignore lets both have it.
    QMessageBox::StandardButton answer;
    bool dialogCloses;
    // Looked at only when the dialog closes, since otherwise there is no new tag to ask about.
    bool tagKeepsKey;
    bool commandKeepsKey;
};

// UserTagEditTest already brings the test base class, so only the parameter interface is added.
// TestWithParam would bring that base in a second time.
class CommandClashTest : public UserTagEditTest, public ::testing::WithParamInterface<CommandClash> {};

TEST_P(CommandClashTest, TheAnswerSettlesWhoKeepsTheKey)
{
    const CommandClash c = GetParam();
    const QKeySequence key(Qt::CTRL | Qt::ALT | Qt::Key_B);
    TCommandCatalogue* catalogue = TCommandCatalogue::Of(window.get());
    // The clash depends on this table entry holding the key at the start. The check stops the test
    // here if the default keys change, instead of letting it fail later in a confusing way.
    ASSERT_EQ(catalogue->ShortcutTable[70], commands::StoredFromKey(key));
    // Queued before the editor opens, because the question comes up inside the click on OK further
    // down.
    answers.push_back(c.answer);
    bool closed = false;
    edit([&](TFormUserTagEdit& e) {
        WhenShown<TFormUserTag>([&](TFormUserTag& d) {
            fill(d, QStringLiteral("新"), QStringLiteral("<u>|</u>"));
            d.HotKey->setFocus();
            QTest::keyClick(d.HotKey, Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
            QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
            // The question has been answered by the time the click returns, so visibility now
            // tells whether the dialog accepted. If it stayed open it has to be rejected, or the
            // editor behind it could never close.
            closed = !d.isVisible();
            if (!closed)
                d.reject();
        });
        e.ActAdd->trigger();
        // The command's key changes only when the editor closes.
        EXPECT_EQ(command("ActTagB")->shortcut(), key);
    });
    ASSERT_EQ(messages.size(), 1);
    const QString b = commands::CatalogueEntry(70).caption;
    EXPECT_EQ(messages[0], QStringLiteral("このタグに割り当てられるキー Ctrl+Alt+B は\r\n\r\nコマンド '%1' にも使われています。"
                                          "\r\n\r\nコマンド '%1' のキーを解除し、このタグに割り当てますか??").arg(b));
    EXPECT_EQ(closed, c.dialogCloses);
    EXPECT_EQ(UserTagLines(*window).size(), c.dialogCloses ? 4 : 3);
    if (c.dialogCloses) {
        // An empty key sequence means no key. For No the tag is added all the same, just without
        // the key it asked for.
        EXPECT_EQ(DecodeUserTagLine(UserTagLines(*window).last()).Shortcut, c.tagKeepsKey ? key : QKeySequence());
    }
    // In the table 0 means no key. The table and the live action are checked separately, since one
    // could be updated without the other.
    EXPECT_EQ(catalogue->ShortcutTable[70] != 0, c.commandKeepsKey);
    EXPECT_EQ(command("ActTagB")->shortcut() == key, c.commandKeepsKey);
    // The key does one thing: the command's while it has the key (also when
    // the tag keeps it too), else the tag's.
    editor->SetText(SjisString());
    // Shortcuts are looked up in the active window, which was a dialog until now.
    QApplication::setActiveWindow(window.get());
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
    // The document is empty, so the bar in the tag's text simply disappears: "<u>|</u>" goes in as
    // "<u></u>".
    EXPECT_EQ(editor->Text(), SjisString(c.commandKeepsKey ? "<b></b>" : "<u></u>"));
}

// Ignore is the one answer after which both have the key. The last check of the test then expects
// "<b></b>", since the command comes first.
INSTANTIATE_TEST_SUITE_P(Answers, CommandClashTest,
                         ::testing::Values(CommandClash { QMessageBox::Yes, true, true, false },
                                           CommandClash { QMessageBox::No, true, false, true },
                                           CommandClash { QMessageBox::Cancel, false, false, true },
                                           CommandClash { QMessageBox::Ignore, true, true, true }));

// A new tag given the key of the tag "太字"; no command has it.
struct TagClash {
    // As with a command, but the rival is another line of the same list. Yes clears that line's
    // key, No leaves the new tag without one, and Cancel adds nothing.
    QMessageBox::StandardButton answer;
    bool dialogCloses;
    // Read only when the dialog closes, as a cancelled tag is not in the list.
    bool newTagHasKey;
    bool oldTagKeepsKey;
};

class TagClashTest : public UserTagEditTest, public ::testing::WithParamInterface<TagClash> {};

TEST_P(TagClashTest, TheAnswerSettlesWhichTagKeepsTheKey)
{
    const TagClash c = GetParam();
    const QKeySequence key(QStringLiteral("Ctrl+Shift+Alt+U"));
    answers.push_back(c.answer);
    bool closed = false;
    edit([&](TFormUserTagEdit& e) {
        WhenShown<TFormUserTag>([&](TFormUserTag& d) {
            fill(d, QStringLiteral("新"), QStringLiteral("<u>|</u>"));
            d.HotKey->SetHotKey(key);
            QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
            closed = !d.isVisible();
            if (!closed)
                d.reject();
        });
        e.ActAdd->trigger();
        if (closed) {
            // Unlike a command's key, the old tag's key goes at once, while the editor is still
            // open, and its row loses the part in brackets.
            EXPECT_EQ(rows(e)[0], c.oldTagKeepsKey ? QStringLiteral("太字 (Ctrl+Alt+Shift+U)") : QStringLiteral("太字"));
        }
    });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("このタグに割り当てられるキー Ctrl+Alt+Shift+U は\r\n\r\n'太字' にも使われています。"
                                          "\r\n\r\n'太字' のキーを解除し、このタグに割り当てますか??"));
    EXPECT_EQ(closed, c.dialogCloses);
    const QList<SjisString>& lines = UserTagLines(*window);
    ASSERT_EQ(lines.size(), c.dialogCloses ? 4 : 3);
    if (c.dialogCloses) {
        EXPECT_EQ(DecodeUserTagLine(lines.last()).Shortcut, c.newTagHasKey ? key : QKeySequence());
    }
    EXPECT_EQ(DecodeUserTagLine(lines[0]).Shortcut, c.oldTagKeepsKey ? key : QKeySequence());
    // Releasing the key rewrites the whole line, so the text is checked to have come through
    // unharmed.
    EXPECT_EQ(DecodeUserTagLine(lines[0]).Text, sjis("<b>|</b>"));
    // The menu item of the old tag follows.
    QMenu* menu = window->findChild<QMenu*>(QStringLiteral("MenuCntUserTag"));
    // Checked after the editor closed, because the menu is rebuilt only then.
    EXPECT_EQ(menu->actions()[0]->shortcut(), c.oldTagKeepsKey ? key : QKeySequence());
}

INSTANTIATE_TEST_SUITE_P(Answers, TagClashTest,
                         ::testing::Values(TagClash { QMessageBox::Yes, true, true, false },
                                           TagClash { QMessageBox::No, true, false, true },
                                           TagClash { QMessageBox::Cancel, false, false, true }));

// Covers the parts of the tag dialog that help with typing: the hint, the label that types the
// bar, the Tab key and the menu of special keys. The dialog is rejected at the end, so the list
// keeps its three lines.
TEST_F(UserTagEditTest, TheTagDialogsHelpers)
{
    edit([&](TFormUserTagEdit& e) {
        WhenShown<TFormUserTag>([&](TFormUserTag& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("ユーザータグの追加"));
            EXPECT_EQ(d.LabelHint->text(), QStringLiteral("[ヒント] 「｜」があれば、挿入後その位置にキャレットが移動します.\r\n"
                                                          "(例): <USERTAG>｜</USERTAG>"));
            // The label types a single-byte bar at the text's caret.
            d.EditValue->setFocus();
            QTest::keyClicks(d.EditValue, QStringLiteral("<p></p>"));
            QTextCursor at = d.EditValue->textCursor();
            // Position 3 lies between "<p>" and "</p>", so a bar put at the end or the start would
            // be noticed.
            at.setPosition(3);
            d.EditValue->setTextCursor(at);
            // The hint displays wide bars, but only the single-byte bar works as a caret mark, so
            // that is the one the label has to insert.
            QTest::mouseClick(d.LabelCaret, Qt::LeftButton);
            EXPECT_EQ(d.EditValue->toPlainText(), QStringLiteral("<p>|</p>"));
            // A tab is typed as text.
            QTest::keyClick(d.EditValue, Qt::Key_Tab);
            // The tab lands after the bar, which shows that the label left the caret behind what
            // it typed and the focus in the text.
            EXPECT_EQ(d.EditValue->toPlainText(), QStringLiteral("<p>|\t</p>"));
            // The special Tab entry with Ctrl+Shift+Alt.
            QMenu* special = d.ButtonSpecial->menu();
            ASSERT_NE(special, nullptr);
            // The entries are picked by position, so a change in the order of the menu or its Tab
            // submenu has to be followed here.
            QMenu* tab = special->actions()[2]->menu();
            ASSERT_NE(tab, nullptr);
            tab->actions()[6]->trigger();
            EXPECT_EQ(d.HotKey->HotKey(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_Tab));
            EXPECT_EQ(d.minimumSize(), QSize(406, 231));
            d.reject();
        });
        e.ActAdd->trigger();
    });
    EXPECT_EQ(UserTagLines(*window).size(), 3);
}

// A key a command has of its own (not one of the table) cannot be released:
// the tag dialog refuses it and stays open.
TEST_F(UserTagEditTest, AKeyOfACommandOutsideTheTableIsRefused)
{
    const QKeySequence fixed(Qt::CTRL | Qt::Key_Pause);
    // Makes sure the command really has the key, as otherwise the dialog would accept it and the
    // test would show nothing.
    ASSERT_EQ(command("ActMacroStop")->shortcut(), fixed);
    bool stayed = false;
    edit([&](TFormUserTagEdit& e) {
        WhenShown<TFormUserTag>([&](TFormUserTag& d) {
            fill(d, QStringLiteral("新"), QStringLiteral("<u>|</u>"));
            d.HotKey->setFocus();
            QTest::keyClick(d.HotKey, Qt::Key_Pause, Qt::ControlModifier);
            QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
            // Read before the reject below, which hides the dialog in any case.
            stayed = d.isVisible();
            d.reject();
        });
        e.ActAdd->trigger();
    });
    EXPECT_TRUE(stayed);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("キー %1 は\r\n\r\nコマンド 'カスタム マクロの中止' のキーで、解除できません。"
                                          "\r\n\r\n別のキーを選んでください。")
                               .arg(ShortcutToText(fixed)));
    // The refusal changes neither side: no tag was added, and the command still has its key.
    EXPECT_EQ(UserTagLines(*window).size(), 3);
    EXPECT_EQ(command("ActMacroStop")->shortcut(), fixed);
}

// A tag added in the editor with a key is inserted by that key.
TEST_F(UserTagEditTest, ANewTagsKeyInsertsIt)
{
    edit([&](TFormUserTagEdit& e) {
        WhenShown<TFormUserTag>([&](TFormUserTag& d) {
            fill(d, QStringLiteral("斜体"), QStringLiteral("<i>|</i>"));
            // The key is typed into the key field, so the test covers the way from a key press to
            // a stored key and on to a working shortcut.
            QTest::keyClick(d.HotKey, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
            QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
        });
        e.ActAdd->trigger();
    });
    EXPECT_TRUE(messages.isEmpty());
    editor->SetText(SjisString("word"));
    editor->SetSelStart(ed::DocOffset(0));
    // Selects all four characters of "word", which then take the place of the bar between the two
    // halves of the tag.
    editor->SetSelLength(4);
    QApplication::setActiveWindow(window.get());
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(editor->Text(), SjisString("<i>word</i>"));
}

// UserTag.ini with tags whose names and texts hold line breaks and every
// character the stored form escapes.
class UserTagFileTest : public UserTagEditTest {
protected:
    // Called by the base fixture's SetUp. That runs after construction, so the call reaches this
    // override.
    QByteArray fileBytes() const override
    {
        // A line holds name, key and text. In the stored form \n stands for a line break, \t for a
        // tab, \q for a double quote and \y for a backslash. The last line has 表, whose second
        // byte in Shift-JIS is the backslash byte and must not be escaped as one.
        return QStringLiteral("\"二\\n行\",\"Ctrl+Alt+Shift+F2\",\"<p>\\n\\t\\qx\\q\\y</p>\"\r\n"
                              "\"----- (セパレータ) -----\",\"Separator\"\r\n"
                              "\"表示\",\"\",\"表|\"\r\n")
            .toUtf8();
    }
};

TEST_F(UserTagFileTest, ClosingTheEditorWritesTheFileItRead)
{
    const QByteArray before = fileNow();
    const TUserTagLine first = DecodeUserTagLine(UserTagLines(*window)[0]);
    EXPECT_EQ(first.Name, sjis("二\r\n行"));
    // The stored \n comes back as CR and LF, \q as a quote and \y as a backslash.
    EXPECT_EQ(first.Text, sjis("<p>\r\n\t\"x\"\\</p>"));
    // An empty step: the editor opens and closes with no change, yet the file is written. The
    // comparison below is byte for byte, so reading and writing have to be exact opposites.
    edit([](TFormUserTagEdit&) {});
    EXPECT_EQ(fileNow(), before);

    // Changed in the dialog, the name keeps its line break on its one line.
    edit([&](TFormUserTagEdit& e) {
        WhenShown<TFormUserTag>([&](TFormUserTag& d) {
            d.EditValue->setPlainText(QStringLiteral("a\nb"));
            QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
        });
        // The edit command works on the selected line, so the row is chosen before the command is
        // triggered.
        e.ListBox->setCurrentRow(0);
        e.ActEdit->trigger();
    });
    // The expected file is the old one with just the text field replaced, so a change to the name,
    // the key or the other two lines would fail as well.
    EXPECT_EQ(fileNow(), QByteArray(before).replace(QByteArray("<p>\\n\\t\\qx\\q\\y</p>"), QByteArray("a\\nb")));
}

TEST_F(UserTagFileTest, AFileThatCannotBeWrittenIsReportedAndLeftAlone)
{
    // A folder where the file should be.
    ASSERT_TRUE(QFile::remove(UserTagFileName()));
    // A folder of that name makes opening the file for writing fail whatever rights the user
    // running the tests has.
    ASSERT_TRUE(QDir().mkpath(UserTagFileName()));
    // Closing without a change is enough, since the editor writes the file each time it closes.
    edit([](TFormUserTagEdit&) {});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("ファイル %1 を作成できません").arg(UserTagFileName()));
    EXPECT_TRUE(QFileInfo(UserTagFileName()).isDir());
    // The menu was rebuilt all the same.
    EXPECT_EQ(window->findChild<QMenu*>(QStringLiteral("MenuCntUserTag"))->actions().size(), 3);
}

} // namespace
