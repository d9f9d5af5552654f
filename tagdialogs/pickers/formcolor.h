#pragma once

// The colour gallery ("カラー ギャラリー"): a web palette, colour names, RGB
// sliders and a screen dropper, each page with its colour and colour text.

#include "platform/text/sjisstring.h"
#include "platform/ui/colors.h"

#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QPointer>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QTabWidget;
class QTimer;
class TDialEdit;

// Grabs a rectangle of the screen (global coordinates); a null image when the
// screen cannot be read (a Wayland session, for one).
using ScreenGrabber = std::function<QImage(const QRect& globalRect)>;
// Replaces the grabber (tests); empty: the screen under the rectangle.
void SetScreenGrabber(ScreenGrabber grabber);
// Whether this session lets a program read the screen.
bool ScreenGrabSupported();

// A combo of named colours, each shown with its swatch; no colour while
// nothing is selected.
class TColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit TColorBox(QWidget* parent = nullptr);
    // The selected colour, clNone when none is.
    TColor Selected() const;
    // Selects the entry of c; false (selection unchanged) when there is none.
    bool SetSelected(TColor c);
};

// The palette image of the web page.
class TWebPaletteImage : public QWidget {
    Q_OBJECT
public:
    explicit TWebPaletteImage(QWidget* parent = nullptr);
    QImage& Image() { return m_image; }
    QSize sizeHint() const override;

signals:
    void Hover(QPoint p);
    void Clicked(QPoint p);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_image;
};

// The drag source of the dropper page: its icon and text pass the mouse to it.
class TDropperSource : public QFrame {
    Q_OBJECT
public:
    explicit TDropperSource(QWidget* parent = nullptr);

signals:
    void Pressed(QPoint global);
    void Moved(QPoint global);
    void Released(QPoint global);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TFormColor : public QDialog {
    Q_OBJECT
public:
    explicit TFormColor(QWidget* owner = nullptr);
    ~TFormColor() override;

    SjisString ResultText; // empty until a choice is made
    bool Dragging = false;
    bool SavedCursor = false; // an override cursor was pushed for the drag
    QImage DropperBitmap;     // 128 x 128
    int HotColumn = -1;
    int HotRow = -1;

    QTabWidget* PageControl = nullptr;
    QWidget* TabWebSafe = nullptr;
    QWidget* TabColorName = nullptr;
    QWidget* TabRGB = nullptr;
    QWidget* TabDropper = nullptr;

    TWebPaletteImage* ImageSafe = nullptr;
    QFrame* PanelColor = nullptr;
    QLabel* PanelColorName = nullptr;

    TColorBox* ColorNameCombo = nullptr;
    QFrame* PanelNameColor = nullptr;
    QLabel* PanelNameColorName = nullptr;
    QPushButton* ButtonColorNameOK = nullptr;

    QSlider* TrackBarR = nullptr;
    QSlider* TrackBarG = nullptr;
    QSlider* TrackBarB = nullptr;
    TDialEdit* DialEditR = nullptr;
    TDialEdit* DialEditG = nullptr;
    TDialEdit* DialEditB = nullptr;
    QFrame* PanelRGBColor = nullptr;
    QLabel* PanelRGBColorName = nullptr;
    QPushButton* ButtonRGBOK = nullptr;

    QLabel* PictureDropper = nullptr;
    TDropperSource* PanelDropperBegin = nullptr;
    QLabel* LabelDropperNote = nullptr; // shown when the screen cannot be read
    QFrame* PanelDropperColor = nullptr;
    QLabel* PanelDropperColorName = nullptr;
    QPushButton* ButtonDropperOK = nullptr;

    QCheckBox* CheckBoxWebColor = nullptr;
    QPushButton* ButtonClose = nullptr;
    QTimer* TimerDropper = nullptr;

    // The RGB page on a colour (red in the low byte).
    void SetRGB(TColor color);
    // The colour each page shows.
    TColor WebColor() const { return m_webColor; }
    TColor NameColor() const { return m_nameColor; }
    TColor RGBColor() const { return m_rgbColor; }
    TColor DropperColor() const { return m_dropperColor; }
    // How often the magnifier was repainted.
    int DropperPaints() const { return m_dropperPaints; }

    void ImageSafeMouseMove(QPoint p);
    void ImageSafeClick();
    void ColorNameComboChange();
    void DialEditChange();
    void CheckBoxWebColorClick();
    void DropperBegin(QPoint global);
    void DropperMove(QPoint global);
    void DropperEnd();
    void TimerDropperTimer();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TColor snapped(TColor c) const;
    void showColor(QFrame* panel, QLabel* name, TColor c);
    void choose(QLabel* name);
    void linkTrack(QSlider* track, TDialEdit* dial);

    TColor m_webColor = clBlack;
    TColor m_nameColor = clBlack;
    TColor m_rgbColor = clBlack;
    TColor m_dropperColor = clBlack;
    int m_dropperPaints = 0;
    bool m_moving = false;
    QPoint m_moveOffset;
};
