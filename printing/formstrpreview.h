#pragma once

// The print preview: one laid-out page at a time, at actual size or fitted to
// the height or the width of the window, with page buttons in a toolbar.

#include "printing/stringsprinter.h"

#include <QDialog>

class QAction;
class QLabel;
class QScrollArea;
class QStatusBar;

class TFormStrPreview : public QDialog {
    Q_OBJECT
public:
    enum ZoomMode { ActualSize, FitHeight, FitWidth };

    TFormStrPreview(const TMetaFileList& pages, const TPrintGeometry& geometry, QWidget* owner = nullptr);

    void ShowPage(int page);
    int CurrentPage() const { return m_page; }
    void SetZoomMode(ZoomMode mode);
    ZoomMode Zoom() const { return m_zoom; }
    QString PageLabel() const;
    // The image of the current page as shown.
    QImage PageImage() const { return m_image; }

    QAction* ActFirst = nullptr;
    QAction* ActPrev = nullptr;
    QAction* ActNext = nullptr;
    QAction* ActLast = nullptr;
    QAction* ActFitHeight = nullptr;
    QAction* ActFitWidth = nullptr;
    QAction* ActActualSize = nullptr;
    QAction* ActClose = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void drawPage();
    void placeImage();

    const TMetaFileList& m_pages;
    TPrintGeometry m_geometry;
    int m_page = 0;
    ZoomMode m_zoom = ActualSize;
    QImage m_image;
    QLabel* m_pageLabel = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_view = nullptr;
    QStatusBar* m_status = nullptr;
};
