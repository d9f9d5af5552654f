/*
 * Converts colours between markup text and stored values with red in the low byte, and snaps them
 * to a coarser palette. Reading and writing share one table of sixteen names, so a name written by
 * ColorToText reads back as the same colour. The QString overload and the one without settings
 * convert or supply an argument and pass the work on.
 */
#include "foundation/tags/tagcolor.h"

#include "foundation/tags/tagscan.h"
#include "platform/text/cp932codec.h"

// Names must stay upper case, since TextToColor upper-cases its input and then compares exactly.
const TNamedColor NamedColors[16] = {
    { "BLACK", RGBToTColor(0x00, 0x00, 0x00) },   { "GRAY", RGBToTColor(0x80, 0x80, 0x80) },
    { "SILVER", RGBToTColor(0xC0, 0xC0, 0xC0) },  { "WHITE", RGBToTColor(0xFF, 0xFF, 0xFF) },
    { "RED", RGBToTColor(0xFF, 0x00, 0x00) },     { "YELLOW", RGBToTColor(0xFF, 0xFF, 0x00) },
    { "LIME", RGBToTColor(0x00, 0xFF, 0x00) },    { "AQUA", RGBToTColor(0x00, 0xFF, 0xFF) },
    { "BLUE", RGBToTColor(0x00, 0x00, 0xFF) },    { "FUCHSIA", RGBToTColor(0xFF, 0x00, 0xFF) },
    { "MAROON", RGBToTColor(0x80, 0x00, 0x00) },  { "OLIVE", RGBToTColor(0x80, 0x80, 0x00) },
    { "GREEN", RGBToTColor(0x00, 0x80, 0x00) },   { "TEAL", RGBToTColor(0x00, 0x80, 0x80) },
    { "NAVY", RGBToTColor(0x00, 0x00, 0x80) },    { "PURPLE", RGBToTColor(0x80, 0x00, 0x80) },
};

namespace {

int hexDigit(std::uint8_t b)
{
    if (b >= '0' && b <= '9')
        return b - '0';
    if (b >= 'A' && b <= 'F')
        return b - 'A' + 10;
    return 0; // not a hexadecimal digit (the text is upper case here)
}

} // namespace

TColor TextToColor(const SjisString& text)
{
    if (text.empty())
        return 0;
    SjisString t = tagscan::upper(text);
    if (t[0] != '#') {
        for (const TNamedColor& n : NamedColors) {
            if (t.view() == n.Name)
                return n.Color;
        }
    }
    // The padding guarantees that t[1] to t[6] exist even for a one-character text, so no length
    // check is needed. "#F8" becomes "#F8000000" and reads as red F8, green 0, blue 0.
    t.append("000000");
    int channel[3] = {};
    for (int k = 0; k < 3; ++k)
        channel[k] = hexDigit(t[1 + 2 * k]) * 16 + hexDigit(t[2 + 2 * k]);
    return RGBToTColor(channel[0], channel[1], channel[2]);
}

TColor TextToColor(const QString& text)
{
    return TextToColor(cp932::fromUnicode(text));
}

SjisString ColorToText(const TTagTextSettings& s, TColor color)
{
    const std::uint32_t bits = TColorBits(color);
    if (s.ColorName) {
        for (const TNamedColor& n : NamedColors) {
            if (TColorBits(n.Color) == bits)
                return SjisString(n.Name);
        }
    }
    static const char hex[] = "0123456789ABCDEF";
    // Red comes out of the low byte first, so the stored value 0x0080FF becomes "#FF8000".
    const unsigned channel[3] = { bits & 0xFFu, (bits >> 8) & 0xFFu, (bits >> 16) & 0xFFu };
    std::string out("#");
    for (unsigned c : channel) {
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 0xF]);
    }
    return SjisString(std::move(out));
}

SjisString ColorToText(TColor color) { return ColorToText(CurrentTagTextSettings(), color); }

int SnapWebSafeChannel(int value)
{
    // Each later test relies on the earlier ones having failed; a negative value ends at 0, and
    // anything from 224 up at 255.
    if (value < 26)
        return 0;
    if (value < 77)
        return 51;
    if (value < 122)
        return 102;
    if (value < 173)
        return 153;
    if (value < 224)
        return 204;
    return 255;
}

TColor SnapWebSafeColor(TColor color)
{
    const std::uint32_t bits = TColorBits(color);
    return RGBToTColor(SnapWebSafeChannel(int(bits & 0xFF)), SnapWebSafeChannel(int((bits >> 8) & 0xFF)),
                       SnapWebSafeChannel(int((bits >> 16) & 0xFF)));
}
