/*
 * Reads a number out of loosely typed text, and writes one by a picture such as #,##0.00. Reading
 * filters the text character by character into a clean number string, then converts that string.
 * Writing splits the format at its semicolons into a positive, a negative and a zero section,
 * parses the one that applies, rounds the value as a string of decimal digits and puts prefix,
 * sign, digits and suffix together. Nothing is kept between calls.
 */
#include "foundation/controls/numbertext.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace numtext {

// The clean text is written for every outcome, the value only for Number, and either pointer may
// be null. Example: "a-1,234.50x" gives the clean text -1234.50 and the value -1234.5.
ReadResult ReadLenient(QStringView text, double* value, QString* cleanOut)
{
    std::string clean;
    bool anyDigit = false;
    bool inExponent = false;
    bool dotTaken = false;
    bool expTaken = false;
    bool mantissaSeenDigit = false; // any 0-9 in the mantissa, taken or not
    bool partSign = false;          // the current part (mantissa or exponent) has a sign
    bool partSeenDigit = false;     // the current part has seen a digit
    bool partTakenDigit = false;    // the current part has a digit in the clean text

    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'-') {
            // A minus counts only at the start of its part, so 5-3 reads as 53. The point in .-5
            // has put in a zero without a digit being seen, which is why partTakenDigit is tested
            // too.
            if (!partSign && !partSeenDigit && !partTakenDigit) {
                clean.push_back('-');
                partSign = true;
            }
        } else if (c == u'.') {
            if (!dotTaken && !inExponent) {
                if (!partTakenDigit) {
                    clean.push_back('0');
                    partTakenDigit = true;
                }
                clean.push_back('.');
                dotTaken = true;
            }
        } else if (c == u'0') {
            anyDigit = true;
            partSeenDigit = true;
            if (!inExponent)
                mantissaSeenDigit = true;
            if (partTakenDigit)
                clean.push_back('0');
        } else if (c >= u'1' && c <= u'9') {
            anyDigit = true;
            partSeenDigit = true;
            if (!inExponent)
                mantissaSeenDigit = true;
            clean.push_back(char(c));
            partTakenDigit = true;
        } else if (c == u'e' || c == u'E') {
            // Without a digit before it the e is skipped, so e5 reads as 5.
            if (!expTaken && !inExponent && mantissaSeenDigit) {
                // A mantissa of zeros only was dropped whole: keep one.
                if (!partTakenDigit)
                    clean.push_back('0');
                clean.push_back('e');
                expTaken = true;
                inExponent = true;
                partSign = false;
                partSeenDigit = false;
                partTakenDigit = false;
            }
        }
        // Anything else (blanks, commas, letters, full-width digits) is skipped.
    }
    // A part left without digits is cut off: 12e- becomes 12, and so does 12e0, whose exponent
    // zero was dropped.
    while (!clean.empty() && !(clean.back() >= '0' && clean.back() <= '9'))
        clean.pop_back();
    if (clean.empty())
        clean.push_back('0');
    if (cleanOut)
        *cleanOut = QString::fromLatin1(clean.data(), qsizetype(clean.size()));
    // The clean text can hold a zero that was put in, as for a lone point, so it cannot tell
    // whether a digit was typed.
    if (!anyDigit)
        return ReadResult::NoNumber;

    double v = 0;
    const auto [ptr, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), v);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // Too small a magnitude reads as zero; too large cannot be held.
        const auto e = clean.find('e');
        // The conversion reports both directions with one code, so the sign of the exponent tells
        // them apart: 1e-999 gives 0, 1e999 gives Overflow.
        if (e != std::string::npos && e + 1 < clean.size() && clean[e + 1] == '-') {
            v = clean[0] == '-' ? -0.0 : 0.0;
        } else {
            return ReadResult::Overflow;
        }
    } else if (ec != std::errc()) {
        return ReadResult::NoNumber;
    }
    if (!std::isfinite(v))
        return ReadResult::Overflow;
    if (v == 0)
        v = 0; // no negative zero
    if (value)
        *value = v;
    return ReadResult::Number;
}

namespace {

struct Picture {
    QString prefix;
    QString suffix;
    int minInt = 0;       // '0' placeholders before the point
    bool thousands = false;
    int decimals = 0;     // placeholders after the point
    int minDecimals = 0;  // up to the last '0' after the point
    bool hasPlaceholder = false;
};

// Quotes are left in for parsePicture to take out, and a semicolon between them does not split.
// The result has at least one section, so sections[0] can be read without a check.
std::vector<QString> splitSections(const QString& format)
{
    std::vector<QString> sections(1);
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            sections.back() += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            sections.back() += c;
        } else if (c == u';') {
            sections.emplace_back();
        } else {
            sections.back() += c;
        }
    }
    return sections;
}

// Example: $#,##0.0# gives prefix $, thousands on, minInt 1, decimals 2 and minDecimals 1. Without
// a placeholder the whole text becomes the prefix.
Picture parsePicture(const QString& section)
{
    Picture p;
    bool afterPoint = false;
    bool seenPlaceholder = false;
    QString literal;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            if (!seenPlaceholder) {
                p.prefix = literal;
                seenPlaceholder = true;
            }
            // Text between two placeholders is dropped; what follows the last one becomes the
            // suffix.
            literal.clear();
            if (afterPoint) {
                ++p.decimals;
                if (c == u'0')
                    p.minDecimals = p.decimals;
            } else if (c == u'0') {
                ++p.minInt;
            }
        } else if (c == u'.') {
            if (!seenPlaceholder) {
                p.prefix = literal;
                seenPlaceholder = true;
                literal.clear();
            }
            afterPoint = true;
        } else if (c == u',' && seenPlaceholder && !afterPoint) {
            p.thousands = true;
        } else {
            literal += c;
        }
    }
    p.hasPlaceholder = seenPlaceholder;
    if (seenPlaceholder)
        p.suffix = literal;
    else
        p.prefix = literal;
    return p;
}

// Decimal digits of |v| rounded half away from zero to `decimals` places:
// the whole part (no leading zeros, may be empty) and the fraction.
void roundDigits(double v, int decimals, std::string* whole, std::string* frac)
{
    char buf[64];
    // This rounds to 15 significant digits first, which hides the binary error: 1.005 is stored
    // slightly low but gives 1.00500000000000 and so rounds to 1.01 at two decimals.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    // buf: d.dddddddddddddde[+-]xx
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits.push_back(*p);
    const int exp10 = *p == 'e' ? std::atoi(p + 1) : 0;
    // Value = 0.digits * 10^(exp10 + 1); the point sits after `intLen` digits.
    int intLen = exp10 + 1;
    // 1234.567 at two decimals has intLen 4 and keep 6; the seventh digit is 7, so 123456 goes up
    // to 123457.
    int keep = intLen + decimals;
    if (keep < 0) {
        digits.clear();
        keep = 0;
    } else if (keep < int(digits.size())) {
        const bool up = digits[std::size_t(keep)] >= '5';
        digits.resize(std::size_t(keep));
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[std::size_t(i)] == '9') {
                    digits[std::size_t(i)] = '0';
                } else {
                    ++digits[std::size_t(i)];
                    break;
                }
            }
            // All kept digits were 9, or none were kept: 9.99 at one decimal turns 99 into 100
            // with intLen 2, giving 10.0.
            if (i < 0) {
                std::string carried(1, '1');
                carried += digits;
                digits.swap(carried);
                ++intLen;
                ++keep;
            }
        }
    }
    // Pad to `keep` digits so that the point position holds.
    if (int(digits.size()) < keep)
        digits.append(std::size_t(keep - int(digits.size())), '0');
    if (intLen > 0) {
        *whole = digits.substr(0, std::size_t(std::min(intLen, int(digits.size()))));
        *frac = intLen < int(digits.size()) ? digits.substr(std::size_t(intLen)) : std::string();
    } else {
        // The zeros between the point and the first digit are put back: 0.05 has intLen -1, so 5
        // becomes 05.
        whole->clear();
        std::string f(std::size_t(-intLen), '0');
        f += digits;
        frac->swap(f);
        if (int(frac->size()) > decimals)
            frac->resize(std::size_t(decimals));
    }
    // Zero ends up with an empty whole part, so minInt alone decides whether a 0 shows before the
    // point.
    const std::size_t nz = whole->find_first_not_of('0');
    if (nz == std::string::npos)
        whole->clear();
    else if (nz > 0)
        *whole = whole->substr(nz);
    if (int(frac->size()) < decimals)
        frac->append(std::size_t(decimals - int(frac->size())), '0');
}

bool allZero(const std::string& s)
{
    for (char c : s)
        if (c != '0')
            return false;
    return true;
}

QString formatWith(const Picture& pic, double v, bool withSign)
{
    std::string whole, frac;
    roundDigits(v, pic.decimals, &whole, &frac);
    // Tested after rounding, so -0.001 with 0.00 shows no minus sign.
    const bool zero = allZero(whole) && allZero(frac);
    while (int(frac.size()) > pic.minDecimals && !frac.empty() && frac.back() == '0')
        frac.pop_back();
    if (int(whole.size()) < pic.minInt) {
        std::string padded(std::size_t(pic.minInt - int(whole.size())), '0');
        padded += whole;
        whole.swap(padded);
    }
    if (pic.thousands && whole.size() > 3) {
        std::string grouped;
        const int n = int(whole.size());
        for (int i = 0; i < n; ++i) {
            // A comma goes where the digits left are a multiple of three: 1234567 gets one before
            // index 1 and one before index 4.
            if (i > 0 && (n - i) % 3 == 0)
                grouped.push_back(',');
            grouped.push_back(whole[std::size_t(i)]);
        }
        whole = grouped;
    }
    QString out = pic.prefix;
    if (withSign && v < 0 && !zero)
        out += u'-';
    out += QString::fromLatin1(whole.data(), qsizetype(whole.size()));
    if (!frac.empty()) {
        out += u'.';
        out += QString::fromLatin1(frac.data(), qsizetype(frac.size()));
    }
    out += pic.suffix;
    return out;
}

} // namespace

QString FormatFloat(const QString& format, double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (format.isEmpty()) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", value == 0 ? 0.0 : value);
        return QString::fromLatin1(buf);
    }
    const std::vector<QString> sections = splitSections(format);
    const Picture first = parsePicture(sections[0]);
    if (!first.hasPlaceholder)
        return first.prefix;

    // Zero is judged after rounding to the first section's decimals, and before the negative
    // section is looked at, so with 0.0;;none both 0.04 and -0.04 give none.
    if (sections.size() >= 3 && !sections[2].isEmpty()) {
        std::string whole, frac;
        roundDigits(value, first.decimals, &whole, &frac);
        if (allZero(whole) && allZero(frac))
            return formatWith(parsePicture(sections[2]), 0.0, false);
    }
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
        // The section's own text stands for the sign, so no minus is added: 0;(0) turns -5 into
        // (5).
        const Picture neg = parsePicture(sections[1]);
        if (neg.hasPlaceholder)
            return formatWith(neg, value, false);
        return neg.prefix;
    }
    return formatWith(first, value, true);
}

} // namespace numtext
