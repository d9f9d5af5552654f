#pragma once

// The 28 bar item lists: the sixteen toolbars (0-15), the custom page of the
// tag palette (16), the editor context menu (17) and the ten custom menus
// (18-27), each a title and up to 127 command ids; an id below 1 is a
// separator. Kept in ToolCust.ini, section [Toolbar].

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class TIniGT;

namespace commands {

constexpr int kBarLists = 28;
constexpr int kToolbarCount = 16;
constexpr int kTagPaletteList = 16;
constexpr int kContextMenuList = 17;
constexpr int kFirstCustomMenuList = 18;
constexpr int kCustomMenuCount = 10;
constexpr int kMaxBarItems = 127;

struct TBarLists {
    std::array<QString, kBarLists> BarTitles;
    std::array<QList<int>, kBarLists> BarItems;

    // The title and the ids of a comma text (items that are not decimal
    // integers, ids outside -1..300 and items past 127 are left out).
    void SetToolbarItems(int list, const QString& title, const QString& commaText);
    // The ids joined by "," with no blanks; "" for an empty list.
    QString GetToolbarItems(int list) const;
    void SetDefaultToolbarItems();

    // From the profile's ToolCust.ini (the built-in lists without ToolbarDone).
    void LoadToolbarCustomization(TIniGT& ini, const QString& profileFolder);
    // Writes the [Toolbar] keys of ToolCust.ini, re-reading the file first so
    // that its other sections stay as they are; false when it cannot be written.
    bool SaveToolbarCustomization(TIniGT& ini, const QString& profileFolder) const;
};

// "ツール バー " + n, the title of toolbar n (1-16) without a stored one.
QString DefaultToolbarTitle(int n);
// "カスタムメニュー " + n (1-10).
QString CustomMenuTitle(int n);

} // namespace commands
