#pragma once

// The main window's layout kept between runs in the main ini: the preview
// panes of the text dialogs [Dialog], the side bar [Sidebar], the explorer
// page's folder and upper panel [Explorer], and the window's placement,
// status bar and menu bar [Window]. The toolbars' own places are kept in
// Toolbar.ini by the bars.

#include <QList>
#include <QRect>

class TFormVandrelMain;

// Applies the stored layout; run once while the window is created, after the
// options are applied (the explorer's start folder follows ExpDefault).
void LoadWindowState(TFormVandrelMain& form);
// Writes the layout and then the main ini; run once while the window is destroyed.
void SaveWindowState(TFormVandrelMain& form);

// The two resize rules, watched from now on: the side bar never wider than
// the window's client width - 16 (FormResize), and the tag palette window's
// height held at its tab strip and one page (ToolWindowTabResize).
void InstallWindowLayoutRules(TFormVandrelMain& form);
void FormResize(TFormVandrelMain& form);
void ToolWindowTabResize(TFormVandrelMain& form);

// Window bounds that lie off every screen (the screens' work areas) come back
// onto the nearest one, no larger than it; bounds on some screen stay.
QRect BringOntoScreens(const QRect& bounds, const QList<QRect>& screens);
