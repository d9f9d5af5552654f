#pragma once

#include <QByteArray>
#include <QList>

#include <utility>

// An item-ID list: the namespace's binary path. A sequence of items, each a
// 16-bit little-endian byte count (counting the count itself) followed by
// the item's data, ended by a count of 0. An absolute list begins at the
// desktop; the empty list (just the terminator) is the desktop itself; a
// relative list names one item inside its folder.
//
// A list is a value: copying it copies the bytes. A list that holds no bytes
// at all is "none" (no list), which is not the same as the desktop.
namespace shell {

class ItemIDList {
public:
    ItemIDList() = default;  // none
    // The list of the desktop: only the terminator.
    static ItemIDList Desktop();
    // A one-item list holding data (at most 65533 bytes, longer data is cut).
    static ItemIDList FromItemData(const QByteArray& data);
    // Bytes taken as they are, up to and including the first terminator;
    // none when they hold no complete list.
    static ItemIDList FromBytes(const QByteArray& bytes);

    bool IsNone() const { return m_bytes.isEmpty(); }
    bool IsDesktop() const { return m_bytes.size() == 2; }
    const QByteArray& Bytes() const { return m_bytes; }

    // Size in bytes including the terminator (0 for none).
    int Size() const { return int(m_bytes.size()); }
    int Count() const;
    // The data of item i (without its count).
    QByteArray ItemData(int index) const;
    // Byte offset of item i, or of the terminator when i == Count().
    int ItemOffset(int index) const;

    ItemIDList First() const;
    ItemIDList Last() const;
    // All items but the last (the desktop for a one-item list; none for none).
    ItemIDList Parent() const;
    // Items [from, from + n).
    ItemIDList Mid(int from, int n = -1) const;
    // This list followed by other (none + x = x).
    ItemIDList Combined(const ItemIDList& other) const;

    bool operator==(const ItemIDList& o) const { return m_bytes == o.m_bytes; }
    bool operator!=(const ItemIDList& o) const { return m_bytes != o.m_bytes; }

private:
    explicit ItemIDList(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    QByteArray m_bytes;
};

// The count of the item at p (little-endian).
inline int ItemCountAt(const char* p)
{
    return int(static_cast<unsigned char>(p[0])) | (int(static_cast<unsigned char>(p[1])) << 8);
}

} // namespace shell
