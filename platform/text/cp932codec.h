#pragma once

#include "platform/text/sjisstring.h"

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

// The one conversion between code page 932 and Unicode. It never stops at an
// unmappable or malformed sequence: it writes the default character, goes on and
// counts what it could not convert in *lost (when given).
namespace cp932 {

// The default character written for a Unicode character CP932 lacks.
inline constexpr char kDefaultChar = '?';
// The character a malformed CP932 sequence decodes to.
inline constexpr char16_t kReplacementChar = u'\uFFFD';

QString toUnicode(std::string_view sjis, int* lost = nullptr);
inline QString toUnicode(const SjisString& sjis, int* lost = nullptr) { return toUnicode(sjis.view(), lost); }

SjisString fromUnicode(QStringView text, int* lost = nullptr);

// UTF-8 bytes <-> CP932 bytes. Malformed UTF-8 decodes leniently (one default
// character per bad byte, counted as lost).
SjisString fromUtf8(std::string_view utf8, int* lost = nullptr);
std::string toUtf8(std::string_view sjis, int* lost = nullptr);

// UTF-16LE bytes (without byte-order mark) <-> CP932; an odd last byte is lost.
SjisString fromUtf16le(std::string_view utf16, int* lost = nullptr);
std::string toUtf16le(std::string_view sjis, int* lost = nullptr);

// What a conversion could not carry over: how many characters became the
// default (or replacement) character, and the output byte offset of the first.
struct Loss {
    int count = 0;
    std::size_t firstOffset = std::string::npos;
};

// The same conversions, telling where the first loss sits in the output.
SjisString fromUtf8Counted(std::string_view utf8, Loss& loss);
SjisString fromUtf16leCounted(std::string_view utf16, Loss& loss);

// Reserves room for n bytes in s; a large buffer is backed by huge pages where
// the system offers them (touching fresh memory is most of the cost of
// converting a large text).
void reserveLarge(std::string& s, std::size_t n);

// Appends the UTF-8 form of one UTF-16 code unit (surrogates are written as
// they stand; CP932 text never decodes to one).
inline void AppendUtf8(std::string& out, char16_t u)
{
    if (u < 0x80) {
        out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (u >> 6)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (u >> 12)));
        out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
}

// Whether every character of text can be written in CP932.
bool canEncode(QStringView text);

} // namespace cp932

// Shorthand for UI code that needs document text from a literal.
inline SjisString Sjis(QStringView text) { return cp932::fromUnicode(text); }
inline QString FromSjis(const SjisString& s) { return cp932::toUnicode(s); }
