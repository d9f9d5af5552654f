/*
 * Turns stored 32-bit colours into QColor for painting, and back. The overload without a palette
 * passes the application's current one to the other, which sorts a value into special, system role
 * or plain. The way back yields only plain colours or clNone, so a system colour sent through both
 * is fixed at the shade the palette gave it.
 */
#include "platform/ui/colors.h"

#include <QGuiApplication>

QColor ColorToQColor(TColor c)
{
    return ColorToQColor(c, QGuiApplication::palette());
}

QColor ColorToQColor(TColor c, const QPalette& palette)
{
    // System colours are negative as a signed TColor; the unsigned bits keep the masks and shifts
    // below free of sign extension.
    const std::uint32_t bits = TColorBits(c);
    if (c == clNone || c == clDefault)
        return QColor();
    if (IsSystemColor(c)) {
        const auto active = QPalette::Active;
        const auto inactive = QPalette::Inactive;
        // The low byte alone picks the role: 0x8000000F gives 15, the button face. An index above
        // 24 falls to the window colour.
        switch (bits & 0xFFu) {
        case 0: return palette.color(active, QPalette::Button);           // scroll bar
        case 1: return palette.color(active, QPalette::Dark);             // desktop
        case 2: return palette.color(active, QPalette::Highlight);        // active caption
        case 3: return palette.color(inactive, QPalette::Highlight);      // inactive caption
        case 4: return palette.color(active, QPalette::Window);           // menu
        case 5: return palette.color(active, QPalette::Base);             // window
        case 6: return palette.color(active, QPalette::Shadow);           // window frame
        case 7: return palette.color(active, QPalette::WindowText);       // menu text
        case 8: return palette.color(active, QPalette::Text);             // window text
        case 9: return palette.color(active, QPalette::HighlightedText);  // caption text
        case 10: return palette.color(active, QPalette::Window);          // active border
        case 11: return palette.color(inactive, QPalette::Window);        // inactive border
        case 12: return palette.color(active, QPalette::Dark);            // application work space
        case 13: return palette.color(active, QPalette::Highlight);
        case 14: return palette.color(active, QPalette::HighlightedText);
        case 15: return palette.color(active, QPalette::Button);          // button face
        case 16: return palette.color(active, QPalette::Mid);             // button shadow
        case 17: return palette.color(QPalette::Disabled, QPalette::Text);// grey text
        case 18: return palette.color(active, QPalette::ButtonText);
        case 19: return palette.color(inactive, QPalette::HighlightedText);
        case 20: return palette.color(active, QPalette::Light);           // button highlight
        case 21: return palette.color(active, QPalette::Shadow);          // 3D dark shadow
        case 22: return palette.color(active, QPalette::Midlight);        // 3D light
        case 23: return palette.color(active, QPalette::ToolTipText);
        case 24: return palette.color(active, QPalette::ToolTipBase);
        default: return palette.color(active, QPalette::Window);
        }
    }
    // A high byte other than 0 or 0x80 names no colour here, so it is not painted as its low three
    // bytes.
    if (bits & 0xFF000000u)
        return QColor();
    // Red is the lowest byte: clMaroon, 0x000080, becomes QColor(128, 0, 0).
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

TColor QColorToColor(const QColor& c)
{
    // clDefault also resolves to an invalid QColor, so it comes back as clNone.
    if (!c.isValid())
        return clNone;
    return RGBToTColor(c.red(), c.green(), c.blue());
}
