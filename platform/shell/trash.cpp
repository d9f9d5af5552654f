/*
 * Moves an item into a trash folder on its own device with a single rename. MoveToTrash() picks
 * the home trash or one at the volume's top, creates the folders, then tries numbered names until
 * one is free. For each try the info file is written first and the item renamed after it; if a
 * later step of the try fails, the info file is removed again so that no entry is left without its
 * item.
 */
#include "platform/shell/trash.h"

#include "platform/shell/pathbytes.h"
#include "platform/shell/shellfolder.h"

#include <QDateTime>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {
namespace {

bool makeFolder(const QByteArray& path)
{
    // EEXIST alone is not enough, since a plain file may hold the name; the stat call confirms a
    // folder and accepts a link to one.
    if (::mkdir(path.constData(), 0700) == 0 || errno == EEXIST) {
        struct stat st {};
        return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    return false;
}

bool makeFolders(const QByteArray& path)
{
    // Starting at 1 skips the root slash. For "/a/b" the loop makes "/a" and the last call makes
    // "/a/b".
    for (qsizetype i = 1; i < path.size(); ++i) {
        if (path.at(i) == '/' && !makeFolder(path.left(i)))
            return false;
    }
    return makeFolder(path);
}

// The top of the volume that holds path: the last folder up the way that is
// still on the same device.
QByteArray volumeTop(const QByteArray& path, dev_t device)
{
    QByteArray top = path;
    for (;;) {
        // With /mnt/usb mounted, "/mnt/usb/docs" climbs to "/mnt/usb" and stops there, because
        // "/mnt" is on another device.
        const qsizetype slash = top.lastIndexOf('/');
        const QByteArray up = slash <= 0 ? QByteArray("/") : top.left(slash);
        struct stat st {};
        if (::stat(up.constData(), &st) != 0 || st.st_dev != device)
            return top;
        if (up == "/")
            return up;
        top = up;
    }
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            // A signal may interrupt the call before anything is written, so the same range is
            // tried again. After a partial write the loop goes on from done.
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace

QString MoveToTrash(const QString& input, int* errorCode)
{
    int dummy = 0;
    int* err = errorCode ? errorCode : &dummy;
    QByteArray path = PathToBytes(input);
    // With a trailing slash, lstat would follow a link to its target, and the base name taken
    // further down would be empty.
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    struct stat st {};
    if (!path.startsWith('/') || path == "/" || ::lstat(path.constData(), &st) != 0) {
        *err = path.startsWith('/') ? (errno ? errno : EINVAL) : EINVAL;
        return QString();
    }

    // Which trash: the home trash when the file shares its device.
    QByteArray trash = PathToBytes(HomeTrashFolder());
    QByteArray infoPath = path;
    {
        QByteArray probe = trash;
        struct stat ts {};
        // The trash may not exist yet, so its nearest existing parent tells which device it would
        // be created on.
        while (::stat(probe.constData(), &ts) != 0 && probe.contains('/'))
            probe = probe.left(std::max<qsizetype>(1, probe.lastIndexOf('/')));
        // rename cannot cross file systems, so an item on another device needs a trash of its own
        // volume.
        if (ts.st_dev != st.st_dev) {
            const QByteArray slash = path.left(std::max<qsizetype>(1, path.lastIndexOf('/')));
            const QByteArray top = volumeTop(slash, st.st_dev);
            // A top of "/" is replaced by nothing, which gives "/.Trash-1000" for user 1000 rather
            // than a double slash.
            trash = (top == "/" ? QByteArray() : top) + "/.Trash-" + QByteArray::number(::getuid());
            // The info of a volume's trash names the file relative to the top.
            infoPath = top == "/" ? path.mid(1) : path.mid(top.size() + 1);
        }
    }
    const QByteArray files = trash + "/files";
    const QByteArray info = trash + "/info";
    if (!makeFolders(files) || !makeFolders(info)) {
        *err = errno ? errno : EACCES;
        return QString();
    }

    const QByteArray base = path.mid(path.lastIndexOf('/') + 1);
    // Slashes stay as they are and other special bytes are escaped: "my file" becomes "my%20file".
    const QByteArray text = "[Trash Info]\nPath=" + infoPath.toPercentEncoding("/")
                            + "\nDeletionDate="
                            + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1()
                            + "\n";
    for (int n = 1; n < 10000; ++n) {
        // A second "a.txt" becomes "a.txt.2", the next "a.txt.3", up to 9999.
        const QByteArray name = n == 1 ? base : base + "." + QByteArray::number(n);
        const QByteArray infoFile = info + "/" + name + ".trashinfo";
        // The info file is made first and exclusively: it reserves the name.
        const int fd = ::open(infoFile.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            *err = errno;
            return QString();
        }
        const bool written = writeAll(fd, text);
        ::close(fd);
        if (!written) {
            ::unlink(infoFile.constData());
            *err = EIO;
            return QString();
        }
        const QByteArray target = files + "/" + name;
        struct stat existing {};
        // rename would silently replace an existing file, so a name taken in the files folder,
        // even without an info file, is given up and the next number tried.
        if (::lstat(target.constData(), &existing) == 0) {
            ::unlink(infoFile.constData());
            continue;
        }
        if (::rename(path.constData(), target.constData()) == 0)
            return PathFromBytes(target);
        // Saved at once, because the unlink that follows may change errno.
        const int e = errno;
        ::unlink(infoFile.constData());
        *err = e;
        return QString();
    }
    *err = EEXIST;
    return QString();
}

} // namespace shell
