#pragma once

#include "platform/editor/fenwick.h"
#include "platform/editor/positions.h"
#include "platform/text/sjisstring.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ed {

// Lines [first, first + removed) were replaced by [first, first + inserted).
struct LineChange {
    int first = 0;
    int removed = 0;
    int inserted = 0;
};

// The text of one document: CP932 lines without their breaks. There is always at
// least one line; a text that ends with a line break (or is empty) has an empty
// last line, so "the file ends without a break" is simply a non-empty last line.
// Lines are joined by CR LF. Loaded text stays in one buffer; a line gets a heap
// block of its own only when it is edited, and an undo record refers to the
// loaded buffer for what it removed from an unedited line, so that editing
// every line of a large text (a replace-all) costs little more than the new
// lines themselves.
class TextModel {
public:
    static constexpr int kMarkCount = 11; // row marks 0..10 (the menus use 0..9)

    TextModel();
    ~TextModel();
    TextModel(const TextModel&) = delete;
    TextModel& operator=(const TextModel&) = delete;

    // Whole text. CR LF, a lone LF and a lone CR all end a line. Clears undo
    // (also the edits of an undo group open meanwhile) and marks; sets the
    // modified flag when the text was not empty or now is not.
    void setText(std::string_view text);
    void setText(std::string&& text);
    SjisString text() const;
    DocOffset length() const;

    int lineCount() const { return static_cast<int>(m_lines.size()); }
    std::string_view line(int i) const;
    int lineLength(int i) const { return static_cast<int>(m_lines[static_cast<std::size_t>(i)].len); }
    // Whether the text ends with a line break (its last line is empty and not the only one).
    bool endsWithBreak() const { return lineCount() > 1 && m_lines.back().len == 0; }

    // The one edit primitive: replaces [from, to) by text (which may hold line
    // breaks of any kind; they are stored as line ends). Returns the end of the
    // inserted text. Records undo unless undo recording is suspended.
    TextPos replace(TextPos from, TextPos to, std::string_view text);

    TextPos clamp(TextPos p) const;
    TextPos endPos() const { return TextPos(lineCount() - 1, lineLength(lineCount() - 1)); }
    DocOffset offsetOf(TextPos p) const;
    TextPos posOf(DocOffset off) const;
    SjisString textRange(TextPos from, TextPos to) const;

    // Undo: groups of edits. Outside beginUndoGroup/endUndoGroup every replace is
    // a group of its own. At most undoLimit() groups are kept (the oldest go).
    // A group begun as typing joins the typing group before it while the
    // typing run is open: one undo step takes back a whole typed run. Any
    // other group, an undo or redo, a new text or closeTypingRun() ends the run.
    void beginUndoGroup(TextPos caretBefore = TextPos(-1, -1), bool typing = false);
    void endUndoGroup();
    void closeTypingRun() { m_typingRun = false; }
    void setUndoLimit(int groups);
    int undoLimit() const { return m_undoLimit; }
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    int undoGroupCount() const { return static_cast<int>(m_undo.size()); }
    // Undo or redo one group; *caret gets where the caret belongs afterwards.
    bool undo(TextPos* caret = nullptr);
    bool redo(TextPos* caret = nullptr);
    void clearUndo();

    bool modified() const { return m_modified; }
    void setModified(bool on);

    // Row marks, each on one line; they move with the edits. -1 = not set.
    void setMark(int n, int line);
    void clearMark(int n);
    int markLine(int n) const;

    // Change notification (after the edit).
    using Listener = std::function<void(const LineChange&)>;
    int addListener(Listener l);
    void removeListener(int id);
    std::function<void(bool)> onModifiedChanged;

    // Bytes held by the model (text buffers, line table, undo), for the benchmark.
    std::size_t memoryUsage() const;

private:
    struct LineRec {
        std::uint64_t ref; // offset into m_base, or kOwned | address of the line's own block
        std::uint32_t len;
        std::uint32_t cap = 0; // size of the line's own block
    };
    static constexpr std::uint64_t kOwned = 1ull << 63;

    // One replace as undo keeps it. The removed text is either a stretch of
    // the loaded buffer (kInBase) or a stretch of its group's own bytes; the
    // inserted text is one of the group's texts, which edits inserting the
    // same text as the one before them share.
    struct Edit {
        std::uint64_t removedAt = 0;
        TextPos from;
        std::uint32_t removedLen = 0;
        std::uint32_t inserted = 0; // index into Group::texts
    };
    static constexpr std::uint64_t kInBase = 1ull << 63;
    struct Stretch {
        std::uint64_t at = 0; // offset into Group::bytes
        std::uint64_t len = 0;
    };
    struct Group {
        std::vector<Edit> edits;
        std::vector<Stretch> texts;
        std::string bytes;
        TextPos caretBefore;
        bool typing = false;
    };
    std::string_view removedText(const Group& g, const Edit& e) const;
    static std::string_view insertedText(const Group& g, const Edit& e);
    bool record(Group& g, TextPos from, TextPos to, std::string_view text);
    // [from, to) of clamped, ordered positions, its breaks as CR LF.
    void appendRange(TextPos from, TextPos to, std::string& out) const;
    void splitInto(std::string_view text, std::vector<LineRec>& out, std::uint64_t baseOffset);
    void setLineText(std::size_t i, std::string_view s);
    static void freeLine(const LineRec& r);
    void freeLines();
    static LineRec makeOwned(std::string_view s, std::size_t room = 0);
    TextPos rawReplace(TextPos from, TextPos to, std::string_view text);
    void pushGroup(Group&& g);
    void dropOpenGroupEdits();
    void notify(const LineChange& c);
    void ensureOffsets() const;

    std::string m_base;
    std::vector<LineRec> m_lines;
    mutable PrefixSums m_offsets; // line lengths + 2

    std::vector<Group> m_undo; // oldest first
    std::vector<Group> m_redo;
    int m_undoLimit = 64;
    int m_groupDepth = 0;
    Group m_openGroup;
    bool m_typingRun = false; // the last group is typing and more typing joins it
    bool m_recording = true;

    bool m_modified = false;
    std::array<int, kMarkCount> m_marks;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextListener = 1;
};

// Splits text into lines at CR LF, LF and CR (for pasting and the line API).
std::vector<std::string_view> SplitLines(std::string_view text);

} // namespace ed
