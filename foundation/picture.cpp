/*
 * Loads pictures either through a loader registered for the file's extension or through Qt's image
 * readers, and keeps the list of those registrations. A load first makes sure the path is a
 * readable regular file, then looks up the extension and falls back to Qt when nothing matches.
 * Failures found here come back as a TPicture with an error and no image. The registrations and
 * the viewer callback are process-wide state without a lock.
 */
#include "foundation/picture.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

#include <sys/stat.h>

namespace {

// Built on the first call, so a registration made from another file's static initialiser already
// finds a constructed list.
QList<TPictureFileFormat>& formats()
{
    static QList<TPictureFileFormat> list;
    return list;
}

TPictureViewerOpener& viewerOpener()
{
    static TPictureViewerOpener opener;
    return opener;
}

// Room for the largest allowed picture at four bytes a pixel, in megabytes.
constexpr int kAllocationLimitMB = int(kMaxPicturePixels * 4 / (1024 * 1024)) + 1;

TPicture failed(TPictureError error, const QString& message, QSize size = {})
{
    TPicture p;
    p.error = error;
    p.message = message;
    p.size = size;
    return p;
}

TPicture readWith(QImageReader& reader)
{
    // The contents outrank the extension: PNG data in a file named .jpg is read as PNG.
    reader.setDecideFormatFromContent(true);
    // The limit is 257: 8192 × 8192 × 4 bytes is 256 MB, plus one. It also bounds pictures whose
    // size the reader cannot tell beforehand.
    reader.setAllocationLimit(kAllocationLimitMB);
    const QSize size = reader.size();
    // An invalid size means that the format does not give one before decoding, so only a known
    // size can be refused here.
    if (size.isValid() && !PictureSizeAllowed(size.width(), size.height()))
        return failed(TPictureError::TooLarge, QString(), size);
    QImage image = reader.read();
    if (image.isNull()) {
        const TPictureError error = reader.error() == QImageReader::FileNotFoundError
                                            || reader.error() == QImageReader::DeviceError
                                        ? TPictureError::CannotOpen
                                        : TPictureError::InvalidGraphic;
        return failed(error, reader.errorString(), size.isValid() ? size : QSize());
    }
    TPicture p;
    // Must come before the move, which takes the data out of image.
    p.size = image.size();
    p.image = std::move(image);
    return p;
}

} // namespace

// Each side is bounded before the multiplication, so the product stays within 2^52 and cannot
// overflow. 16384 × 4096 is exactly at the limit and passes; 8193 × 8192 does not.
bool PictureSizeAllowed(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= kMaxPicturePixels && height <= kMaxPicturePixels
           && width * height <= kMaxPicturePixels;
}

void RegisterFileFormat(const QString& extension, const QString& description, const TGraphicClass* graphicClass)
{
    if (extension.isEmpty() || !graphicClass)
        return;
    auto& list = formats();
    // Going backwards, a removal shifts only entries already visited. Afterwards an extension has
    // one entry at most, so the first match in GraphicClassForFile is the only one.
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (list[i].extension.compare(extension, Qt::CaseInsensitive) == 0)
            list.removeAt(i);
    // Only the pointer is kept, so the class must outlive its registration.
    list.append({extension, description, graphicClass});
}

void UnregisterGraphicClass(const TGraphicClass* graphicClass)
{
    auto& list = formats();
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (list[i].graphicClass == graphicClass)
            list.removeAt(i);
}

QList<TPictureFileFormat> RegisteredFileFormats()
{
    return formats();
}

const TGraphicClass* GraphicClassForFile(const QString& fileName)
{
    // Only the part after the last dot counts: "a.tar.gz" gives "gz".
    const QString ext = QFileInfo(fileName).suffix();
    if (ext.isEmpty())
        return nullptr;
    for (const TPictureFileFormat& f : formats())
        if (f.extension.compare(ext, Qt::CaseInsensitive) == 0)
            return f.graphicClass;
    return nullptr;
}

bool IsRegularFile(const QString& path)
{
    struct stat st {};
    // stat does not open the file, so asking about a FIFO does not block.
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

TPicture LoadPictureFromFile(const QString& fileName)
{
    // A FIFO or a device would block the reader or never end.
    if (!IsRegularFile(fileName))
        return failed(TPictureError::CannotOpen, QStringLiteral("not a regular file"));
    if (!QFileInfo(fileName).isReadable())
        return failed(TPictureError::CannotOpen, QStringLiteral("not readable"));
    // The pixel bound is applied in readWith, so a registered class has to apply it itself.
    if (const TGraphicClass* cls = GraphicClassForFile(fileName))
        return cls->LoadFromFile(fileName);
    return ReadPictureWithQt(fileName);
}

TPicture ReadPictureWithQt(const QString& fileName)
{
    QImageReader reader(fileName);
    return readWith(reader);
}

TPicture ReadPictureWithQt(QIODevice& device, const QString& nameHint)
{
    QImageReader reader(&device, QFileInfo(nameHint).suffix().toLatin1());
    return readWith(reader);
}

QString PictureSizeText(QSize size)
{
    return QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
}

QStringList PictureFilePatterns()
{
    QStringList patterns;
    QSet<QString> seen;
    auto add = [&](const QString& ext) {
        // Lower case comes first, so "JPG" and "jpg" give one "*.jpg". The list keeps the order,
        // registered extensions before Qt's.
        const QString e = ext.toLower();
        if (!e.isEmpty() && !seen.contains(e)) {
            seen.insert(e);
            patterns << QStringLiteral("*.") + e;
        }
    };
    for (const TPictureFileFormat& f : formats())
        add(f.extension);
    for (const QByteArray& f : QImageReader::supportedImageFormats())
        add(QString::fromLatin1(f));
    return patterns;
}

// An empty function turns the viewer off again, since ShowPictureViewer tests for it.
void SetPictureViewerOpener(TPictureViewerOpener opener)
{
    viewerOpener() = std::move(opener);
}

void ShowPictureViewer(const QString& path, bool modal)
{
    if (viewerOpener())
        viewerOpener()(path, modal);
}
