/*
 * Decodes pictures through import plug-ins and hands them on as QImage. TSPIGraphic offers a
 * source, either a file name or bytes in memory, to the candidate plug-ins until one answers a
 * bitmap that passes checkDib, and then owns the two blocks it got. TSPIBitmap writes those blocks
 * out as a BMP in memory and has the Qt reader read it back; it also runs the Qt reader as a
 * second way to load, before or after the plug-ins. At the end stands the graphic class registered
 * for plug-in formats, whose loader turns exceptions into fields of a TPicture.
 */
#include "images/spigraphic.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr qint64 kHeaderBytes = sizeof(SPI_BITMAPINFOHEADER);  // 40
constexpr qint64 kFileHeaderBytes = sizeof(SPI_BITMAPFILEHEADER); // 14
// The structures are copied byte for byte to and from bitmap data, so padding in either would
// shift what follows.
static_assert(kHeaderBytes == 40 && kFileHeaderBytes == 14);

// The size of a block a plug-in answered (the blocks are malloc() blocks).
qint64 blockSize(SPI_HLOCAL block)
{
    // This is the allocator's own figure, possibly a little above what was requested, and it does
    // not depend on any size the plug-in states. No block counts as 0 bytes, which checkDib
    // refuses.
    return block ? qint64(::malloc_usable_size(block)) : 0;
}

void freeBlock(SPI_HLOCAL& block)
{
    ::free(block);
    // Nulled so that a later freeBlock on the same variable does nothing.
    block = nullptr;
}

// TooLarge is kept apart from Bad so that decode can report the picture's size instead of an
// invalid graphic.
enum class DibCheck { Ok, Bad, TooLarge };

DibCheck checkDib(const void* info, qint64 infoBytes, qint64 bitsBytes, TDibLayout& out, QString* why)
{
    auto bad = [&](const char* reason) {
        if (why)
            *why = QString::fromLatin1(reason);
        return DibCheck::Bad;
    };
    // The fixed header must be in the block before a field of it can be read.
    if (!info || infoBytes < kHeaderBytes)
        return bad("bitmap information block too small");
    SPI_BITMAPINFOHEADER h;
    // Copied out, so info need not be aligned for the structure.
    std::memcpy(&h, info, sizeof h);
    // Longer headers than 40 bytes are accepted as long as they fit the block; the colour table
    // then starts after biSize bytes.
    if (h.biSize < kHeaderBytes || qint64(h.biSize) > infoBytes)
        return bad("bitmap header size out of its block");
    // A negative height marks rows stored from the top down. INT32_MIN is refused because its
    // magnitude does not fit the int that layout.height is.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN)
        return bad("bitmap width or height out of range");
    const qint64 width = h.biWidth;
    const qint64 height = h.biHeight < 0 ? -qint64(h.biHeight) : qint64(h.biHeight);
    switch (h.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32:
        break;
    default:
        return bad("unknown bit count");
    }
    if (h.biCompression != SPI_BI_RGB)
        return bad("compressed bitmap");
    qint64 colors = h.biClrUsed;
    if (h.biBitCount <= 8) {
        // A count of 0 stands for the full table: 2 colours at 1 bit, 16 at 4 bits, 256 at 8 bits.
        const qint64 most = qint64(1) << h.biBitCount;
        if (colors > most)
            return bad("colour table larger than the bit count allows");
        if (colors == 0)
            colors = most;
    } else if (colors > 256) {
        return bad("colour table too large");
    }
    // With a 40-byte header and 256 colours the block has to hold 40 + 4 * 256 = 1064 bytes.
    if (qint64(h.biSize) + 4 * colors > infoBytes)
        return bad("colour table past the information block");
    if (!PictureSizeAllowed(width, height)) {
        // Width and height are the only fields filled for this answer.
        out.width = int(qMin<qint64>(width, INT32_MAX));
        out.height = int(qMin<qint64>(height, INT32_MAX));
        if (why)
            *why = QStringLiteral("picture too large");
        return DibCheck::TooLarge;
    }
    // Both sides are within the bound, so nothing below can overflow.
    const qint64 stride = (h.biBitCount * width + 31) / 32 * 4;
    const qint64 bitsSize = stride * height;
    // A larger block is accepted, and the surplus is not copied later because bitsSize counts just
    // the rows.
    if (bitsSize > bitsBytes)
        return bad("pixel block smaller than the rows it describes");
    out.width = int(width);
    out.height = int(height);
    out.topDown = h.biHeight < 0;
    out.bitCount = h.biBitCount;
    out.colorCount = int(colors);
    out.headerSize = h.biSize;
    // Counted with a 40-byte header, as SaveToBytes writes it, and not with the plug-in's own
    // biSize, which headerSize keeps for reading the source block.
    out.infoSize = kHeaderBytes + 4 * colors;
    out.bitsSize = bitsSize;
    return DibCheck::Ok;
}

} // namespace

bool CheckDib(const void* info, qint64 infoBytes, qint64 bitsBytes, TDibLayout& layout, QString* why)
{
    // Filled locally first, so the caller's layout is unchanged when the check fails.
    TDibLayout l;
    const bool ok = checkDib(info, infoBytes, bitsBytes, l, why) == DibCheck::Ok;
    if (ok)
        layout = l;
    return ok;
}

// ---------------------------------------------------------------------------
// Sources

TInSPIAbleData::~TInSPIAbleData() = default;

TInSPIAbleFromFile::TInSPIAbleFromFile(const QString& fileName)
    : TInSPIAbleData(fileName), m_encodedName(QFile::encodeName(fileName))
{
}

QByteArray TInSPIAbleFromFile::Head() const
{
    // The result has kHeadSize bytes in every case: a short file leaves zeros at the end, and a
    // file that is not regular or cannot be read gives zeros throughout.
    QByteArray head(kHeadSize, '\0');
    if (!IsRegularFile(FileName()))
        return head;
    QFile f(FileName());
    if (f.open(QIODevice::ReadOnly)) {
        const qint64 got = f.read(head.data(), kHeadSize);
        if (got < 0)
            head.fill('\0');
    }
    return head;
}

int TInSPIAbleFromFile::Decode(const TSPI& plugin, int offset, bool preview, SPI_HLOCAL* info, SPI_HLOCAL* bits,
                               SPI_PROGRESS progress, intptr_t data) const
{
    // For a file the length argument carries the offset at which the picture starts, while the
    // stream source moves the pointer and passes the remaining length.
    return preview ? plugin.GetPreview(m_encodedName.constData(), offset, SPI_INPUT_FILE, info, bits, progress, data)
                   : plugin.GetPicture(m_encodedName.constData(), offset, SPI_INPUT_FILE, info, bits, progress, data);
}

int TInSPIAbleFromFile::PictureInfo(const TSPI& plugin, int offset, SPI_PictureInfo* info) const
{
    return plugin.GetPictureInfo(m_encodedName.constData(), offset, SPI_INPUT_FILE, info);
}

TInSPIAbleFromStream::TInSPIAbleFromStream(QIODevice& stream, const QString& fileName) : TInSPIAbleData(fileName)
{
    // Either way the bytes are held by this object, so several plug-ins can be tried without going
    // back to the stream. A device other than a QBuffer is read to its end here.
    if (auto* buffer = qobject_cast<QBuffer*>(&stream))
        m_data = buffer->data();  // shared, not copied
    else
        m_data = stream.readAll();
}

QByteArray TInSPIAbleFromStream::Head() const
{
    QByteArray head(kHeadSize, '\0');
    std::memcpy(head.data(), m_data.constData(), std::size_t(qMin<qsizetype>(m_data.size(), kHeadSize)));
    return head;
}

int TInSPIAbleFromStream::Decode(const TSPI& plugin, int offset, bool preview, SPI_HLOCAL* info, SPI_HLOCAL* bits,
                                 SPI_PROGRESS progress, intptr_t data) const
{
    // Keeps the pointer and length valid: 100 bytes of data tried at offset 128 are answered as
    // unsupported without calling the plug-in.
    if (offset > m_data.size())
        return SPI_NOT_SUPPORT;
    const char* from = m_data.constData() + offset;
    const intptr_t length = intptr_t(m_data.size() - offset);
    return preview ? plugin.GetPreview(from, length, SPI_INPUT_MEMORY, info, bits, progress, data)
                   : plugin.GetPicture(from, length, SPI_INPUT_MEMORY, info, bits, progress, data);
}

int TInSPIAbleFromStream::PictureInfo(const TSPI& plugin, int offset, SPI_PictureInfo* info) const
{
    if (offset > m_data.size())
        return SPI_NOT_SUPPORT;
    return plugin.GetPictureInfo(m_data.constData() + offset, intptr_t(m_data.size() - offset), SPI_INPUT_MEMORY,
                                 info);
}

// ---------------------------------------------------------------------------
// TSPIGraphic

TSPIGraphic::TSPIGraphic() = default;

TSPIGraphic::~TSPIGraphic()
{
    clear();
}

void TSPIGraphic::clear()
{
    // This object owns both blocks from a successful decode until here.
    freeBlock(m_info);
    freeBlock(m_bits);
    m_layout = TDibLayout();
    m_decodedBy.clear();
}

void TSPIGraphic::progress(TProgressStage stage, int percent, const QString& message)
{
    if (OnProgress)
        OnProgress(stage, percent, message);
}

int32_t TSPIGraphic::progressCallback(int32_t num, int32_t denom, intptr_t data)
{
    // Called from inside the plug-in: nothing may be thrown back through it.
    try {
        // data is the pointer that decode passed along with this callback.
        auto* self = reinterpret_cast<TSPIGraphic*>(data);
        // Maps the plug-in's range onto 2 to 99: 50 of 100 gives 48 + 2 = 50, and 100 of 100 gives
        // 99. The product is taken in 64 bits so a large num cannot overflow, and a denom of 0 or
        // less gives 2. 100 is left for the ending stage.
        const int percent = denom > 0 ? int(qint64(num) * 97 / denom) + 2 : 2;
        self->progress(TProgressStage::psRunning, qBound(2, percent, 99), QString());
        return 0;
    } catch (...) {
        return 1;
    }
}

void TSPIGraphic::LoadFromFile(const QString& fileName)
{
    decode(std::make_unique<TInSPIAbleFromFile>(fileName));
}

void TSPIGraphic::LoadFromStream(QIODevice& stream)
{
    decode(std::make_unique<TInSPIAbleFromStream>(stream, QString()));
}

void TSPIGraphic::LoadFromStreamWithName(QIODevice& stream, const QString& fileName)
{
    decode(std::make_unique<TInSPIAbleFromStream>(stream, fileName));
}

void TSPIGraphic::decode(std::unique_ptr<TInSPIAbleData> source)
{
    // The old picture goes first, so a decode that fails leaves the graphic empty.
    clear();
    progress(TProgressStage::psStarting, 0, QStringLiteral("Loading Graphic by Susie Plugin"));
    QSize tooLarge;
    // Its destructor reports the ending stage on the successful return and on both throws.
    // Exceptions from the handler are swallowed there, because one leaving a destructor would
    // terminate the program.
    struct Ending {
        TSPIGraphic* self;
        ~Ending()
        {
            try {
                self->progress(TProgressStage::psEnding, 100, QStringLiteral("Loaded Graphic by Susie Plugin"));
            } catch (...) {
            }
        }
    } ending {this};
    progress(TProgressStage::psRunning, 1, QStringLiteral("Seeking enabled Susie Plugins"));

    QList<TSPI*> candidates;
    TSPIs* manager = TSPIs::Instance();
    if (manager) {
        // A forced loader is the sole candidate, whatever the file's extension. Without a manager
        // the list stays empty and the decode ends in EInvalidGraphic.
        if (manager->GraphicForcedLoader)
            candidates << manager->GraphicForcedLoader;
        else
            candidates = manager->GetPlugins({TSPIClass::In}, source->FileName());
    }
    const QByteArray head = source->Head();
    const QByteArray name = QFile::encodeName(source->FileName());
    // With MacBinary on, a picture behind a 128-byte header is tried too. Each plug-in gets offset
    // 0 first and then 128, before the next plug-in has its turn.
    QList<int> offsets {0};
    if (manager && manager->MacBinary)
        offsets << 128;

    for (TSPI* plugin : candidates) {
        for (int offset : offsets) {
            progress(TProgressStage::psRunning, 1, QStringLiteral("Loading by [") + plugin->FileName() + u']');
            if (!plugin->IsSupported(name, head.constData() + offset))
                continue;
            // Zeroed, so hInfo is null unless the plug-in sets it; a handle it does set is freed
            // whatever code it answers.
            SPI_PictureInfo info {};
            const int infoCode = source->PictureInfo(*plugin, offset, &info);
            if (info.hInfo)
                ::free(info.hInfo);
            // A picture above the bound is not decoded at all.
            if (infoCode == SPI_ALL_RIGHT && info.width > 0 && info.height > 0
                && !PictureSizeAllowed(info.width, info.height)) {
                // Remembered rather than thrown, since a later candidate may still succeed.
                tooLarge = QSize(info.width, info.height);
                continue;
            }
            SPI_HLOCAL hInfo = nullptr, hBits = nullptr;
            auto discard = [&] {
                freeBlock(hInfo);
                freeBlock(hBits);
            };
            // A call that fails leaves no handles: what it may have put there
            // is the plug-in's own (it may have freed it already).
            auto call = [&](bool preview) {
                hInfo = hBits = nullptr;
                const int code =
                    source->Decode(*plugin, offset, preview, &hInfo, &hBits, &progressCallback, reinterpret_cast<intptr_t>(this));
                if (code != SPI_ALL_RIGHT) {
                    hInfo = hBits = nullptr;
                    return false;
                }
                if (hInfo && hBits)
                    return true;
                // Success with one block missing counts as failure, and the block that did arrive
                // is freed here.
                discard();
                return false;
            };
            // The preview is tried when the option is on and the plug-in exports it; if it fails,
            // the full picture is asked for from the same plug-in.
            bool got = manager && manager->GraphicPreview && plugin->HasExport("GetPreview") && call(true);
            if (!got)
                got = call(false);
            if (!got)
                continue;
            TDibLayout layout;
            const DibCheck check = checkDib(hInfo, blockSize(hInfo), blockSize(hBits), layout, nullptr);
            if (check != DibCheck::Ok) {
                if (check == DibCheck::TooLarge)
                    tooLarge = QSize(layout.width, layout.height);
                discard();
                continue;
            }
            // Ownership passes to the members, so discard must not be called after this point.
            m_info = hInfo;
            m_bits = hBits;
            m_layout = layout;
            m_decodedBy = plugin->Path();
            return;
        }
    }
    // A size that was refused tells more than an invalid graphic, so it takes precedence once
    // every candidate has failed.
    if (tooLarge.isValid())
        throw EPictureTooLarge(tooLarge);
    throw EInvalidGraphic();
}

QVector<QRgb> TSPIGraphic::Palette() const
{
    QVector<QRgb> colors;
    if (Empty() || m_layout.bitCount > 8)
        return colors;
    // The table follows the header at the plug-in's own header size, which may be more than 40.
    const auto* table = static_cast<const uint8_t*>(m_info) + m_layout.headerSize;
    for (int i = 0; i < m_layout.colorCount; ++i) {
        SPI_RGBQUAD q;
        std::memcpy(&q, table + 4 * i, sizeof q);
        colors << qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    return colors;
}

QByteArray TSPIGraphic::SaveToBytes() const
{
    QByteArray bytes;
    if (Empty())
        return bytes;
    const qint64 total = kFileHeaderBytes + m_layout.infoSize + m_layout.bitsSize;
    bytes.resize(qsizetype(total));
    char* out = bytes.data();
    SPI_BITMAPFILEHEADER fh {};
    fh.bfType = 0x4D42;  // "BM"
    fh.bfSize = uint32_t(total);
    // An 8-bit picture with 256 colours has its pixels at 14 + 1064 = 1078.
    fh.bfOffBits = uint32_t(kFileHeaderBytes + m_layout.infoSize);
    std::memcpy(out, &fh, kFileHeaderBytes);
    // The header as the plain 40-byte kind, whatever size the plug-in gave.
    SPI_BITMAPINFOHEADER h;
    // The rest of the header is kept, including a negative height, so top-down rows are still read
    // the right way up.
    std::memcpy(&h, m_info, sizeof h);
    h.biSize = uint32_t(kHeaderBytes);
    // Written as the real count for palette pictures, so a source value of 0 at 8 bits becomes
    // 256. Deeper pictures without a table keep 0.
    h.biClrUsed = uint32_t(m_layout.bitCount <= 8 || h.biClrUsed ? m_layout.colorCount : 0);
    h.biSizeImage = uint32_t(m_layout.bitsSize);
    std::memcpy(out + kFileHeaderBytes, &h, kHeaderBytes);
    // Read from after the source header but written straight after the 40-byte one, which drops
    // any extra header fields.
    std::memcpy(out + kFileHeaderBytes + kHeaderBytes, static_cast<const char*>(m_info) + m_layout.headerSize,
                std::size_t(4 * m_layout.colorCount));
    std::memcpy(out + kFileHeaderBytes + m_layout.infoSize, m_bits, std::size_t(m_layout.bitsSize));
    return bytes;
}

void TSPIGraphic::SaveToStream(QIODevice& stream) const
{
    stream.write(SaveToBytes());
}

QImage TSPIGraphic::ToImage() const
{
    return TSPIBitmap::Assign(*this);
}

void TSPIGraphic::Draw(QPainter& painter, const QRect& rect) const
{
    const QImage image = ToImage();
    if (!image.isNull())
        painter.drawImage(rect, image);
}

// ---------------------------------------------------------------------------
// TSPIBitmap

QImage TSPIBitmap::Assign(const TSPIGraphic& graphic)
{
    if (graphic.Empty())
        return QImage();
    // Through a BMP in memory, read back by the bitmap reader.
    QByteArray bytes = graphic.SaveToBytes();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The made-up name gives the reader a BMP extension to go by.
    TPicture p = ReadPictureWithQt(buffer, QStringLiteral("picture.bmp"));
    return p.image;
}

QImage TSPIBitmap::load(const std::function<void(TSPIGraphic&)>& plugins, const std::function<TPicture()>& qt,
                        bool bmpFirst)
{
    QImage image;
    QSize tooLarge;
    // One attempt through the plug-ins. Its exceptions end here, so that the Qt reader still gets
    // its turn, and a refused size is kept for the final error.
    auto tryPlugins = [&] {
        TSPIGraphic graphic;
        graphic.OnProgress = [this](TProgressStage stage, int percent, const QString& message) {
            // The inner ending is held back because load sends a single one after both attempts.
            if (stage != TProgressStage::psEnding && OnProgress)
                OnProgress(stage, percent, message);
        };
        try {
            plugins(graphic);
            image = Assign(graphic);
        } catch (const EPictureTooLarge& e) {
            tooLarge = e.Size();
        } catch (const std::exception&) {
        }
    };
    auto tryQt = [&] {
        TPicture p = qt();
        if (p.Loaded())
            image = std::move(p.image);
        else if (p.error == TPictureError::TooLarge)
            tooLarge = p.size;
    };
    // The second reader runs only if the first gave no image. Files with a BMP extension go to Qt
    // first, which spares them the plug-ins when it succeeds.
    if (bmpFirst) {
        tryQt();
        if (image.isNull())
            tryPlugins();
    } else {
        tryPlugins();
        if (image.isNull())
            tryQt();
    }
    // Sent before the outcome is examined, so a failed load reports its ending too.
    if (OnProgress)
        OnProgress(TProgressStage::psEnding, 100, QStringLiteral("Loaded Graphic"));
    if (image.isNull()) {
        if (tooLarge.isValid())
            throw EPictureTooLarge(tooLarge);
        throw EInvalidGraphic();
    }
    return image;
}

QImage TSPIBitmap::LoadFromFile(const QString& fileName)
{
    const bool bmp = QFileInfo(fileName).suffix().toUpper() == QLatin1String("BMP");
    return load([&](TSPIGraphic& g) { g.LoadFromFile(fileName); }, [&] { return ReadPictureWithQt(fileName); }, bmp);
}

QImage TSPIBitmap::LoadFromStream(QIODevice& stream)
{
    return LoadFromStreamWithName(stream, QString());
}

QImage TSPIBitmap::LoadFromStreamWithName(QIODevice& stream, const QString& fileName)
{
    const bool bmp = QFileInfo(fileName).suffix().toUpper() == QLatin1String("BMP");
    // Both readers may consume the stream, so the second one has to start again from this
    // position.
    const qint64 start = stream.pos();
    bool first = true;
    auto rewind = [&] {
        // The first reader starts where the stream stands without a seek; only the second goes
        // back. load runs each reader at most once, so one flag is enough.
        if (!first)
            stream.seek(start);
        first = false;
    };
    return load(
        [&](TSPIGraphic& g) {
            rewind();
            g.LoadFromStreamWithName(stream, fileName);
        },
        [&] {
            rewind();
            return ReadPictureWithQt(stream, fileName);
        },
        bmp);
}

// ---------------------------------------------------------------------------
// The graphic class of the plug-in formats

namespace {

// The loader stored in the graphic class. A caller gets failures through error, message and size
// rather than as exceptions.
TPicture loadWithPlugins(const QString& fileName)
{
    TPicture p;
    try {
        TSPIBitmap bitmap;
        p.image = bitmap.LoadFromFile(fileName);
        p.size = p.image.size();
    } catch (const EPictureTooLarge& e) {
        p.error = TPictureError::TooLarge;
        p.size = e.Size();
    } catch (const ESPIError& e) {
        p.error = TPictureError::InvalidGraphic;
        p.message = e.Message();
    } catch (const std::exception& e) {
        p.error = TPictureError::InvalidGraphic;
        p.message = QString::fromLocal8Bit(e.what());
    }
    return p;
}

const TGraphicClass kSPIBitmapClass {"TSPIBitmap", &loadWithPlugins};

} // namespace

const TGraphicClass* DefaultSPIGraphicClass()
{
    // The object has static storage, so the pointer is the same on each call and can serve both to
    // register and to unregister the formats.
    return &kSPIBitmapClass;
}
