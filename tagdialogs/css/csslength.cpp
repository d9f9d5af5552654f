/*
 * Splits a CSS length into number and unit by its leading characters, and finds a unit's dial
 * settings in a fixed table.
 */
#include "tagdialogs/css/csslength.h"

namespace {

bool isNumberChar(QChar c) { return c == QLatin1Char('-') || c == QLatin1Char('.') || c.isDigit(); }

} // namespace

CSSLengthParts SplitCSSLength(const QString& text)
{
    CSSLengthParts parts;
    // isDigit() also accepts full-width digits, so the 0x7F limit keeps them out.
    if (text.isEmpty() || !isNumberChar(text.front()) || text.front().unicode() > 0x7F)
        return parts;
    int n = 0;
    while (n < text.size() && text[n].unicode() <= 0x7F && isNumberChar(text[n]))
        ++n;
    parts.IsNumber = true;
    parts.Number = text.left(n);
    // "12px" gives "12" and "px"; "1.5" gives "1.5" and "@", which has its own row in UnitDial.
    parts.Unit = n < text.size() ? text.mid(n) : QStringLiteral("@");
    return parts;
}

CSSUnitDial UnitDial(const QString& unit)
{
    struct Row {
        const char* unit;
        double increment, quantity, value;
    };
    static const Row rows[] = {
        { "px", 1, 1, 16 }, { "@", 0.05, 1, 1 }, { "em", 0.05, 1, 1 }, { "ex", 0.05, 1, 1 },
        { "pt", 1, 1, 12 }, { "pc", 0.1, 1, 1 }, { "in", 0.05, 1, 0.5 }, { "cm", 0.1, 1, 1 },
        { "mm", 0.5, 1, 10 }, { "%", 1, 1, 10 },
    };
    for (const Row& r : rows) {
        if (unit == QLatin1String(r.unit))
            return { true, r.increment, r.quantity, r.value };
    }
    return {};
}
