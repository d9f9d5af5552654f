/*
 * Turns an item or a path into a theme icon name, and the name into an index into one growing list
 * from which the icon is fetched later. Both index functions end in indexOf(), which adds the name
 * and its icon on a miss, so items with the same icon name share one index. The list is a single
 * process-wide object reached through list(). Entries are never removed or reordered, which keeps
 * an index usable once it is handed out; a reload replaces the icons in place.
 */
#include "platform/shell/shellicons.h"

#include "platform/shell/pathbytes.h"
#include "platform/shell/shellfolder.h"

#include <QFileIconProvider>
#include <QHash>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <sys/stat.h>

namespace shell {
namespace {

// names and icons run in parallel, and index maps a name to its position in both. An entry has to
// be added to all three together, or a lookup would answer the wrong icon.
struct IconList {
    QStringList names;
    QList<QIcon> icons;
    QHash<QString, int> index;
};

IconList& list()
{
    static IconList l;
    return l;
}

// The prefix tests cover families of names: "drive-harddisk" and "drive-removable-media" both give
// the drive icon, "folder-open" the folder icon. A name that matches nothing, such as
// "text-x-generic", gets the plain file icon.
QIcon fallbackFor(const QString& name)
{
    static QFileIconProvider provider;
    if (name == QLatin1String("computer"))
        return provider.icon(QFileIconProvider::Computer);
    if (name == QLatin1String("user-desktop"))
        return provider.icon(QFileIconProvider::Desktop);
    if (name == QLatin1String("user-trash"))
        return provider.icon(QFileIconProvider::Trashcan);
    if (name.startsWith(QLatin1String("drive-")))
        return provider.icon(QFileIconProvider::Drive);
    if (name.startsWith(QLatin1String("folder")) || name == QLatin1String("user-home"))
        return provider.icon(QFileIconProvider::Folder);
    return provider.icon(QFileIconProvider::File);
}

int indexOf(const QString& name)
{
    IconList& l = list();
    const auto it = l.index.constFind(name);
    if (it != l.index.constEnd())
        return *it;
    // Taken before the appends, the size is the new entry's position: with three names stored, the
    // new one gets 3.
    const int i = int(l.names.size());
    l.names.push_back(name);
    l.icons.push_back(QIcon::fromTheme(name, fallbackFor(name)));
    l.index.insert(name, i);
    return i;
}

QString fileIconName(const QString& path)
{
    struct stat st {};
    const QByteArray bytes = PathToBytes(path);
    // lstat does not follow a link, so a link is not classed by its target: it passes the tests
    // below and gets its icon by its own name.
    if (::lstat(bytes.constData(), &st) != 0)
        return QStringLiteral("text-x-generic");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("inode-fifo");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("inode-socket");
    if (S_ISCHR(st.st_mode))
        return QStringLiteral("inode-chardevice");
    if (S_ISBLK(st.st_mode))
        return QStringLiteral("inode-blockdevice");
    // By the name alone: looking inside would open the file.
    static QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    const QString icon = type.iconName();
    // The specific icon is used only if the theme has it. Otherwise the broader one is answered
    // unchecked, for example image-x-generic in place of image-png, and indexOf() supplies the
    // fallback if that is absent too.
    if (!icon.isEmpty() && QIcon::hasThemeIcon(icon))
        return icon;
    const QString generic = type.genericIconName();
    return generic.isEmpty() ? QStringLiteral("text-x-generic") : generic;
}

} // namespace

int SystemIconIndex(const ItemIDList& absolute, bool open)
{
    if (absolute.IsNone())
        return -1;
    if (absolute.IsDesktop())
        return indexOf(QStringLiteral("user-desktop"));
    const auto kind = KindOf(absolute.Last());
    // The -1 answered here leads SystemIcon() to a null icon.
    if (!kind)
        return -1;
    switch (*kind) {
    case ItemKind::Computer: return indexOf(QStringLiteral("computer"));
    case ItemKind::Home: return indexOf(QStringLiteral("user-home"));
    case ItemKind::DesktopDir: return indexOf(QStringLiteral("user-desktop"));
    case ItemKind::Trash: return indexOf(QStringLiteral("user-trash"));
    case ItemKind::FsRoot: return indexOf(QStringLiteral("drive-harddisk"));
    case ItemKind::Mount: return indexOf(QStringLiteral("drive-removable-media"));
    case ItemKind::FsFolder: return indexOf(open ? QStringLiteral("folder-open") : QStringLiteral("folder"));
    case ItemKind::FsFile: return FileIconIndex(PathOfIDList(absolute), false);
    }
    return -1;
}

int FileIconIndex(const QString& path, bool folder)
{
    // A known folder skips fileIconName() and with it the lstat call.
    return indexOf(folder ? QStringLiteral("folder") : fileIconName(path));
}

QIcon SystemIcon(int index)
{
    const IconList& l = list();
    if (index < 0 || index >= l.icons.size())
        return QIcon();
    return l.icons.at(index);
}

QIcon SystemIconWithOverlay(int index, int overlay)
{
    if (overlay != 1)
        return SystemIcon(index);
    static QHash<int, QIcon> linked;
    const auto it = linked.constFind(index);
    if (it != linked.constEnd())
        return *it;
    QPixmap pixmap = SystemIcon(index).pixmap(16, 16);
    // An index outside the list, such as -1, ends here, before anything is painted or stored.
    if (pixmap.isNull())
        return QIcon();
    {
        // The inner block ends the painter before the pixmap is made into an icon.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const QIcon emblem = QIcon::fromTheme(QStringLiteral("emblem-symbolic-link"));
        // For a 16 by 16 pixmap this is x 0 to 7 and y 8 to 15. The drawn arrow then curves from
        // (2,14) to (6,10), where the two short lines form its head.
        const QRect corner(0, pixmap.height() / 2, pixmap.width() / 2, pixmap.height() / 2);
        if (!emblem.isNull()) {
            emblem.paint(&p, corner);
        } else {
            // The shortcut arrow: a white box with a curved arrow.
            p.fillRect(corner, Qt::white);
            p.setPen(QPen(Qt::black, 1));
            p.drawRect(corner.adjusted(0, 0, -1, -1));
            QPainterPath arrow;
            arrow.moveTo(corner.left() + 2, corner.bottom() - 1);
            arrow.quadTo(corner.left() + 2, corner.top() + 2, corner.right() - 1, corner.top() + 2);
            p.drawPath(arrow);
            p.drawLine(corner.right() - 1, corner.top() + 2, corner.right() - 3, corner.top() + 1);
            p.drawLine(corner.right() - 1, corner.top() + 2, corner.right() - 3, corner.top() + 4);
        }
    }
    const QIcon icon(pixmap);
    linked.insert(index, icon);
    return icon;
}

void ReloadSystemIcons()
{
    IconList& l = list();
    // The fallback is looked up again as well, so a name the new theme lacks still gets a standard
    // icon.
    for (int i = 0; i < l.names.size(); ++i)
        l.icons[i] = QIcon::fromTheme(l.names.at(i), fallbackFor(l.names.at(i)));
}

} // namespace shell
