#pragma once

// Decoding pictures through the import plug-ins: TSPIGraphic runs the plug-ins
// on a file or on data and keeps the device-independent bitmap one of them
// answers (checked whole before it is used); TSPIBitmap is the graphic class
// registered for the plug-in formats, which turns that bitmap into a QImage
// and falls back to Qt's readers.

#include "foundation/picture.h"
#include "images/spi.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class QIODevice;
class QPainter;
class TSPIGraphic;

// A picture that cannot be decoded ("Susie Plugins could not decode").
class EInvalidGraphic : public ESPIError {
public:
    explicit EInvalidGraphic(const QString& message = QStringLiteral("Susie Plugins could not decode"))
        : ESPIError(message)
    {
    }
};
// A picture above the pixel bound (kMaxPicturePixels).
class EPictureTooLarge : public ESPIError {
public:
    EPictureTooLarge(QSize size) : ESPIError(QStringLiteral("picture too large")), m_size(size) {}
    QSize Size() const { return m_size; }

private:
    QSize m_size;
};
// Raised by a progress handler to make the plug-in stop.
class EAbort : public std::exception {};

enum class TProgressStage { psStarting, psRunning, psEnding };
using TProgressEvent = std::function<void(TProgressStage stage, int percent, const QString& message)>;

// The input of a decode: a file (by name, the plug-in reads it) or data in memory.
class TInSPIAbleData {
public:
    virtual ~TInSPIAbleData();
    QString FileName() const { return m_fileName; }
    // The head of the data that IsSupported looks at: 2048 bytes plus the
    // MacBinary header, zero beyond the data's end.
    static constexpr int kHeadSize = 2048 + 128;
    virtual QByteArray Head() const = 0;
    // Decodes with one plug-in from the offset (0 or 128): the plug-in's code.
    virtual int Decode(const TSPI& plugin, int offset, bool preview, SPI_HLOCAL* info, SPI_HLOCAL* bits,
                       SPI_PROGRESS progress, intptr_t data) const = 0;
    virtual int PictureInfo(const TSPI& plugin, int offset, SPI_PictureInfo* info) const = 0;

    SPI_PictureInfo Info {};

protected:
    explicit TInSPIAbleData(QString fileName) : m_fileName(std::move(fileName)) {}

private:
    QString m_fileName;
};

class TInSPIAbleFromFile : public TInSPIAbleData {
public:
    explicit TInSPIAbleFromFile(const QString& fileName);
    QByteArray Head() const override;
    int Decode(const TSPI& plugin, int offset, bool preview, SPI_HLOCAL* info, SPI_HLOCAL* bits,
               SPI_PROGRESS progress, intptr_t data) const override;
    int PictureInfo(const TSPI& plugin, int offset, SPI_PictureInfo* info) const override;

private:
    QByteArray m_encodedName;
};

class TInSPIAbleFromStream : public TInSPIAbleData {
public:
    // The data of a QBuffer is used as it is; any other device is read into
    // a private copy.
    TInSPIAbleFromStream(QIODevice& stream, const QString& fileName);
    QByteArray Head() const override;
    int Decode(const TSPI& plugin, int offset, bool preview, SPI_HLOCAL* info, SPI_HLOCAL* bits,
               SPI_PROGRESS progress, intptr_t data) const override;
    int PictureInfo(const TSPI& plugin, int offset, SPI_PictureInfo* info) const override;
    qsizetype Size() const { return m_data.size(); }

private:
    QByteArray m_data;
};

// The bitmap information a plug-in answered, checked: the header's size,
// width, height, bit count, compression and colour table, and the pixel
// block large enough for the rows it describes, all without overflow.
struct TDibLayout {
    int width = 0;
    int height = 0;        // absolute
    bool topDown = false;
    int bitCount = 0;
    int colorCount = 0;    // entries of the colour table
    qint64 headerSize = 0; // biSize
    qint64 infoSize = 0;   // header and colour table
    qint64 bitsSize = 0;   // rows of 4-byte multiples
};
// The layout of a bitmap information block of infoBytes bytes with a pixel
// block of bitsBytes; false (with *why) when a plug-in answered nonsense.
bool CheckDib(const void* info, qint64 infoBytes, qint64 bitsBytes, TDibLayout& layout, QString* why = nullptr);

class TSPIGraphic {
public:
    TSPIGraphic();
    ~TSPIGraphic();

    // Decodes through the plug-ins of the manager; raises EInvalidGraphic
    // when none answers a picture (EPictureTooLarge above the pixel bound).
    void LoadFromFile(const QString& fileName);
    void LoadFromStream(QIODevice& stream);
    void LoadFromStreamWithName(QIODevice& stream, const QString& fileName);

    TProgressEvent OnProgress;

    bool Empty() const { return !m_info; }
    int Width() const { return m_layout.width; }
    int Height() const { return m_layout.height; }
    int ColorCount() const { return m_layout.colorCount; }
    qint64 InfoSize() const { return m_layout.infoSize; }
    qint64 BitsSize() const { return m_layout.bitsSize; }
    bool Is16Color() const { return m_layout.bitCount == 4; }
    // The colour table as colours (empty for deeper pictures).
    QVector<QRgb> Palette() const;
    // The plug-in that decoded the picture.
    QString DecodedBy() const { return m_decodedBy; }

    // A BMP file of the picture: the file header, the bitmap information with
    // its colour table, the bits.
    void SaveToStream(QIODevice& stream) const;
    QByteArray SaveToBytes() const;
    // The picture as an image (null when empty).
    QImage ToImage() const;
    void Draw(QPainter& painter, const QRect& rect) const;

private:
    void decode(std::unique_ptr<TInSPIAbleData> source);
    void clear();
    void progress(TProgressStage stage, int percent, const QString& message);
    static int32_t progressCallback(int32_t num, int32_t denom, intptr_t data);

    SPI_HLOCAL m_info = nullptr;
    SPI_HLOCAL m_bits = nullptr;
    TDibLayout m_layout;
    QString m_decodedBy;
};

// The graphic class of the plug-in formats.
class TSPIBitmap {
public:
    // Loads a file: for ".bmp" Qt's readers first and the plug-ins second,
    // for any other extension the plug-ins first; the first that reads it
    // wins. Raises EInvalidGraphic when neither does (EPictureTooLarge above
    // the pixel bound).
    QImage LoadFromFile(const QString& fileName);
    QImage LoadFromStream(QIODevice& stream);
    QImage LoadFromStreamWithName(QIODevice& stream, const QString& fileName);
    // The decoded picture as an image.
    static QImage Assign(const TSPIGraphic& graphic);

    TProgressEvent OnProgress;

private:
    QImage load(const std::function<void(TSPIGraphic&)>& plugins, const std::function<TPicture()>& qt,
                bool bmpFirst);
};
