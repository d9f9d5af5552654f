#pragma once

// The bookmark table: named shortcuts to files, folders, templates and
// components, sorted into categories, kept in Bookmark.ini of the profile
// folder. Category 0 is the root; the others follow it without gaps.

#include <QString>
#include <QStringList>

#include <array>

class TIniGT;

struct TBookmark {
    QString CategoryName;
    QStringList Names;  // the item captions
    QStringList Paths;  // the item paths, parallel to the captions
};

// Categories 0 (the root) to 64.
constexpr int kBookmarkCategoryCount = 65;
constexpr int kMaxBookmarkCategory = kBookmarkCategoryCount - 1;
// An item's tag is its category times this plus its index. The stride leaves
// room for far more items than a menu can show, and every tag fits an int.
constexpr int kBookmarkTagStride = 65536;
constexpr int kMaxBookmarkItems = kBookmarkTagStride;

// The caption and the path of a separator item.
QString BookmarkSeparatorText();

enum class TBookmarkKind { Folder, Template, Component, File };

// The kind by the path: a folder ends with "/"; ".lmt" (in any letter case)
// is a template, ".lmc" a component, anything else a file.
TBookmarkKind BookmarkKindOf(const QString& path);
// The image of the kind in the main image list, and in the organiser's list.
int BookmarkMainImage(TBookmarkKind kind);
int BookmarkOrganiserImage(TBookmarkKind kind);
// "[フォルダ]", "[テンプレート]", "[コンポーネント]" or "[ファイル]".
QString BookmarkHintPrefix(TBookmarkKind kind);
// The prefix, a blank and the path.
QString BookmarkHint(const QString& path);

// A name as it is stored: "-" becomes the full-width "－" (a lone "-" would
// read as a separator line), and a name spelt like the separator caption gets
// full-width parentheses, so that it stays an ordinary item.
QString BookmarkStoredName(const QString& name);
// A category name as it is stored ("-" becomes "－").
QString CategoryStoredName(const QString& name);

// The tag of an item, and back.
int BookmarkTag(int category, int item);
int BookmarkTagCategory(int tag);
int BookmarkTagItem(int tag);

// A folder with the separator at its end (the root "/" as it is).
QString WithTrailingSeparator(const QString& folder);
// A folder without its trailing separator (the root "/" as it is).
QString WithoutTrailingSeparator(const QString& folder);

class TBookmarkTable {
public:
    TBookmarkTable() { Reset(); }

    // 65 empty categories, the root named "(ルート)", only the root in use.
    void Reset();

    std::array<TBookmark, kBookmarkCategoryCount> BookmarkCategories;
    int LastBookmarkCategory = 0;

    TBookmark& operator[](int category) { return BookmarkCategories[static_cast<std::size_t>(category)]; }
    const TBookmark& operator[](int category) const { return BookmarkCategories[static_cast<std::size_t>(category)]; }

    // Whether only the root is in use and it holds no items.
    bool Empty() const;
    // Whether a tag names an item of a category in use.
    bool ValidTag(int tag) const;
    // Whether one more item fits into the category.
    bool HasRoom(int category) const;

    // Reads the table from Bookmark.ini as far as it holds it.
    void LoadBookmarks(const TIniGT& ini);
    // Writes the table and flushes the file; false when it could not be written.
    bool SaveBookmarks(TIniGT& ini) const;
};
