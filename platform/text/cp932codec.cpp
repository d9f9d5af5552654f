#include "platform/text/cp932codec.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <sys/mman.h>

namespace cp932 {
namespace {

// Tables built once from the system's CP932 converter (the Microsoft table).
struct Tables {
    // Double-byte decode: index (lead << 8) | trail, 0 = not a character.
    std::unique_ptr<char16_t[]> decode2 = std::make_unique<char16_t[]>(65536);
    // Single bytes: 0 = not a character on its own (a lead byte or unassigned).
    std::array<char16_t, 256> decode1 {};
    // Encode: UTF-16 code unit -> CP932 code (one byte < 0x100, two bytes above), 0xFFFF = none.
    std::unique_ptr<std::uint16_t[]> encode = std::make_unique<std::uint16_t[]>(65536);
};

char16_t iconvDecode(iconv_t cd, const char* in, std::size_t inLen)
{
    char out[8];
    char* inp = const_cast<char*>(in);
    char* outp = out;
    std::size_t inLeft = inLen;
    std::size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
        return 0;
    if (sizeof out - outLeft != 2)
        return 0; // outside the BMP: not expected from CP932
    return static_cast<char16_t>(static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8));
}

int iconvEncode(iconv_t cd, char16_t u)
{
    char in[2] = { static_cast<char>(u & 0xFF), static_cast<char>(u >> 8) };
    char out[4];
    char* inp = in;
    char* outp = out;
    std::size_t inLeft = 2;
    std::size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1))
        return -1;
    const std::size_t n = sizeof out - outLeft;
    if (n == 1)
        return static_cast<unsigned char>(out[0]);
    if (n == 2)
        return (static_cast<unsigned char>(out[0]) << 8) | static_cast<unsigned char>(out[1]);
    return -1;
}

// Built on first use. Every conversion asks for them, so they are a plain
// static: its check is a load, where std::call_once costs a call each time.
const Tables& tables()
{
    static const std::unique_ptr<Tables> tablesOnce = [] {
        auto t = std::make_unique<Tables>();
        for (int i = 0; i < 65536; ++i)
            t->encode[i] = 0xFFFF;
        iconv_t dec = iconv_open("UTF-16LE", "CP932");
        iconv_t enc = iconv_open("CP932", "UTF-16LE");
        for (int b = 0; b < 0x80; ++b)
            t->decode1[b] = static_cast<char16_t>(b);
        for (int b = 0xA1; b <= 0xDF; ++b)
            t->decode1[b] = static_cast<char16_t>(0xFF61 + (b - 0xA1));
        if (dec != reinterpret_cast<iconv_t>(-1)) {
            for (int lead = 0x81; lead <= 0xFC; ++lead) {
                if (!IsSjisLead(static_cast<std::uint8_t>(lead)))
                    continue;
                for (int trail = 0x40; trail <= 0xFC; ++trail) {
                    if (trail == 0x7F)
                        continue;
                    const char in[2] = { static_cast<char>(lead), static_cast<char>(trail) };
                    t->decode2[(lead << 8) | trail] = iconvDecode(dec, in, 2);
                }
            }
            iconv_close(dec);
        }
        for (int b = 0; b < 256; ++b)
            if (t->decode1[b] != 0 || b == 0)
                t->encode[t->decode1[b]] = static_cast<std::uint16_t>(b);
        // The reverse direction asks the converter once per character, so that
        // duplicates (NEC and IBM extensions) encode the way Windows does.
        for (int code = 0x8140; code <= 0xFCFC; ++code) {
            const char16_t u = t->decode2[code];
            if (u == 0 || t->encode[u] != 0xFFFF)
                continue;
            int e = enc != reinterpret_cast<iconv_t>(-1) ? iconvEncode(enc, u) : -1;
            t->encode[u] = static_cast<std::uint16_t>(e > 0 ? e : code);
        }
        if (enc != reinterpret_cast<iconv_t>(-1))
            iconv_close(enc);
        return t;
    }();
    return *tablesOnce;
}

inline void countLost(int* lost, int n = 1)
{
    if (lost)
        *lost += n;
}

inline void putCode(std::string& out, std::uint16_t code)
{
    if (code < 0x100) {
        out.push_back(static_cast<char>(code));
    } else {
        out.push_back(static_cast<char>(code >> 8));
        out.push_back(static_cast<char>(code & 0xFF));
    }
}

// Appends the CP932 form of one code point, or the default character.
inline void encodeCodePoint(std::string& out, char32_t cp, const Tables& t, int* lost)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
        return;
    }
    if (cp < 0x10000) {
        const std::uint16_t code = t.encode[cp];
        if (code != 0xFFFF) {
            putCode(out, code);
            return;
        }
    }
    out.push_back(kDefaultChar);
    countLost(lost);
}

// Decodes CP932 and hands each code unit to sink.
template <typename Sink>
void decode(std::string_view s, int* lost, Sink&& sink)
{
    const Tables& t = tables();
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        const auto b = static_cast<std::uint8_t>(s[i]);
        if (b < 0x80) {
            sink(static_cast<char16_t>(b));
            ++i;
            continue;
        }
        if (IsSjisLead(b) && i + 1 < n) {
            const auto tr = static_cast<std::uint8_t>(s[i + 1]);
            const char16_t u = t.decode2[(b << 8) | tr];
            if (u != 0) {
                sink(u);
                i += 2;
                continue;
            }
            // A lead and a trail byte that name no character are still one
            // character, as the editor steps over it: the trail is not read
            // as a character of its own (0x81 0xAD would give a stray kana).
            if (IsSjisTrail(tr)) {
                sink(kReplacementChar);
                countLost(lost);
                i += 2;
                continue;
            }
        }
        const char16_t u = t.decode1[b];
        if (u != 0) {
            sink(u);
        } else {
            sink(kReplacementChar);
            countLost(lost);
        }
        ++i;
    }
}

} // namespace

void reserveLarge(std::string& s, std::size_t n)
{
    s.reserve(n);
#if defined(MADV_HUGEPAGE)
    constexpr std::size_t kHuge = std::size_t(2) << 20;
    if (n >= 2 * kHuge) {
        auto begin = reinterpret_cast<std::uintptr_t>(s.data());
        const std::uintptr_t end = (begin + s.capacity()) & ~(kHuge - 1);
        begin = (begin + kHuge - 1) & ~(kHuge - 1);
        if (end > begin)
            ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
#endif
}

QString toUnicode(std::string_view sjis, int* lost)
{
    // Every byte gives at most one code unit: the text is written straight
    // into a buffer of that size and cut to what it took.
    QString out(static_cast<qsizetype>(sjis.size()), Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    char16_t* const begin = p;
    decode(sjis, lost, [&](char16_t u) { *p++ = u; });
    out.truncate(p - begin);
    return out;
}

SjisString fromUnicode(QStringView text, int* lost)
{
    const Tables& t = tables();
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()) * 2);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            out.push_back(kDefaultChar);
            countLost(lost);
            continue;
        }
        encodeCodePoint(out, u, t, lost);
    }
    return SjisString(std::move(out));
}

namespace {

// Counts the characters a conversion could not carry and remembers where the
// first one went in the output.
struct LossSink {
    int* count = nullptr;
    std::size_t* firstOffset = nullptr;
    int local = 0;
    void lose(std::size_t outOffset)
    {
        ++local;
        if (firstOffset && *firstOffset == std::string::npos)
            *firstOffset = outOffset;
    }
    ~LossSink()
    {
        if (count)
            *count += local;
    }
};

// Writes one CP932 code at o (room for two bytes) and answers the end.
inline char* writeCode(char* o, std::uint16_t code)
{
    if (code < 0x100) {
        *o++ = static_cast<char>(code);
    } else {
        *o++ = static_cast<char>(code >> 8);
        *o++ = static_cast<char>(code & 0xFF);
    }
    return o;
}

// Writes one code point in CP932 at o (room for two bytes), or the default character.
inline char* putCodePoint(char* o, char32_t cp, const Tables& t, LossSink& loss, const char* base)
{
    if (cp < 0x10000) {
        const std::uint16_t code = t.encode[cp];
        if (code != 0xFFFF)
            return writeCode(o, code);
    }
    loss.lose(static_cast<std::size_t>(o - base));
    *o++ = kDefaultChar;
    return o;
}

inline bool allAscii8(const unsigned char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return (v & 0x8080808080808080ULL) == 0;
}

SjisString utf8ToCp932(std::string_view s, LossSink& loss)
{
    const Tables& t = tables();
    const std::size_t n = s.size();
    // Every sequence gives at most as many bytes as it has, so the output fits.
    std::string out;
    reserveLarge(out, n);
    out.resize(n);
    char* const base = out.data();
    char* o = base;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t i = 0;
    while (i < n) {
        if (i + 4 <= n) {
            // The common cases on one load: ASCII, and a well-formed three-byte
            // sequence (lead E0-EF, two trails), which holds every kana and kanji.
            std::uint32_t v;
            std::memcpy(&v, p + i, 4);
            if ((v & 0x80u) == 0) {
                if (i + 8 <= n && allAscii8(p + i)) {
                    std::memcpy(o, p + i, 8);
                    o += 8;
                    i += 8;
                } else {
                    *o++ = static_cast<char>(v & 0x7F);
                    ++i;
                }
                continue;
            }
            if ((v & 0x00C0C0F0u) == 0x008080E0u) {
                const char32_t cp = ((v & 0x0Fu) << 12) | (((v >> 8) & 0x3Fu) << 6) | ((v >> 16) & 0x3Fu);
                if (cp >= 0x800 && (cp & 0xF800) != 0xD800) {
                    const std::uint16_t code = t.encode[cp];
                    if (code != 0xFFFF) {
                        o = writeCode(o, code);
                        i += 3;
                        continue;
                    }
                }
            }
        }
        const unsigned char b = p[i];
        if (b < 0x80) {
            *o++ = static_cast<char>(b);
            ++i;
            continue;
        }
        char32_t cp = 0;
        std::size_t len = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
        }
        bool ok = len != 0 && i + len <= n;
        for (std::size_t k = 1; ok && k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (ok) {
            // Overlong forms, surrogates and values past U+10FFFF are malformed.
            if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))
                || (cp >= 0xD800 && cp <= 0xDFFF))
                ok = false;
        }
        if (!ok) {
            loss.lose(static_cast<std::size_t>(o - base));
            *o++ = kDefaultChar;
            ++i;
            continue;
        }
        o = putCodePoint(o, cp, t, loss, base);
        i += len;
    }
    out.resize(static_cast<std::size_t>(o - base));
    return SjisString(std::move(out));
}

SjisString utf16leToCp932(std::string_view s, LossSink& loss)
{
    const Tables& t = tables();
    const std::size_t units = s.size() / 2;
    std::string out;
    reserveLarge(out, units * 2);
    out.resize(units * 2);
    char* const base = out.data();
    char* o = base;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t u = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
        if (u < 0x80) {
            *o++ = static_cast<char>(u);
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < units) {
            const char16_t v = static_cast<char16_t>(p[2 * i + 2] | (p[2 * i + 3] << 8));
            if (QChar::isLowSurrogate(v)) {
                ++i;
                loss.lose(static_cast<std::size_t>(o - base));
                *o++ = kDefaultChar;
                continue;
            }
        }
        o = putCodePoint(o, u, t, loss, base);
    }
    if (s.size() % 2)
        loss.lose(static_cast<std::size_t>(o - base));
    out.resize(static_cast<std::size_t>(o - base));
    return SjisString(std::move(out));
}

} // namespace

SjisString fromUtf8(std::string_view s, int* lost)
{
    LossSink loss { lost, nullptr };
    return utf8ToCp932(s, loss);
}

SjisString fromUtf8Counted(std::string_view s, Loss& result)
{
    LossSink loss { &result.count, &result.firstOffset };
    return utf8ToCp932(s, loss);
}

std::string toUtf8(std::string_view sjis, int* lost)
{
    std::string out;
    out.reserve(sjis.size() + sjis.size() / 2);
    decode(sjis, lost, [&](char16_t u) {
        AppendUtf8(out, u);
    });
    return out;
}

SjisString fromUtf16le(std::string_view s, int* lost)
{
    LossSink loss { lost, nullptr };
    return utf16leToCp932(s, loss);
}

SjisString fromUtf16leCounted(std::string_view s, Loss& result)
{
    LossSink loss { &result.count, &result.firstOffset };
    return utf16leToCp932(s, loss);
}

std::string toUtf16le(std::string_view sjis, int* lost)
{
    std::string out;
    out.reserve(sjis.size() * 2);
    decode(sjis, lost, [&](char16_t u) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    });
    return out;
}

bool canEncode(QStringView text)
{
    int lost = 0;
    (void)fromUnicode(text, &lost);
    return lost == 0;
}

} // namespace cp932
