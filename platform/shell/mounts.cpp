/*
 * Builds the list of volumes shown to the user, finds the one that holds a path, and compares two
 * such lists. Each request reads the table afresh, either from the system through a filter or from
 * a replacement function kept in one shared static. MountOf works on the sorted result of
 * UserMounts, while DiffMounts reads no table and compares just the lists it is given.
 */
#include "platform/shell/mounts.h"

#include <QStorageInfo>

#include <algorithm>

namespace shell {
namespace {

MountSource& source()
{
    static MountSource s;
    return s;
}

bool isUserVisible(const QStorageInfo& info)
{
    if (!info.isValid() || !info.isReady())
        return false;
    const QString root = info.rootPath();
    if (root == QLatin1String("/"))
        return true;
    const QByteArray device = info.device();
    if (!device.startsWith("/dev/"))
        return false;
    // Mounts that a system keeps for itself (boot, container bind mounts of
    // single files, snap images) are not volumes the user browses.
    if (device.startsWith("/dev/loop"))
        return false;
    static const char* const mediaRoots[] = {"/media/", "/run/media/", "/mnt/", "/home"};
    for (const char* prefix : mediaRoots) {
        if (root.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

QList<MountEntry> systemMounts()
{
    QList<MountEntry> out;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& info : volumes) {
        if (!isUserVisible(info))
            continue;
        MountEntry e;
        e.root = info.rootPath();
        e.label = info.name();
        // Mounts stacked on one point share a root, so the first one reported is kept and no root
        // is listed twice.
        if (std::none_of(out.begin(), out.end(), [&](const MountEntry& m) { return m.root == e.root; }))
            out.push_back(e);
    }
    if (std::none_of(out.begin(), out.end(), [](const MountEntry& m) { return m.root == QLatin1String("/"); }))
        out.push_back(MountEntry{QStringLiteral("/"), QString()});
    return out;
}

} // namespace

QList<MountEntry> UserMounts()
{
    QList<MountEntry> mounts = source() ? source()() : systemMounts();
    std::sort(mounts.begin(), mounts.end(), [](const MountEntry& a, const MountEntry& b) {
        const bool ra = a.root == QLatin1String("/");
        const bool rb = b.root == QLatin1String("/");
        if (ra != rb)
            return ra;
        return a.root < b.root;
    });
    return mounts;
}

MountEntry MountOf(const QString& path)
{
    MountEntry best{QStringLiteral("/"), QString()};
    for (const MountEntry& m : UserMounts()) {
        if (m.root == QLatin1String("/")) {
            if (best.root == QLatin1String("/"))
                best = m;
            continue;
        }
        // The added slash keeps /mnt/usb2 from counting as inside /mnt/usb; nested mounts are
        // settled by the longer root.
        const bool inside = path == m.root || path.startsWith(m.root + QLatin1Char('/'));
        if (inside && (best.root == QLatin1String("/") || m.root.size() > best.root.size()))
            best = m;
    }
    return best;
}

// The old source is saved before it is replaced, so nested scopes must end in reverse order to
// restore the right one.
ScopedMountSource::ScopedMountSource(MountSource s) : m_previous(source())
{
    source() = std::move(s);
}

ScopedMountSource::~ScopedMountSource()
{
    source() = m_previous;
}

// Entries are matched by root alone, so a changed label at the same mount point gives no change.
// Departures come first, then arrivals: going from /, /mnt/a to /, /mnt/b reports a as gone, then
// b as new.
QList<MountChange> DiffMounts(const QList<MountEntry>& before, const QList<MountEntry>& after)
{
    QList<MountChange> changes;
    auto has = [](const QList<MountEntry>& list, const QString& root) {
        return std::any_of(list.begin(), list.end(), [&](const MountEntry& m) { return m.root == root; });
    };
    for (const MountEntry& m : before) {
        if (!has(after, m.root))
            changes.push_back(MountChange{m, false});
    }
    for (const MountEntry& m : after) {
        if (!has(before, m.root))
            changes.push_back(MountChange{m, true});
    }
    return changes;
}

} // namespace shell
