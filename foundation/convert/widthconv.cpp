#include "foundation/convert/widthconv.h"

#include "foundation/tags/tagscan.h"
#include "platform/editor/editor.h"
#include "platform/editor/regex/sjistext.h"
#include "platform/text/cp932codec.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Tables. Each maps position by position; the full-width sides are written as
// UTF-8 and converted to CP932 once.

// The full-width katakana and hiragana of the half-width katakana A6-DD, in
// code order (B0 ｰ is the long-vowel mark ー on both sides).
constexpr const char* kKatakana =
    "ヲァィゥェォャュョッー"
    "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";
constexpr const char* kHiragana =
    "をぁぃぅぇぉゃゅょっー"
    "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわん";
constexpr std::uint8_t kHalfKanaFirst = 0xA6;
constexpr std::uint8_t kHalfKanaLast = 0xDD;
constexpr std::uint8_t kHalfLongVowel = 0xB0;
constexpr std::uint8_t kVoicedMark = 0xDE;
constexpr std::uint8_t kSemiVoicedMark = 0xDF;

// The 26 voiced and semi-voiced half-width pairs ｶﾞ ... ﾎﾞ, ﾊﾟ ... ﾎﾟ, ｳﾞ.
constexpr std::array<std::uint8_t, 26> kVoicedBase = {
    0xB6, 0xB7, 0xB8, 0xB9, 0xBA, // ｶ-ｺ
    0xBB, 0xBC, 0xBD, 0xBE, 0xBF, // ｻ-ｿ
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, // ﾀ-ﾄ
    0xCA, 0xCB, 0xCC, 0xCD, 0xCE, // ﾊ-ﾎ with ﾞ
    0xCA, 0xCB, 0xCC, 0xCD, 0xCE, // ﾊ-ﾎ with ﾟ
    0xB3,                         // ｳ
};
constexpr std::size_t kFirstSemiVoiced = 20;
constexpr std::size_t kVoicedU = 25;
constexpr const char* kVoicedKatakana = "ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポヴ";
// ヴ has no hiragana form and stays ヴ.
constexpr const char* kVoicedHiragana = "がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽヴ";

constexpr const char* kUpperHalf = " ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr const char* kUpperFull = "　ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ";
constexpr const char* kLowerHalf = "abcdefghijklmnopqrstuvwxyz";
constexpr const char* kLowerFull = "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ";
constexpr const char* kDigitHalf = "0123456789";
constexpr const char* kDigitFull = "０１２３４５６７８９";

// The 32 ASCII symbols, then the half-width punctuation ｡｢｣､･ｰﾞﾟ.
constexpr const char* kSymbolHalf = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\xA1\xA2\xA3\xA4\xA5\xB0\xDE\xDF";
// － is U+FF0D (CP932 817C), ￥ U+FFE5 (818F), ￣ U+FFE3 (8150), ” U+201D (8168), ’ U+2019 (8166).
constexpr const char* kSymbolFull =
    "！”＃＄％＆’（）＊＋，\uFF0D．／：；＜＝＞？＠［￥］＾＿｀｛｜｝￣"
    "。「」、・ー゛゜";
constexpr std::size_t kAsciiSymbolCount = 32;

// What a full-width character is, for the conversions that take only some.
enum class Kind : std::uint8_t { Katakana, Hiragana, Alnum, AsciiSymbol, JapaneseSymbol };

struct HalfForm {
    std::uint8_t bytes[2];
    std::uint8_t length;
    Kind kind;
};

unsigned code(std::uint8_t lead, std::uint8_t trail) { return (unsigned(lead) << 8) | trail; }

// Splits CP932 text into its double-byte characters' codes; every one must be double-byte.
std::vector<unsigned> doubleByteCodes(const char* utf8, std::size_t expected)
{
    int lost = 0;
    const SjisString s = cp932::fromUtf8(utf8, &lost);
    std::vector<unsigned> out;
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        if (!IsSjisLead(s[i]))
            break;
        out.push_back(code(s[i], s[i + 1]));
    }
    if (lost || out.size() != expected || out.size() * 2 != s.size())
        throw std::logic_error("conversion table does not encode as CP932");
    return out;
}

struct Tables {
    // Full-width code of a single byte (0: none), for ConvertToFullWidth.
    std::array<unsigned, 256> fullOfByte {};
    // Full-width katakana of A6-DD (ConvertHalfKanaToFull uses it too).
    std::array<unsigned, 256> katakanaOfByte {};
    // Voiced pairs: base byte, mark byte, katakana, hiragana.
    struct Voiced {
        std::uint8_t base;
        std::uint8_t mark;
        unsigned katakana;
        unsigned hiragana;
    };
    std::array<Voiced, 26> voiced {};
    // Half-width forms of full-width characters (the first table wins).
    std::unordered_map<unsigned, HalfForm> halfOf;
    std::unordered_map<unsigned, unsigned> katakanaOfHiragana;
    std::unordered_map<unsigned, unsigned> hiraganaOfKatakana;

    Tables()
    {
        const std::size_t kanaCount = kHalfKanaLast - kHalfKanaFirst + 1;
        const std::vector<unsigned> kata = doubleByteCodes(kKatakana, kanaCount);
        const std::vector<unsigned> hira = doubleByteCodes(kHiragana, kanaCount);
        const std::vector<unsigned> vKata = doubleByteCodes(kVoicedKatakana, kVoicedBase.size());
        const std::vector<unsigned> vHira = doubleByteCodes(kVoicedHiragana, kVoicedBase.size());

        for (std::size_t k = 0; k < kanaCount; ++k) {
            const auto b = static_cast<std::uint8_t>(kHalfKanaFirst + k);
            katakanaOfByte[b] = kata[k];
            fullOfByte[b] = kata[k];
        }
        for (std::size_t k = 0; k < kVoicedBase.size(); ++k)
            voiced[k] = { kVoicedBase[k], k >= kFirstSemiVoiced && k != kVoicedU ? kSemiVoicedMark : kVoicedMark,
                vKata[k], vHira[k] };

        // Katakana first, so that ー and ヴ (on both kana sides) count as katakana.
        for (std::size_t k = 0; k < kanaCount; ++k)
            addHalf(kata[k], { static_cast<std::uint8_t>(kHalfKanaFirst + k), 0 }, 1, Kind::Katakana);
        for (const Voiced& v : voiced)
            addHalf(v.katakana, { v.base, v.mark }, 2, Kind::Katakana);
        for (std::size_t k = 0; k < kanaCount; ++k)
            addHalf(hira[k], { static_cast<std::uint8_t>(kHalfKanaFirst + k), 0 }, 1, Kind::Hiragana);
        for (const Voiced& v : voiced)
            addHalf(v.hiragana, { v.base, v.mark }, 2, Kind::Hiragana);

        addSingles(kUpperHalf, kUpperFull, Kind::Alnum);
        addSingles(kLowerHalf, kLowerFull, Kind::Alnum);
        addSingles(kDigitHalf, kDigitFull, Kind::Alnum);
        addSingles(kSymbolHalf, kSymbolFull, Kind::AsciiSymbol);

        for (std::size_t k = 0; k < kanaCount; ++k) {
            if (kata[k] != hira[k]) {
                katakanaOfHiragana.emplace(hira[k], kata[k]);
                hiraganaOfKatakana.emplace(kata[k], hira[k]);
            }
        }
        for (const Voiced& v : voiced) {
            if (v.katakana != v.hiragana) {
                katakanaOfHiragana.emplace(v.hiragana, v.katakana);
                hiraganaOfKatakana.emplace(v.katakana, v.hiragana);
            }
        }
    }

    void addHalf(unsigned full, std::array<std::uint8_t, 2> half, std::uint8_t length, Kind kind)
    {
        halfOf.emplace(full, HalfForm { { half[0], half[1] }, length, kind });
    }

    void addSingles(const char* half, const char* fullUtf8, Kind kind)
    {
        const std::string_view h(half);
        const std::vector<unsigned> full = doubleByteCodes(fullUtf8, h.size());
        for (std::size_t k = 0; k < h.size(); ++k) {
            const auto b = static_cast<std::uint8_t>(h[k]);
            const Kind kk = (kind == Kind::AsciiSymbol && k >= kAsciiSymbolCount) ? Kind::JapaneseSymbol : kind;
            if (!fullOfByte[b])
                fullOfByte[b] = full[k];
            addHalf(full[k], { b, 0 }, 1, kk);
        }
    }
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

// Upper case of the double-byte small letters that the shared lower-casing
// knows. It walks every double-byte code, so only the upper-casing builds it.
const std::unordered_map<unsigned, unsigned>& doubleByteUpperCase()
{
    static const std::unordered_map<unsigned, unsigned> upperOf = [] {
        std::unordered_map<unsigned, unsigned> map;
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsSjisLead(static_cast<std::uint8_t>(lead)))
                continue;
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                const std::string ch { static_cast<char>(lead), static_cast<char>(trail) };
                const std::string lower = rx::SjisLowerCase(ch);
                if (lower != ch)
                    map.emplace(code(std::uint8_t(lower[0]), std::uint8_t(lower[1])), code(lead, trail));
            }
        }
        return map;
    }();
    return upperOf;
}

void appendCode(std::string& out, unsigned c)
{
    out.push_back(static_cast<char>(c >> 8));
    out.push_back(static_cast<char>(c & 0xFF));
}

std::uint8_t at(std::string_view s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }

// Every double-byte character that replace(code, out) writes anew (answering
// true) replaced; everything else copied.
template <typename Replace>
SjisString replaceDoubleBytes(const SjisString& text, Replace replace)
{
    const std::string_view s = text.view();
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = tagscan::charLen(s, i);
        if (n == 2 && replace(code(at(s, i), at(s, i + 1)), out)) {
            i += 2;
            continue;
        }
        out.append(s.substr(i, n));
        i += n;
    }
    return SjisString(std::move(out));
}

// Every double-byte character whose table entry passes `take` replaced by its
// half-width form; everything else copied.
template <typename Take>
SjisString toHalf(const SjisString& text, Take take)
{
    const Tables& t = tables();
    return replaceDoubleBytes(text, [&](unsigned c, std::string& out) {
        const auto it = t.halfOf.find(c);
        if (it == t.halfOf.end() || !take(it->second.kind))
            return false;
        out.append(reinterpret_cast<const char*>(it->second.bytes), it->second.length);
        return true;
    });
}

// Every double-byte character found in map replaced by its value.
SjisString mapDoubleBytes(const SjisString& text, const std::unordered_map<unsigned, unsigned>& map)
{
    return replaceDoubleBytes(text, [&](unsigned c, std::string& out) {
        const auto it = map.find(c);
        if (it == map.end())
            return false;
        appendCode(out, it->second);
        return true;
    });
}

// The voiced pair that base and mark form, or none.
const Tables::Voiced* voicedPair(std::uint8_t base, std::uint8_t mark)
{
    for (const Tables::Voiced& v : tables().voiced) {
        if (v.base == base && v.mark == mark)
            return &v;
    }
    return nullptr;
}

bool isHalfKana(std::uint8_t b)
{
    return b >= kHalfKanaFirst && b <= kHalfKanaLast && b != kHalfLongVowel;
}

// The widening conversions: double-byte characters stay as they are; onSingle
// gets the single byte at i, appends what it becomes and answers where the
// next character starts.
template <typename Single>
SjisString widenSingleBytes(const SjisString& text, Single onSingle)
{
    const std::string_view s = text.view();
    std::string out;
    out.reserve(s.size() * 2);
    for (std::size_t i = 0; i < s.size();) {
        if (tagscan::charLen(s, i) == 2) {
            out.append(s.substr(i, 2));
            i += 2;
        } else {
            i = onSingle(s, i, out);
        }
    }
    return SjisString(std::move(out));
}

} // namespace

SjisString ConvertToFullWidth(const SjisString& text)
{
    return widenSingleBytes(text, [](std::string_view s, std::size_t i, std::string& out) -> std::size_t {
        const Tables& t = tables();
        const std::uint8_t b = at(s, i);
        if (i + 1 < s.size()) {
            if (const Tables::Voiced* v = voicedPair(b, at(s, i + 1))) {
                appendCode(out, v->katakana);
                return i + 2;
            }
        }
        if (t.fullOfByte[b])
            appendCode(out, t.fullOfByte[b]);
        else
            out.push_back(static_cast<char>(b));
        return i + 1;
    });
}

SjisString ConvertToHalfWidth(const SjisString& text)
{
    return toHalf(text, [](Kind) { return true; });
}

SjisString ConvertToHalfWidthExceptHiragana(const SjisString& text)
{
    return toHalf(text, [](Kind k) { return k != Kind::Hiragana; });
}

SjisString ConvertAlnumToHalfWidth(const SjisString& text)
{
    return toHalf(text, [](Kind k) { return k == Kind::Alnum || k == Kind::AsciiSymbol; });
}

SjisString ConvertToKatakana(const SjisString& text)
{
    return mapDoubleBytes(text, tables().katakanaOfHiragana);
}

SjisString ConvertToHiragana(const SjisString& text)
{
    return mapDoubleBytes(text, tables().hiraganaOfKatakana);
}

SjisString ConvertHalfKanaToFull(const SjisString& text)
{
    return widenSingleBytes(text, [](std::string_view s, std::size_t i, std::string& out) -> std::size_t {
        const Tables& t = tables();
        const std::uint8_t b = at(s, i);
        ++i;
        if (b < 0xA0 || b > 0xDF) {
            out.push_back(static_cast<char>(b));
            return i;
        }
        if (!isHalfKana(b)) {
            // ｡｢｣､･ｰ; a ﾞ or ﾟ after no kana and A0 stay as they are.
            if (b == kVoicedMark || b == kSemiVoicedMark || !t.fullOfByte[b])
                out.push_back(static_cast<char>(b));
            else
                appendCode(out, t.fullOfByte[b]);
            return i;
        }
        if (i < s.size() && (at(s, i) == kVoicedMark || at(s, i) == kSemiVoicedMark)) {
            const std::uint8_t mark = at(s, i);
            const Tables::Voiced* v = voicedPair(b, mark);
            ++i;
            if (v && v != &t.voiced[kVoicedU]) {
                appendCode(out, v->katakana);
            } else {
                // A mark the kana cannot take stands after it as a character of its own.
                appendCode(out, t.katakanaOfByte[b]);
                appendCode(out, t.fullOfByte[mark]);
            }
            return i;
        }
        appendCode(out, t.katakanaOfByte[b]);
        return i;
    });
}

SjisString ConvertToLowerCase(const SjisString& text)
{
    return rx::SjisLowerCase(text);
}

SjisString ConvertToUpperCase(const SjisString& text)
{
    const auto& upperOf = doubleByteUpperCase();
    std::string s = text.bytes();
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = tagscan::charLen(s, i);
        if (n == 2) {
            const auto it = upperOf.find(code(at(s, i), at(s, i + 1)));
            if (it != upperOf.end()) {
                s[i] = static_cast<char>(it->second >> 8);
                s[i + 1] = static_cast<char>(it->second & 0xFF);
            }
        } else if (tagscan::isAsciiLower(at(s, i))) {
            s[i] = static_cast<char>(at(s, i) - 0x20);
        }
        i += n;
    }
    return SjisString(std::move(s));
}

bool ConvertSelection(TEditor& editor, TTextConversion convert)
{
    if (!editor.Selected() || !convert)
        return false;
    editor.SetSelText(convert(editor.SelText()));
    return true;
}
