/*
 * Works out a document's character code, line end and XHTML mode, which share one integer kept in
 * the editor's tag. Functions that take an editor use its tag directly; those for the active
 * document go through readActiveFlags and writeActiveFlags, which prefer registered access
 * functions to the active editor. For loaded text, KnownCodeForLoadResult supplies the knownCode
 * that DetectDocumentCode expects, and ConvertLoadedText prepares the text itself.
 */
#include "foundation/codes/docflags.h"

#include "foundation/codes/kanjicode.h"
#include "foundation/codes/textfile.h"
#include "foundation/mainform.h"
#include "platform/editor/editor.h"

int GetCharCode(const TEditor& editor) { return GetCharCode(editor.Tag()); }
void SetCharCode(TEditor& editor, int code) { editor.SetTag(SetCharCode(code, editor.Tag())); }
int GetLineEndCode(const TEditor& editor) { return GetLineEndCode(editor.Tag()); }
void SetLineEndCode(TEditor& editor, int lineEnd) { editor.SetTag(SetLineEndCode(lineEnd, editor.Tag())); }
bool IsXHTMLMode(const TEditor& editor) { return IsXHTMLMode(editor.Tag()); }
void SetXHTMLMode(TEditor& editor, bool on) { editor.SetTag(SetXHTMLMode(on, editor.Tag())); }

namespace {

struct ActiveFlags {
    std::function<int()> get;
    std::function<void(int)> set;
};

ActiveFlags& registeredFlags()
{
    // Created on first use, so registering during static initialisation works too.
    static ActiveFlags a;
    return a;
}

TEditor* activeEditor()
{
    IMainForm* form = MainForm();
    return form ? form->GetActiveEditor() : nullptr;
}

// The active document's flags, through the registration or the active editor.
bool readActiveFlags(int* flags)
{
    const ActiveFlags& a = registeredFlags();
    // A registered getter wins over the active editor. When neither is available the result is
    // false and *flags is untouched.
    if (a.get) {
        *flags = a.get();
        return true;
    }
    if (const TEditor* editor = activeEditor()) {
        *flags = editor->Tag();
        return true;
    }
    return false;
}

void writeActiveFlags(int flags)
{
    const ActiveFlags& a = registeredFlags();
    // The getter decides here as well: with a getter but no setter the write is dropped, so it
    // cannot land in a document other than the one that was read.
    if (a.get) {
        if (a.set)
            a.set(flags);
        return;
    }
    if (TEditor* editor = activeEditor())
        editor->SetTag(flags);
}

} // namespace

void SetActiveDocumentFlagsAccess(std::function<int()> get, std::function<void(int)> set)
{
    // Registering empty functions brings back the use of the active editor.
    registeredFlags() = ActiveFlags { std::move(get), std::move(set) };
}

bool IsXHTMLMode()
{
    int flags = 0;
    return readActiveFlags(&flags) && IsXHTMLMode(flags);
}

void SetXHTMLMode(bool on)
{
    int flags = 0;
    if (readActiveFlags(&flags))
        writeActiveFlags(SetXHTMLMode(on, flags));
}

// Codes from 0 up are certain, -1 leaves the choice to detection, and -2 makes DetectDocumentCode
// return 0 without looking at the text.
int KnownCodeForLoadResult(int loadResult)
{
    switch (loadResult) {
    case tlUtf16Bom:
        return dcUtf16LE;
    case tlUtf8Bom:
        return dcUtf8;
    case tlUtf8:
        return dcUtf8N;
    case tlNulReplaced:
        return -2;
    default:
        return -1;
    }
}

int DetectDocumentCode(std::string_view text, int knownCode, const TextCodeOptions& options)
{
    if (knownCode == -2)
        return 0;
    int code = dcShiftJis;
    // A forced code comes before the known one, and detection comes last. Option values start at 1
    // because 0 means detect: 3 gives code 2. Values out of range count as no choice.
    if (options.ConvKindLoad > 0 && options.ConvKindLoad <= kDocCharCodeCount) {
        code = options.ConvKindLoad - 1;
    } else if (knownCode >= 0) {
        code = knownCode;
    } else if (options.LoadToConv) {
        switch (DetectKanjiCode(text)) {
        case kanji::kcJis:
        case kanji::kcJisOld:
            code = dcJis;
            break;
        case kanji::kcEuc:
            code = dcEuc;
            break;
        default:
            code = dcShiftJis;
            break;
        }
    }
    // Chosen independently of the code, so the line breaks are examined even when the code was
    // forced or known.
    int lineEnd = deCrLf;
    if (options.ConvRetKindLoad > 0 && options.ConvRetKindLoad <= kDocLineEndCount) {
        lineEnd = options.ConvRetKindLoad - 1;
    } else {
        switch (DetectLineBreak(text)) {
        case kanji::lbCr:
            lineEnd = deCr;
            break;
        case kanji::lbLf:
            lineEnd = deLf;
            break;
        default:
            lineEnd = deCrLf;
            break;
        }
    }
    return SetCharCode(code, 0) | SetLineEndCode(lineEnd, 0);
}

SjisString ConvertLoadedText(std::string text, const TextCodeOptions& options, int loadResult)
{
    if (!options.LoadToConv)
        return SjisString(std::move(text));
    // After this the original line ends are gone, so DetectDocumentCode has to see the text before
    // it is converted here.
    text = NormalizeLineBreaks(std::move(text), kanji::lbCrLf);
    // Text decoded from Unicode is Shift-JIS already: detecting again could
    // take it for EUC and garble it.
    if (loadResult == tlUtf16Bom || loadResult == tlUtf8Bom || loadResult == tlUtf8)
        return SjisString(std::move(text));
    return SjisString(ConvertKanjiCode(std::move(text), kanji::kcSjis));
}

int NewDocumentFlags(const TextCodeOptions& options)
{
    // Unlike the load options these count from 0; a value out of range falls back to Shift-JIS,
    // and below to CRLF.
    const int code = options.ConvKind >= 0 && options.ConvKind < kDocCharCodeCount ? options.ConvKind : dcShiftJis;
    const int lineEnd = options.ConvRetKind >= 0 && options.ConvRetKind < kDocLineEndCount ? options.ConvRetKind : deCrLf;
    return SetXHTMLMode(options.DefaultXHTML, SetCharCode(code, 0) | SetLineEndCode(lineEnd, 0));
}

int DetectXHTMLMode(std::string_view text, int flags, const TextCodeOptions& options)
{
    if (!options.AutoXHTML)
        return flags;
    // Also switches the mode off when the declaration is absent. Text shorter than five bytes
    // simply fails to match, as does a declaration after a leading space.
    return SetXHTMLMode(text.substr(0, 5) == "<?xml", flags);
}

void DetectXHTMLMode(TEditor& editor, const TextCodeOptions& options)
{
    if (!options.AutoXHTML)
        return;
    // Only the first line matters: the declaration is its first five bytes.
    const SjisString first = editor.GetLine(0);
    editor.SetTag(DetectXHTMLMode(first.view(), editor.Tag(), options));
}

void DetectXHTMLMode(std::string_view activeText, const TextCodeOptions& options)
{
    int flags = 0;
    if (options.AutoXHTML && readActiveFlags(&flags))
        writeActiveFlags(DetectXHTMLMode(activeText, flags, options));
}

void DetectXHTMLMode(const TextCodeOptions& options)
{
    const ActiveFlags& a = registeredFlags();
    // With a registration the flags go through it, but the first line still comes from the active
    // editor; without an editor nothing changes.
    if (!a.get) {
        if (TEditor* editor = activeEditor())
            DetectXHTMLMode(*editor, options);
        return;
    }
    if (TEditor* editor = activeEditor())
        DetectXHTMLMode(editor->GetLine(0).view(), options);
}
