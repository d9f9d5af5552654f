#pragma once

// The program's picture class: every picture the program loads by file name
// (the picture viewer, the image dialogs, the picture open dialog's preview)
// comes through LoadPictureFromFile. An extension that a graphic class has
// registered (the picture plug-ins do so for their formats) is loaded by that
// class; every other file is read by Qt's image readers, which tell the
// format from the contents.

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>

class QIODevice;

// The largest picture the program decodes, in pixels (8192 x 8192): a picture
// above it is refused before it is decoded, so that a huge or lying file
// cannot take the memory of the program.
inline constexpr qint64 kMaxPicturePixels = qint64(8192) * 8192;

enum class TPictureError {
    None,
    InvalidGraphic,  // no reader knows the format, or the data is broken
    CannotOpen,      // missing, unreadable or not a regular file
    TooLarge,        // above kMaxPicturePixels
};

// A loaded picture, or why there is none.
struct TPicture {
    QImage image;
    TPictureError error = TPictureError::None;
    QString message;  // the reader's own words, for a log or a detail line
    QSize size;       // the picture's size when it is known (also when TooLarge)

    bool Loaded() const { return error == TPictureError::None && !image.isNull(); }
};

// Whether a size passes the pixel bound (a non-positive side never does).
bool PictureSizeAllowed(qint64 width, qint64 height);

// A graphic class: the reader of the formats registered with it.
struct TGraphicClass {
    const char* name;
    TPicture (*LoadFromFile)(const QString& fileName);
};

struct TPictureFileFormat {
    QString extension;    // without the dot, as registered
    QString description;
    const TGraphicClass* graphicClass = nullptr;
};

// Registers an extension (without the dot; compared without regard to case)
// with its description and class. A later registration of the same extension
// takes its place.
void RegisterFileFormat(const QString& extension, const QString& description, const TGraphicClass* graphicClass);
// Removes every format of a class.
void UnregisterGraphicClass(const TGraphicClass* graphicClass);
QList<TPictureFileFormat> RegisteredFileFormats();
// The class registered for a file's extension, none when there is none.
const TGraphicClass* GraphicClassForFile(const QString& fileName);

// Loads a picture file: the registered class of its extension, else Qt's
// readers. Only regular files are read.
TPicture LoadPictureFromFile(const QString& fileName);

// Qt's image readers on a file or on data (the format told from the contents,
// the name's extension as a hint), bounded by kMaxPicturePixels.
TPicture ReadPictureWithQt(const QString& fileName);
TPicture ReadPictureWithQt(QIODevice& device, const QString& nameHint);

// Whether path names a regular file (symbolic links followed).
bool IsRegularFile(const QString& path);

// "%d × %d" of a size.
QString PictureSizeText(QSize size);

// The patterns of every picture format the program reads ("*.gif", ...):
// the registered extensions and those of Qt's readers, without repeats.
QStringList PictureFilePatterns();

// The picture viewer: a file shown in it, as a window of its own or modally
// over the dialog that asks (then without its insert command). The viewer
// puts itself here when the program starts; without it nothing is shown.
using TPictureViewerOpener = std::function<void(const QString& path, bool modal)>;
void SetPictureViewerOpener(TPictureViewerOpener opener);
void ShowPictureViewer(const QString& path, bool modal);
