#pragma once

// Number text of the numeric controls: the lenient reading of what the user
// typed, and the float formatting of the shown number. The decimal separator
// is always "." whatever the locale.

#include <QString>
#include <QStringView>

namespace numtext {

enum class ReadResult {
    Number,   // *value holds the number
    NoNumber, // the text holds no digit; *value untouched
    Overflow  // digits that no double can hold (the caller treats it as an error)
};

// Reads a number out of anything typed: blanks, commas, letters and other
// characters are skipped, a sign is taken only at the start of the mantissa or
// the exponent, leading zeros are dropped ("007" is 7, "5-3" is 53, ".5" is
// 0.5, "1e-5" is 0.00001). The cleaned text is returned in *clean when given.
ReadResult ReadLenient(QStringView text, double* value, QString* clean = nullptr);

// Float formatting by a picture: "0" a required digit, "#" an optional digit,
// "." the decimal point, "," (in the whole-number part) thousands separators,
// text in quotes literal, up to three sections "positive;negative;zero".
// Rounds half away from zero. "0" gives whole numbers, "0.######" up to six
// decimals without trailing zeros. An empty picture formats with up to 15
// significant digits.
QString FormatFloat(const QString& format, double value);

} // namespace numtext
