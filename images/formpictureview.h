#pragma once

// The picture viewer "イメージ ビューア": one picture file at nine zoom steps,
// with its file name and pixel size, and three commands: close, open the
// file with the desktop's application for it, and insert the picture into
// the active document through the image dialog.
//
// The window keeps the decoded picture only: each zoom step is drawn from it
// for the part of the window that is painted, so that no enlarged copy of a
// large picture is ever made.

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QString>
#include <QToolBar>

// The picture at its zoom size ("image with stretching").
class TStretchImage : public QWidget {
    Q_OBJECT
public:
    explicit TStretchImage(QWidget* parent = nullptr);
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

class TFormPictureview : public QDialog {
    Q_OBJECT
public:
    // Tenths of the picture's size at each step of the zoom list.
    static constexpr int kZoomTable[9] = {1, 2, 5, 8, 10, 15, 20, 30, 40};
    static constexpr int kDefaultZoom = 4;  // 100%
    static constexpr int kMinWidth = 234;
    static constexpr int kMinHeight = 126;

    explicit TFormPictureview(QWidget* owner);

    // Shows a file: a viewer owned by the main window, free-standing and on
    // top, or modal (centred on its owner, without the insert command). A
    // file that cannot be shown is told and no viewer stays. Answers the
    // free-standing viewer (none for a modal one, which is freed when it
    // closes, and none on failure).
    static TFormPictureview* Execute(const QString& path, bool modal);

    // Loads the file into the viewer; false (after the message) when it
    // cannot be shown.
    bool ShowFile(const QString& path);
    // Applies zoom step i (0 to 8).
    void ApplyZoom(int i);

    QString FileName() const { return m_path; }
    int ZoomIndex() const { return ComboBoxZoom->currentIndex(); }

    QScrollArea* ScrollBoxMain = nullptr;
    TStretchImage* ImageMain = nullptr;
    QToolBar* ToolBar = nullptr;
    QLabel* TBXLabelFilename = nullptr;
    QLabel* TBXLabelInfo = nullptr;
    QComboBox* ComboBoxZoom = nullptr;
    QAction* ActClose = nullptr;
    QAction* ActOpen = nullptr;
    QAction* ActImg = nullptr;
    QAction* ActZoomIn = nullptr;
    QAction* ActZoomOut = nullptr;
    QMenu* PopupMenu = nullptr;

    void ActZoomInExecute();
    void ActZoomOutExecute();
    void ActOpenExecute();
    void ActImgExecute();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_path;
    QSize m_pictureSize;
};

// Makes the viewer the program's: ShowPictureViewer (foundation/picture.h)
// and the viewer buttons of the tag dialogs open it.
void InstallPictureViewer();
