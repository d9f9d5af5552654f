#pragma once

#include <QList>
#include <QString>

#include <functional>

// The volumes a user sees: "/" and the mounted file systems of disks and
// media (no kernel or container pseudo file systems). Tests replace the
// table with a source of their own.
namespace shell {

struct MountEntry {
    QString root;   // mount point, no trailing slash ("/" for the root)
    QString label;  // volume label, '' when it has none
    bool operator==(const MountEntry& o) const { return root == o.root && label == o.label; }
};

// The user-visible mounts, "/" first, the others sorted by mount point.
QList<MountEntry> UserMounts();
// The mount whose root holds path (the longest match); "/" when none other does.
MountEntry MountOf(const QString& path);

using MountSource = std::function<QList<MountEntry>()>;
// Replaces the mount table for the lifetime of the object.
class ScopedMountSource {
public:
    explicit ScopedMountSource(MountSource source);
    ~ScopedMountSource();
    ScopedMountSource(const ScopedMountSource&) = delete;
    ScopedMountSource& operator=(const ScopedMountSource&) = delete;

private:
    MountSource m_previous;
};

// A mount that came or went between two tables (arrival true: it came).
struct MountChange {
    MountEntry mount;
    bool arrival = false;
};
QList<MountChange> DiffMounts(const QList<MountEntry>& before, const QList<MountEntry>& after);

} // namespace shell
