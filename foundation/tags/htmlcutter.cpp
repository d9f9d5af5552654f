#include "foundation/tags/htmlcutter.h"

#include "foundation/tags/tagscan.h"
#include "foundation/tags/tagtext.h"

#include <algorithm>
#include <climits>
#include <string>

// ---------------------------------------------------------------------------
// THTMLCutter
//
// "<" and ">" lie below 0x40 and so can never be trail bytes: the cutter can
// look for them byte by byte in either direction.

void THTMLCutter::Next(bool backward)
{
    const int size = static_cast<int>(Text.size());
    PieceLength = 0;

    // Look backward for the nearest ">" (a text piece begins after it) or "<"
    // (a tag begins there); running off the beginning means a text piece.
    int i = std::min(Position - 1, size - 1);
    while (i >= 0 && Text[i] != '>' && Text[i] != '<')
        --i;
    if (i < 0 || Text[i] == '>') {
        IsTag = false;
        PieceStart = std::max(i, -1);
    } else {
        IsTag = true;
        PieceStart = i - 1;
    }

    // Look forward for the piece's end.
    const char stop = IsTag ? '>' : '<';
    int j = PieceStart + 1;
    while (j < size && Text[j] != static_cast<std::uint8_t>(stop))
        ++j;
    if (j >= size)
        PieceLength = size - 1 - PieceStart; // runs to the text's last byte
    else if (IsTag)
        PieceLength = j - PieceStart;
    else
        PieceLength = j - 1 - PieceStart;

    if (!backward) {
        AtEnd = PieceStart + PieceLength >= size - 1;
        Position = PieceStart + PieceLength + 1 + (IsTag ? 0 : 1);
    } else {
        AtEnd = PieceStart <= 0;
        Position = PieceStart - 1;
    }
}

SjisString THTMLCutter::GetPiece() const
{
    if (PieceLength <= 0)
        return {};
    const int from = PieceStart + 1;
    if (from < 0 || from >= static_cast<int>(Text.size()))
        return {};
    return Text.mid(static_cast<std::size_t>(from), static_cast<std::size_t>(PieceLength));
}

// ---------------------------------------------------------------------------
// THTMLAnalyzer

namespace {

bool isBlank(std::uint8_t b) { return b == ' ' || b == '\t' || b == '\r' || b == '\n'; }

} // namespace

void THTMLAnalyzer::Parse(bool markNothing, bool unescape, int caretOffset)
{
    if (Text.empty() || Text[0] != '<')
        return;
    Names.clear();
    Values.clear();
    AttrCount = -1;
    CaretAttr.clear();

    std::string token;
    std::string pendingName;
    bool havePendingName = false;
    bool inQuote = false;
    std::uint8_t quoteChar = 0;
    bool afterEquals = false;
    bool hadChar = false;
    bool pendingBreak = false;

    auto commit = [&] {
        // A quoted text that stands where a name belongs and holds nothing
        // names nothing: no attribute without a name.
        if (!havePendingName && AttrCount >= 0 && token.empty())
            return;
        ++AttrCount;
        if (havePendingName) {
            Names.push_back(tagscan::upper(tagscan::trim(SjisString(pendingName))));
            SjisString value(token);
            Values.push_back(unescape ? UnescapeHTML(value) : value);
        } else {
            Names.push_back(tagscan::upper(tagscan::trim(SjisString(token))));
            Values.push_back(markNothing ? SjisString(kNothingMarker) : SjisString());
        }
        token.clear();
        pendingName.clear();
        havePendingName = false;
    };
    // Rule for a character that becomes part of the token.
    auto addChars = [&](std::string_view chars, bool isQuote) {
        if (afterEquals) {
            afterEquals = false;
            pendingBreak = false;
        } else if (pendingBreak) {
            commit();
            pendingBreak = false;
        }
        if (isQuote)
            token.append("&quot;");
        else
            token.append(chars);
        hadChar = true;
    };

    const std::string_view v = Text.view();
    const int size = static_cast<int>(v.size());
    // The bytes from the second one up to the end, and the end itself (where
    // the terminating NUL of the tag text stands).
    for (int i = 1; i <= size;) {
        int len = 1;
        bool endOfTag = false;
        if (i < size) {
            const std::uint8_t b = static_cast<std::uint8_t>(v[i]);
            len = static_cast<int>(tagscan::charLen(v, static_cast<std::size_t>(i)));
            if (len == 2) {
                addChars(v.substr(static_cast<std::size_t>(i), 2), false);
            } else if (isBlank(b)) {
                if (hadChar) {
                    if (inQuote) {
                        addChars(v.substr(static_cast<std::size_t>(i), 1), false);
                    } else {
                        hadChar = false;
                        pendingBreak = true;
                    }
                }
            } else if (b == '"' || b == '\'') {
                if (!inQuote) {
                    // A quote that does not follow "=" begins a token of its
                    // own: the word before it is committed, never dropped.
                    if (!afterEquals && (pendingBreak || !token.empty())) {
                        commit();
                        pendingBreak = false;
                    }
                    token.clear();
                    inQuote = true;
                    quoteChar = b;
                } else if (b == quoteChar) {
                    inQuote = false;
                    afterEquals = false;
                    // The closing quote ends the value: whatever follows begins
                    // the next attribute even without a blank (a="x"b="y").
                    pendingBreak = true;
                } else {
                    addChars(v.substr(static_cast<std::size_t>(i), 1), b == '"');
                }
            } else if (b == '=' && !inQuote) {
                pendingName = token;
                havePendingName = true;
                token.clear();
                afterEquals = true;
            } else if (b == '>') {
                commit();
                pendingBreak = false;
                endOfTag = true;
            } else {
                addChars(v.substr(static_cast<std::size_t>(i), 1), false);
            }
        } else {
            // The end of an unfinished tag counts as one more character: it
            // commits the token a blank ended, and adds nothing itself.
            if (afterEquals) {
                afterEquals = false;
                pendingBreak = false;
            } else if (pendingBreak) {
                commit();
                pendingBreak = false;
            }
        }
        // The caret check, for every byte the character covers.
        if (caretOffset >= i && caretOffset < i + len)
            CaretAttr = tagscan::upper(tagscan::trim(SjisString(pendingName)));
        if (endOfTag)
            break; // a ">" ends the tag, inside quotes too
        i += len;
    }
}

SjisString THTMLAnalyzer::ReadTagName() const
{
    if (Text.empty() || Text[0] != '<')
        return {};
    const std::string_view v = Text.view();
    std::size_t i = 1;
    while (i < v.size()) {
        const std::uint8_t b = static_cast<std::uint8_t>(v[i]);
        const std::size_t len = tagscan::charLen(v, i);
        if (len == 1 && (isBlank(b) || b == '"' || b == '\'' || b == '=' || b == '>' || b == 0))
            break;
        i += len;
    }
    return Text.mid(1, i - 1);
}

bool THTMLAnalyzer::GetTagName(SjisString& out) const
{
    if (Names.empty())
        return false;
    out = Names.front();
    return true;
}

int THTMLAnalyzer::IndexOfName(const SjisString& name) const
{
    for (std::size_t k = 1; k < Names.size(); ++k) {
        if (Names[k] == name)
            return static_cast<int>(k);
    }
    return 0;
}

bool THTMLAnalyzer::GetItem(int list, int index, SjisString& out) const
{
    const std::vector<SjisString>* items = nullptr;
    if (list == 0)
        items = &Names;
    else if (list == 1)
        items = &Values;
    if (!items || index < 0 || index >= static_cast<int>(items->size()))
        return false;
    out = (*items)[static_cast<std::size_t>(index)];
    return true;
}

// ---------------------------------------------------------------------------
// Helpers

int SafeStrToInt(const SjisString& text)
{
    const SjisString t = tagscan::trim(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    if (i >= t.size())
        return 0;
    long long value = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9')
            return 0;
        value = value * 10 + (t[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            return 0;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        return 0;
    return static_cast<int>(value);
}

SjisString ListAnchorNames(const SjisString& text)
{
    SjisString result;
    THTMLCutter cutter(text);
    cutter.Position = 0;
    const SjisString nameAttr("NAME");
    do {
        cutter.Next();
        if (!cutter.IsTag)
            continue;
        THTMLAnalyzer analyzer(cutter.GetPiece());
        const SjisString tagName = analyzer.ReadTagName();
        if (tagName.size() != 1 || (tagName[0] != 'A' && tagName[0] != 'a'))
            continue;
        analyzer.Parse(false, false, -1);
        const int index = analyzer.IndexOfName(nameAttr);
        if (index > 0) {
            result.append(analyzer.Values[static_cast<std::size_t>(index)]);
            result.append("\r\n");
        }
    } while (!cutter.AtEnd);
    return result;
}

namespace {

// Deletes, while both are found, the first opener through the first closer
// after it.
SjisString deleteBlocks(SjisString text, std::string_view opener, std::string_view closer)
{
    // Nothing before the last opener found changes, so each search goes on
    // from there, less the opener's length but one: a deletion can join the
    // byte before it and the bytes after into a new opener ("//*x*/*" holds
    // "/*" again). Openers begin with an ASCII byte below 0x40, which is never
    // a trail byte, so a search that starts on a trail byte stays in step.
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = tagscan::findFromCharStart(text.view(), opener, from);
        if (open == SjisString::npos)
            break;
        from = open >= opener.size() - 1 ? open - (opener.size() - 1) : 0;
        const std::size_t close = tagscan::findFromCharStart(text.view(), closer, open + opener.size());
        if (close == SjisString::npos)
            break;
        text.erase(open, close + closer.size() - open);
    }
    return text;
}

} // namespace

SjisString ExtractSelectors(const SjisString& styleText)
{
    SjisString t = tagscan::replaceAll(styleText, "\t", " ");
    t = tagscan::replaceAll(t, "\\\r\n", "");
    t = tagscan::replaceAll(t, "\r\n", " ");
    t = tagscan::replaceAll(t, "<!--", " ");
    t = tagscan::replaceAll(t, "-->", " ");
    t = tagscan::replaceAll(t, "<!", " ");
    t = tagscan::replaceAll(t, "]]>", " ");
    t = deleteBlocks(std::move(t), "/*", "*/");
    t = deleteBlocks(std::move(t), "{", "}");
    const std::size_t bracket = tagscan::find(t, "[");
    if (bracket != SjisString::npos) {
        const std::size_t next = tagscan::find(t, "[", bracket + 1);
        if (next != SjisString::npos)
            t.erase(bracket, next + 1 - bracket);
    }
    std::vector<SjisString> kept;
    for (const SjisString& item : tagscan::splitCommaText(t)) {
        if (tagscan::find(item, ".") != SjisString::npos || tagscan::find(item, "#") != SjisString::npos)
            kept.push_back(item);
    }
    return tagscan::joinCommaText(kept);
}

SjisString ListSelectorNames(const SjisString& elementName, const SjisString& selectors, int kind)
{
    const std::string_view separator = kind == 0 ? "." : "#";
    const SjisString element = tagscan::upper(elementName);
    std::vector<SjisString> names;
    for (const SjisString& item : tagscan::splitCommaText(selectors)) {
        const std::size_t at = tagscan::find(item, separator);
        if (at == SjisString::npos)
            continue;
        const SjisString before = tagscan::upper(item.mid(0, at));
        if (!before.empty() && before != element)
            continue;
        // At most 1024 bytes, never ending inside a double-byte character.
        const std::string_view rest = item.view().substr(at + 1);
        std::size_t take = 0;
        while (take < rest.size()) {
            const std::size_t len = tagscan::charLen(rest, take);
            if (take + len > 1024)
                break;
            take += len;
        }
        const SjisString name(rest.substr(0, take));
        if (name.empty())
            continue;
        const bool duplicate = std::any_of(names.begin(), names.end(),
            [&](const SjisString& n) { return tagscan::equalsNoCase(n, name); });
        if (!duplicate)
            names.push_back(name);
    }
    SjisString result;
    for (const SjisString& n : names) {
        result.append(n);
        result.append("\r\n");
    }
    return result;
}
