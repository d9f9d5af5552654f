#include "foundation/codes/docflags.h"

#include "foundation/codes/kanjicode.h"
#include "foundation/codes/textfile.h"

namespace {

struct ActiveFlags {
    std::function<int()> get;
    std::function<void(int)> set;
};

ActiveFlags& activeFlags()
{
    static ActiveFlags a;
    return a;
}

} // namespace

void SetActiveDocumentFlagsAccess(std::function<int()> get, std::function<void(int)> set)
{
    activeFlags() = ActiveFlags { std::move(get), std::move(set) };
}

bool IsXHTMLMode()
{
    const ActiveFlags& a = activeFlags();
    return a.get && IsXHTMLMode(a.get());
}

void SetXHTMLMode(bool on)
{
    const ActiveFlags& a = activeFlags();
    if (a.get && a.set)
        a.set(SetXHTMLMode(on, a.get()));
}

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
    text = NormalizeLineBreaks(std::move(text), kanji::lbCrLf);
    // Text decoded from Unicode is Shift-JIS already: detecting again could
    // take it for EUC and garble it.
    if (loadResult == tlUtf16Bom || loadResult == tlUtf8Bom || loadResult == tlUtf8)
        return SjisString(std::move(text));
    return SjisString(ConvertKanjiCode(std::move(text), kanji::kcSjis));
}

int NewDocumentFlags(const TextCodeOptions& options)
{
    const int code = options.ConvKind >= 0 && options.ConvKind < kDocCharCodeCount ? options.ConvKind : dcShiftJis;
    const int lineEnd = options.ConvRetKind >= 0 && options.ConvRetKind < kDocLineEndCount ? options.ConvRetKind : deCrLf;
    return SetXHTMLMode(options.DefaultXHTML, SetCharCode(code, 0) | SetLineEndCode(lineEnd, 0));
}

int DetectXHTMLMode(std::string_view text, int flags, const TextCodeOptions& options)
{
    if (!options.AutoXHTML)
        return flags;
    return SetXHTMLMode(text.substr(0, 5) == "<?xml", flags);
}

void DetectXHTMLMode(std::string_view activeText, const TextCodeOptions& options)
{
    const ActiveFlags& a = activeFlags();
    if (a.get && a.set)
        a.set(DetectXHTMLMode(activeText, a.get(), options));
}
