#pragma once

// The Document flags of each document editor, and how a newly loaded file's
// bytes become them.
//
// bit 0     free caret switched on by box selection (to be switched off again)
// bit 1     XHTML mode
// bits 2-3  line end (0-2)
// bits 4-7  character code (0-5)

#include "foundation/codes/codeoptions.h"
#include "platform/text/sjisstring.h"

#include <functional>
#include <string>
#include <string_view>

// Character codes of a document.
enum DocCharCode : int {
    dcShiftJis = 0,
    dcJis = 1,
    dcEuc = 2,
    dcUtf8 = 3,   // with byte-order mark
    dcUtf8N = 4,  // without byte-order mark
    dcUtf16LE = 5,
};
inline constexpr int kDocCharCodeCount = 6;

// Line ends of a document.
enum DocLineEnd : int {
    deCrLf = 0,
    deCr = 1,
    deLf = 2,
};
inline constexpr int kDocLineEndCount = 3;

inline constexpr int kFlagForcedFreeCaret = 0x01;
inline constexpr int kFlagXHTML = 0x02;

constexpr int GetCharCode(int flags) { return (flags >> 4) & 0x0F; }
constexpr int SetCharCode(int code, int flags) { return (flags & ~0xF0) | ((code & 0x0F) << 4); }
constexpr int GetLineEndCode(int flags) { return (flags >> 2) & 0x03; }
constexpr int SetLineEndCode(int code, int flags) { return (flags & ~0x0C) | ((code & 0x03) << 2); }
constexpr bool IsXHTMLMode(int flags) { return (flags & kFlagXHTML) != 0; }
constexpr int SetXHTMLMode(bool on, int flags) { return on ? (flags | kFlagXHTML) : (flags & ~kFlagXHTML); }
constexpr bool IsForcedFreeCaret(int flags) { return (flags & kFlagForcedFreeCaret) != 0; }
constexpr int SetForcedFreeCaret(bool on, int flags)
{
    return on ? (flags | kFlagForcedFreeCaret) : (flags & ~kFlagForcedFreeCaret);
}

// The same on a document editor, whose Tag holds its flags.
class TEditor;
int GetCharCode(const TEditor& editor);
void SetCharCode(TEditor& editor, int code);
int GetLineEndCode(const TEditor& editor);
void SetLineEndCode(TEditor& editor, int lineEnd);
bool IsXHTMLMode(const TEditor& editor);
void SetXHTMLMode(TEditor& editor, bool on);

// Where the active document's flags live: the main window may register its
// own access (and tests do); without one, the Tag of MainForm()'s active
// editor. Empty functions remove the registration.
void SetActiveDocumentFlagsAccess(std::function<int()> get, std::function<void(int)> set);

// XHTML mode of the active document; false, and nothing set, without one.
bool IsXHTMLMode();
void SetXHTMLMode(bool on);

// The flags of a newly loaded document (character code and line end; bits 0
// and 1 zero). knownCode: -2 no conversion, -1 detect, else the character
// code the load found.
int DetectDocumentCode(std::string_view text, int knownCode, const TextCodeOptions& options);

// The known code for a load result of TTextfileManager::LoadFromFile.
int KnownCodeForLoadResult(int loadResult);

// The text for the editor: with LoadToConv on, line breaks CR, LF and CRLF
// alike become CRLF and, unless the load already decoded Unicode (load
// results 1-3), the text is converted to Shift-JIS by detection; with the
// option off, the text unchanged.
SjisString ConvertLoadedText(std::string text, const TextCodeOptions& options, int loadResult = 0);

// The flags of a new untitled document.
int NewDocumentFlags(const TextCodeOptions& options);

// XHTML mode from the XML declaration: with AutoXHTML on, flags with the
// XHTML bit set when the text begins with "<?xml" (exact case) and cleared
// otherwise; with the option off, flags unchanged.
int DetectXHTMLMode(std::string_view text, int flags, const TextCodeOptions& options);
// The same on an editor's text and flags; on the active document with its
// text given, or the active editor's own.
void DetectXHTMLMode(TEditor& editor, const TextCodeOptions& options);
void DetectXHTMLMode(std::string_view activeText, const TextCodeOptions& options);
void DetectXHTMLMode(const TextCodeOptions& options);
