/*
 * Checks how user tags are found, listed and inserted outside the editor: the caret mark in a
 * tag's text, the submenu with its shortcuts, the side bar list and the reading of the file. The
 * fixture writes the file before it creates the window, so each window test starts with the tags
 * already loaded. Tests that insert set the editor's text and selection first, then use a key, a
 * menu item or the list, and compare the whole text.
 */
#include "tests/frame/usertags/usertagsfixture.h"

#include "foundation/tags/usertagcodec.h"
#include "frame/app/mainwindowparts.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/sidebar/sidebar.h"
#include "frame/usertags/usertags.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTest>

namespace {

TEST(UserTagCaretMark, OnlyASingleByteBarCounts)
{
    const struct {
        const char* text;
        // A byte offset into the Shift-JIS text, not a count of characters, and -1 when there is
        // no mark. With several bars the first one counts, so "a|b|c" gives 1.
        std::ptrdiff_t mark;
    } cases[] = {
        {"<b>|</b>", 3},
        {"<br>", -1},
        {"end|", 3},
        {"a|b|c", 1},
        // The second byte of ポ (0x83 0x7C) is a "|" byte, but not a caret mark.
        {"ポ", -1},
        {"ポ|x", 2},
    };
    // In "ポ|x" the first character takes bytes 0 and 1, so the real bar is found at 2. A plain
    // byte search would stop at 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UserTagCaretMark(sjis(c.text)), c.mark);
    }
}

TEST_F(UserTagsTest, TheMenuListsTheTagsAndTheirKeysInsertThem)
{
    QMenu* menu = window->findChild<QMenu*>(QStringLiteral("MenuCntUserTag"));
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> items = menu->actions();
    // The separator is an action of its own, so three lines give three items. The assertion guards
    // the indexes below.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("太字"));
    EXPECT_EQ(items[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Alt+U")));
    EXPECT_TRUE(items[1]->isSeparator());

    editor->SetText(SjisString("word"));
    editor->SetSelStart(ed::DocOffset(0));
    // With a selection the tag is wrapped around it: the part before the bar, the selected word,
    // then the part after the bar.
    editor->SetSelLength(4);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(editor->Text(), SjisString("<b>word</b>"));

    // The tag without a caret mark goes in whole, its line break kept.
    editor->SetText(SjisString());
    // This tag has no key, so it is started through its menu item.
    items[2]->trigger();
    EXPECT_EQ(editor->Text(), SjisString("<hr>\r\n<p>"));
}

TEST_F(UserTagsTest, TheSideBarListInsertsTheSelectedTagButNotASeparator)
{
    window->ShowExtraBarPage(4);
    auto* list = window->findChild<QListWidget*>(QStringLiteral("ListUserTag"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("改行付き"));

    editor->SetText(SjisString());
    // Row 1 is the separator. It can be made the current row, but Enter on it must leave the text
    // empty.
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(editor->Text().empty());
    // The enabled state is brought up to date by this call, so it comes between choosing the row
    // and reading the action.
    window->UpdateCommandStates();
    EXPECT_FALSE(TCommandCatalogue::Of(window.get())->Action(QStringLiteral("ActUserTagInsert"))->isEnabled());

    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(editor->Text(), SjisString("<b></b>"));
}

// Compares single pixels of the drawn list. The line runs from 12 pixels inside the left edge to
// 12 inside the right edge, 9 pixels below the top of a row 18 high.
TEST_F(UserTagsTest, TheSideBarListDrawsASeparatorAsALineAcrossItsRow)
{
    window->ShowExtraBarPage(4);
    auto* list = window->findChild<QListWidget*>(QStringLiteral("ListUserTag"));
    ASSERT_NE(list, nullptr);
    // Without a current row no highlight is painted, so the colours can be compared with the plain
    // text and base colours of the palette.
    list->setCurrentRow(-1);
    const QRect row = list->visualItemRect(list->item(1));
    EXPECT_EQ(row.height(), 18);
    // Item rectangles are in viewport coordinates, so they can be used on this image of the
    // viewport directly.
    const QImage image = list->viewport()->grab().toImage();
    const QRgb ink = list->palette().color(QPalette::Text).rgb();
    const QRgb paper = list->palette().color(QPalette::Base).rgb();
    const int y = row.top() + 9;
    EXPECT_EQ(image.pixel(row.left() + 12, y), ink);
    EXPECT_EQ(image.pixel(row.center().x(), y), ink);
    EXPECT_EQ(image.pixel(row.right() - 12, y), ink);
    // One pixel further out on either side must be background, which fixes the two ends of the
    // line exactly. The pixel above its middle does the same for its upper edge.
    EXPECT_EQ(image.pixel(row.left() + 11, y), paper);
    EXPECT_EQ(image.pixel(row.right() - 11, y), paper);
    EXPECT_EQ(image.pixel(row.center().x(), y - 1), paper);
    // A name row has no line there, and shows its picture at the left.
    const QRect name = list->visualItemRect(list->item(0));
    // Letters of the name may touch one of the two points, so only both being ink would mean a
    // line.
    EXPECT_EQ(image.pixel(name.center().x(), name.top() + 9) == ink && image.pixel(name.right() - 12, name.top() + 9) == ink, false);
    bool picture = false;
    // Looks through the 16 by 16 square that starts 2 pixels from the left and 1 from the top. One
    // pixel that is not background is enough.
    for (int x = name.left() + 2; x < name.left() + 18; ++x)
        for (int py = name.top() + 1; py < name.top() + 17; ++py)
            picture = picture || image.pixel(x, py) != paper;
    EXPECT_TRUE(picture);
}

TEST_F(UserTagsTest, WithNoTagsTheSubmenuHoldsOneDisabledItemAndTheKeysGo)
{
    UserTagLines(*window).clear();
    // Clearing the lines changes nothing on screen by itself. This call rebuilds the menu and the
    // side bar list from them.
    BuildUserTagMenu(*window);
    QMenu* menu = window->findChild<QMenu*>(QStringLiteral("MenuCntUserTag"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("(なし)"));
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    EXPECT_EQ(window->findChild<QListWidget*>(QStringLiteral("ListUserTag"))->count(), 0);

    editor->SetText(SjisString("word"));
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    // Asks only that the tag did not go in, and leaves open what else the key press may do to the
    // text.
    EXPECT_EQ(editor->Text().view().find("<b>"), std::string_view::npos);
}

} // namespace

namespace {

// A UserTag.ini in code page 932, as other copies of the program wrote it.
class UserTagsCp932FileTest : public UserTagsTest {
protected:
    // Writes the encoded bytes as they are, without the change to UTF-8 that the base version
    // makes. The blank line at the end must not be read as a tag.
    QByteArray fileBytes() const override
    {
        const SjisString line = EncodeUserTagLine(sjis("表示"), sjis("<p>表|</p>"), QKeySequence());
        return QByteArray::fromStdString(line.bytes() + "\r\n\r\n");
    }
};

TEST_F(UserTagsCp932FileTest, StillReads)
{
    // One line and not two: the empty last line was skipped.
    ASSERT_EQ(UserTagLines(*window).size(), 1);
    const TUserTagLine tag = DecodeUserTagLine(UserTagLines(*window)[0]);
    EXPECT_EQ(tag.Name, sjis("表示"));
    // The second byte of 表 is the backslash byte, so reading this file as if it were escaped byte
    // by byte would damage the text.
    EXPECT_EQ(tag.Text, sjis("<p>表|</p>"));
}

} // namespace
