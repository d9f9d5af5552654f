/*
 * Checks the way from program arguments to opened documents and caret jumps. ParseCommandLine
 * resolves the arguments against a start folder; from its result HandOverLines makes the lines for
 * a running program and ActionsFromCommandLine the actions for this one, while ActionsFromHandOver
 * turns received lines back into actions. The tables compare both ways as short text, and one test
 * sends the lines through the ipc text form and back. The last table checks PlaceJump, which turns
 * a 1-based target into a 0-based caret position and top line.
 */
#include "frame/startup/commandline.h"
#include "platform/ipc/handover.h"

#include <gtest/gtest.h>

#include <ostream>

using startup::ActionsFromCommandLine;
using startup::ActionsFromHandOver;
using startup::JumpPlacement;
using startup::JumpTarget;
using startup::StartupAction;

namespace {

// Actions written short: "open:<path>", "html:<path>" (with the HTML
// highlighter), "jump:<line>,<column>", "jump:e".
QStringList Describe(const QList<StartupAction>& actions)
{
    QStringList out;
    for (const StartupAction& a : actions) {
        // The html flag is part of the text, so a /src that gets lost or reaches the wrong file
        // fails the comparison.
        if (a.kind == StartupAction::Kind::Open)
            out << (a.html ? QStringLiteral("html:") : QStringLiteral("open:")) + a.path;
        else if (a.jump.toEnd)
            out << QStringLiteral("jump:e");
        else
            out << QStringLiteral("jump:%1,%2").arg(a.jump.line).arg(a.jump.column);
    }
    return out;
}

// One argument list with both of its results. They differ in form: /src is a line of its own in
// handOver but an "html:" prefix in actions, and a start without files or jumps gives "None" in
// the one and an empty list in the other.
struct LineCase {
    const char* name;
    QStringList args;
    QStringList handOver;  // the lines for a running program
    QStringList actions;   // what this program opens itself
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LineCase. A failing case is then shown by its name.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// Relative names are resolved against this folder: "../other/a.txt" becomes "/work/other/a.txt".
const QString kStart = QStringLiteral("/work/site");

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, GivesTheHandOverAndTheDocumentsToOpen)
{
    const LineCase& c = GetParam();
    const startup::CommandLine cl = startup::ParseCommandLine(c.args, kStart);
    EXPECT_EQ(startup::HandOverLines(cl), c.handOver);
    EXPECT_EQ(Describe(ActionsFromCommandLine(cl)), c.actions);
}

// What a running program does with a hand-over is what the second start
// would have done itself.
TEST_P(CommandLineTest, HandOverOpensWhatTheStartWouldHaveOpened)
{
    const startup::CommandLine cl = startup::ParseCommandLine(GetParam().args, kStart);
    // The lines take the text form that passes between two programs, so a slip in building or
    // splitting that text shows up here too. A lone "None" has to come back as no action at all.
    const QStringList received = ipc::ParseHandOverText(ipc::BuildHandOverText(startup::HandOverLines(cl)));
    EXPECT_EQ(Describe(ActionsFromHandOver(received)), Describe(ActionsFromCommandLine(cl)));
}

// The order of arguments counts: /src acts on the files after it, and /prof takes the next
// argument that is not a path, so in "/prof /home/u/a.html Work" the name is "Work" and the file
// is still opened. Jump values are handed over as typed and clamped when the actions are built:
// "/j0,-4" stays "/j0,-4" as a line and becomes "jump:1,1". The lambda makes the case name part of
// the test name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        LineCase{"nothing", {}, {"None"}, {}},
        LineCase{"only_pdef_sends_None", {"/pdef"}, {"None"}, {}},
        LineCase{"profile_switches_are_not_handed_over",
                 {"/PHOME", "/double", "/PDef"}, {"None"}, {}},
        LineCase{"relative_names_become_absolute",
                 {"index.html", "css/main.css", "../other/a.txt", "./b.htm"},
                 {"/work/site/index.html", "/work/site/css/main.css", "/work/other/a.txt", "/work/site/b.htm"},
                 {"open:/work/site/index.html", "open:/work/site/css/main.css",
                  "open:/work/other/a.txt", "open:/work/site/b.htm"}},
        LineCase{"absolute_path_beginning_with_slash_is_a_file",
                 {"/home/u/page.html", "/jobs/list.html", "/srcfiles/a.c", "/proforma.txt"},
                 {"/home/u/page.html", "/jobs/list.html", "/srcfiles/a.c", "/proforma.txt"},
                 {"open:/home/u/page.html", "open:/jobs/list.html", "open:/srcfiles/a.c",
                  "open:/proforma.txt"}},
        LineCase{"prof_name_is_neither_sent_nor_opened",
                 {"/prof", "Work", "index.html"}, {"/work/site/index.html"}, {"open:/work/site/index.html"}},
        LineCase{"prof_takes_the_next_name_not_a_path",
                 {"/prof", "/home/u/a.html", "Work", "b.html"},
                 {"/home/u/a.html", "/work/site/b.html"},
                 {"open:/home/u/a.html", "open:/work/site/b.html"}},
        LineCase{"prof_at_the_end_names_nothing", {"a.html", "/prof"}, {"/work/site/a.html"},
                 {"open:/work/site/a.html"}},
        LineCase{"src_switches_html_on_for_the_files_after_it",
                 {"a.txt", "/SRC", "b.txt", "c.txt"},
                 {"/work/site/a.txt", "/src", "/work/site/b.txt", "/work/site/c.txt"},
                 {"open:/work/site/a.txt", "html:/work/site/b.txt", "html:/work/site/c.txt"}},
        LineCase{"jump_line_and_column", {"a.html", "/j12,3"}, {"/work/site/a.html", "/j12,3"},
                 {"open:/work/site/a.html", "jump:12,3"}},
        LineCase{"jump_to_the_end_in_any_case", {"/JE"}, {"/je"}, {"jump:e"}},
        LineCase{"jump_position_as_the_next_argument", {"a.html", "/j", "10,5"},
                 {"/work/site/a.html", "/j10,5"}, {"open:/work/site/a.html", "jump:10,5"}},
        LineCase{"jump_alone_goes_to_the_start_and_keeps_a_file_after_it", {"/j", "a.html"},
                 {"/j", "/work/site/a.html"}, {"jump:1,1", "open:/work/site/a.html"}},
        LineCase{"jump_values_missing_or_out_of_range_are_clamped",
                 {"/j,7", "/j0,-4", "/j99999999999999999999,2", "/j5"},
                 {"/j,7", "/j0,-4", "/j99999999999999999999,2", "/j5"},
                 {"jump:1,7", "jump:1,1", QStringLiteral("jump:%1,2").arg(startup::kMaxJumpValue), "jump:5,1"}},
        LineCase{"empty_arguments_are_dropped", {"", "a.html", ""}, {"/work/site/a.html"},
                 {"open:/work/site/a.html"}},
        LineCase{"names_with_blanks_and_japanese_stay_whole", {"my page.html", "資料/表.html"},
                 {"/work/site/my page.html", QStringLiteral("/work/site/資料/表.html")},
                 {"open:/work/site/my page.html", QStringLiteral("open:/work/site/資料/表.html")}}),
    [](const auto& info) { return std::string(info.param.name); });

// A file name may hold a line break on this system; handed over, the part
// after a CR LF would be taken for another file. This program still opens it
// itself.
TEST(HandOverLinesTest, NameWithCrLfIsNotHandedOverButOpenedHere)
{
    const startup::CommandLine cl = startup::ParseCommandLine(
        {QStringLiteral("a.html"), QStringLiteral("x\r\n/home/u/secret.txt"), QStringLiteral("b\nc.html")}, kStart);
    const QStringList lines = startup::HandOverLines(cl);
    // Only the CR LF pair keeps a name back; the one with a lone LF is handed over whole and
    // survives the round trip below.
    EXPECT_EQ(lines, (QStringList{"/work/site/a.html", "/work/site/b\nc.html"}));
    EXPECT_EQ(Describe(ActionsFromHandOver(ipc::ParseHandOverText(ipc::BuildHandOverText(lines)))),
              (QStringList{"open:/work/site/a.html", "open:/work/site/b\nc.html"}));
    EXPECT_EQ(Describe(ActionsFromCommandLine(cl)),
              (QStringList{"open:/work/site/a.html", "open:/work/site/x\r\n/home/u/secret.txt",
                           "open:/work/site/b\nc.html"}));
    // When the only name is held back the list falls back to "None", so the "/src" after the break
    // never arrives as a switch.
    EXPECT_EQ(startup::HandOverLines(startup::ParseCommandLine({QStringLiteral("x\r\n/src")}, kStart)),
              QStringList{"None"});
}

// The whole argument must match, without regard to case: "/double.html" and "/double/x.html"
// merely begin like the switch, and "double" lacks the slash.
TEST(DoubleSwitch, OnlyTheExactSwitchInAnyCaseCounts)
{
    EXPECT_TRUE(startup::ParseCommandLine({"a.html", "/DoUbLe"}, kStart).HasDouble());
    EXPECT_FALSE(startup::ParseCommandLine({"/doubles", "double", "/double/x.html"}, kStart).HasDouble());
    EXPECT_TRUE(startup::ParseCommandLine({"/DOUBLE"}, kStart).HasDouble());
    EXPECT_FALSE(startup::ParseCommandLine({"/double.html"}, kStart).HasDouble());
}

// Lines as a running program receives them, given directly so that the table can hold ones
// HandOverLines does not produce, such as a relative name, an empty line or "/double".
struct ReceiveCase {
    const char* name;
    QStringList lines;
    QStringList actions;
};

void PrintTo(const ReceiveCase& c, std::ostream* os) { *os << c.name; }

class HandOverReceiveTest : public ::testing::TestWithParam<ReceiveCase> {};

TEST_P(HandOverReceiveTest, OpensAndJumpsInOrder)
{
    EXPECT_EQ(Describe(ActionsFromHandOver(GetParam().lines)), GetParam().actions);
}

// "None" as the first line ends the matter, even with a file after it. Unknown switches begin with
// a slash like an absolute path but must not be opened as files, and here /prof does not swallow
// the line that follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandOverReceiveTest,
    ::testing::Values(
        ReceiveCase{"no_lines", {}, {}},
        ReceiveCase{"None_first_means_nothing", {"None", "/a/b.html"}, {}},
        ReceiveCase{"files_src_and_jumps",
                    {"/a/x.html", "/Src", "/a/y.txt", "/j12,3", "/je"},
                    {"open:/a/x.html", "html:/a/y.txt", "jump:12,3", "jump:e"}},
        ReceiveCase{"relative_and_empty_lines_are_ignored", {"x.html", "", "/a/z.html"}, {"open:/a/z.html"}},
        ReceiveCase{"other_switches_are_ignored", {"/double", "/prof", "/a/b.html"}, {"open:/a/b.html"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The braces in the table follow the field order: the target is toEnd, line, column, counted from
// 1; the expected placement is topLine, caretLine, caretColumn, counted from 0.
struct PlaceCase {
    const char* name;
    JumpTarget target;
    int lineCount;
    int visibleRows;
    int maxColumn;
    JumpPlacement expected;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PlaceJumpTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceJumpTest, CentresTheCaretLineWithinTheDocument)
{
    const PlaceCase& c = GetParam();
    // The caret line is limited to the document first and then centred, so the top line is the
    // caret line less half the visible rows, and not below 0.
    const JumpPlacement p = startup::PlaceJump(c.target, c.lineCount, c.visibleRows, c.maxColumn);
    EXPECT_EQ(p.topLine, c.expected.topLine);
    EXPECT_EQ(p.caretLine, c.expected.caretLine);
    EXPECT_EQ(p.caretColumn, c.expected.caretColumn);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceJumpTest,
    ::testing::Values(
        PlaceCase{"line_12_column_3_centred", {false, 12, 3}, 100, 20, INT_MAX, {1, 11, 2}},
        PlaceCase{"near_the_top_the_top_stays_0", {false, 5, 1}, 100, 20, INT_MAX, {0, 4, 0}},
        PlaceCase{"past_the_last_line_goes_to_the_last", {false, 500, 1}, 100, 20, INT_MAX, {89, 99, 0}},
        PlaceCase{"column_past_the_limit_is_clamped", {false, 3, 5000}, 10, 20, 80, {0, 2, 80}},
        PlaceCase{"end_centres_the_last_line_and_keeps_the_column", {true, 1, 1}, 100, 20, INT_MAX, {90, 99, -1}},
        PlaceCase{"end_of_a_one_line_document", {true, 1, 1}, 1, 20, INT_MAX, {0, 0, -1}},
        PlaceCase{"empty_document", {false, 7, 7}, 0, 0, INT_MAX, {0, 0, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
