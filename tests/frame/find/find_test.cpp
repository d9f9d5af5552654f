/*
 * Drives the find, replace and quick-search commands of a real main window and checks the editor,
 * the status bar and the messages they leave behind. A case loads text through the fixture, sets
 * the option boxes and patterns of a find or replace window, then calls its click handlers
 * directly. Results come back as byte offsets in CP932, so a full-width character counts as two
 * and a line break as two. Searches start from the caret or the current hit, so the caret position
 * set before a click is part of each case. Questions are answered from the queue in answers, and
 * the texts shown are collected in messages.
 */
#include "frame/app/mainwindowparts.h"
#include "frame/chrome/statusbar.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/find/findcommands.h"
#include "frame/find/formsearch.h"
#include "foundation/controls/historycombobox.h"
#include "foundation/inigt.h"
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

SjisString S(const QString& s) { return cp932::fromUnicode(s); }

// The window as the program builds it, a document holding the case's text.
class FindTest : public MainWindowTest {
protected:
    TFormVandrelMain::Parts windowParts() const override { return &AddMainWindowParts; }
    void SetUp() override
    {
        // The base set-up goes first because it provides the window. Resetting afterwards drops
        // beeps made while it was built, and clears the global flag that an earlier test may have
        // left true.
        MainWindowTest::SetUp();
        sys::ResetBeepCount();
        ReplaceWindowLastUsed = false;
    }
    void text(const QString& t)
    {
        // The caret is put at offset 0 explicitly because searches run from it. Cases that search
        // upwards move it to the end afterwards. The undo checks further down also rely on SetText
        // leaving no undo step of its own.
        active()->SetText(S(t));
        active()->SetSelStart(ed::DocOffset(0));
    }
    QString documentText() const { return cp932::toUnicode(active()->Text()); }
    // Where the current hit starts and how long it is.
    std::pair<std::int64_t, std::int64_t> hit() const
    {
        // With nothing selected the caret stands in for the start, so a search that fails can
        // still be compared before and after.
        TVellEditorEx* e = active();
        return {e->Selected() ? e->SelStart().value : e->CaretOffset().value, e->SelLength()};
    }
    // Sets all four boxes and the direction each time, so a case does not depend on defaults or on
    // settings kept from before. It takes the find window's type and is also passed the replace
    // window, which derives from it.
    static void options(TFormSearch* w, bool matchCase, bool word, bool regexp, bool fuzzy, bool up = false)
    {
        w->CheckBoxCase->setChecked(matchCase);
        w->CheckBoxWord->setChecked(word);
        w->CheckBoxRegExp->setChecked(regexp);
        w->CheckBoxFuzzy->setChecked(fuzzy);
        (up ? w->RadioUp : w->RadioDown)->setChecked(true);
    }
    QString message() const { return TStatusBarMain::Of(window.get())->PanelText(TStatusBarMain::pnMessage); }
    QAction* action(const char* name) const { return TCommandCatalogue::Of(window.get())->Action(QLatin1String(name)); }
};

// ------------------------------------------------------------------ find

struct FindCase {
    // One search case. Each pair in hits is the start and length in CP932 bytes: in 猫abc ABC the
    // character 猫 fills bytes 0 and 1, so abc is {2, 3} and ABC, after the space, is {6, 3}.
    const char* name;
    const char16_t* text;
    const char16_t* pattern;
    bool matchCase, word, regexp, fuzzy, up;
    std::vector<std::pair<std::int64_t, std::int64_t>> hits;  // in order, then not found
    int wrapByte = 0;                                         // > 0: word wrap at that many bytes
};
// GoogleTest finds this overload through the argument's type and prints the case name on failure
// instead of the raw bytes of the struct.
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class FindOptions : public FindTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindOptions, FindTheHitsInOrderThenSayNotFound)
{
    const FindCase& c = GetParam();
    text(QString::fromUtf16(c.text));
    if (c.wrapByte > 0) {
        // The properties are copied, changed and set back as a whole, so the other settings stay
        // as they were. The width is set before wrapping is switched on.
        TEditorProp p = active()->Prop();
        p.WrapOption.WrapByte = c.wrapByte;
        active()->SetProp(p);
        active()->SetWordWrap(true);
    }
    // An upward search looks at what lies before the caret, so from offset 0 there would be
    // nothing to find.
    if (c.up)
        active()->SetSelStart(active()->TextLength());
    TFormSearch* w = TFormSearch::Of(*window);
    options(w, c.matchCase, c.word, c.regexp, c.fuzzy, c.up);
    w->ComboBoxSearch->setEditText(QString::fromUtf16(c.pattern));
    // The caret is not touched between clicks: each search carries on from the hit before it,
    // which is why the order of the pairs matters.
    for (const auto& expected : c.hits) {
        w->ButtonSearchClick();
        EXPECT_EQ(hit(), expected);
    }
    // Beep count and hit are taken after the last successful search. The next click has to fail,
    // and failing means one more beep, an unmoved selection and a bold message that quotes the
    // pattern as typed, escapes included.
    const int beeps = sys::BeepCount();
    const auto before = hit();
    w->ButtonSearchClick();
    EXPECT_EQ(sys::BeepCount(), beeps + 1);
    EXPECT_EQ(hit(), before);
    EXPECT_EQ(message(), QStringLiteral("検索文字列 ") + QString::fromUtf16(c.pattern) + QStringLiteral(" が見つかりません。"));
    EXPECT_TRUE(TStatusBarMain::Of(window.get())->MessageBold());
}

// In the fuzzy regexp case ネコ and ねこ take four bytes each and half-width ﾈｺ two, giving {0, 4},
// {4, 4}, {8, 2}. The plain case after it has the fuzzy box checked too, yet expects just the
// exact ねこ: the box has no effect while regexp is off. In a pattern \n matches the CR LF pair, so
// b\n in ab, CR LF, cd is {1, 3}. In the wrapped case a row holds ten bytes, and the hit covers
// bytes 4 to 11.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindOptions,
    ::testing::Values(
        FindCase{"plain_ignores_case", u"猫abc ABC", u"abc", false, false, false, false, false, {{2, 3}, {6, 3}}},
        FindCase{"match_case", u"猫abc ABC", u"ABC", true, false, false, false, false, {{6, 3}}},
        FindCase{"whole_word", u"cat concat cat", u"cat", false, true, false, false, false, {{0, 3}, {11, 3}}},
        // 表 is 95 5C: its trail byte is no backslash.
        FindCase{"backslash_in_hyo_plain", u"表\\表", u"\\", false, false, false, false, false, {{2, 1}}},
        FindCase{"backslash_in_hyo_regexp", u"表\\表", u"\\\\", false, false, true, false, false, {{2, 1}}},
        FindCase{"regexp_digits", u"あ1い22う333", u"[0-9]+", false, false, true, false, false, {{2, 1}, {5, 2}, {9, 3}}},
        FindCase{"regexp_fuzzy_width_and_kana", u"ネコねこﾈｺ", u"ねこ", false, false, true, true, false,
                 {{0, 4}, {4, 4}, {8, 2}}},
        FindCase{"plain_without_fuzzy", u"ネコねこﾈｺ", u"ねこ", false, false, false, true, false, {{4, 4}}},
        FindCase{"upwards", u"あいあいあい", u"あい", false, false, false, false, true, {{8, 4}, {4, 4}, {0, 4}}},
        FindCase{"regexp_line_end", u"ab\r\ncd", u"b\\n", false, false, true, false, false, {{1, 3}}},
        FindCase{"regexp_across_lines", u"xa\r\nby\r\na\r\nb", u"a\\nb", false, false, true, false, false,
                 {{1, 4}, {8, 4}}},
        // The hit runs over the wrapped row's end.
        FindCase{"across_wrapped_rows", u"ああああ検索あ", u"ああ検索", false, false, false, false, false, {{4, 8}}, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FindTest, TheStartBoxStartsAtTheEndUpwardsOnceAndIsUncheckedAfterwards)
{
    text(QStringLiteral("xa xb xc"));
    // The x's stand at 0, 3 and 6. Going up from 4 would reach the one at 3, so a hit at 6 shows
    // that the search began at the end of the text.
    active()->SetSelStart(ed::DocOffset(4));
    TFormSearch* w = TFormSearch::Of(*window);
    options(w, false, false, false, false, true);
    w->CheckBoxSento->setChecked(true);
    w->ComboBoxSearch->setEditText(QStringLiteral("x"));
    w->ButtonSearchClick();
    EXPECT_EQ(hit(), std::make_pair(std::int64_t(6), std::int64_t(1)));
    // The box has to clear itself after one search. Left checked, the next click would start from
    // the end again and find the same hit.
    EXPECT_FALSE(w->CheckBoxSento->isChecked());
}

TEST_F(FindTest, AnInvalidPatternIsToldAndNothingMoves)
{
    text(QStringLiteral("abc(d"));
    // The caret is put at 2, away from the start, so that a move caused by either failed command
    // would show.
    active()->SetSelStart(ed::DocOffset(2));
    TFormReplace* w = TFormReplace::Of(*window);
    options(w, false, false, true, false);
    w->ComboBoxSearch->setEditText(QStringLiteral("c("));
    w->ComboBoxReplace->setEditText(QStringLiteral("x"));
    w->ButtonSearchClick();
    w->ButtonReplaceAllClick();
    // One message from the search and one from the replace-all. This is an ASSERT because the
    // lines below index the list.
    ASSERT_EQ(messages.size(), 2);
    // In the user's words, naming the mistake.
    EXPECT_EQ(messages[0], QStringLiteral("正規表現が正しくありません。\n( に対応する ) がありません。"));
    EXPECT_EQ(messages[1], messages[0]);
    EXPECT_EQ(documentText(), QStringLiteral("abc(d"));
    EXPECT_EQ(active()->CaretOffset().value, 2);
    EXPECT_FALSE(active()->CanUndo());
}

// --------------------------------------------------------------- replace

struct ReplaceCase {
    // One replace-all case. The regexp flag also governs the replacement: with it \t becomes a tab
    // and \n a CR LF pair, without it they go in as typed. The count is the number the status bar
    // must report.
    const char* name;
    const char16_t* text;
    const char16_t* pattern;
    const char16_t* replacement;
    bool regexp;
    bool up;
    const char16_t* expected;
    int count;
};
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class ReplaceAll : public FindTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceAll, ReplacesEveryHitReportsTheCountAndUndoesInOneStep)
{
    const ReplaceCase& c = GetParam();
    text(QString::fromUtf16(c.text));
    // Taken from the editor, so the comparison after the undo is between CP932 texts and involves
    // no conversion.
    const SjisString before = active()->Text();
    if (c.up)
        active()->SetSelStart(active()->TextLength());
    TFormReplace* w = TFormReplace::Of(*window);
    options(w, false, false, c.regexp, false, c.up);
    w->ComboBoxSearch->setEditText(QString::fromUtf16(c.pattern));
    w->ComboBoxReplace->setEditText(QString::fromUtf16(c.replacement));
    w->ButtonReplaceAllClick();
    EXPECT_EQ(documentText(), QString::fromUtf16(c.expected));
    EXPECT_EQ(message(), QString::number(c.count) + QStringLiteral(" 個の置換を行いました。"));
    // A single undo must bring back the old text and leave nothing further to undo. For cases with
    // a count of 0 nothing was recorded, and the undo must change nothing.
    active()->Undo();
    EXPECT_EQ(active()->Text(), before);
    EXPECT_FALSE(active()->CanUndo());
}

// In the growing case each x of xxx becomes xx, giving six x's and a count of 3: inserted text is
// not searched again, or the run would not end. In the case across lines, a, CR LF, b becomes a
// dash once, while the last ab stays because no line break parts its letters.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAll,
    ::testing::Values(
        ReplaceCase{"grows_downwards", u"xxx", u"x", u"xx", false, false, u"xxxxxx", 3},
        ReplaceCase{"japanese_regexp", u"吾輩は猫である。\r\n猫の名前はまだ無い。", u"猫(で|の)", u"ねこ\\n", true, false,
                    u"吾輩はねこ\r\nある。\r\nねこ\r\n名前はまだ無い。", 2},
        ReplaceCase{"tab_with_regexp", u"a-b", u"-", u"\\t", true, false, u"a\tb", 1},
        ReplaceCase{"tab_as_typed_without", u"a-b", u"-", u"\\t", false, false, u"a\\tb", 1},
        ReplaceCase{"upwards", u"ああ", u"あ", u"いい", false, true, u"いいいい", 2},
        ReplaceCase{"line_breaks_joined", u"a\r\nb\r\nc", u"\\n", u",", true, false, u"a,b,c", 2},
        ReplaceCase{"across_lines", u"xa\r\nby\r\nab", u"a\\nb", u"-", true, false, u"x-y\r\nab", 1},
        // Patterns that match only empty text find no hit: nothing is replaced, and the run ends.
        ReplaceCase{"empty_hits_end", u"ab\r\ncd", u"x*", u"-", true, false, u"ab\r\ncd", 0},
        ReplaceCase{"line_starts", u"ab\r\ncd", u"^", u"> ", true, false, u"ab\r\ncd", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A replace-all over an opened file, edits after it, and the way back: each
// undo and redo gives its exact text, and the file saved after the undo holds
// the bytes it was opened with.
TEST_F(FindTest, ReplaceAllOnAnOpenedFileThenEditsUndoRedoAndSaveGiveTheExactBytes)
{
    // Every fourth line, starting with the first, is empty and has no hit, while the others have
    // two. The last line has no line break, so the saved copy would also show one added at the
    // end.
    QString t;
    for (int i = 0; i < 300; ++i)
        t += i % 4 ? QStringLiteral("表の猫 %1 ねこ猫\r\n").arg(i) : QStringLiteral("\r\n");
    t += QStringLiteral("最後の猫");
    const QByteArray bytes = QByteArray::fromStdString(S(t).bytes());
    ASSERT_TRUE(window->OpenFile(file(QStringLiteral("cats.html"), bytes), false));
    const SjisString opened = active()->Text();
    active()->SetSelStart(ed::DocOffset(0));
    TFormReplace* w = TFormReplace::Of(*window);
    options(w, false, false, true, false);
    w->ComboBoxSearch->setEditText(QStringLiteral("猫"));
    w->ComboBoxReplace->setEditText(QStringLiteral("犬\\n"));
    w->ButtonReplaceAllClick();
    const SjisString replaced = active()->Text();
    // The regexp option is on, so \n in the replacement stands for CR LF and each hit also splits
    // its line.
    ASSERT_EQ(cp932::toUnicode(replaced), QString(t).replace(QStringLiteral("猫"), QStringLiteral("犬\r\n")));

    // Typed over a replaced line, then a line of the file that had no hit.
    active()->SetSelStart(ed::DocOffset(2));
    // Offset 2 is just past the first, empty line's CR LF, at the start of a replaced line. This
    // edit comes before the one at offset 0, which would shift the position by four bytes.
    active()->SetSelText(S(QStringLiteral("子")));
    active()->SetSelStart(ed::DocOffset(0));
    active()->SetSelText(S(QStringLiteral("先頭")));
    const SjisString edited = active()->Text();

    // Two undos for the two insertions, then one for the whole replace-all. The redos below go the
    // same way back: first the replace-all, then the two insertions.
    active()->Undo();
    active()->Undo();
    EXPECT_EQ(active()->Text(), replaced);
    active()->Undo();
    EXPECT_EQ(active()->Text(), opened);
    EXPECT_FALSE(active()->CanUndo());
    const QString copy = tempPath(QStringLiteral("copy.html"));
    ASSERT_TRUE(window->SaveDocument(copy, -1));
    EXPECT_EQ(readAll(copy), bytes);

    active()->Redo();
    EXPECT_EQ(active()->Text(), replaced);
    active()->Redo();
    active()->Redo();
    EXPECT_EQ(active()->Text(), edited);
    EXPECT_FALSE(active()->CanRedo());
}

TEST_F(FindTest, AReplacementCp932CannotHoldIsRefusedBeforeAnythingChanges)
{
    text(QStringLiteral("猫と猫"));
    TFormReplace* w = TFormReplace::Of(*window);
    options(w, false, false, false, false);
    w->ComboBoxSearch->setEditText(QStringLiteral("猫"));
    // Hangul has no CP932 codes. The text must be refused before the first hit is replaced, so the
    // check afterwards finds the document unchanged and nothing to undo.
    w->ComboBoxReplace->setEditText(QStringLiteral("고양이"));
    w->ButtonReplaceAllClick();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("置換できません")));
    EXPECT_EQ(documentText(), QStringLiteral("猫と猫"));
    EXPECT_FALSE(active()->CanUndo());
}

TEST_F(FindTest, YesThenAllReplacesFromTheFirstHitAndCountsTheHitAnsweredWithAll)
{
    text(QStringLiteral("x x x x"));
    TFormReplace* w = TFormReplace::Of(*window);
    options(w, false, false, false, false);
    w->ComboBoxSearch->setEditText(QStringLiteral("x"));
    w->ComboBoxReplace->setEditText(QStringLiteral("yy"));
    // Answers are used in order, one for each question. The first x is replaced, the second kept,
    // and the third answered with all, which also takes the fourth without asking. The reported 2
    // covers the third and fourth; the one answered Yes is not in it.
    answers = {QMessageBox::Yes, QMessageBox::No, QMessageBox::YesToAll};
    w->ButtonReplaceClick();
    EXPECT_EQ(documentText(), QStringLiteral("yy x yy yy"));
    EXPECT_EQ(message(), QStringLiteral("2 個の置換を行いました。"));
    EXPECT_EQ(messages.size(), 3);
}

TEST_F(FindTest, FindNextUsesTheWindowLastUsedAndCancelStopsTheQuestions)
{
    text(QStringLiteral("ab ab ab"));
    // There is no search text yet, so find next has nothing to repeat.
    EXPECT_FALSE(action("ActEditFindNext")->isEnabled());
    TFormReplace* w = TFormReplace::Of(*window);
    options(w, false, false, false, false);
    w->ComboBoxSearch->setEditText(QStringLiteral("ab"));
    w->ComboBoxReplace->setEditText(QStringLiteral("c"));
    EXPECT_TRUE(ReplaceWindowLastUsed);
    // Command states are refreshed here by an explicit call, so the check below does not wait for
    // the event loop.
    window->UpdateCommandStates();
    ASSERT_TRUE(action("ActEditFindNext")->isEnabled());
    // As the replace window was used last, find next asks about replacing instead of just
    // selecting. Yes changes the first ab, and Cancel at the second ends the run with the earlier
    // replacement kept.
    answers = {QMessageBox::Yes, QMessageBox::Cancel};
    action("ActEditFindNext")->trigger();
    EXPECT_EQ(documentText(), QStringLiteral("c ab ab"));
    EXPECT_EQ(messages.size(), 2);
}

TEST_F(FindTest, ShortcutsAreOffWhileAWindowIsActiveAndBackAfterwards)
{
    QAction* undo = action("ActEditUndo");
    const QKeySequence key = undo->shortcut();
    ASSERT_FALSE(key.isEmpty());
    TFormSearch* w = TFormSearch::Of(*window);
    // The events are sent straight to the window's handlers, so the result does not depend on the
    // desktop really giving it focus.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(w, &activate);
    EXPECT_TRUE(undo->shortcut().isEmpty());
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(w, &deactivate);
    EXPECT_EQ(undo->shortcut(), key);
}

TEST_F(FindTest, TheOptionsAndHistoriesAreKept)
{
    TFormReplace* w = TFormReplace::Of(*window);
    options(w, true, false, true, true, true);
    text(QStringLiteral("abc"));
    w->ComboBoxSearch->setEditText(QStringLiteral("b"));
    w->ComboBoxReplace->setEditText(QStringLiteral("z"));
    // The run puts the typed texts into the histories, where they are expected at index 0. The
    // option boxes are written by the explicit save that follows.
    w->ButtonReplaceAllClick();
    SaveFindWindowSettings(*window);
    // Each default is the opposite of the expected value, so a key that was never written fails
    // the check instead of passing by chance.
    EXPECT_TRUE(window->Ini().ReadBool(QStringLiteral("ReplaceDialog"), QStringLiteral("Case"), false));
    EXPECT_TRUE(window->Ini().ReadBool(QStringLiteral("ReplaceDialog"), QStringLiteral("Up"), false));
    EXPECT_FALSE(window->Ini().ReadBool(QStringLiteral("ReplaceDialog"), QStringLiteral("Word"), true));
    EXPECT_EQ(w->ComboBoxSearch->Section(), QStringLiteral("ReplaceSearchHist"));
    EXPECT_EQ(w->ComboBoxSearch->itemText(0), QStringLiteral("b"));
    EXPECT_EQ(w->ComboBoxReplace->itemText(0), QStringLiteral("z"));
}

TEST_F(FindTest, QuickSearchEnterSearchesDownAndShiftEnterUp)
{
    text(QStringLiteral("猫 猫 猫"));
    // The three 猫 start at bytes 0, 3 and 6. Enter must find the one beginning right at the caret,
    // and Shift+Enter then goes up from that hit to 0.
    active()->SetSelStart(ed::DocOffset(3));
    QLineEdit* edit = QuickSearchEdit(*window);
    ASSERT_NE(edit, nullptr);
    window->UpdateCommandStates();
    EXPECT_FALSE(action("ActQuickSearchNext")->isEnabled());
    edit->setText(QStringLiteral("猫"));
    // No refresh is called after setText: typing in the box has to enable the command by itself.
    EXPECT_TRUE(action("ActQuickSearchNext")->isEnabled());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &enter);
    EXPECT_EQ(hit(), std::make_pair(std::int64_t(3), std::int64_t(2)));
    QKeyEvent shiftEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
    QCoreApplication::sendEvent(edit, &shiftEnter);
    EXPECT_EQ(hit(), std::make_pair(std::int64_t(0), std::int64_t(2)));
    EXPECT_EQ(edit->text(), QStringLiteral("猫"));
}

TEST_F(FindTest, CancelStopsReplaceAllAndOneUndoTakesBackWhatItDid)
{
    // The text is this long so that the run is still busy when the timer fires. If it finished
    // first, the count would be 200000 and the check below would fail.
    QString big;
    for (int i = 0; i < 200000; ++i)
        big += QStringLiteral("ねこ\r\n");
    text(big);
    const SjisString before = active()->Text();
    TFormReplace* w = TFormReplace::Of(*window);
    options(w, false, false, false, false);
    w->ComboBoxSearch->setEditText(QStringLiteral("ねこ"));
    w->ComboBoxReplace->setEditText(QStringLiteral("猫"));
    // Armed beforehand because the click below does not return until the run ends. The callback
    // can fire just while the run handles events. It looks the progress window up by object name
    // and does nothing if it is not there.
    QTimer::singleShot(1, [this] {
        if (auto* replacing = window->findChild<QDialog*>(QStringLiteral("FormReplacing")))
            replacing->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    });
    w->ButtonReplaceAllClick();
    const QString done = message();
    ASSERT_TRUE(done.endsWith(QStringLiteral(" 個の置換を行いました。")));
    // The message starts with the number followed by a space, so the first section is the count.
    // As 猫 does not occur in the original text, counting it in the document gives the replacements
    // really made.
    const int count = done.section(QLatin1Char(' '), 0, 0).toInt();
    EXPECT_LT(count, 200000);
    EXPECT_EQ(documentText().count(QStringLiteral("猫")), count);
    // A cancelled run still has to be one undo step, however many hits it got through.
    active()->Undo();
    EXPECT_EQ(active()->Text(), before);
}

} // namespace
