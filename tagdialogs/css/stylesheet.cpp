#include "tagdialogs/css/stylesheet.h"

namespace {

bool isBlank(std::uint8_t c) { return c <= 0x20; }

// Tabs and line breaks as blanks; a backslash at a line end joins the lines.
std::string flattenLines(const SjisString& text)
{
    const std::string_view s = text.view();
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t len = SjisCharLength(s, i);
        if (len == 2) {
            out.append(s.substr(i, 2));
            i += 2;
            continue;
        }
        const char c = s[i];
        if (c == '\\' && s.substr(i + 1, 2) == "\r\n") {
            i += 3;
        } else if (c == '\r' && s.substr(i + 1, 1) == "\n") {
            out.push_back(' ');
            i += 2;
        } else {
            out.push_back(c == '\t' ? ' ' : c);
            ++i;
        }
    }
    return out;
}

// Comments go while the first "*/" does not begin before the first "/*"; a
// stray "*/" ahead of every "/*" leaves the rest as it stands.
void removeComments(std::string& s)
{
    for (;;) {
        const std::size_t open = s.find("/*");
        const std::size_t close = s.find("*/");
        if (open == std::string::npos || close == std::string::npos || close < open)
            return;
        // "/*/" opens a comment; its "*/" is not the closing one.
        const std::size_t end = close == open + 1 ? s.find("*/", open + 2) : close;
        if (end == std::string::npos)
            return;
        s.erase(open, end + 2 - open);
    }
}

// The first ";" that ends a declaration: one inside quotes or parentheses
// belongs to the value. npos when there is none.
std::size_t findDeclarationEnd(std::string_view s)
{
    char quote = 0;
    int depth = 0;
    for (std::size_t i = 0; i < s.size(); i += SjisCharLength(s, i)) {
        const char c = s[i];
        if (SjisCharLength(s, i) == 2)
            continue;
        if (quote) {
            if (c == '\\' && i + 1 < s.size())
                ++i;
            else if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth > 0)
                --depth;
        } else if (c == ';' && depth == 0) {
            return i;
        }
    }
    return std::string_view::npos;
}

} // namespace

SjisString TrimCSS(const SjisString& text)
{
    const std::string_view s = text.view();
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && isBlank(static_cast<std::uint8_t>(s[begin])))
        ++begin;
    while (end > begin && isBlank(static_cast<std::uint8_t>(s[end - 1])))
        --end;
    return SjisString(s.substr(begin, end - begin));
}

void TStyleSheet::Add(const SjisString& name, const SjisString& value)
{
    m_names.push_back(name);
    m_values.push_back(value);
}

void TStyleSheet::Clear()
{
    m_names.clear();
    m_values.clear();
}

void TStyleSheet::SetText(const SjisString& text)
{
    Clear();
    std::string s = flattenLines(text);
    removeComments(s);
    std::string_view rest = s;
    while (!rest.empty()) {
        const std::size_t semicolon = findDeclarationEnd(rest);
        const std::string_view piece = rest.substr(0, semicolon);
        const std::size_t colon = piece.find(':');
        if (colon == std::string_view::npos) {
            // Only an empty declaration is passed over; any other piece
            // without a colon ends the block.
            if (semicolon == std::string_view::npos || !TrimCSS(SjisString(piece)).empty())
                break;
            rest.remove_prefix(semicolon + 1);
            continue;
        }
        Add(TrimCSS(SjisString(piece.substr(0, colon))), TrimCSS(SjisString(piece.substr(colon + 1))));
        if (semicolon == std::string_view::npos)
            break;
        rest.remove_prefix(semicolon + 1);
    }
}

SjisString TStyleSheet::GetText(const SjisString& prefix, const SjisString& suffix) const
{
    SjisString out;
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        out += prefix;
        out += m_names[i];
        out.append(": ");
        out += m_values[i];
        out.append(';');
        out += suffix;
    }
    return out;
}

SjisString TStyleSheet::GetName(int index) const
{
    return index >= 0 && index < Count() ? m_names[static_cast<std::size_t>(index)] : SjisString();
}

SjisString TStyleSheet::GetValue(int index) const
{
    return index >= 0 && index < Count() ? m_values[static_cast<std::size_t>(index)] : SjisString();
}
