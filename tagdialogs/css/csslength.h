#pragma once

// The pieces of a CSS length as the length frame shows them: a number with
// its unit, or a keyword.

#include <QString>

struct CSSLengthParts {
    bool IsNumber = false; // begins with "-", "." or a digit
    QString Number;        // the leading run of "-", "." and digits
    QString Unit;          // the rest; "@" for a bare number
};
CSSLengthParts SplitCSSLength(const QString& text);

// The dial settings a unit starts with: button step, slider step and value.
struct CSSUnitDial {
    bool Known = false;
    double Increment = 1;
    double Quantity = 1;
    double Value = 0;
};
CSSUnitDial UnitDial(const QString& unit);
