#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>

// The stored form of a colour: 32 bits, 0x00BBGGRR for a plain colour; a high
// byte 0x80 names a system colour by its role (the low byte is the role's
// index); clNone and clDefault are special values. Colours stay in this form
// in settings and options and are resolved through QPalette when painting.
using TColor = std::int32_t;

constexpr TColor MakeTColor(std::uint32_t value) { return static_cast<TColor>(value); }
constexpr std::uint32_t TColorBits(TColor c) { return static_cast<std::uint32_t>(c); }
constexpr TColor RGBToTColor(int r, int g, int b)
{
    return MakeTColor(std::uint32_t(r & 0xFF) | (std::uint32_t(g & 0xFF) << 8) | (std::uint32_t(b & 0xFF) << 16));
}

inline constexpr std::uint32_t clSystemColor = 0x80000000u;

// System colours by role index.
inline constexpr TColor clScrollBar = MakeTColor(clSystemColor | 0);
inline constexpr TColor clBackground = MakeTColor(clSystemColor | 1);
inline constexpr TColor clActiveCaption = MakeTColor(clSystemColor | 2);
inline constexpr TColor clInactiveCaption = MakeTColor(clSystemColor | 3);
inline constexpr TColor clMenu = MakeTColor(clSystemColor | 4);
inline constexpr TColor clWindow = MakeTColor(clSystemColor | 5);
inline constexpr TColor clWindowFrame = MakeTColor(clSystemColor | 6);
inline constexpr TColor clMenuText = MakeTColor(clSystemColor | 7);
inline constexpr TColor clWindowText = MakeTColor(clSystemColor | 8);
inline constexpr TColor clCaptionText = MakeTColor(clSystemColor | 9);
inline constexpr TColor clActiveBorder = MakeTColor(clSystemColor | 10);
inline constexpr TColor clInactiveBorder = MakeTColor(clSystemColor | 11);
inline constexpr TColor clAppWorkSpace = MakeTColor(clSystemColor | 12);
inline constexpr TColor clHighlight = MakeTColor(clSystemColor | 13);
inline constexpr TColor clHighlightText = MakeTColor(clSystemColor | 14);
inline constexpr TColor clBtnFace = MakeTColor(clSystemColor | 15);
inline constexpr TColor clBtnShadow = MakeTColor(clSystemColor | 16);
inline constexpr TColor clGrayText = MakeTColor(clSystemColor | 17);
inline constexpr TColor clBtnText = MakeTColor(clSystemColor | 18);
inline constexpr TColor clInactiveCaptionText = MakeTColor(clSystemColor | 19);
inline constexpr TColor clBtnHighlight = MakeTColor(clSystemColor | 20);
inline constexpr TColor cl3DDkShadow = MakeTColor(clSystemColor | 21);
inline constexpr TColor cl3DLight = MakeTColor(clSystemColor | 22);
inline constexpr TColor clInfoText = MakeTColor(clSystemColor | 23);
inline constexpr TColor clInfoBk = MakeTColor(clSystemColor | 24);

// Plain colours (0x00BBGGRR).
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

constexpr bool IsSystemColor(TColor c) { return (TColorBits(c) & 0xFF000000u) == clSystemColor; }

// The colour to paint with: plain colours by their bytes, system colours by
// the palette role that stands for them, clNone and clDefault as an invalid
// QColor (the caller decides what "no colour" means).
QColor ColorToQColor(TColor c);
QColor ColorToQColor(TColor c, const QPalette& palette);

// The stored form of a QColor (alpha dropped).
TColor QColorToColor(const QColor& c);
