/*
 * Keeps the bookmark table in memory, moves it to and from an ini file, and derives an item's
 * kind, pictures and hint text from its path. Loading and saving share one layout: a General
 * section holding the index of the last category, then a section for each category in use with a
 * count and numbered name and path entries. Names and Paths are parallel lists, so code that
 * changes one must change the other at the same index.
 */
#include "frame/bookmarks/bookmarkstore.h"

#include "foundation/inigt.h"
#include "foundation/options.h"
#include "frame/commands/separatoritems.h"

#include <algorithm>

namespace {

const QString kGeneral = QStringLiteral("General");

QString categorySection(int n)
{
    return QStringLiteral("Category") + QString::number(n);
}

} // namespace

QString BookmarkSeparatorText()
{
    return SeparatorCaption();
}

TBookmarkKind BookmarkKindOf(const QString& path)
{
    // The slash is tested first, so "x.lmt/" is still a folder. An empty path matches none of the
    // tests and counts as a file.
    if (path.endsWith(QLatin1Char('/')))
        return TBookmarkKind::Folder;
    const QString lower = path.toLower();
    if (lower.endsWith(QLatin1String(".lmt")))
        return TBookmarkKind::Template;
    if (lower.endsWith(QLatin1String(".lmc")))
        return TBookmarkKind::Component;
    return TBookmarkKind::File;
}

namespace {

// The marks of each kind, in the order of TBookmarkKind.
struct KindMarks {
    int mainImage;
    int organiserImage;
    const char* hintPrefix;
};
// marksOf indexes this array with the enum value, so a new kind needs its row at the matching
// place.
const KindMarks kKindMarks[] = {
    { 244, 12, "[フォルダ]" },
    { 45, 13, "[テンプレート]" },
    { 46, 14, "[コンポーネント]" },
    { 19, 11, "[ファイル]" },
};

const KindMarks& marksOf(TBookmarkKind kind)
{
    return kKindMarks[static_cast<int>(kind)];
}

} // namespace

int BookmarkMainImage(TBookmarkKind kind)
{
    return marksOf(kind).mainImage;
}

int BookmarkOrganiserImage(TBookmarkKind kind)
{
    return marksOf(kind).organiserImage;
}

QString BookmarkHintPrefix(TBookmarkKind kind)
{
    return QString::fromUtf8(marksOf(kind).hintPrefix);
}

QString BookmarkHint(const QString& path)
{
    return BookmarkHintPrefix(BookmarkKindOf(path)) + QLatin1Char(' ') + path;
}

QString CategoryStoredName(const QString& name)
{
    return name == QLatin1String("-") ? QStringLiteral("－") : name;
}

QString BookmarkStoredName(const QString& name)
{
    return StoredItemName(name);
}

// Category 2, item 3 gives 2 * 65536 + 3 = 131075; the quotient and the remainder by the stride
// give 2 and 3 back. An item index at or above the stride would spill into the next category.
int BookmarkTag(int category, int item)
{
    return category * kBookmarkTagStride + item;
}

int BookmarkTagCategory(int tag)
{
    return tag / kBookmarkTagStride;
}

int BookmarkTagItem(int tag)
{
    return tag % kBookmarkTagStride;
}

QString WithTrailingSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString WithoutTrailingSeparator(const QString& folder)
{
    QString f = folder;
    // Repeated slashes all go, "/a//" becoming "/a", while the length test keeps a lone "/" from
    // turning into an empty path.
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f;
}

void TBookmarkTable::Reset()
{
    for (TBookmark& b : BookmarkCategories)
        b = TBookmark {};
    BookmarkCategories[0].CategoryName = QStringLiteral("(ルート)");
    LastBookmarkCategory = 0;
}

bool TBookmarkTable::Empty() const
{
    return LastBookmarkCategory == 0 && BookmarkCategories[0].Names.isEmpty();
}

bool TBookmarkTable::ValidTag(int tag) const
{
    // Integer division truncates toward zero, so -1 would split into category 0 and item -1 and
    // pass both comparisons below.
    if (tag < 0)
        return false;
    const int category = BookmarkTagCategory(tag);
    return category <= LastBookmarkCategory && BookmarkTagItem(tag) < (*this)[category].Names.size();
}

bool TBookmarkTable::HasRoom(int category) const
{
    return (*this)[category].Names.size() < kMaxBookmarkItems;
}

void TBookmarkTable::LoadBookmarks(const TIniGT& ini)
{
    // A missing key keeps the present count, and a negative number leaves the whole table as it
    // was.
    const int number = ini.ReadInteger(kGeneral, QStringLiteral("CategoryNumber"), LastBookmarkCategory);
    if (number < 0)
        return;
    // The table has no room for more categories than it was written with.
    LastBookmarkCategory = std::min(number, kMaxBookmarkCategory);
    for (int n = 0; n <= LastBookmarkCategory; ++n) {
        TBookmark& b = (*this)[n];
        const QString section = categorySection(n);
        const int count = std::clamp(ini.ReadInteger(section, QStringLiteral("BookmarkNumber"), 0), 0, kMaxBookmarkItems);
        b.CategoryName = ini.ReadString(section, QStringLiteral("CategoryName"), b.CategoryName);
        b.Names.clear();
        b.Paths.clear();
        for (int i = 0; i < count; ++i) {
            b.Names << ini.ReadString(section, QStringLiteral("N") + QString::number(i), QString());
            b.Paths << ini.ReadString(section, QStringLiteral("P") + QString::number(i), QString());
        }
    }
}

bool TBookmarkTable::SaveBookmarks(TIniGT& ini) const
{
    ini.WriteString(kGeneral, QStringLiteral("Version"), LumoVersionText);
    ini.WriteInteger(kGeneral, QStringLiteral("CategoryNumber"), LastBookmarkCategory);
    // The sections of deleted categories further on stay; they are never read.
    for (int n = 0; n <= LastBookmarkCategory; ++n) {
        const TBookmark& b = (*this)[n];
        const QString section = categorySection(n);
        // Erasing first drops the entries of a longer earlier list: going from five items to three
        // would otherwise leave N3, N4, P3 and P4 behind.
        ini.EraseSection(section);
        ini.WriteInteger(section, QStringLiteral("BookmarkNumber"), int(b.Names.size()));
        ini.WriteString(section, QStringLiteral("CategoryName"), b.CategoryName);
        for (int i = 0; i < b.Names.size(); ++i) {
            ini.WriteString(section, QStringLiteral("N") + QString::number(i), b.Names[i]);
            ini.WriteString(section, QStringLiteral("P") + QString::number(i), b.Paths.value(i));
        }
    }
    return ini.UpdateFile();
}
