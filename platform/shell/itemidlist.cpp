/*
 * Builds, checks and cuts binary item lists by walking from count to count. Bytes from outside are
 * checked in FromBytes; the private constructor takes bytes unchecked, so a method that uses it
 * has to end the list with one terminator itself. First, Last and Parent are cuts made by Mid,
 * which also clamps its range.
 */
#include "platform/shell/itemidlist.h"

namespace shell {

ItemIDList ItemIDList::Desktop()
{
    return ItemIDList(QByteArray(2, '\0'));
}

ItemIDList ItemIDList::FromItemData(const QByteArray& data)
{
    // The count includes its own two bytes: data of 3 bytes gives count 5 and a list of 7 bytes.
    // The cut keeps the count within 65535, the most 16 bits can hold.
    const QByteArray body = data.left(0xFFFF - 2);
    const int count = int(body.size()) + 2;
    QByteArray bytes;
    bytes.reserve(count + 2);
    bytes += char(count & 0xFF);
    bytes += char((count >> 8) & 0xFF);
    bytes += body;
    bytes += QByteArray(2, '\0');
    return ItemIDList(bytes);
}

ItemIDList ItemIDList::FromBytes(const QByteArray& bytes)
{
    qsizetype pos = 0;
    while (pos + 2 <= bytes.size()) {
        const int count = ItemCountAt(bytes.constData() + pos);
        if (count == 0)
            return ItemIDList(bytes.left(pos + 2));
        // A count of 1 would not even cover its own two bytes. An item running past the end leaves
        // the loop and gives none as well.
        if (count < 2)
            return ItemIDList();
        pos += count;
    }
    return ItemIDList();
}

int ItemIDList::ItemOffset(int index) const
{
    int pos = 0;
    for (int i = 0; i < index && pos + 2 <= m_bytes.size(); ++i) {
        const int count = ItemCountAt(m_bytes.constData() + pos);
        if (count == 0)
            break;
        pos += count;
    }
    return pos;
}

int ItemIDList::Count() const
{
    int n = 0;
    int pos = 0;
    while (pos + 2 <= m_bytes.size()) {
        const int count = ItemCountAt(m_bytes.constData() + pos);
        if (count == 0)
            break;
        pos += count;
        ++n;
    }
    return n;
}

QByteArray ItemIDList::ItemData(int index) const
{
    if (index < 0 || index >= Count())
        return QByteArray();
    const int pos = ItemOffset(index);
    const int count = ItemCountAt(m_bytes.constData() + pos);
    return m_bytes.mid(pos + 2, count - 2);
}

ItemIDList ItemIDList::Mid(int from, int n) const
{
    if (IsNone())
        return ItemIDList();
    const int total = Count();
    if (from < 0)
        from = 0;
    if (from > total)
        from = total;
    // A negative or too large n means up to the end: Mid(1) of three items takes two.
    if (n < 0 || from + n > total)
        n = total - from;
    const int start = ItemOffset(from);
    const int end = ItemOffset(from + n);
    QByteArray bytes = m_bytes.mid(start, end - start);
    bytes += QByteArray(2, '\0');
    return ItemIDList(bytes);
}

ItemIDList ItemIDList::First() const
{
    return Mid(0, 1);
}

ItemIDList ItemIDList::Last() const
{
    const int n = Count();
    return Mid(n > 0 ? n - 1 : 0, 1);
}

ItemIDList ItemIDList::Parent() const
{
    const int n = Count();
    return Mid(0, n > 0 ? n - 1 : 0);
}

ItemIDList ItemIDList::Combined(const ItemIDList& other) const
{
    if (IsNone())
        return other;
    if (other.IsNone())
        return *this;
    // The first terminator is dropped, or a walk would stop there: lists of 7 and 7 bytes give 12.
    QByteArray bytes = m_bytes.left(m_bytes.size() - 2);
    bytes += other.m_bytes;
    return ItemIDList(bytes);
}

} // namespace shell
