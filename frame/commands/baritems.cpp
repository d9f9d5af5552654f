/*
 * Holds the bar lists as ids in memory and as comma texts in the profile's ini file. Built-in and
 * stored texts both pass through SetToolbarItems, so one filter and one length limit apply to
 * whatever is put into a list here; GetToolbarItems makes the text again for saving. Loading takes
 * either the built-in lists or the stored ones as a whole, decided by the ToolbarDone flag that
 * saving sets. An item the filter dropped on loading is therefore gone from the file after the
 * next save.
 */
#include "frame/commands/baritems.h"

#include "foundation/inigt.h"
#include "foundation/utils.h"
#include "frame/commands/actioncatalogue.h"

namespace commands {
namespace {

const QString kSection = QStringLiteral("Toolbar");
const QString kContextMenuTitle = QStringLiteral("コンテキスト メニュー");

struct DefaultList {
    const char* title;
    const char* items;
};
// Row n fills toolbar list n, so the order of the rows matters. There are eleven rows: lists 11 to
// 15 start empty under the numbered titles 12 to 16. The fourth row separates its groups with 0
// and the others with -1; the filter lets both through and they are kept as written.
const DefaultList kDefaults[] = {
    { "標準", "1,-1,176,5,6,7,8,-1,3,4,-1,31,32,-1,33,34,35,37,-1,40,42,41,43" },
    { "ツール", "57,58,181,-1,195,-1,134,-1,60,147,-1,127,128" },
    { "ページ設定", "63,64,-1,65,66,67,68,-1,200,201,202,-1,203" },
    { "フォント", "170,0,70,71,72,73,74,0,75,76,0,77,78" },
    { "論理", "79,80,-1,81,82,83,84,85,86,-1,87,-1,205,206,-1,207,208" },
    { "レイアウト", "163,-1,88,173,-1,199,148,-1,94,95,96,-1,174,-1,100,101,-1,102,103" },
    { "テーブル/箇条書き", "113,115,-1,114,116,-1,104,105,106,107,-1,108,109,110,-1,111,112" },
    { "フォーム部品", "152,-1,161,197,198,-1,153,196,154,155,156,157,158,-1,159,160,162" },
    { "スクリプト/スタイルシート", "214,-1,142,143,144,-1,145,146,-1,210,211,-1,212,213" },
    { "キー マクロ", "248,249,250,-1,251,252,-1,253,254" },
    { "タグ操作", "178,222,-1,220,179,180,-1,221,215,216,-1,217,218,219" },
};
const char* const kPaletteItems = "171,-1,163,-1,170,70,71,-1,88,199,172,173,-1,113,114,-1,175,-1,262,261,-1,124";
const char* const kContextItems = "192,-1,57,58,181,-1,213,-1,31,32,-1,33,34,35,36,37,-1,39,-1,187,188,-1,186";

// Keys count from 1 while lists count from 0: "ToolbarItems" with 3 gives ToolbarItems3, which
// belongs to list 2.
QString number(const char* key, int n)
{
    return QString::fromLatin1(key) + QString::number(n);
}

} // namespace

QString DefaultToolbarTitle(int n)
{
    return QStringLiteral("ツール バー ") + QString::number(n);
}

QString CustomMenuTitle(int n)
{
    return QStringLiteral("カスタムメニュー ") + QString::number(n);
}

void TBarLists::SetToolbarItems(int list, const QString& title, const QString& commaText)
{
    if (list < 0 || list >= kBarLists)
        return;
    BarTitles[list] = title;
    QList<int>& items = BarItems[list];
    // The new text replaces the old ids; without this a second load would append to the first.
    items.clear();
    for (const QString& item : CommaTextToList(commaText)) {
        bool ok = false;
        const int id = item.toInt(&ok, 10);
        // A hand-edited file may hold anything: what no id can be is dropped,
        // never turned into a command the user did not put there.
        if (!ok || id < -1 || id >= kCommandSlots)
            continue;
        // Tested after the filter, so dropped items do not use up the limit.
        if (items.size() >= kMaxBarItems)
            break;
        items << id;
    }
}

QString TBarLists::GetToolbarItems(int list) const
{
    if (list < 0 || list >= kBarLists)
        return QString();
    // Separators are written with the value they have, so a list of 70, 0 and -1 becomes "70,0,-1"
    // and reads back the same.
    QStringList parts;
    for (int id : BarItems[list])
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

void TBarLists::SetDefaultToolbarItems()
{
    for (int n = 0; n < kToolbarCount; ++n) {
        if (n < int(std::size(kDefaults)))
            SetToolbarItems(n, QString::fromUtf8(kDefaults[n].title), QString::fromLatin1(kDefaults[n].items));
        else
            SetToolbarItems(n, DefaultToolbarTitle(n + 1), QString());
    }
    SetToolbarItems(kTagPaletteList, QStringLiteral("カスタム"), QString::fromLatin1(kPaletteItems));
    SetToolbarItems(kContextMenuList, kContextMenuTitle, QString::fromLatin1(kContextItems));
    for (int n = 1; n <= kCustomMenuCount; ++n)
        SetToolbarItems(kFirstCustomMenuList + n - 1, CustomMenuTitle(n), QString());
}

void TBarLists::LoadToolbarCustomization(TIniGT& ini, const QString& profileFolder)
{
    ini.SetFileName(profileFolder + QStringLiteral("ToolCust.ini"));
    // The flag decides, not the presence of the keys: without it, lists found in the file are
    // passed over.
    if (!ini.ReadBool(kSection, QStringLiteral("ToolbarDone"), false)) {
        SetDefaultToolbarItems();
        return;
    }
    // With the flag set, a missing items key gives an empty bar and not the built-in list, so a
    // bar the user emptied stays empty. A missing title still falls back to the numbered one.
    for (int n = 1; n <= kToolbarCount; ++n)
        SetToolbarItems(n - 1, ini.ReadString(kSection, number("ToolbarTitle", n), DefaultToolbarTitle(n)),
                        ini.ReadString(kSection, number("ToolbarItems", n), QString()));
    SetToolbarItems(kTagPaletteList,
                    ini.ReadString(kSection, QStringLiteral("TagPaletteTitle"), QStringLiteral("カスタム")),
                    ini.ReadString(kSection, QStringLiteral("TagPaletteItems"), QString()));
    SetToolbarItems(kContextMenuList, kContextMenuTitle,
                    ini.ReadString(kSection, QStringLiteral("ContextMenuItems"), QString()));
    for (int n = 1; n <= kCustomMenuCount; ++n)
        SetToolbarItems(kFirstCustomMenuList + n - 1, CustomMenuTitle(n),
                        ini.ReadString(kSection, number("UserMenu", n), QString()));
}

bool TBarLists::SaveToolbarCustomization(TIniGT& ini, const QString& profileFolder) const
{
    ini.SetFileName(profileFolder + QStringLiteral("ToolCust.ini"));
    ini.WriteBool(kSection, QStringLiteral("ToolbarDone"), true);
    for (int n = 1; n <= kToolbarCount; ++n) {
        ini.WriteString(kSection, number("ToolbarTitle", n), BarTitles[n - 1]);
        ini.WriteString(kSection, number("ToolbarItems", n), GetToolbarItems(n - 1));
    }
    ini.WriteString(kSection, QStringLiteral("TagPaletteTitle"), BarTitles[kTagPaletteList]);
    ini.WriteString(kSection, QStringLiteral("TagPaletteItems"), GetToolbarItems(kTagPaletteList));
    ini.WriteString(kSection, QStringLiteral("ContextMenuItems"), GetToolbarItems(kContextMenuList));
    // UserMenu1 to UserMenu10 are lists 18 to 27. Their titles are not written, because loading
    // makes them again from the number.
    for (int n = 1; n <= kCustomMenuCount; ++n)
        ini.WriteString(kSection, number("UserMenu", n), GetToolbarItems(kFirstCustomMenuList + n - 1));
    return ini.UpdateFile();
}

} // namespace commands
