#include "frame/startup/jump.h"

#include "platform/editor/editor.h"

#include <algorithm>

namespace startup {

namespace {
// A column beyond any sensible line; the editor clamps further.
constexpr int kMaxCaretColumn = 1 << 20;
} // namespace

void ApplyJump(TEditor& editor, const JumpTarget& target)
{
    const int rows = std::max(1, editor.RowCount());
    const int half = editor.VisibleRows() / 2;
    if (target.toEnd) {
        editor.SetTopRow(std::clamp(rows - half, 0, rows - 1));
        editor.SetRow(rows - 1);
        return;
    }
    const JumpPlacement p = PlaceJump(target, std::max(1, editor.LineCount()), editor.VisibleRows(),
                                      kMaxCaretColumn);
    const int row = std::clamp(editor.LineRow(p.caretLine), 0, rows - 1);
    editor.SetTopRow(std::clamp(row - half, 0, rows - 1));
    // Row and column together: setting the column first on the old caret row
    // would clamp it to that row's length.
    editor.SetRowCol(row, p.caretColumn);
}

} // namespace startup
