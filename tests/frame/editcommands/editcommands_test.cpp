/*
 * Checks the date formatter with a table of formats, then the editing commands of the main window:
 * keys, double clicks, the wheel, bracket and quote selection, row marks, dates and indents. The
 * window tests share EditCommandsTest, which fills the active editor, sends it synthetic events
 * and reads the text back as Unicode. The editor holds CP932 bytes, so carets and lengths given to
 * it are byte offsets. Options and the completion request are global, so what a test needs is set
 * before the event is sent.
 */
#include "foundation/convert/datetimeformat.h"
#include "frame/app/mainwindowparts.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/editcommands/editcommands.h"
#include "foundation/tags/completionrequest.h"
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// ------------------------------------------------------------ date formats

struct DateCase {
    // Becomes the suffix of the test name, so it must be unique in the table and hold just
    // letters, digits and underscores.
    const char* name;
    const char* format;
    QDateTime when;
    const char* expected;
};
// GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

class DateFormats : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateFormats, WriteTheSpecifiers)
{
    const DateCase& c = GetParam();
    // Format and result are kept as UTF-8 literals, since both may hold Japanese text.
    EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.format), c.when), QString::fromUtf8(c.expected));
}

// A Saturday afternoon whose month, day, minute, second and milliseconds have one digit, so that
// padded and short forms differ, and an hour above 12, so that both clocks differ.
const QDateTime kAfternoon(QDate(2024, 3, 9), QTime(15, 4, 5, 7));

// An m directly after an hour means minutes, so h:mm gives 15:04 while mm/dd gives 03/09.
// Specifier c leaves out the time at midnight, and 00:30 is 12 on the twelve-hour clock. The era
// cases sit on the change of 2019: 30 April is Heisei 31 and 1 May is Reiwa 1, which makes 2024
// Reiwa 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateFormats,
    ::testing::Values(
        DateCase{"defaults_of_the_four", "yyyy/mm/dd mm/dd hh:nn hh:nn:ss", kAfternoon, "2024/03/09 03/09 15:04 15:04:05"},
        DateCase{"short_forms", "yy-m-d h:n:s z", kAfternoon, "24-3-9 15:4:5 7"},
        DateCase{"minute_after_hour", "h:mm", kAfternoon, "15:04"},
        DateCase{"month_names_and_days", "mmm mmmm ddd dddd aaa aaaa", kAfternoon, "3月 3月 土 土曜日 土 土曜日"},
        DateCase{"long_and_short_date", "ddddd|dddddd", kAfternoon, "2024/03/09|2024年3月9日"},
        DateCase{"c_date_and_time", "c", kAfternoon, "2024/03/09 15:04:05"},
        DateCase{"c_at_midnight_date_only", "c", QDateTime(QDate(2024, 3, 9), QTime(0, 0)), "2024/03/09"},
        DateCase{"times", "t|tt|zzz", kAfternoon, "15:04|15:04:05|007"},
        DateCase{"twelve_hour_clock", "h:nn am/pm|hh AM/PM|h a/p|h ampm", kAfternoon, "3:04 pm|03 PM|3 p|3 午後"},
        DateCase{"noon_and_midnight", "h ampm", QDateTime(QDate(2024, 1, 1), QTime(0, 30)), "12 午前"},
        DateCase{"quoted_text_as_it_stands", "'yyyy'\"mm\"yyyy", kAfternoon, "yyyymm2024"},
        DateCase{"reiwa_first_day", "gge年m月d日 ge", QDateTime(QDate(2019, 5, 1), QTime(9, 0)), "令和1年5月1日 令1"},
        DateCase{"heisei_last_day", "ggee", QDateTime(QDate(2019, 4, 30), QTime(9, 0)), "平成31"},
        DateCase{"showa", "gge", QDateTime(QDate(1989, 1, 7), QTime(9, 0)), "昭和64"},
        DateCase{"reiwa_now", "gge", kAfternoon, "令和6"}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------- the main window's

class EditCommandsTest : public MainWindowTest {
protected:
    TFormVandrelMain::Parts windowParts() const override { return &AddMainWindowParts; }
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The request is global; it is cleared before and after a test so that a pending one
        // cannot leak into the next.
        ResetCompletionRequest();
        // The indent tests expect real tab characters in the text.
        EditorOption.GijiTab = false;
    }
    void TearDown() override
    {
        ResetCompletionRequest();
        MainWindowTest::TearDown();
    }
    // Puts the text into the active editor as CP932. The caret is a byte offset, so a kanji or
    // kana counts as two: in a="値です" offset 5 is the start of で.
    void text(const QString& t, int caret)
    {
        active()->SetText(cp932::fromUnicode(t));
        active()->SetSelStart(ed::DocOffset(caret));
    }
    QString documentText() const { return cp932::toUnicode(active()->Text()); }
    QString selected() const { return cp932::toUnicode(active()->SelText()); }
    QAction* action(const char* name) const { return TCommandCatalogue::Of(window.get())->Action(QLatin1String(name)); }
    // Sends the key press straight to the active editor and returns when it has been handled, so
    // neither focus nor an event loop is needed. The text t is what the key would type.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& t = QString())
    {
        QKeyEvent e(QEvent::KeyPress, k, mods, t);
        QCoreApplication::sendEvent(active(), &e);
    }
    // Lets the editor work out the position: the caret is set to the offset and its pixel position
    // read back. One pixel to the right and half a row down then lies inside the character after
    // the caret.
    void doubleClickAt(int offset, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        active()->SetSelStart(ed::DocOffset(offset));
        const QPoint p = active()->CaretPixelPos() + QPoint(1, active()->RowHeight() / 2);
        QWidget* vp = active()->viewport();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), QPointF(vp->mapToGlobal(p)), Qt::LeftButton,
                          Qt::LeftButton, mods);
        QCoreApplication::sendEvent(vp, &press);
        // For a release the list of buttons still held is empty, though the button that caused the
        // event is the left one.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), QPointF(vp->mapToGlobal(p)), Qt::LeftButton,
                            Qt::NoButton, mods);
        QCoreApplication::sendEvent(vp, &release);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(p), QPointF(vp->mapToGlobal(p)), Qt::LeftButton,
                        Qt::LeftButton, mods);
        QCoreApplication::sendEvent(vp, &dbl);
    }
};

TEST_F(EditCommandsTest, TabOnASelectionIndentsAndShiftTabUnindentsOnceWithoutATab)
{
    text(QStringLiteral("a\r\nb\r\nc"), 0);
    // Four bytes are a, CR, LF and b, so the selection touches the first two lines and c must stay
    // as it is.
    active()->SetSelLength(4);  // a, b
    key(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    EXPECT_EQ(documentText(), QStringLiteral("\ta\r\n\tb\r\nc"));
    // Qt reports Shift+Tab as Key_Backtab. The event carries a tab as its text, which must not be
    // typed over the selection.
    key(Qt::Key_Backtab, Qt::ShiftModifier, QStringLiteral("\t"));
    EXPECT_EQ(documentText(), QStringLiteral("a\r\nb\r\nc"));
    // The next Tab on a selection indents again.
    key(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    EXPECT_EQ(documentText(), QStringLiteral("\ta\r\n\tb\r\nc"));
}

TEST_F(EditCommandsTest, InsertTogglesOverwrite)
{
    text(QStringLiteral("abc"), 0);
    // Insert must change the mode both ways, so it is pressed twice.
    key(Qt::Key_Insert);
    EXPECT_TRUE(active()->OverWrite());
    key(Qt::Key_Insert);
    EXPECT_FALSE(active()->OverWrite());
}

TEST_F(EditCommandsTest, CtrlSpaceAfterALessThanAsksForElementsWithoutTypingAndTypesAtTheEnd)
{
    LumoOption.TagAutoComp = true;
    // The text has nine bytes, so the caret stands at its end, right behind the last "<".
    text(QStringLiteral("<p>x</p><"), 9);
    key(Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" "));
    EXPECT_TRUE(CompletionPending);
    EXPECT_EQ(CompletionMode, 0);
    EXPECT_EQ(documentText(), QStringLiteral("<p>x</p><"));
    // The first request would otherwise still be pending and hide whether the second key press
    // raised one.
    ResetCompletionRequest();
    // Here the caret follows x and not "<", so the same key just types its blank.
    text(QStringLiteral("<p>x"), 4);
    key(Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" "));
    EXPECT_FALSE(CompletionPending);
    EXPECT_EQ(documentText(), QStringLiteral("<p>x "));
    // "<" typed asks for the element list and is typed.
    key(Qt::Key_Less, Qt::NoModifier, QStringLiteral("<"));
    EXPECT_TRUE(CompletionPending);
    EXPECT_EQ(documentText(), QStringLiteral("<p>x <"));
}

struct ClickCase {
    const char* name;
    // 0 selects the word and 1 the whole tag; 1 falls back to the word when the text is not HTML.
    int tagDoubleClk;
    bool html;
    Qt::KeyboardModifiers mods;
    // A byte offset into the sample line, which is plain ASCII, so it is the character index too.
    int at;
    const char* selected;
};
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

// EditCommandsTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class DoubleClick : public EditCommandsTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(DoubleClick, SelectsByTheOption)
{
    const ClickCase& c = GetParam();
    LumoOption.TagDoubleClk = c.tagDoubleClk;
    window->SetEditorFountain(active(), c.html ? fkHTML : fkNone);
    // The window is shown and its events handled before the click, because the click position is
    // computed from the laid-out editor.
    window->show();
    QApplication::processEvents();
    text(QStringLiteral("<a href=\"page.html\">link text</a>"), 0);
    doubleClickAt(c.at, c.mods);
    EXPECT_EQ(selected(), QString::fromUtf8(c.selected));
}

// In the sample line offset 3 is the h of href, 12 the e of page and 22 the n of link. Alt selects
// the quoted value without its quotes, even with option 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleClick,
    ::testing::Values(ClickCase{"word_by_option_0", 0, true, Qt::NoModifier, 22, "link"},
                      ClickCase{"tag_by_option_1", 1, true, Qt::NoModifier, 3, "<a href=\"page.html\">"},
                      ClickCase{"word_outside_html", 1, false, Qt::NoModifier, 22, "link"},
                      ClickCase{"quoted_value_with_alt", 0, true, Qt::AltModifier, 12, "page.html"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditCommandsTest, TheWheelScrollsRowsAndASidewaysTurnLeavesThem)
{
    QString lines;
    for (int i = 0; i < 200; ++i)
        lines += QStringLiteral("line %1\r\n").arg(i);
    text(lines, 0);
    // Starting at row 50 leaves room in both directions, so a wrong sign would show as well.
    active()->SetTopRow(50);
    const QPoint p(10, 10);
    // An angle delta of -120 is one notch downwards. The step is read from QApplication because it
    // is a user setting.
    QWheelEvent down(QPointF(p), QPointF(active()->viewport()->mapToGlobal(p)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(active()->viewport(), &down);
    EXPECT_EQ(active()->TopRow(), 50 + QApplication::wheelScrollLines());
    QWheelEvent sideways(QPointF(p), QPointF(active()->viewport()->mapToGlobal(p)), QPoint(), QPoint(-120, 0),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(active()->viewport(), &sideways);
    EXPECT_EQ(active()->TopRow(), 50 + QApplication::wheelScrollLines());
}

// One text and caret for either selection function. When found is false, the selection must stay
// empty.
struct BetweenCase {
    const char* name;
    const char16_t* text;
    int caret;
    // True runs SelectBraceBlock, false SelectQuotedValue.
    bool brace;
    bool found;
    const char16_t* selected;
};
void PrintTo(const BetweenCase& c, std::ostream* os) { *os << c.name; }

class SelectBetween : public EditCommandsTest, public ::testing::WithParamInterface<BetweenCase> {};

TEST_P(SelectBetween, SelectsInsideOrBeeps)
{
    const BetweenCase& c = GetParam();
    text(QString::fromUtf16(c.text), c.caret);
    // The counter runs on through the whole program, so the test compares with its value before
    // the call: no beep on success, exactly one on failure.
    const int beeps = sys::BeepCount();
    EXPECT_EQ(c.brace ? SelectBraceBlock(*active()) : SelectQuotedValue(*active()), c.found);
    EXPECT_EQ(selected(), QString::fromUtf16(c.selected));
    EXPECT_EQ(sys::BeepCount(), beeps + (c.found ? 0 : 1));
}

// For the trail byte case the text ends in a real "}", so the search fails just because no opening
// brace is found. A caret on the opening quote at offset 2 already counts as inside the value.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectBetween,
    ::testing::Values(BetweenCase{"brace_at_the_very_start", u"{color: red}", 3, true, true, u"color: red"},
                      // ｻ is no brace; the trail byte of 﨟 (ED 7B) is no "{".
                      BetweenCase{"trail_byte_is_no_brace", u"p 﨟 x}", 5, true, false, u""},
                      BetweenCase{"no_closing_brace", u"{abc", 2, true, false, u""},
                      BetweenCase{"quoted_value", u"a=\"値です\" b", 5, false, true, u"値です"},
                      BetweenCase{"caret_on_the_opening_quote", u"a=\"v\"", 2, false, true, u"v"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditCommandsTest, RowMarksToggleJumpAndShowInTheirMenus)
{
    // Offset 3 is the b, which puts the caret on row 1.
    text(QStringLiteral("a\r\nb\r\nc"), 3);
    TCommandCatalogue* c = TCommandCatalogue::Of(window.get());
    QMenu* set = c->Menu(QStringLiteral("MenuViewMarkSet"));
    QMenu* go = c->Menu(QStringLiteral("MenuViewMarkGo"));
    ASSERT_NE(set, nullptr);
    ASSERT_NE(go, nullptr);
    // Action i belongs to mark i + 1, so index 1 is mark 2. The tenth item takes 0 as its access
    // key.
    ASSERT_EQ(set->actions().size(), 10);
    EXPECT_EQ(set->actions()[9]->text(), QStringLiteral("しおり 1&0"));
    set->actions()[1]->trigger();  // mark 2 on row 1
    EXPECT_EQ(active()->RowMarkRow(2), 1);
    // No menu is opened here, so the check marks and enabled states are refreshed by a direct
    // call.
    UpdateMarkMenus(active(), set, go);
    EXPECT_TRUE(set->actions()[1]->isChecked());
    EXPECT_TRUE(go->actions()[1]->isEnabled());
    EXPECT_FALSE(go->actions()[0]->isEnabled());
    // The caret leaves row 1 first; otherwise the jump would have nothing to show.
    active()->SetSelStart(ed::DocOffset(0));
    go->actions()[1]->trigger();
    EXPECT_EQ(active()->Row(), 1);
    // The jump put the caret back on the marked row, and setting the same mark there takes it
    // away.
    set->actions()[1]->trigger();  // again on its row: removed
    EXPECT_FALSE(active()->HasRowMark(2));
}

TEST_F(EditCommandsTest, UserDateFormatsAreInsertedAtTheCaret)
{
    // A format made of quoted text gives the same result on whatever day the test runs.
    LumoOption.DateFormat[2] = QStringLiteral("'更新:'");
    text(QStringLiteral("ab"), 1);
    action("ActInsertDate2")->trigger();
    EXPECT_EQ(documentText(), QStringLiteral("a更新:b"));
    action("ActInsertDateShort")->trigger();
    // The five characters so far plus a date of ten make 15. The caret stood behind the first
    // insertion, so the date begins at index 4 and its first slash is at 8.
    EXPECT_EQ(documentText().size(), 15);
    EXPECT_EQ(documentText().mid(8, 1), QStringLiteral("/"));
}

TEST_F(EditCommandsTest, IndentCommandsWorkOnTheSelectedLines)
{
    text(QStringLiteral("a\r\nb"), 0);
    active()->SelectAll();
    // Triggering a disabled QAction does nothing, so the command states are brought up to date
    // after the selection is made.
    window->UpdateCommandStates();
    ASSERT_TRUE(action("ActEditTabIndent")->isEnabled());
    action("ActEditTabIndent")->trigger();
    EXPECT_EQ(documentText(), QStringLiteral("\ta\r\n\tb"));
    action("ActEditTabUnIndent")->trigger();
    EXPECT_EQ(documentText(), QStringLiteral("a\r\nb"));
}

} // namespace
