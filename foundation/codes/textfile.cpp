#include "foundation/codes/textfile.h"

#include "foundation/codes/inplacewrite.h"
#include "foundation/folders.h"
#include "platform/text/cp932codec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TextFileError::TextFileError(const QString& fileName, const QString& reason, const QString& backupPath)
    : std::runtime_error((fileName + QStringLiteral(": ") + reason).toStdString())
    , m_fileName(fileName)
    , m_reason(reason)
    , m_backupPath(backupPath)
{
}

namespace {

QString errnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

class FdCloser {
public:
    explicit FdCloser(int fd) : m_fd(fd) {}
    ~FdCloser() { ::close(m_fd); }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

private:
    int m_fd;
};

bool isRegularOrMissing(const QString& path, bool* exists)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        *exists = false;
        return true;
    }
    *exists = true;
    return S_ISREG(st.st_mode);
}

inline bool allAscii8(const unsigned char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return (v & 0x8080808080808080ULL) == 0;
}

// 1-based line of a byte offset; CR, LF and CRLF each end one line.
int lineOfOffset(std::string_view text, std::size_t offset)
{
    int line = 1;
    const std::size_t end = std::min(offset, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
        } else if (text[i] == '\r') {
            if (i + 1 < end && text[i + 1] == '\n')
                ++i;
            ++line;
        }
    }
    return line;
}

// The length of the well-formed UTF-8 sequence (RFC 3629) at the start of
// bytes: 1 for an ASCII byte, 2-4 for a sequence, 0 when it is malformed or cut.
std::size_t Utf8SequenceLength(std::string_view bytes)
{
    if (bytes.empty())
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;  // the range of the second byte
    unsigned char high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0;  // below: an overlong form
        else if (b == 0xED)
            high = 0x9F; // above: a surrogate
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;  // below: an overlong form
        else if (b == 0xF4)
            high = 0x8F; // above: past U+10FFFF
    } else {
        return 0;        // a trail byte, C0, C1 or F5-FF
    }
    if (bytes.size() < length || p[1] < low || p[1] > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((p[k] & 0xC0) != 0x80)
            return 0;
    return length;
}

} // namespace

std::string ReadRegularFile(const QString& fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    // Non-blocking open, so that a FIFO named by mistake does not hang us
    // before it is refused.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw TextFileError(fileName, errnoText(errno));
    FdCloser closer(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw TextFileError(fileName, errnoText(errno));
    if (!S_ISREG(st.st_mode))
        throw TextFileError(fileName, QStringLiteral("not a regular file"));
    std::string out;
    cp932::reserveLarge(out, static_cast<std::size_t>(st.st_size));
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    char spill[65536];
    for (;;) {
        // Into the buffer while it has room; past its end (the file grew while
        // we read it) through a small one.
        const bool full = got == out.size();
        char* to = full ? spill : out.data() + got;
        const std::size_t room = full ? sizeof spill : out.size() - got;
        const ssize_t r = ::read(fd, to, room);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            throw TextFileError(fileName, errnoText(errno));
        }
        if (r == 0)
            break;
        if (full) {
            out.append(spill, static_cast<std::size_t>(r));
            got = out.size();
        } else {
            got += static_cast<std::size_t>(r);
        }
    }
    out.resize(got);
    return out;
}

void WriteFileAtomically(const QString& fileName, std::string_view bytes)
{
    QString target = fileName;
    const QFileInfo info(fileName);
    if (info.isSymLink()) {
        // Write through the link: the link stays, its target gets the text.
        const QString canonical = info.canonicalFilePath();
        target = canonical.isEmpty() ? info.symLinkTarget() : canonical;
    }
    bool exists = false;
    if (!isRegularOrMissing(target, &exists))
        throw TextFileError(fileName, QStringLiteral("not a regular file"));
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old {};
    if (exists && ::stat(targetName.constData(), &old) != 0)
        exists = false;

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        // A folder we may not create files in still lets us rewrite a file we
        // may write: then the file is written in place, its old bytes kept
        // until the new ones are safe.
        if (exists) {
            WriteFileInPlace(fileName, target, bytes, GetProfileFolder() + QStringLiteral("Temp/"));
            return;
        }
        throw TextFileError(fileName, file.errorString());
    }
    qint64 done = 0;
    const auto total = static_cast<qint64>(bytes.size());
    while (done < total) {
        const qint64 w = file.write(bytes.data() + done, total - done);
        if (w <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            throw TextFileError(fileName, reason);
        }
        done += w;
    }
    if (!file.commit())
        throw TextFileError(fileName, file.errorString());
    // The new file takes the place of the old one: it keeps its mode and,
    // where we may set them, its owner and group.
    struct stat now {};
    if (exists && ::stat(targetName.constData(), &now) == 0) {
        if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid)
            && ::chown(targetName.constData(), old.st_uid, old.st_gid) != 0) {
            // not permitted: the file stays ours
        }
        if ((now.st_mode & 07777) != (old.st_mode & 07777))
            ::chmod(targetName.constData(), old.st_mode & 07777);
    }
}

int Utf8ByteClass(std::uint8_t b)
{
    if (b < 0x80)
        return 8;
    if (b < 0xC0)
        return 9;
    if (b < 0xE0)
        return 2;
    if (b < 0xF0)
        return 3;
    return 5;
}

TTextfileManager::TTextfileManager(const TextCodeOptions& options)
    : m_options(options)
{
}

void TTextfileManager::LoadFromFileRaw(const QString& fileName)
{
    Text = ReadRegularFile(fileName);
}

void TTextfileManager::SaveToFileRaw(const QString& fileName) const
{
    WriteFileAtomically(fileName, Text);
}

bool TTextfileManager::IsUtf8Bytes(std::string_view stream)
{
    // Every byte from the first: between characters a single byte changes
    // nothing and a stray trail byte fails; a lead must be followed by its
    // trail bytes and make a well-formed sequence (RFC 3629: no overlong form,
    // no surrogate, nothing past U+10FFFF). At least one sequence is needed.
    const auto* p = reinterpret_cast<const unsigned char*>(stream.data());
    const std::size_t n = stream.size();
    bool sawSequence = false;
    std::size_t i = 0;
    while (i < n) {
        if (i + 4 <= n) {
            // Fast forms of the common steps, four bytes at a time.
            std::uint32_t v;
            std::memcpy(&v, p + i, 4);
            if ((v & 0x80u) == 0) {
                i += (i + 8 <= n && allAscii8(p + i)) ? 8 : 1;
                continue;
            }
            // A lead E1-EC or EE-EF and two trails: every such sequence is well formed.
            if ((v & 0x00C0C0F0u) == 0x008080E0u && p[i] != 0xE0 && p[i] != 0xED) {
                i += 3;
                sawSequence = true;
                continue;
            }
        }
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(stream.substr(i));
        if (length == 0)
            return false;
        i += length;
        sawSequence = true;
    }
    return sawSequence;
}

bool TTextfileManager::IsUtf8Stream(std::string_view stream) const
{
    if (!m_options.LoadToConvUTF)
        return false;
    return IsUtf8Bytes(stream);
}

int TTextfileManager::LoadFromFile(const QString& fileName)
{
    Text.clear();
    Lost = 0;
    FirstLostLine = 0;
    std::string bytes = ReadRegularFile(fileName);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();

    auto takeConverted = [&](SjisString text, const cp932::Loss& loss) {
        Text = std::move(text.bytes());
        Lost = loss.count;
        if (loss.count > 0)
            FirstLostLine = lineOfOffset(Text, loss.firstOffset);
    };

    // A file of the mark alone is an empty text in the mark's code (an empty
    // document saved with its mark), so that the next save keeps the mark.
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        cp932::Loss loss;
        takeConverted(cp932::fromUtf16leCounted(std::string_view(bytes).substr(2), loss), loss);
        return tlUtf16Bom;
    }
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        // Malformed sequences become the default character (and count as lost)
        // rather than emptying the whole text.
        cp932::Loss loss;
        takeConverted(cp932::fromUtf8Counted(std::string_view(bytes).substr(3), loss), loss);
        return tlUtf8Bom;
    }
    if (IsUtf8Stream(bytes)) {
        cp932::Loss loss;
        takeConverted(cp932::fromUtf8Counted(bytes, loss), loss);
        return tlUtf8;
    }
    int replaced = 0;
    std::size_t first = std::string::npos;
    for (char* z = static_cast<char*>(std::memchr(bytes.data(), 0, n)); z;) {
        *z = ' ';
        ++replaced;
        const std::size_t at = static_cast<std::size_t>(z - bytes.data());
        if (first == std::string::npos)
            first = at;
        z = at + 1 < n ? static_cast<char*>(std::memchr(z + 1, 0, n - at - 1)) : nullptr;
    }
    Text = std::move(bytes);
    if (replaced > 0) {
        Lost = replaced;
        FirstLostLine = lineOfOffset(Text, first);
        return tlNulReplaced;
    }
    return tlPlain;
}

void TTextfileManager::SaveToFile(const QString& fileName, int kind, int* lost) const
{
    switch (kind) {
    case twUtf16Bom:
        WriteFileAtomically(fileName, "\xFF\xFE" + cp932::toUtf16le(Text, lost));
        break;
    case twUtf8Bom:
        WriteFileAtomically(fileName, "\xEF\xBB\xBF" + cp932::toUtf8(Text, lost));
        break;
    case twUtf8:
        WriteFileAtomically(fileName, cp932::toUtf8(Text, lost));
        break;
    default:
        WriteFileAtomically(fileName, Text);
        break;
    }
}
