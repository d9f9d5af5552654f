#include "frame/startup/jump.h"
#include "platform/editor/editor.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct JumpCase {
    const char* name;
    startup::JumpTarget target;
    bool wrap;
    int expectedLine;    // logical line of the caret, 0-based (not for the end)
    int expectedCol;     // caret column (-1: not looked at)
};

void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.name; }

class JumpEditorTest : public ::testing::TestWithParam<JumpCase> {};

// 100 lines; every fifth line long enough to wrap into several rows.
std::string Text()
{
    std::string text;
    for (int i = 1; i <= 100; ++i) {
        text += "line " + std::to_string(i);
        if (i % 5 == 0)
            text += std::string(300, 'x');
        text += "\r\n";
    }
    return text;
}

TEST_P(JumpEditorTest, PutsTheCaretOnTheLineWithItsRowCentred)
{
    const JumpCase& c = GetParam();
    TEditor editor;
    editor.resize(500, 300);
    editor.show();
    QCoreApplication::processEvents();
    editor.SetWordWrap(c.wrap);
    editor.SetText(SjisString(Text()));
    ASSERT_GT(editor.VisibleRows(), 2);

    startup::ApplyJump(editor, c.target);

    if (c.target.toEnd)
        EXPECT_EQ(editor.Row(), editor.RowCount() - 1);
    else
        EXPECT_EQ(editor.RowLine(editor.Row()), c.expectedLine);
    if (c.expectedCol >= 0) {
        EXPECT_EQ(editor.Col(), c.expectedCol);
    }
    const int half = editor.VisibleRows() / 2;
    const int lastTop = std::max(0, editor.RowCount() - 1);
    // The end puts the row after the last one in the middle, as a line
    // count does.
    const int centred = c.target.toEnd ? editor.RowCount() - half : editor.Row() - half;
    EXPECT_EQ(editor.TopRow(), std::clamp(centred, 0, lastTop))
        << "row " << editor.Row() << " visible " << editor.VisibleRows();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JumpEditorTest,
    ::testing::Values(
        JumpCase{"line_and_column", {false, 50, 3}, false, 49, 2},
        JumpCase{"near_the_top", {false, 2, 1}, false, 1, 0},
        JumpCase{"past_the_end_is_the_last_line", {false, 1000, 1}, false, 99, 0},
        JumpCase{"wrapped_text_goes_to_the_line_not_the_row", {false, 50, 3}, true, 49, 2},
        JumpCase{"to_the_end", {true, 1, 1}, false, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
