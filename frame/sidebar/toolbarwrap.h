#pragma once

// The shrink mode of a toolbar on a side-bar page: in one row with a chevron
// for the buttons that do not fit (the toolbar itself), or wrapped, its
// buttons in as many rows as the page's width needs.

class QToolBar;

// Wrapped: the toolbar gives way to rows of buttons for the same commands,
// kept in step with its commands; not wrapped: the toolbar again.
void SetToolbarWrap(QToolBar* bar, bool wrap);
bool ToolbarWrapped(const QToolBar* bar);
