#pragma once

// The "特殊(&S)" drop-down of the key dialogs: combinations of Enter, Space,
// Tab, Backspace and Delete with the modifiers, which a hot-key box cannot
// take from the keyboard, and Shift+Ins. Each entry's caption is its key text.

#include <QString>

#include <functional>

class QMenu;
class QWidget;

// The menu (owned by parent); choosing an entry calls chosen with its caption.
QMenu* CreateSpecialKeyMenu(QWidget* parent, std::function<void(const QString& keyText)> chosen);
