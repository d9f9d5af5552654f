#pragma once

#include "platform/editor/editorprop.h"
#include "platform/editor/highlight/highlighter.h"
#include "platform/ui/colors.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class TEditor;
class TIniGT;

// ---- editor options ([EditorView], [EditorEdit], [EditorRuler] of Vandrel.ini) ----

struct TEditorColorPair {
    TColor Color;
    TColor BkColor;
    friend bool operator==(const TEditorColorPair&, const TEditorColorPair&) = default;
};

// How every document editor looks and behaves. Arrays are used from index 1,
// as their keys are numbered (index 0 is unused).
struct TEditorOption {
    TEditorOption();

    int ScrollBar;   // 0 none, 1 vertical, 2 horizontal, 3 both
    int LineMargin;
    int CharMargin;
    int TopMargin;
    int LeftMargin;
    // 1 text, 2 selection, 3 tab mark, 4 line-break mark, 5 end-of-file mark,
    // 6 full-width space mark, 7 underline, 8 find-result mark. Only the
    // backgrounds 1-5 are stored, and only 1 and 2 are used.
    std::array<TEditorColorPair, 9> Colors;
    bool Bolds;
    // 1 tab, 2 line break, 3 end of file, 4 full-width space, 5 underline, 6 find results.
    std::array<bool, 7> ExtMarks;
    QString FontName;
    int FontSize;
    bool FreeCaret;
    bool AutoIndent;
    bool AutoIndentTab;
    bool AutoUnindentTab;
    bool DragMove;
    bool Brief;
    bool GijiTab;
    bool InTab;
    int TabSize;     // the size itself: 2, 4, 6 or 8
    bool DefaultWrap; // word wrap of new editors (read by the main window)
    bool EngWrap;
    bool WrapLF;
    int WrapCount;
    bool KinOidashi;
    bool KinKutou;
    QString KinKutouStr;
    QString KinGyoutou;
    QString KinGoutMatsu;
    int UndoBuffer;
    bool CancelSelect; // end the selection after a copy (read by the main window)
    bool RulerVisible;
    bool Ruler3D;
    bool RulerDigit8;
    TColor RulerColor;
    TColor RulerNumColor;
    TColor RulerMarkColor;
    bool RLineVisible;
    bool RLine3D;
    bool RLineZaroBase;
    bool RLineZeroLead;
    bool RLineLineRow;
    int RLineDigit;  // 1-8
    TColor RLineColor;
    TColor RLineNumColor;

    friend bool operator==(const TEditorOption&, const TEditorOption&) = default;
};

// The program-wide record.
extern TEditorOption EditorOption;

// Reads every key, each with the record's default; values out of their range
// fall back to the default.
void LoadEditorOptions(TEditorOption& option, TIniGT& ini);
// Writes [General] Version, every key, then the file; false when it could not be written.
bool SaveEditorOptions(const TEditorOption& option, TIniGT& ini);
// The same through the main window's Ini.
void LoadEditorOptions(TEditorOption& option);
bool SaveEditorOptions(const TEditorOption& option);

// Sets one editor control from the options (marks, colours, font, caret, tabs,
// wrapping, undo depth, ruler and line-number bar).
void ApplyEditorOptions(const TEditorOption& option, TEditor* editor);

// The font style "bold" when the flag is on, else none.
inline bool EditorBoldStyle(bool flag) { return flag; }
inline bool SyntaxBoldStyle(bool flag) { return flag; }

// ---- highlighter sets (Editor/Color.ini and Editor/Kwd<stem>.ini) ----

inline constexpr int kSyntaxItemMax = 20;

// One highlighter set: 0 HTML, 1 Perl, 2 Java, 3 C++, 4 Delphi. Arrays are used
// from index 1 up to the set's item count (HighlighterItemCounts).
struct TEditorExtColor {
    std::array<TColor, kSyntaxItemMax + 1> ForeColor{};
    std::array<TColor, kSyntaxItemMax + 1> BackColor{};
    std::array<bool, kSyntaxItemMax + 1> Bold{};
    std::array<bool, 4> Options{}; // Options[1] of Perl: HTML colouring in here-documents
    QString Exts;                  // comma list of the extensions that select the set
    QStringList Keywords;          // reserved words, one per item
    friend bool operator==(const TEditorExtColor&, const TEditorExtColor&) = default;
};

// The program-wide five sets.
extern std::array<TEditorExtColor, 5> EditorExtColors;

// Fills the sets with their defaults.
void SetDefaultSyntaxColors(std::array<TEditorExtColor, 5>& sets);
void SetDefaultSyntaxColors();

// Binds iniFree to <profile>/Editor/Color.ini and reads (each key with the set's
// current value as default) or writes the five sections and keyword files.
// SaveSyntaxColors writes every keyword file, also an empty one; false when
// any file could not be written.
void LoadSyntaxColors(std::array<TEditorExtColor, 5>& sets, TIniGT& iniFree);
bool SaveSyntaxColors(const std::array<TEditorExtColor, 5>& sets, TIniGT& iniFree);
void LoadSyntaxColors();
bool SaveSyntaxColors();

// The keyword file of a set: <profile>/Editor/Kwd<stem>.ini.
QString KeywordFilePath(int set);

// The five highlighters of the program and the styles (index = item) their
// items get. ApplySyntaxColors builds new highlighters from the sets (reserved
// words, HereHtml) and moves every open editor that used one of the old ones
// over to the new one with the new styles.
std::shared_ptr<const hl::SetHighlighter> SyntaxHighlighter(int set);
std::vector<TEditorColor> SyntaxStyles(int set);
void ApplySyntaxColors(const std::array<TEditorExtColor, 5>& sets);
void ApplySyntaxColors();

// The set whose Exts list holds the extension of path, or -1.
int SyntaxSetForFile(const QString& path, const std::array<TEditorExtColor, 5>& sets = EditorExtColors);
// Gives an editor the highlighter and styles of a set (-1: none).
void SetEditorSyntax(TEditor* editor, int set);
