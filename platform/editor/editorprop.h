#pragma once

#include "platform/text/sjisstring.h"

#include <QColor>
#include <QFont>

// The property set of the editor control. A plain record: read it with
// TEditor::Prop(), change a copy and hand it back with TEditor::SetProp() (or
// assign one record to many editors). An invalid QColor means "none": the
// view falls back to the editor's own colours.

enum TEditorScrollStyle { ssNone = 0, ssVertical = 1, ssHorizontal = 2, ssBoth = 3 };
enum TEditorCaretStyle { csDefault, csBrief };
enum TEditorHitStyle { hsSelect, hsDraw, hsCaret };
enum TEditorSelectionMode { smLine, smBox };
enum TEditorNumberMode { nmLine, nmRow };
enum TEditorSelDragMode { dmAutomatic, dmManual };

struct TEditorColor {
    QColor Color;   // foreground
    QColor BkColor; // background
    bool Bold = false;
};

// View colours by character kind (text without a highlighter item), and the selection.
struct TEditorViewColors {
    TEditorColor Ank;    // single-byte letters and the rest
    TEditorColor DBCS;   // double-byte characters
    TEditorColor Int;    // digits
    TEditorColor Mail;   // mail addresses
    TEditorColor Str;    // quoted strings
    TEditorColor Symbol; // ASCII punctuation
    TEditorColor Url;    // http:, https:, ftp: addresses
    TEditorColor Select { QColor(Qt::white), QColor(0, 0, 128), false };
};

struct TEditorMark {
    QColor Color;
    bool Visible = false;
};

struct TEditorMarks {
    TEditorMark EofMark { QColor(0, 128, 128), true };   // [EOF] after the last row
    TEditorMark RetMark { QColor(0, 128, 128), true };   // line-break mark
    TEditorMark TabMark { QColor(192, 192, 192), true };
    TEditorMark DBSpaceMark { QColor(192, 192, 192), false }; // full-width space
    TEditorMark SpaceMark { QColor(192, 192, 192), false };   // half-width space
    TEditorMark Underline { QColor(255, 0, 0), false };       // caret-row underline
};

struct TEditorMargin {
    int Line = 0;      // pixels between rows
    int Character = 0; // pixels between cells
    int Top = 4;       // pixels above the first row
    int Left = 8;      // pixels left of the first column
};

struct TEditorCaret {
    bool AutoIndent = true;
    bool BackSpaceUnIndent = true;
    bool FreeCaret = false;
    bool InTab = false;     // the caret may stand inside a tab
    bool SelMove = true;    // drag-move of the selection
    bool SoftTab = false;   // Tab types blanks up to the next stop
    bool TabIndent = true;  // auto-indent copies tabs as tabs
    TEditorCaretStyle Style = csDefault;
    int TabSpaceCount = 4;
    TEditorSelDragMode SelDragMode = dmAutomatic;
};

struct TEditorWrapOption {
    bool FollowRetMark = false;
    bool FollowPunctuation = false;
    bool Leading = false;
    bool WordBreak = false;
    SjisString FollowStr;      // must not start a row
    SjisString LeadStr;        // must not end a row
    SjisString PunctuationStr; // may hang past the wrap edge
    int WrapByte = 80;
};

struct TEditorRuler {
    bool Visible = true;
    bool Edge = false;
    int GaugeRange = 10; // 8 or 10
    QColor BkColor;      // invalid: the window colour
    QColor Color { Qt::black };
    QColor MarkColor { QColor(0, 0, 128) };
};

struct TEditorLeftbar {
    bool Visible = true;
    bool Edge = false;
    bool ZeroBase = false;
    bool ZeroLead = false;
    TEditorNumberMode ShowNumberMode = nmLine;
    int Column = 5; // digits
    QColor BkColor;
    QColor Color { Qt::black };
};

struct TEditorProp {
    TEditorCaret Caret;
    TEditorMarks Marks;
    TEditorMargin Margin;
    TEditorLeftbar Leftbar;
    TEditorRuler Ruler;
    TEditorScrollStyle ScrollBars = ssBoth;
    TEditorViewColors Colors; // the "View.Colors" of the pack
    TEditorWrapOption WrapOption;
    int UndoListMax = 64;
    QFont Font { QStringLiteral("ＭＳ ゴシック"), 12 };
    QColor FontColor { Qt::black }; // text colour when a view colour is none
    QColor Color { Qt::white };     // background of the text area
    TEditorHitStyle HitStyle = hsSelect;
};
