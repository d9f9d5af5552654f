/*
 * Detects the Japanese encoding of a byte string and converts between Shift-JIS, JIS and EUC, and
 * also handles line breaks, UTF-8, Base64 and MIME header words. DetectKanjiCode names the source,
 * ConvertKanjiCodeFrom picks the pair converter, and the converters share the row/cell arithmetic
 * and one table of half-width kana. JIS differs from the others in having modes switched by
 * escapes, so JisWriter writes them and walkJis reads them. Malformed bytes are mostly passed
 * through rather than reported. Apart from the kana table, built on first use, nothing is kept
 * between calls.
 */
#include "foundation/codes/kanjicode.h"

#include "platform/text/cp932codec.h"
#include "platform/text/sjisstring.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using u8 = std::uint8_t;

constexpr char kEsc = 0x1B;
// These two escapes are the ones written. Reading is wider: walkJis takes any ESC $ or ESC (
// sequence, so ESC ( B ends a double-byte run too.
constexpr std::string_view kToDouble = "\x1B$B";
constexpr std::string_view kToSingle = "\x1B(J";

inline bool inRange(int b, int lo, int hi) { return b >= lo && b <= hi; }

// Bytes the converters take as Shift-JIS leads: 80-A0 and E0-FF.
inline bool isConverterLead(u8 b) { return inRange(b, 0x80, 0xA0) || b >= 0xE0; }

inline bool isKana(u8 b) { return inRange(b, 0xA1, 0xDF); }

inline std::uint64_t load8(const u8* p)
{
    // Copying avoids reading through a misaligned pointer. Byte order does not matter, since the
    // tests below treat all eight bytes alike.
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// Multiplying kOnes by a byte value repeats that value in all eight bytes; kHighs picks out the
// top bit of each.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// Eight bytes below 80 hex.
inline bool ascii8(const u8* p) { return (load8(p) & kHighs) == 0; }

// Eight bytes that decide nothing for the detector: 08-7F, none of them ESC.
inline bool undecisive8(const u8* p)
{
    const std::uint64_t v = load8(p);
    if (v & kHighs)
        return false;
    // With high bytes already ruled out, subtracting 08 sets a byte's top bit when it was smaller:
    // 07 becomes FF. A borrow can disturb the next byte, but just when a smaller byte was already
    // found, so the yes/no answer holds.
    if ((v - 0x08 * kOnes) & ~v & kHighs) // a byte below 08
        return false;
    // XOR turns an ESC into 00, and the same borrow trick then looks for a zero byte.
    const std::uint64_t x = v ^ (0x1B * kOnes);
    return ((x - kOnes) & ~x & kHighs) == 0; // no ESC
}

// JIS X 0208 row/cell bytes of a Shift-JIS pair (the standard arithmetic).
inline std::uint16_t sjisPairToJis(u8 lead, u8 trail)
{
    // Leads jump from 9F to E0 over the half-width kana, so the upper ones are moved down to join
    // on. Each lead covers two JIS rows, and trails from 9F up belong to the second. For 82 A0:
    // (82-81)*2+21 is 23, raised to 24, and A0-7E is 22, giving 2422.
    int hi = lead;
    if (hi >= 0xE0)
        hi -= 0x40;
    int j1 = (hi - 0x81) * 2 + 0x21;
    int j2;
    if (trail >= 0x9F) {
        ++j1;
        j2 = trail - 0x7E;
    } else {
        // Trails skip 7F, so those from 80 up are one further along: 7E gives 5F and 80 gives 60.
        j2 = trail - 0x1F - (trail >= 0x80 ? 1 : 0);
    }
    return static_cast<std::uint16_t>(((j1 & 0xFF) << 8) | (j2 & 0xFF));
}

// Shift-JIS pair of JIS X 0208 row/cell bytes.
inline std::uint16_t jisPairToSjis(int j1, int j2)
{
    // Two rows share a lead, and 5E is the last row below the kana gap: 5E gives lead 9F, 5F gives
    // E0. An odd row takes the lower trails, stepping over 7F; an even row those from 9F. For 2422
    // the lead is 12+70 = 82 and the trail 22+7E = A0.
    const int lead = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
    int trail;
    if (j1 & 1)
        trail = j2 + (j2 <= 0x5F ? 0x1F : 0x20);
    else
        trail = j2 + 0x7E;
    return static_cast<std::uint16_t>(((lead & 0xFF) << 8) | (trail & 0xFF));
}

inline void put2(std::string& out, std::uint16_t pair)
{
    out.push_back(static_cast<char>(pair >> 8));
    out.push_back(static_cast<char>(pair & 0xFF));
}

// Half-width katakana A1-DF -> their full-width JIS X 0208 characters, with the
// voiced and semi-voiced forms. Built once from the full-width text.
struct KanaTable {
    // Indexed by the kana byte minus A1, up to DF, which makes 63 entries; the values are JIS
    // row/cell pairs.
    std::array<std::uint16_t, 63> plain {};
    std::array<std::uint16_t, 63> voiced {};     // 0 = takes no voicing mark
    std::array<std::uint16_t, 63> semiVoiced {}; // 0 = takes no semi-voicing mark
};

const KanaTable& kanaTable()
{
    // A local static is built once, on the first call, and that is also sound with several
    // threads.
    static const KanaTable table = [] {
        KanaTable t;
        // The characters must stand in the order of the half-width bytes A1-DF, as position k
        // becomes the entry for byte A1+k. Each takes two Shift-JIS bytes, hence the index 2 * k.
        const SjisString full = cp932::fromUtf8(
            "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテト"
            "ナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜");
        const SjisString vu = cp932::fromUtf8("ヴ");
        for (std::size_t k = 0; k < 63; ++k)
            t.plain[k] = sjisPairToJis(full[2 * k], full[2 * k + 1]);
        // JIS puts the voiced form right after the plain one and, in the ha row, the semi-voiced
        // after that: カ is 252B and ガ 252C.
        for (int b = 0xB6; b <= 0xC4; ++b) // ｶ to ﾄ
            t.voiced[b - 0xA1] = static_cast<std::uint16_t>(t.plain[b - 0xA1] + 1);
        for (int b = 0xCA; b <= 0xCE; ++b) { // ﾊ to ﾎ
            t.voiced[b - 0xA1] = static_cast<std::uint16_t>(t.plain[b - 0xA1] + 1);
            t.semiVoiced[b - 0xA1] = static_cast<std::uint16_t>(t.plain[b - 0xA1] + 2);
        }
        // ヴ does not stand next to ウ in JIS, so it is looked up rather than counted on.
        t.voiced[0xB3 - 0xA1] = sjisPairToJis(vu[0], vu[1]); // ｳﾞ
        return t;
    }();
    return table;
}

// The JIS character of a half-width kana, folding a following mark when it
// belongs to it (*usedMark is then true).
inline std::uint16_t kanaToJis(u8 kana, int nextKana, bool* usedMark)
{
    const KanaTable& t = kanaTable();
    const std::size_t k = kana - 0xA1;
    *usedMark = false;
    // B6 followed by DE gives the single character 252C. A mark after a kana that cannot take it
    // is left alone and converted by the caller's next step as a character of its own. A nextKana
    // of -1 matches neither mark.
    if (nextKana == 0xDE && t.voiced[k] != 0) {
        *usedMark = true;
        return t.voiced[k];
    }
    if (nextKana == 0xDF && t.semiVoiced[k] != 0) {
        *usedMark = true;
        return t.semiVoiced[k];
    }
    return t.plain[k];
}

// Writes JIS text: a run of double-byte characters between ESC $ B and ESC ( J.
class JisWriter {
public:
    // The extra quarter leaves room for escapes; it is an estimate, and the string still grows if
    // it falls short.
    explicit JisWriter(std::size_t sizeHint) { m_out.reserve(sizeHint + sizeHint / 4 + 8); }
    void single(char c)
    {
        // A single byte inside a double-byte run would be read as half of a pair, so the run is
        // closed first. Line breaks come through here too, which makes each line end in
        // single-byte mode.
        if (m_double) {
            m_out.append(kToSingle);
            m_double = false;
        }
        m_out.push_back(c);
    }
    void pair(std::uint16_t jis)
    {
        if (!m_double) {
            m_out.append(kToDouble);
            m_double = true;
        }
        put2(m_out, jis);
    }
    // A malformed byte is kept as it is, in whatever mode is current.
    void raw(char c) { m_out.push_back(c); }
    std::string finish()
    {
        // The text must not end in double-byte mode, or whatever is appended later would be
        // misread. The buffer is moved out, so the writer is finished after this call.
        if (m_double)
            m_out.append(kToSingle);
        return std::move(m_out);
    }

private:
    std::string m_out;
    bool m_double = false;
};

} // namespace

// ---------------------------------------------------------------------------
// Detection

int DetectKanjiCode(std::string_view text)
{
    const auto* p = reinterpret_cast<const u8*>(text.data());
    const std::size_t n = text.size();
    // The first 512 bytes are checked for binary content before anything else can decide. Tab, CR
    // and LF lie above the limit of 08 and pass; the last byte is left out, so a one-byte text is
    // not checked at all and comes out as ASCII.
    const std::size_t preLimit = n == 0 ? 0 : std::min<std::size_t>(512, n - 1);
    for (std::size_t k = 0; k < preLimit; ++k)
        if (p[k] < 0x08 || p[k] == 0xFF)
            return kanji::kcBinary;

    // Past the end the answer is -1, which lies in none of the ranges below, so a pair cut off by
    // the end decides nothing.
    auto at = [&](std::size_t k) -> int { return k < n ? p[k] : -1; };
    // ASCII and EucOrSjis are the two undecided states in which the scan goes on; any other result
    // ends it. Text that fits both codes to its end is reported as EucOrSjis, and the choice is
    // left to the caller.
    int result = kanji::kcAscii;
    std::size_t i = 0;
    // The last byte is never looked at as a lead.
    while ((result == kanji::kcAscii || result == kanji::kcEucOrSjis) && i + 1 < n) {
        // Plain ASCII is passed over in blocks of eight. The block may take in the last byte, so
        // the bound has to be tested again afterwards.
        while (i + 8 <= n && undecisive8(p + i))
            i += 8;
        if (i + 1 >= n)
            break;
        const int c = p[i];
        if (c == 0x1B) {
            // ESC $ B and ESC $ @ tell new from old JIS. Any other sequence decides nothing, and
            // the scan goes on after the bytes looked at.
            if (at(++i) == '$') {
                const int e = at(++i);
                if (e == 'B')
                    result = kanji::kcJis;
                else if (e == '@')
                    result = kanji::kcJisOld;
            }
        } else if (c < 0x08 || c == 0xFF) {
            result = kanji::kcBinary;
        } else if (c <= 0x7F) {
            // plain ASCII decides nothing
        } else if (inRange(c, 0x81, 0x8D) || inRange(c, 0x8F, 0x9F)) {
            result = kanji::kcSjis;
        } else if (c == 0x8E) {
            // 8E is a Shift-JIS lead but also the EUC prefix of a half-width kana. A second byte
            // in A1-DF fits both readings; other valid Shift-JIS trails rule EUC out.
            const int d = at(++i);
            if (inRange(d, 0x40, 0x7E) || inRange(d, 0x80, 0xA0) || inRange(d, 0xE0, 0xFC))
                result = kanji::kcSjis;
            else if (inRange(d, 0xA1, 0xDF))
                result = kanji::kcEucOrSjis;
        } else if (inRange(c, 0xA1, 0xDF)) {
            // A byte in A1-DF is a half-width kana in Shift-JIS or the first half of an EUC
            // character. B1 B2 fits both, B1 F0 is taken as EUC, and B1 41 must be Shift-JIS
            // because an EUC second byte is never below A1.
            const int d = at(++i);
            if (inRange(d, 0xF0, 0xFE)) {
                result = kanji::kcEuc;
            } else if (inRange(d, 0xA1, 0xDF)) {
                result = kanji::kcEucOrSjis;
            } else if (inRange(d, 0xE0, 0xEF)) {
                result = kanji::kcEucOrSjis;
                // A run of high bytes: the first one that can decide does.
                while (i < n && p[i] >= 0x40 && result == kanji::kcEucOrSjis) {
                    const int b = p[i];
                    if (inRange(b, 0x81, 0x8D) || inRange(b, 0x8F, 0x9C))
                        result = kanji::kcSjis;
                    else if (b == 0xFD || b == 0xFE)
                        result = kanji::kcEuc;
                    ++i;
                }
            } else if (d >= 0 && d <= 0x9F) {
                result = kanji::kcSjis;
            }
        } else if (inRange(c, 0xF0, 0xFE)) {
            // A high lead is EUC only with an EUC trail, and not when the pair
            // is a CP932 extension character (leads FA-FC): EUC leaves those
            // rows (85-94) undefined, and 髙 or 﨑 must not turn a Shift-JIS
            // file into EUC. Otherwise the pair is read as Shift-JIS.
            const int d = at(i + 1);
            // For example FB FC, the CP932 code of 髙, stays undecided, while F4 A1 is taken as
            // EUC.
            const bool sjisPair = c <= 0xFC && d >= 0 && IsSjisTrail(static_cast<u8>(d));
            if (inRange(d, 0xA1, 0xFE) && !(c >= 0xFA && sjisPair)) {
                result = kanji::kcEuc;
            } else {
                // The trail is stepped over here because it was read without moving; the EUC
                // branch ends the scan and needs no step.
                ++i;
                if (inRange(d, 0x40, 0x7E) || inRange(d, 0x80, 0xA0))
                    result = kanji::kcSjis;
                else if (sjisPair)
                    result = kanji::kcEucOrSjis;
            }
        } else if (inRange(c, 0xE0, 0xEF)) {
            // Leads E0-EF exist in both codes. A trail up to A0 is possible in Shift-JIS alone, FD
            // and FE in EUC alone, and the range between leaves it open.
            const int d = at(++i);
            if (inRange(d, 0x40, 0x7E) || inRange(d, 0x80, 0xA0))
                result = kanji::kcSjis;
            else if (d == 0xFD || d == 0xFE)
                result = kanji::kcEuc;
            else if (inRange(d, 0xA1, 0xFC))
                result = kanji::kcEucOrSjis;
        }
        ++i;
    }
    return result;
}

std::string ConvertKanjiCode(std::string text, int target)
{
    const int source = DetectKanjiCode(text);
    return ConvertKanjiCodeFrom(std::move(text), source, target);
}

std::string ConvertKanjiCodeFrom(std::string text, int source, int target)
{
    using namespace kanji;
    // An ASCII, binary or undecided result of the detector must not be converted, so text with
    // such a source comes back unchanged.
    if (source < kcJis || source == kcEucOrSjis || source > kcEucOrSjis)
        return text;
    const bool fromJis = source == kcJis || source == kcJisOld;
    switch (target) {
    case kcJis:
        if (source == kcEuc)
            return EucToJis(text);
        if (source == kcSjis)
            return SjisToJis(text);
        // Reached by both JIS kinds: text with the old escape is not rewritten to the new one.
        return text;
    case kcEuc:
        if (fromJis)
            return JisToEuc(text);
        if (source == kcSjis)
            return SjisToEuc(text);
        return text;
    case kcSjis:
        if (fromJis)
            return JisToSjis(text);
        if (source == kcEuc)
            return EucToSjis(text);
        return text;
    default:
        return text;
    }
}

// ---------------------------------------------------------------------------
// Pair converters

namespace {

// Writes text as JIS: single bytes go through as they are; onHigh gets each
// byte from 0x80 up, writes what stands there and returns how many bytes it used.
template <typename High>
std::string writeJis(std::string_view text, High&& onHigh)
{
    const auto* p = reinterpret_cast<const u8*>(text.data());
    const std::size_t n = text.size();
    JisWriter w(n);
    std::size_t i = 0;
    while (i < n) {
        const u8 c = p[i];
        if (c < 0x80) {
            w.single(static_cast<char>(c));
            ++i;
        } else {
            // onHigh has to return at least 1, or the loop would not end.
            i += onHigh(w, p, i, n);
        }
    }
    return w.finish();
}

} // namespace

std::string SjisToJis(std::string_view text)
{
    return writeJis(text, [](JisWriter& w, const u8* p, std::size_t i, std::size_t n) -> std::size_t {
        const u8 c = p[i];
        if (isKana(c)) {
            bool used = false;
            // JIS as written here has no half-width kana, so they become full width, and a
            // following voicing mark may be swallowed with them; the return value then covers both
            // bytes.
            const std::uint16_t jis = kanaToJis(c, i + 1 < n ? p[i + 1] : -1, &used);
            w.pair(jis);
            return used ? 2 : 1;
        }
        if (i + 1 < n && IsSjisTrail(p[i + 1])) {
            w.pair(sjisPairToJis(c, p[i + 1]));
            return 2;
        }
        w.raw(static_cast<char>(c)); // a lead without its trail
        return 1;
    });
}

std::string EucToJis(std::string_view text)
{
    return writeJis(text, [](JisWriter& w, const u8* p, std::size_t i, std::size_t n) -> std::size_t {
        const u8 c = p[i];
        if (c == 0x8E) {
            if (i + 1 < n && isKana(p[i + 1])) {
                // In EUC each half-width kana carries its own 8E, so the mark stands three bytes
                // on. 8E B6 8E DE uses four bytes and gives 252C.
                const int mark = (i + 3 < n && p[i + 2] == 0x8E) ? p[i + 3] : -1;
                bool used = false;
                w.pair(kanaToJis(p[i + 1], mark, &used));
                return used ? 4 : 2;
            }
            return 1; // a single-shift without its kana says nothing
        }
        // An EUC character is its JIS pair with the top bits set, so clearing them is the whole
        // conversion: A4 A2 becomes 24 22.
        if (i + 1 < n && p[i + 1] >= 0x80) {
            w.pair(static_cast<std::uint16_t>(((c & 0x7F) << 8) | (p[i + 1] & 0x7F)));
            return 2;
        }
        w.raw(static_cast<char>(c));
        return 1;
    });
}

namespace {

// Walks JIS text: escapes switch the mode and are dropped; onSingle gets the
// bytes of single-byte mode, onDouble the bytes of double-byte mode (it returns
// how many it used).
template <typename Single, typename Double>
void walkJis(std::string_view text, Single&& onSingle, Double&& onDouble)
{
    const auto* p = reinterpret_cast<const u8*>(text.data());
    const std::size_t n = text.size();
    // JIS text begins in single-byte mode; text without escapes therefore passes through
    // unchanged.
    bool dbl = false;
    std::size_t i = 0;
    while (i < n) {
        const u8 c = p[i];
        if (c == kEsc && i + 1 < n && (p[i + 1] == '$' || p[i + 1] == '(')) {
            dbl = p[i + 1] == '$';
            // An escape is taken as three bytes, and its third byte is not examined. The limit to
            // n covers an escape cut off by the end of the text.
            i = std::min(n, i + 3);
            continue;
        }
        if (dbl) {
            i += onDouble(p, i, n);
        } else {
            onSingle(c);
            ++i;
        }
    }
}

} // namespace

std::string JisToSjis(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    walkJis(
        text, [&](u8 c) { out.push_back(static_cast<char>(c)); },
        [&](const u8* p, std::size_t i, std::size_t n) -> std::size_t {
            // Both bytes must be in 21-7E to count as a pair. A line break inside the run thus
            // passes alone and does not shift the pairing of what follows.
            if (inRange(p[i], 0x21, 0x7E) && i + 1 < n && inRange(p[i + 1], 0x21, 0x7E)) {
                put2(out, jisPairToSjis(p[i], p[i + 1]));
                return 2;
            }
            out.push_back(static_cast<char>(p[i])); // a control or line break inside the run
            return 1;
        });
    return out;
}

std::string JisToEuc(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    walkJis(
        text, [&](u8 c) { out.push_back(static_cast<char>(c)); },
        [&](const u8* p, std::size_t i, std::size_t) -> std::size_t {
            // No pairing is needed, since both bytes of a character change in the same way:
            // setting the top bit turns 24 22 into A4 A2.
            const u8 c = p[i];
            out.push_back(static_cast<char>(inRange(c, 0x21, 0x7E) ? (c | 0x80) : c));
            return 1;
        });
    return out;
}

std::string EucToSjis(std::string_view text)
{
    const auto* p = reinterpret_cast<const u8*>(text.data());
    const std::size_t n = text.size();
    std::string out;
    cp932::reserveLarge(out, n);
    // No branch writes more bytes than it reads, so a buffer of the input's size is enough for the
    // unchecked writes through o.
    out.resize(n);
    char* o = out.data();
    std::size_t i = 0;
    while (i < n) {
        if (i + 8 <= n && ascii8(p + i)) {
            std::memcpy(o, p + i, 8);
            o += 8;
            i += 8;
            continue;
        }
        const u8 c = p[i];
        if (c <= 0x80 || c == 0xFF) {
            *o++ = static_cast<char>(c);
            ++i;
        } else if (c == 0x8E) {
            if (i + 1 < n)
                *o++ = static_cast<char>(p[i + 1]); // half-width kana stay half-width
            // With 8E as the last byte nothing is written and i passes n, which ends the loop.
            i += 2;
        } else if (i + 1 < n && p[i + 1] >= 0x80) {
            // A4 A2 is stripped to 2422 and becomes 82 A0.
            const std::uint16_t s = jisPairToSjis(c & 0x7F, p[i + 1] & 0x7F);
            *o++ = static_cast<char>(s >> 8);
            *o++ = static_cast<char>(s & 0xFF);
            i += 2;
        } else {
            *o++ = static_cast<char>(c);
            ++i;
        }
    }
    // Half-width kana shrink from two bytes to one, so the unused end is cut off.
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

std::string SjisToEuc(std::string_view text)
{
    const auto* p = reinterpret_cast<const u8*>(text.data());
    const std::size_t n = text.size();
    std::string out;
    cp932::reserveLarge(out, 2 * n);
    // A half-width kana grows from one byte to two while the other branches keep their length, so
    // twice the input is the upper bound the writes rely on.
    out.resize(2 * n);
    char* o = out.data();
    std::size_t i = 0;
    while (i < n) {
        const u8 c = p[i];
        if (c < 0x80) {
            *o++ = static_cast<char>(c);
            ++i;
        } else if (isKana(c)) {
            *o++ = static_cast<char>(0x8E);
            *o++ = static_cast<char>(c);
            ++i;
        } else if (i + 1 < n && IsSjisTrail(p[i + 1])) {
            // The reverse of EucToSjis: 82 A0 becomes 2422, then A4 A2 with the top bits set.
            const std::uint16_t j = sjisPairToJis(c, p[i + 1]);
            *o++ = static_cast<char>((j >> 8) | 0x80);
            *o++ = static_cast<char>((j & 0xFF) | 0x80);
            i += 2;
        } else {
            *o++ = static_cast<char>(c);
            ++i;
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

// ---------------------------------------------------------------------------
// Line breaks

int DetectLineBreak(std::string_view text)
{
    // The first break speaks for the whole text; mixed line ends are not noticed here.
    const std::size_t k = text.find_first_of("\r\n");
    if (k == std::string_view::npos)
        return kanji::lbNone;
    if (text[k] == '\n')
        return kanji::lbLf;
    if (k + 1 < text.size() && text[k + 1] == '\n')
        return kanji::lbCrLf;
    return kanji::lbCr;
}

namespace {

std::string_view breakText(int kind)
{
    switch (kind) {
    case kanji::lbCrLf:
        return "\r\n";
    case kanji::lbCr:
        return "\r";
    case kanji::lbLf:
        return "\n";
    default:
        // An empty answer marks an unknown kind, which NormalizeLineBreaks takes as a sign to
        // leave the text alone.
        return {};
    }
}

} // namespace

std::string ConvertLineBreakFrom(std::string text, int source, int target)
{
    if (source == kanji::lbNone || source == target)
        return text;
    if (source < kanji::lbCrLf || source > kanji::lbLf || target < kanji::lbCrLf || target > kanji::lbLf)
        return text;
    const char first = source == kanji::lbLf ? '\n' : '\r';
    const std::string_view to = breakText(target);
    const std::size_t n = text.size();
    std::string out;
    out.reserve(n + n / 16);
    std::size_t i = 0;
    while (i < n) {
        // A byte search is enough: Shift-JIS trails start at 40, so a CR or LF byte cannot be half
        // of a character.
        const void* hit = std::memchr(text.data() + i, first, n - i);
        if (!hit) {
            out.append(text, i, n - i);
            break;
        }
        const std::size_t k = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        out.append(text, i, k - i);
        if (source == kanji::lbCrLf && !(k + 1 < n && text[k + 1] == '\n')) {
            out.push_back('\r'); // a lone CR is no CRLF: kept, and the next byte with it
            i = k + 1;
            continue;
        }
        out.append(to);
        i = k + (source == kanji::lbCrLf ? 2 : 1);
    }
    return out;
}

std::string ConvertLineBreak(std::string text, int target)
{
    const int source = DetectLineBreak(text);
    return ConvertLineBreakFrom(std::move(text), source, target);
}

bool HasOnlyCrLfBreaks(std::string_view text)
{
    // Text without any break also answers true, as there is nothing to change in it.
    const auto* p = reinterpret_cast<const u8*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    // Every LF must sit right after a CR and every CR right before an LF: the
    // bit mask of LF positions is the mask of CR positions moved by one.
    std::uint64_t carry = 0; // 1 when the previous block ended in CR
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 64 <= n; i += 64) {
        std::uint64_t crBits = 0;
        std::uint64_t lfBits = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16 * k));
            crBits |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr))))
                << (16 * k);
            lfBits |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf))))
                << (16 * k);
        }
        // A CR at bit 5 requires an LF at bit 6, and an LF there requires the CR, so one
        // comparison checks both rules. A CR at bit 63 is shifted out and asks for an LF at bit 0
        // of the next block through carry.
        if (((crBits << 1) | carry) != lfBits)
            return false;
        carry = crBits >> 63;
    }
#endif
    // The byte loop takes over the state of the last block and finishes the tail; without SSE2 it
    // does all the work.
    bool prevCr = carry != 0;
    for (; i < n; ++i) {
        const u8 c = p[i];
        if (prevCr && c != '\n')
            return false;
        if (c == '\n' && !prevCr)
            return false;
        prevCr = c == '\r';
    }
    // A CR as the last byte has no LF and fails.
    return !prevCr;
}

std::string NormalizeLineBreaks(std::string text, int target)
{
    // Text that is already right is handed back without building a copy.
    if (target == kanji::lbCrLf && HasOnlyCrLfBreaks(text))
        return text;
    const std::string_view to = breakText(target);
    if (to.empty())
        return text;
    const std::size_t n = text.size();
    std::string out;
    out.reserve(n + n / 16);
    std::size_t i = 0;
    while (i < n) {
        const std::size_t k = text.find_first_of("\r\n", i);
        if (k == std::string::npos) {
            out.append(text, i, n - i);
            break;
        }
        out.append(text, i, k - i);
        out.append(to);
        // CR and LF together are one break, any other CR or LF a break by itself: CR LF LF becomes
        // two breaks, not three.
        i = (text[k] == '\r' && k + 1 < n && text[k + 1] == '\n') ? k + 2 : k + 1;
    }
    return out;
}

// ---------------------------------------------------------------------------
// UTF-8

std::string EncodeUtf8Chars(QStringView text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()) * 3);
    for (const QChar ch : text) {
        // Each UTF-16 unit is encoded by itself, without joining surrogate pairs, so three bytes
        // per unit are room enough.
        const char16_t u = ch.unicode();
        cp932::AppendUtf8(out, u);
    }
    return out;
}

QString DecodeUtf8Chars(std::string_view text, bool* ok)
{
    const auto* p = reinterpret_cast<const u8*>(text.data());
    const std::size_t n = text.size();
    QString out;
    out.reserve(static_cast<qsizetype>(n));
    if (ok)
        *ok = true;
    std::size_t i = 0;
    while (i < n) {
        const u8 b = p[i];
        if (b < 0x80) {
            out.append(QChar(b));
            ++i;
            continue;
        }
        std::size_t trails = 0;
        char32_t cp = 0;
        if (b >= 0xC0 && b <= 0xDF) {
            trails = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            trails = 2;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF7) {
            trails = 3;
            cp = b & 0x07;
        } else {
            // A byte that cannot start a character costs one U+FFFD and decoding goes on, unlike a
            // broken sequence below, which fails the whole text.
            out.append(QChar(0xFFFD)); // a stray trail byte or an invalid lead
            ++i;
            continue;
        }
        for (std::size_t k = 1; k <= trails; ++k) {
            // A missing trail, also at the end of the text, gives an empty result with *ok false;
            // what was decoded so far is dropped.
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80) {
                if (ok)
                    *ok = false;
                return {};
            }
            // Each trail adds six bits: E3 81 82 gives 3, then C1, then 3042, which is あ.
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        i += trails + 1;
        // A value written in more bytes than it needs is refused, such as C0 80 for 0. Four-byte
        // characters and surrogates also become one U+FFFD, because one QChar is written per
        // sequence.
        const bool overlong = (trails == 1 && cp < 0x80) || (trails == 2 && cp < 0x800);
        if (trails == 3 || overlong || (cp >= 0xD800 && cp <= 0xDFFF))
            out.append(QChar(0xFFFD));
        else
            out.append(QChar(static_cast<char16_t>(cp)));
    }
    return out;
}

std::string ConvertAnsiToUtf8(std::string_view text)
{
    return EncodeUtf8Chars(cp932::toUnicode(text));
}

std::string ConvertUtf8ToAnsi(std::string_view text)
{
    bool ok = true;
    const QString u = DecodeUtf8Chars(text, &ok);
    // Failure shows as an empty string, which is also the answer for empty input.
    if (!ok)
        return {};
    return cp932::fromUnicode(u).bytes();
}

// ---------------------------------------------------------------------------
// Base64 and MIME headers

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(u8 c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

constexpr std::string_view kMimeOpen = "=?ISO-2022-JP?B?";
constexpr std::string_view kMimeClose = "?=";

std::size_t findNoCase(std::string_view hay, std::string_view needle, std::size_t from)
{
    // Without this test a needle longer than the text would still be handled by the loop bound,
    // but here the answer comes at once. Just the letters a-z are folded.
    if (needle.size() > hay.size())
        return std::string_view::npos;
    for (std::size_t i = from; i + needle.size() <= hay.size(); ++i) {
        std::size_t k = 0;
        while (k < needle.size()) {
            char a = hay[i + k];
            char b = needle[k];
            if (a >= 'a' && a <= 'z')
                a = static_cast<char>(a - 'a' + 'A');
            if (b >= 'a' && b <= 'z')
                b = static_cast<char>(b - 'a' + 'A');
            if (a != b)
                break;
            ++k;
        }
        if (k == needle.size())
            return i;
    }
    return std::string_view::npos;
}

} // namespace

std::string EncodeBase64(std::string_view text)
{
    const auto* p = reinterpret_cast<const u8*>(text.data());
    const std::size_t n = text.size();
    std::string out;
    out.reserve((n + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        // Three bytes make 24 bits, read out as four groups of six: "Man" becomes "TWFu".
        const std::uint32_t v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        out.push_back(kBase64Alphabet[(v >> 18) & 63]);
        out.push_back(kBase64Alphabet[(v >> 12) & 63]);
        out.push_back(kBase64Alphabet[(v >> 6) & 63]);
        out.push_back(kBase64Alphabet[v & 63]);
    }
    // One byte left over fills two digits and two bytes fill three, with zero bits added and "="
    // up to four: "M" gives "TQ==", "Ma" gives "TWE=".
    if (n - i == 1) {
        const std::uint32_t v = p[i] << 16;
        out.push_back(kBase64Alphabet[(v >> 18) & 63]);
        out.push_back(kBase64Alphabet[(v >> 12) & 63]);
        out.append("==");
    } else if (n - i == 2) {
        const std::uint32_t v = (p[i] << 16) | (p[i + 1] << 8);
        out.push_back(kBase64Alphabet[(v >> 18) & 63]);
        out.push_back(kBase64Alphabet[(v >> 12) & 63]);
        out.push_back(kBase64Alphabet[(v >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

std::string DecodeBase64(std::string_view text)
{
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t acc = 0;
    int bits = 0;
    for (const char ch : text) {
        const u8 c = static_cast<u8>(ch);
        if (c == '=')
            break;
        const int v = base64Value(c);
        if (v < 0)
            continue; // CR, LF (and anything else outside the alphabet) are skipped
        // Older bits stay in acc above the counted ones; the FF mask below hides them, and
        // unsigned overflow drops them in time. Two digits give 12 bits: one byte goes out and 4
        // bits wait. Fewer than 8 bits left at the end are dropped.
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xFF));
        }
    }
    return out;
}

std::string EncodeMimeHeader(std::string_view text)
{
    const auto* p = reinterpret_cast<const u8*>(text.data());
    const std::size_t n = text.size();
    // Just the lead is tested, not the trail. Half-width kana are no leads and stay outside the
    // encoded words; a lead as the last byte counts as plain text.
    auto doubleAt = [&](std::size_t k) { return k + 1 < n && IsSjisLead(p[k]); };
    std::string out;
    std::size_t i = 0;
    while (i < n) {
        const std::size_t start = i;
        if (doubleAt(i)) {
            // Moving by whole pairs keeps a trail byte from being taken for a lead or for ASCII.
            // SjisToJis closes its run with ESC ( J, so each encoded word can be read without the
            // others.
            while (i < n && doubleAt(i))
                i += 2;
            out.append(kMimeOpen);
            out.append(EncodeBase64(SjisToJis(text.substr(start, i - start))));
            out.append(kMimeClose);
        } else {
            while (i < n && !doubleAt(i))
                ++i;
            out.append(text.substr(start, i - start));
        }
    }
    return out;
}

std::string DecodeMimeHeader(std::string_view text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = findNoCase(text, kMimeOpen, i);
        if (open == std::string_view::npos)
            break;
        const std::size_t body = open + kMimeOpen.size();
        const std::size_t close = text.find(kMimeClose, body);
        // An opening without its end is no encoded word: the loop stops and the rest is copied as
        // it stands.
        if (close == std::string_view::npos)
            break;
        out.append(text.substr(i, open - i));
        out.append(DecodeBase64(text.substr(body, close - body)));
        // The decoded bytes are JIS and the result stays JIS. This escape makes the plain text
        // after the word be read as single bytes even if the word did not switch back itself; a
        // second one does no harm, since walkJis drops it.
        out.append(kToSingle);
        i = close + kMimeClose.size();
    }
    out.append(text.substr(std::min(i, text.size())));
    return out;
}
