/*
 * Copies, moves, renames and deletes files and folder trees with system calls, asking and
 * reporting through message boxes. FileOperation runs one Operation, whose Run checks the request,
 * asks about a delete, settles a rename at once, and else takes the sources in turn, stopping at
 * the first failure. Errors travel as errno values with 0 for success. A cancel also gives 0 and
 * shows in anyOperationsAborted, so that flag has to be tested after a step that can ask or show
 * progress. Paths stay bytes inside and become text for display.
 */
#include "platform/shell/fileoperation.h"

#include "platform/shell/pathbytes.h"
#include "platform/shell/trash.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QProgressDialog>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace shell {
namespace {

QByteArray parentOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// Expects a path without a trailing slash: '/a/b' gives 'b', but '/a/b/' would give an empty name.
// That is why Run trims its paths first.
QByteArray baseOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray trimmed(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

QString shown(const QByteArray& path)
{
    return ShowableName(PathFromBytes(path));
}

// Removes a tree without following links: a folder is opened with
// O_NOFOLLOW, its entries are removed through the open folder.
int removeAt(int dirfd, const char* name)
{
    struct stat st {};
    // The entry itself is examined, not what a link points to, so a link to a folder is unlinked
    // like a file and the folder stays whole.
    if (::fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(dirfd, name, 0) == 0 ? 0 : errno;
    // O_NOFOLLOW makes the open fail when the folder has been swapped for a link since the look
    // above.
    const int fd = ::openat(dirfd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // On success the stream owns fd and closedir closes it; fd is closed by hand just when
    // fdopendir fails.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int e = errno;
        ::close(fd);
        return e;
    }
    int result = 0;
    while (dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        if (IsDotEntry(n))
            continue;
        result = removeAt(fd, n);
        if (result != 0)
            break;
    }
    ::closedir(dir);
    if (result != 0)
        return result;
    return ::unlinkat(dirfd, name, AT_REMOVEDIR) == 0 ? 0 : errno;
}

int removeTree(const QByteArray& path)
{
    const QByteArray parent = parentOf(path);
    const int fd = ::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int r = removeAt(fd, baseOf(path).constData());
    ::close(fd);
    return r;
}

int copyFileContents(const QByteArray& from, const QByteArray& to, const struct stat& st)
{
    const int in = ::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return errno;
    // The umask may take bits away from this mode, so fchmod sets them again after the copy.
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        return e;
    }
    int result = 0;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result = errno;
            break;
        }
        ssize_t done = 0;
        while (done < n) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                result = errno;
                break;
            }
            done += w;
        }
        if (result != 0)
            break;
    }
    ::fchmod(out, st.st_mode & 07777);
    // Set after the last write, since writing would move the modification time again.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    // Some file systems report a failed write only at close, so its result counts too, unless an
    // earlier error is already held.
    if (::close(out) != 0 && result == 0)
        result = errno;
    ::close(in);
    if (result != 0)
        ::unlink(to.constData());
    return result;
}

class Operation {
public:
    explicit Operation(FileOperationRequest& r) : m_r(r) {}

    int Run();

private:
    bool confirm(const QString& text, QMessageBox::StandardButtons buttons, bool* all = nullptr);
    void error(const QByteArray& path, int code, const QString& what);
    bool step(const QByteArray& path);
    int copyTree(const QByteArray& from, const QByteArray& to);
    // The target for one source (copy, move), '' when the user skipped it.
    int target(const QByteArray& from, QByteArray& to);
    QByteArray uniqueName(const QByteArray& folder, const QByteArray& name, const char* suffix);

    FileOperationRequest& m_r;
    std::unique_ptr<QProgressDialog> m_progress;
    int m_done = 0;
    bool m_replaceAll = false;
};

// Yes, Yes to all and OK answer true. No answers false without aborting, which lets Run skip one
// file and go on; any other answer, such as Cancel, also marks the whole operation as aborted.
bool Operation::confirm(const QString& text, QMessageBox::StandardButtons buttons, bool* all)
{
    ui::MessageRequest q;
    q.owner = m_r.owner;
    q.content = text;
    q.icon = QMessageBox::Question;
    q.buttons = buttons;
    q.defaultButton = QMessageBox::Yes;
    const QMessageBox::StandardButton a = ui::ShowMessageBox(q);
    if (all && a == QMessageBox::YesToAll)
        *all = true;
    if (a == QMessageBox::Yes || a == QMessageBox::YesToAll || a == QMessageBox::Ok)
        return true;
    if (a != QMessageBox::No)
        m_r.anyOperationsAborted = true;
    return false;
}

void Operation::error(const QByteArray& path, int code, const QString& what)
{
    if (m_r.flags & FOF_NOERRORUI)
        return;
    ui::MessageRequest m;
    m.owner = m_r.owner;
    m.content = QStringLiteral("'%1' を%2できません: %3").arg(shown(path), what, QString::fromLocal8Bit(std::strerror(code)));
    m.icon = QMessageBox::Critical;
    ui::ShowMessageBox(m);
}

// Called before an item is handled; false means the user cancelled. Without a progress window
// (FOF_SILENT) nothing can be cancelled here.
bool Operation::step(const QByteArray& path)
{
    if (!m_progress)
        return true;
    m_progress->setLabelText(shown(path));
    m_progress->setValue(++m_done);
    QApplication::processEvents();
    if (m_progress->wasCanceled()) {
        m_r.anyOperationsAborted = true;
        return false;
    }
    return true;
}

// Puts a number before the extension, from 2 up, until a name is free: with the suffix ' (' the
// name 'a.txt' becomes 'a (2).txt', then 'a (3).txt'. A leading dot starts no extension, so '.rc'
// becomes '.rc (2)'. Empty when the numbers up to 99999 are used up.
QByteArray Operation::uniqueName(const QByteArray& folder, const QByteArray& name, const char* suffix)
{
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray stem = dot > 0 ? name.left(dot) : name;
    const QByteArray ext = dot > 0 ? name.mid(dot) : QByteArray();
    for (int n = 2; n < 100000; ++n) {
        const QByteArray candidate = stem + suffix + QByteArray::number(n) + ")" + ext;
        struct stat st {};
        if (::lstat((folder + "/" + candidate).constData(), &st) != 0)
            return folder + "/" + candidate;
    }
    return QByteArray();
}

// Copies one item and, for a folder, its entries by calling itself. A cancel ends it with 0 and a
// partial copy, so the caller has to look at anyOperationsAborted before taking 0 as done.
int Operation::copyTree(const QByteArray& from, const QByteArray& to)
{
    struct stat st {};
    if (::lstat(from.constData(), &st) != 0)
        return errno;
    if (!step(from))
        return 0;
    if (S_ISLNK(st.st_mode)) {
        // readlink writes no terminating zero; the length it returns cuts the buffer to the link
        // text.
        QByteArray link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(from.constData(), link.data(), size_t(link.size()));
        if (n < 0)
            return errno;
        link.truncate(n);
        return ::symlink(link.constData(), to.constData()) == 0 ? 0 : errno;
    }
    if (S_ISREG(st.st_mode))
        return copyFileContents(from, to, st);
    if (S_ISFIFO(st.st_mode))
        return ::mkfifo(to.constData(), st.st_mode & 07777) == 0 ? 0 : errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTSUP;  // sockets and devices are never opened or copied
    // The owner bits are added so that entries can be created in the copy of a read-only folder:
    // 0555 becomes 0755 while it is filled, and chmod puts 0555 back at the end.
    if (::mkdir(to.constData(), (st.st_mode & 07777) | 0700) != 0)
        return errno;
    if (m_r.flags & FOF_NORECURSION)
        return 0;
    DIR* dir = ::opendir(from.constData());
    if (!dir)
        return errno;
    int result = 0;
    while (dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        if (IsDotEntry(n))
            continue;
        result = copyTree(from + "/" + n, to + "/" + n);
        if (result != 0 || m_r.anyOperationsAborted)
            break;
    }
    ::closedir(dir);
    ::chmod(to.constData(), st.st_mode & 07777);
    return result;
}

// Frees the name before anything is written there, and may change it: to a numbered one, or to
// empty after No. Cancel empties it as well but also sets the abort flag, so Run tests the flag
// first.
int Operation::target(const QByteArray& from, QByteArray& to)
{
    struct stat st {};
    if (::lstat(to.constData(), &st) != 0)
        return 0;
    if (to == from) {
        // A copy into its own folder gets a name of its own.
        to = uniqueName(parentOf(to), baseOf(to), " (");
        return to.isEmpty() ? EEXIST : 0;
    }
    if (m_r.flags & FOF_RENAMEONCOLLISION) {
        to = uniqueName(parentOf(to), baseOf(to), " (");
        return to.isEmpty() ? EEXIST : 0;
    }
    struct stat fs {};
    ::lstat(from.constData(), &fs);
    if (S_ISDIR(st.st_mode) || S_ISDIR(fs.st_mode)) {
        // A folder is never merged into or replaced by another item.
        error(to, EEXIST, m_r.function == FO_MOVE ? QStringLiteral("移動") : QStringLiteral("コピー"));
        return EEXIST;
    }
    if (!(m_r.flags & FOF_NOCONFIRMATION) && !m_replaceAll) {
        const QString q = QStringLiteral("このフォルダには既に '%1' という名前のファイルがあります。\n\n置き換えますか?")
                              .arg(shown(baseOf(to)));
        if (!confirm(q, QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::Cancel,
                     &m_replaceAll)) {
            to.clear();
            return 0;
        }
    }
    if (::unlink(to.constData()) != 0)
        return errno;
    return 0;
}

int Operation::Run()
{
    QList<QByteArray> sources;
    for (const QString& s : m_r.from) {
        if (!s.isEmpty())
            sources.push_back(trimmed(PathToBytes(s)));
    }
    if (sources.isEmpty())
        return EINVAL;
    const bool multi = m_r.flags & FOF_MULTIDESTFILES;
    if (m_r.function != FO_DELETE && (m_r.to.isEmpty() || (multi && m_r.to.size() < sources.size())))
        return EINVAL;

    if (m_r.function == FO_DELETE && !(m_r.flags & FOF_NOCONFIRMATION)) {
        const bool undo = m_r.flags & FOF_ALLOWUNDO;
        const QString what = sources.size() == 1 ? QStringLiteral("'%1' を").arg(shown(baseOf(sources.front())))
                                                 : QStringLiteral("これらの %1 個の項目を").arg(sources.size());
        if (!confirm(what + (undo ? QStringLiteral("ごみ箱に移動しますか?") : QStringLiteral("完全に削除しますか?")),
                     QMessageBox::Yes | QMessageBox::No)) {
            // confirm does not mark a No as aborted, but here No ends the whole operation.
            m_r.anyOperationsAborted = true;
            return 0;
        }
    }

    // Takes just the first source and target. A bare name lands in the source's folder: '/a/b.txt'
    // with 'c.txt' becomes '/a/c.txt'.
    if (m_r.function == FO_RENAME) {
        const QByteArray from = sources.front();
        QByteArray to = trimmed(PathToBytes(m_r.to.front()));
        if (!to.startsWith('/'))
            to = parentOf(from) + "/" + to;
        // Without this, the no-replace rename would refuse the item's own name with EEXIST.
        if (to == from)
            return 0;
        const int err = RenameNoReplace(from, to);
        if (err != 0)
            error(from, err, QStringLiteral("名前変更"));
        return err;
    }

    if (!(m_r.flags & FOF_SILENT)) {
        m_progress = std::make_unique<QProgressDialog>(m_r.owner);
        m_progress->setWindowTitle(m_r.progressTitle);
        m_progress->setCancelButtonText(QStringLiteral("キャンセル"));
        m_progress->setRange(0, 0);
        m_progress->setMinimumDuration(500);
        m_progress->setWindowModality(Qt::WindowModal);
    }

    for (int i = 0; i < sources.size(); ++i) {
        const QByteArray& from = sources.at(i);
        struct stat st {};
        if (::lstat(from.constData(), &st) != 0) {
            const int e = errno;
            error(from, e, QStringLiteral("処理"));
            return e;
        }
        if (m_r.function == FO_DELETE) {
            if (!step(from))
                return 0;
            int e = 0;
            if (m_r.flags & FOF_ALLOWUNDO) {
                if (MoveToTrash(PathFromBytes(from), &e).isEmpty() && e == 0)
                    e = EIO;
            } else {
                e = removeTree(from);
            }
            if (e != 0) {
                error(from, e, QStringLiteral("削除"));
                return e;
            }
            continue;
        }
        // With one target folder the source's own name is added: '/a/b.txt' to '/t' becomes
        // '/t/b.txt'.
        QByteArray to = trimmed(PathToBytes(multi ? m_r.to.at(i) : m_r.to.front()));
        if (!multi)
            to += "/" + baseOf(from);
        // A folder cannot go into itself: '/a/b' to '/a/b/c' gives '/a/b/c/b', which starts with
        // '/a/b/'. The added slash keeps a neighbour such as '/a/bc' allowed.
        if (S_ISDIR(st.st_mode) && (to == from || to.startsWith(from + "/")) && m_r.function == FO_MOVE) {
            error(from, EINVAL, QStringLiteral("移動"));
            return EINVAL;
        }
        if (S_ISDIR(st.st_mode) && to.startsWith(from + "/")) {
            error(from, EINVAL, QStringLiteral("コピー"));
            return EINVAL;
        }
        // A file moved to where it already is needs nothing; a copy there goes on and gets a
        // numbered name from target.
        if (m_r.function == FO_MOVE && to == from)
            continue;
        int e = target(from, to);
        if (e != 0)
            return e;
        if (m_r.anyOperationsAborted)
            return 0;
        if (to.isEmpty())
            continue;  // not replaced: skipped
        if (m_r.function == FO_MOVE) {
            if (!step(from))
                return 0;
            // Within one file system rename moves even a whole folder in one call; EXDEV says the
            // target lies on another one.
            if (::rename(from.constData(), to.constData()) == 0)
                continue;
            if (errno != EXDEV) {
                e = errno;
                error(from, e, QStringLiteral("移動"));
                return e;
            }
            // Another volume: copy, then remove the original.
            e = copyTree(from, to);
            // copyTree also answers 0 on a cancel, so the flag is tested too: the original goes
            // just after a complete copy.
            if (e == 0 && !m_r.anyOperationsAborted)
                e = removeTree(from);
        } else {
            e = copyTree(from, to);
        }
        if (e != 0) {
            error(from, e, m_r.function == FO_MOVE ? QStringLiteral("移動") : QStringLiteral("コピー"));
            return e;
        }
        if (m_r.anyOperationsAborted)
            return 0;
    }
    return 0;
}

// Unreadable folders and missing paths are passed over without an error, so the list may be
// shorter than the tree. Links are listed, not entered.
void walk(const QByteArray& path, QStringList& out)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return;
    if (!S_ISDIR(st.st_mode)) {
        out.push_back(PathFromBytes(path));
        return;
    }
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return;
    // Names are gathered first so that the folder is closed before going deeper, and sorted by
    // bytes because readdir promises no order.
    QList<QByteArray> names;
    while (dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        if (IsDotEntry(n))
            continue;
        names.push_back(QByteArray(n));
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const QByteArray& n : names)
        walk(path + "/" + n, out);
}

} // namespace

int RenameNoReplace(const QByteArray& from, const QByteArray& to)
{
#ifdef SYS_renameat2
    if (::syscall(SYS_renameat2, AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), 1u /* RENAME_NOREPLACE */) == 0)
        return 0;
    // ENOSYS (no such call in the kernel) and EINVAL (flag not supported by the file system) lead
    // to the plain way below; any other error, such as EEXIST, is final.
    if (errno != ENOSYS && errno != EINVAL)
        return errno;
#endif
    // A file system without the no-replace rename: refuse a name that exists.
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

int FileOperation(FileOperationRequest& request)
{
    request.anyOperationsAborted = false;
    Operation op(request);
    return op.Run();
}

QStringList FilesOfTree(const QString& path)
{
    QStringList out;
    walk(trimmed(PathToBytes(path)), out);
    return out;
}

} // namespace shell
