/*
 * Checks the menu of special key combinations, the clean-up of menu captions and the window that
 * lists shortcuts. The list draws on two sources, the command catalogue's key table and the user
 * tag lines; the tests fill both, open the window through its command and compare its rows. They
 * also follow the window's lifetime: a closed modeless list lives on until idle work runs, while a
 * modal one takes over Instance() only until it returns.
 */
#include "tests/frame/usertags/usertagsfixture.h"

#include "frame/chrome/idlework.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/usertags/formshortcutview.h"
#include "frame/usertags/specialkeymenu.h"

#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

namespace {

TEST(SpecialKeyMenu, EveryEntryNamesTheCombinationItsCaptionSays)
{
    QWidget owner;
    QStringList chosen;
    QMenu* menu = CreateSpecialKeyMenu(&owner, [&](const QString& keyText) { chosen << keyText; });
    const QList<QAction*> top = menu->actions();
    // Five submenus, a separator and the single entry for Shift+Insert.
    ASSERT_EQ(top.size(), 7);
    const char* const submenus[] = { "Enter", "Space", "Tab", "BackSpace", "Delete" };
    const Qt::Key keys[] = { Qt::Key_Return, Qt::Key_Space, Qt::Key_Tab, Qt::Key_Backspace, Qt::Key_Delete };
    // The order has to match the entries of every submenu, because the expected key is put
    // together from the positions: k = 1 and m = 1 give Shift+Space.
    const Qt::KeyboardModifiers mods[] = {
        Qt::ControlModifier, Qt::ShiftModifier, Qt::AltModifier, Qt::ControlModifier | Qt::ShiftModifier,
        Qt::ControlModifier | Qt::AltModifier, Qt::ShiftModifier | Qt::AltModifier,
        Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier,
    };
    for (int k = 0; k < 5; ++k) {
        ASSERT_NE(top[k]->menu(), nullptr);
        EXPECT_EQ(top[k]->text(), QString::fromLatin1(submenus[k]));
        const QList<QAction*> entries = top[k]->menu()->actions();
        ASSERT_EQ(entries.size(), 7);
        for (int m = 0; m < 7; ++m) {
            SCOPED_TRACE(entries[m]->text().toStdString());
            // The caption is parsed back into a key, so what an entry says is compared with what
            // it should mean.
            EXPECT_EQ(TextToShortcut(entries[m]->text()), QKeySequence(QKeyCombination(mods[m], keys[k])));
            // Of the 35 entries only Ctrl+Alt+Del, at k = 4 and m = 4, is disabled.
            EXPECT_EQ(entries[m]->isEnabled(), entries[m]->text() != QLatin1String("Ctrl+Alt+Del"));
        }
    }
    // These pin the spelling itself: the submenus are called BackSpace and Delete, but their
    // entries use the short BkSp and Del.
    EXPECT_EQ(top[1]->menu()->actions()[1]->text(), QStringLiteral("Shift+Space"));
    EXPECT_EQ(top[3]->menu()->actions()[3]->text(), QStringLiteral("Ctrl+Shift+BkSp"));
    EXPECT_EQ(top[4]->menu()->actions()[5]->text(), QStringLiteral("Shift+Alt+Del"));
    EXPECT_TRUE(top[5]->isSeparator());
    EXPECT_EQ(TextToShortcut(top[6]->text()), QKeySequence(Qt::SHIFT | Qt::Key_Insert));

    // Submenu 2 is Tab and entry 6 holds all three modifiers. Triggering it must call the callback
    // once, with a text that parses back to that key.
    top[2]->menu()->actions()[6]->trigger();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(TextToShortcut(chosen[0]), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_Tab));
}

TEST(PlainCaption, LeavesOutTheMnemonicAndTheDots)
{
    // A mnemonic in brackets goes as a whole, "(&U)" included, while a bare ampersand goes alone
    // and leaves its letter. Dots are dropped at the end only, so "a...b" stays as it is.
    const struct {
        const char* caption;
        const char* plain;
    } cases[] = {
        { "ユーザー登録タグの設定(&U)...", "ユーザー登録タグの設定" },
        { "閉じる(&C)", "閉じる" },
        { "&Open", "Open" },
        { "a...b", "a...b" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainCaption(QString::fromUtf8(c.caption)), QString::fromUtf8(c.plain)) << c.caption;
}

using ShortcutViewTest = UserTagsTest;

// Gives each row as key=caption in display order, so that comparing the lists checks the sorting
// too.
QStringList rows(const TFormShortcutView& view)
{
    QStringList out;
    for (int r = 0; r < view.ListView->rowCount(); ++r)
        out << view.ListView->item(r, 0)->text() + u'=' + view.ListView->item(r, 1)->text();
    return out;
}

TEST_F(ShortcutViewTest, TheListShowsTheKeysOfCommandsAndTagsAsTheRadioButtonsChoose)
{
    TCommandCatalogue* catalogue = TCommandCatalogue::Of(window.get());
    // Clears the keys already in the table, so that the command rows come only from the slots set
    // below.
    catalogue->ShortcutTable.fill(0);
    // The index is the command's catalogue number; the caption expected in the row is read from
    // CatalogueEntry(1) further down.
    catalogue->ShortcutTable[1] = commands::StoredFromKey(QKeySequence(Qt::CTRL | Qt::Key_N));
    catalogue->ShortcutTable[70] = commands::StoredFromKey(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B));
    // Slot 300 is past the commands and never listed.
    catalogue->ShortcutTable[300] = commands::StoredFromKey(QKeySequence(Qt::CTRL | Qt::Key_F12));
    // A tag under the separator's caption is not listed, whatever its key.
    UserTagLines(*window) << SjisString("\"") + sjis(kSeparatorCaption) + SjisString("\",\"Ctrl+F9\"");

    QAction* command = catalogue->Action(QStringLiteral("ActHelpShortCutList"));
    ASSERT_NE(command, nullptr);
    command->trigger();
    // A QPointer turns null when its object is deleted, which is how the end of the test sees the
    // window being freed.
    QPointer<TFormShortcutView> view = TFormShortcutView::Instance();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(view->isModal());
    EXPECT_EQ(view->windowTitle(), QStringLiteral("ショートカット キーの一覧"));
    const QString b = commands::CatalogueEntry(70).caption;
    const QString n = commands::CatalogueEntry(1).caption;
    ASSERT_FALSE(b.isEmpty());
    // Sorted by the key text.
    const QStringList all = { "Ctrl+Alt+B=" + b, QStringLiteral("Ctrl+Alt+Shift+U=登録タグ - 太字"), "Ctrl+N=" + n };
    // The Ctrl+Alt+Shift+U row belongs to a user tag that was there before this test added its own
    // line. Ctrl+F12 and Ctrl+F9 must both be missing.
    EXPECT_EQ(rows(*view), all);

    // Rows 0 and 2 are commands and row 1 is a tag. The last case goes back to all three, so
    // filtering must not lose rows for good.
    const struct {
        QRadioButton* button;
        QStringList expected;
    } cases[] = {
        { view->RadioButtonCommand, { all[0], all[2] } },
        { view->RadioButtonUserTag, { all[1] } },
        { view->RadioButtonAll, all },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->text().toStdString());
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(rows(*view), c.expected);
    }

    // A second use brings the same list to the front.
    command->trigger();
    EXPECT_EQ(TFormShortcutView::Instance(), view.data());

    // Closed, it is freed at the next idle, and the next use makes a fresh one.
    view->close();
    EXPECT_NE(view, nullptr);
    // Idle work is called directly and not waited for, which fixes the moment of freeing between
    // the two checks of the pointer.
    TIdleWork::Of(*window).ApplicationEventsIdle();
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(TFormShortcutView::Instance(), nullptr);
    command->trigger();
    ASSERT_NE(TFormShortcutView::Instance(), nullptr);
    EXPECT_TRUE(TFormShortcutView::Instance()->isVisible());
}

TEST_F(ShortcutViewTest, AModalListIsTheProgramsListOnlyWhileItRuns)
{
    QAction* command = TCommandCatalogue::Of(window.get())->Action(QStringLiteral("ActHelpShortCutList"));
    command->trigger();
    QPointer<TFormShortcutView> modeless = TFormShortcutView::Instance();
    QPointer<TFormShortcutView> modal;
    // ShowModal does not return while its list is open, so this timer, queued beforehand, fires
    // inside it and is the place where the modal list can be seen and closed.
    QTimer::singleShot(0, [&] {
        modal = TFormShortcutView::Instance();
        ASSERT_NE(modal, modeless);
        EXPECT_TRUE(modal->isModal());
        modal->close();
    });
    TFormShortcutView::ShowModal(window.get(), *window);
    // Unlike the modeless list, the modal one is already freed when ShowModal returns, without any
    // idle work.
    EXPECT_EQ(modal, nullptr);
    EXPECT_EQ(TFormShortcutView::Instance(), modeless.data());
    // Closing the modal list left the modeless one alone.
    TIdleWork::Of(*window).ApplicationEventsIdle();
    EXPECT_EQ(TFormShortcutView::Instance(), modeless.data());
}

} // namespace
