#include "foundation/codes/inplacewrite.h"

#include "foundation/codes/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// The whole of data at offset 0; 0 or the errno of the first failure.
int writeAllAt(int fd, std::string_view data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t w = ::pwrite(fd, data.data() + done, data.size() - done, static_cast<off_t>(done));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (w == 0)
            return EIO;
        done += static_cast<std::size_t>(w);
    }
    return 0;
}

// The file holds exactly data, on the disk; 0 or the errno of the failure.
int rewrite(int fd, std::string_view data)
{
    if (const int err = writeAllAt(fd, data))
        return err;
    if (::ftruncate(fd, static_cast<off_t>(data.size())) != 0)
        return errno;
    if (::fsync(fd) != 0)
        return errno;
    return 0;
}

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // Closing reports the last write errors of some file systems.
    int close()
    {
        const int r = ::close(m_fd);
        m_fd = -1;
        return r == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

}  // namespace

void WriteFileInPlace(const QString& fileName, const QString& target, std::string_view bytes,
    const QString& backupFolder)
{
    Fd fd(::open(QFile::encodeName(target).constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        throw TextFileError(fileName, errnoText(errno));
    const std::string old = ReadRegularFile(target);

    // The copy of the old bytes, flushed before the file is touched.
    QDir().mkpath(backupFolder);
    QTemporaryFile backup(QDir(backupFolder).filePath(QFileInfo(target).fileName() + QStringLiteral(".XXXXXX")));
    if (!backup.open())
        throw TextFileError(fileName, QStringLiteral("no copy of the old file could be kept: ") + backup.errorString());
    if (backup.write(old.data(), static_cast<qint64>(old.size())) != static_cast<qint64>(old.size()) || !backup.flush()
        || ::fsync(backup.handle()) != 0)
        throw TextFileError(fileName, QStringLiteral("no copy of the old file could be kept: ") + backup.errorString());

    // Room for the new bytes before the old ones are overwritten, so that a
    // full disk is found while the file is still whole. File systems that
    // cannot reserve go on without it.
    if (bytes.size() > old.size()) {
        int r;
        do {
            r = ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size()));
        } while (r != 0 && errno == EINTR);
        if (r != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
            throw TextFileError(fileName, errnoText(errno));
    }

    int err = rewrite(fd.get(), bytes);
    if (err == 0)
        err = fd.close();
    if (err == 0)
        return;  // the copy goes with `backup`

    // Part of the new bytes may be in the file: the old ones go back.
    const QString reason = errnoText(err);
    Fd again(fd.get() >= 0 ? ::dup(fd.get()) : ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CLOEXEC));
    if (again.get() >= 0 && rewrite(again.get(), old) == 0 && again.close() == 0)
        throw TextFileError(fileName, reason);
    backup.setAutoRemove(false);
    throw TextFileError(fileName, reason, backup.fileName());
}
