#pragma once

// Colour values as markup text, and the snap to the web-safe palette. Colours
// are stored colour values (red in the low byte, green, blue).

#include "foundation/tags/tagtext.h"
#include "platform/text/sjisstring.h"
#include "platform/ui/colors.h"

#include <QString>

// One of the sixteen named colours.
struct TNamedColor {
    const char* Name; // upper case
    TColor Color;
};
// In lookup order: BLACK, GRAY, SILVER, WHITE, RED, YELLOW, LIME, AQUA, BLUE,
// FUCHSIA, MAROON, OLIVE, GREEN, TEAL, NAVY, PURPLE.
extern const TNamedColor NamedColors[16];

// Empty text 0; one of the sixteen names (any letter case, without "#");
// otherwise the six characters after the first read as RRGGBB, "000000"
// appended first, a character that is not a hexadecimal digit counting 0.
TColor TextToColor(const SjisString& text);
TColor TextToColor(const QString& text);

// "#RRGGBB" in upper case, or the name of a named colour with ColorName.
SjisString ColorToText(const TTagTextSettings& s, TColor color);
SjisString ColorToText(TColor color);

// 0-25 give 0, 26-76 51, 77-121 102, 122-172 153, 173-223 204, 224-255 255.
int SnapWebSafeChannel(int value);
// Red, green and blue snapped independently.
TColor SnapWebSafeColor(TColor color);
