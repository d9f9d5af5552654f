#pragma once

#include "frame/startup/commandline.h"

class TEditor;

namespace startup {

// Puts the caret of editor on the jump target with the caret row centred in
// the view: a line and column (the first row of the line, clamped to the
// text), or the last row for the end. Rows are display rows, so a wrapped
// text jumps to the line asked for, not to the row of that number.
void ApplyJump(TEditor& editor, const JumpTarget& target);

} // namespace startup
