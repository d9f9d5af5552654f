#pragma once

// The look of the bars and menus. The stored options keep the theme numbers
// of the bar pack (StyleToolbar 0 "Default" with visual styles, 1 "Default"
// without, 2 "OfficeXP", 3 "Office2003", 4 "Office2007", 5 "Stripes",
// 6 "Aluminum"; StyleMenu 0 automatic, 1 flat, 2 not flat); here each number
// stands for a Qt style and a palette for the bars that look right on Linux.

#include <QString>

class QWidget;

// The theme's name for a StyleToolbar value ("" for a value that changes nothing).
QString ThemeName(int styleToolbar);

// Applies the options' StyleToolbar and StyleMenu to the application and the
// window's bars: the style, the bar palettes, the tag palette's page toolbars
// (transparent with the Office2003 and Office2007 themes) and the colours of
// the two tab strips. Values outside the lists leave that part as it is.
void ApplyTheme(QWidget* window, int styleToolbar, int styleMenu);

// The theme and menu style in force (after the last ApplyTheme).
int CurrentTheme();
int CurrentMenuStyle();
