/*
 * Walks code page 932 text one character at a time to fold case, search, replace, and read or
 * write comma text. The functions that change text build a new string and leave their input alone.
 * Searching and replacing share one byte comparison, tried only at character starts, while charLen
 * supplies the step that keeps the walk aligned. An empty needle finds nothing and replaces
 * nothing.
 */
#include "foundation/tags/tagscan.h"

namespace tagscan {

namespace {

// Folding never changes the length, so an index into the view of s is also valid in the copy r,
// and writing to r cannot disturb the walk.
template <typename Fold>
SjisString foldCase(const SjisString& s, Fold fold)
{
    SjisString r(s);
    const std::string_view v = s.view();
    for (std::size_t i = 0; i < v.size();) {
        const std::size_t n = charLen(v, i);
        if (n == 1)
            r.set(i, fold(static_cast<std::uint8_t>(v[i])));
        i += n;
    }
    return r;
}

std::uint8_t asciiLower(std::uint8_t b) { return isAsciiUpper(b) ? static_cast<std::uint8_t>(b + 32) : b; }
std::uint8_t asciiUpper(std::uint8_t b) { return isAsciiLower(b) ? static_cast<std::uint8_t>(b - 32) : b; }

bool matchesAt(std::string_view text, std::size_t pos, std::string_view needle, bool noCase)
{
    // Keeps the loop below from reading past the end when the needle is longer than what remains.
    if (pos + needle.size() > text.size())
        return false;
    for (std::size_t k = 0; k < needle.size(); ++k) {
        std::uint8_t a = static_cast<std::uint8_t>(text[pos + k]);
        std::uint8_t b = static_cast<std::uint8_t>(needle[k]);
        if (noCase) {
            a = asciiLower(a);
            b = asciiLower(b);
        }
        if (a != b)
            return false;
    }
    return true;
}

SjisString replaceImpl(const SjisString& text, std::string_view needle, std::string_view replacement, bool noCase)
{
    // An empty needle would match without advancing i, and the loop would never end.
    if (needle.empty())
        return text;
    const std::string_view v = text.view();
    std::string out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size();) {
        if (matchesAt(v, i, needle, noCase)) {
            out.append(replacement);
            // Scanning resumes after the match and never looks into the replacement: "aaa" with
            // "aa" replaced by "b" gives "ba".
            i += needle.size();
            continue;
        }
        const std::size_t n = charLen(v, i);
        out.append(v.substr(i, n));
        i += n;
    }
    return SjisString(std::move(out));
}

// Zero is left out because splitCommaText treats it as the end of the list, not as a separator.
bool isCommaBlank(std::uint8_t b) { return b >= 0x01 && b <= 0x20; }

} // namespace

SjisString upper(const SjisString& s) { return foldCase(s, asciiUpper); }
SjisString lower(const SjisString& s) { return foldCase(s, asciiLower); }

SjisString trim(const SjisString& s)
{
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && s[b] <= 0x20)
        ++b;
    // Stepping back by single bytes cannot split a double-byte character, since a trail byte is at
    // least 0x40.
    while (e > b && s[e - 1] <= 0x20)
        --e;
    return s.mid(b, e - b);
}

std::size_t find(std::string_view text, std::string_view needle, std::size_t from)
{
    if (needle.empty())
        return SjisString::npos;
    // With a double-byte character first, a from of 1 moves on to 2. A from beyond the text ends
    // the walk at its end, and the result is npos.
    std::size_t i = 0;
    // Walk from the text's start so that "from" inside a character is not a start.
    while (i < from && i < text.size())
        i += charLen(text, i);
    return findFromCharStart(text, needle, i);
}

std::size_t findFromCharStart(std::string_view text, std::string_view needle, std::size_t from)
{
    if (needle.empty())
        return SjisString::npos;
    for (std::size_t i = from; i < text.size(); i += charLen(text, i)) {
        if (matchesAt(text, i, needle, false))
            return i;
    }
    return SjisString::npos;
}

SjisString replaceAll(const SjisString& text, std::string_view needle, std::string_view replacement)
{
    return replaceImpl(text, needle, replacement, false);
}

SjisString replaceAllNoCase(const SjisString& text, std::string_view needle, std::string_view replacement)
{
    return replaceImpl(text, needle, replacement, true);
}

bool equalsNoCase(const SjisString& a, const SjisString& b)
{
    // Comparing sizes first avoids building two lowered copies for texts that cannot be equal.
    return a.size() == b.size() && lower(a) == lower(b);
}

// Each pass takes one item, then the blanks and at most one comma after it. So "a,,b" gives "a",
// "" and "b", while "a," gives only "a", because nothing is left to start another pass.
std::vector<SjisString> splitCommaText(const SjisString& text)
{
    std::vector<SjisString> items;
    const std::string_view v = text.view();
    const std::size_t n = v.size();
    std::size_t p = 0;
    auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(v[i]); };
    while (p < n && isCommaBlank(at(p)))
        ++p;
    while (p < n && at(p) != 0) {
        std::string item;
        if (at(p) == '"') {
            ++p;
            while (p < n) {
                if (at(p) == '"') {
                    // A doubled quote stands for one quote inside the item, so "a""b" in quotes is
                    // read as a"b; a single one closes the item. Without a closing quote the item
                    // runs to the end of the text.
                    if (p + 1 < n && at(p + 1) == '"') {
                        item.push_back('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                const std::size_t len = charLen(v, p);
                item.append(v.substr(p, len));
                p += len;
            }
        } else {
            // Stops at once on a comma, which yields the empty item. A quote after the first
            // character is ordinary text here.
            while (p < n && at(p) > 0x20 && at(p) != ',') {
                const std::size_t len = charLen(v, p);
                item.append(v.substr(p, len));
                p += len;
            }
        }
        items.emplace_back(std::move(item));
        while (p < n && isCommaBlank(at(p)))
            ++p;
        if (p < n && at(p) == ',') {
            do
                ++p;
            while (p < n && isCommaBlank(at(p)));
        }
    }
    return items;
}

SjisString joinCommaText(const std::vector<SjisString>& items)
{
    std::string out;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0)
            out.push_back(',');
        const std::string_view v = items[k].view();
        bool quote = false;
        for (std::size_t i = 0; i < v.size(); i += charLen(v, i)) {
            const std::uint8_t b = static_cast<std::uint8_t>(v[i]);
            // These are the bytes that splitCommaText would take as a separator, an end or an
            // opening quote if the item were written bare.
            if (charLen(v, i) == 1 && (b <= 0x20 || b == '"' || b == ',')) {
                quote = true;
                break;
            }
        }
        if (!quote) {
            out.append(v);
            continue;
        }
        out.push_back('"');
        for (std::size_t i = 0; i < v.size();) {
            const std::size_t len = charLen(v, i);
            if (len == 1 && v[i] == '"')
                out.push_back('"');
            out.append(v.substr(i, len));
            i += len;
        }
        out.push_back('"');
    }
    return SjisString(std::move(out));
}

} // namespace tagscan
