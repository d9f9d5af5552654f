/*
 * Runs a modal colour gallery whose four pages each turn a different input into a colour: a
 * palette image, named colours, RGB sliders with number fields, and a magnifier fed from the
 * screen. Each page's handler stores its colour and hands it to showColor, which paints a panel
 * and writes the colour text into the label beside it. That label is the result: choose copies its
 * text to ResultText and accepts the dialog. The snap check box affects the names, RGB and dropper
 * pages but not the palette. PickColor seeds the dialog, runs it and returns the text.
 */
#include "tagdialogs/pickers/formcolor.h"

#include "foundation/controls/dialedit.h"
#include "foundation/mainform.h"
#include "foundation/tags/tagcolor.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/pickers/pickers.h"
#include "tagdialogs/pickers/webpalette.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The one shared grabber, created on first use. An empty function means that the real screen is
// read.
ScreenGrabber& grabberSlot()
{
    static ScreenGrabber grabber;
    return grabber;
}

// Returns an image of exactly the size of r, or a null image when no screen can be read. An
// installed grabber is used as it is, with no check of the size it returns.
QImage grabScreen(const QRect& r)
{
    if (grabberSlot())
        return grabberSlot()(r);
    if (!ScreenGrabSupported())
        return QImage();
    // The screen under the centre decides, so a rectangle across two monitors is read relative to
    // one of them. The primary screen stands in when the centre lies on none.
    QScreen* screen = QGuiApplication::screenAt(r.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QImage();
    // grabWindow takes coordinates relative to the screen, so the global position is shifted: on a
    // screen starting at x = 1920, global x = 2000 becomes 80.
    const QPoint local = r.topLeft() - screen->geometry().topLeft();
    const QPixmap pm = screen->grabWindow(0, local.x(), local.y(), r.width(), r.height());
    if (pm.isNull())
        return QImage();
    QImage image = pm.toImage();
    // With a device pixel ratio of 2, a 32 x 32 request comes back as 64 x 64. Fast scaling picks
    // existing pixels, so no blended colours arise that are not on the screen.
    if (image.size() != r.size()) // a scaled screen gives device pixels
        image = image.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return image;
}

// The name is only what the combo displays; the text the dialog returns is made from the colour by
// ColorToText.
struct BoxEntry {
    const char* name;
    TColor color;
};

// The standard colours and the four extra ones.
constexpr BoxEntry kBoxEntries[] = {
    { "Black", clBlack }, { "Maroon", clMaroon }, { "Green", clGreen }, { "Olive", clOlive },
    { "Navy", clNavy }, { "Purple", clPurple }, { "Teal", clTeal }, { "Gray", clGray },
    { "Silver", clSilver }, { "Red", clRed }, { "Lime", clLime }, { "Yellow", clYellow },
    { "Blue", clBlue }, { "Fuchsia", clFuchsia }, { "Aqua", clAqua }, { "White", clWhite },
    { "Money Green", RGBToTColor(0xC0, 0xDC, 0xC0) }, { "Sky Blue", RGBToTColor(0xA6, 0xCA, 0xF0) },
    { "Cream", RGBToTColor(0xFF, 0xFB, 0xF0) }, { "Medium Gray", RGBToTColor(0xA0, 0xA0, 0xA4) },
};

QPixmap swatch(TColor c)
{
    QPixmap pm(24, 12);
    pm.fill(ColorToQColor(c));
    QPainter p(&pm);
    p.setPen(Qt::black);
    // An outline drawn with a one-pixel pen reaches one pixel beyond the given size, so 23 x 11
    // runs exactly along the edge of the 24 x 12 pixmap.
    p.drawRect(0, 0, 23, 11);
    return pm;
}

QFrame* colourPanel()
{
    auto* f = new QFrame;
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Sunken);
    f->setFixedSize(48, 24);
    // Without this the panel would not paint its Window palette colour, which is how showColor
    // displays a colour.
    f->setAutoFillBackground(true);
    return f;
}

// The label is more than decoration: choose reads its text back as the answer of the dialog.
QLabel* namePanel()
{
    auto* l = new QLabel;
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedSize(80, 24);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

// Creates a panel and label pair and stores both through the reference parameters. The returned
// layout has no parent yet; the caller must add it to a page layout, which then owns it.
QHBoxLayout* colourRow(QFrame*& panel, QLabel*& name, const char* panelName, const char* nameName)
{
    auto* row = new QHBoxLayout;
    panel = colourPanel();
    panel->setObjectName(QString::fromLatin1(panelName));
    name = namePanel();
    name->setObjectName(QString::fromLatin1(nameName));
    row->addWidget(panel);
    row->addWidget(name);
    return row;
}

QPushButton* okButton(const char* objectName)
{
    auto* b = new QPushButton(QStringLiteral("決定(&O)"));
    b->setObjectName(QString::fromLatin1(objectName));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in a number field
    // could press one and close the gallery.
    b->setAutoDefault(false);
    return b;
}

QPixmap dropperIcon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QRectF(4, 4, 18, 18));
    p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 20), QPointF(28, 28));
    return pm;
}

} // namespace

// An installed grabber also makes ScreenGrabSupported true. It has to be set before a TFormColor
// is built, because the constructor decides then whether the dropper note starts visible.
void SetScreenGrabber(ScreenGrabber grabber)
{
    grabberSlot() = std::move(grabber);
}

bool ScreenGrabSupported()
{
    if (grabberSlot())
        return true;
    // A Wayland compositor does not hand the screen to a client.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// ---- colour box ------------------------------------------------------------

TColorBox::TColorBox(QWidget* parent)
    : QComboBox(parent)
{
    setIconSize(QSize(24, 12));
    // The colour is stored as an int in the item data; Selected reads it back and SetSelected
    // searches for it, so both must keep to that type.
    for (const BoxEntry& e : kBoxEntries)
        addItem(QIcon(swatch(e.color)), QString::fromLatin1(e.name), QVariant(int(e.color)));
    // The first item added to an empty combo becomes current by itself. This undoes it, so that a
    // new box reports clNone.
    setCurrentIndex(-1);
}

TColor TColorBox::Selected() const
{
    // With no current item the data is an invalid variant whose toInt() is 0, which would pass for
    // black; hence the separate test.
    if (currentIndex() < 0)
        return clNone;
    return TColor(currentData().toInt());
}

bool TColorBox::SetSelected(TColor c)
{
    // Only an exact match counts; the nearest entry is not looked for.
    const int i = findData(QVariant(int(c)));
    if (i < 0)
        return false;
    setCurrentIndex(i);
    return true;
}

// ---- palette image ---------------------------------------------------------

TWebPaletteImage::TWebPaletteImage(QWidget* parent)
    : QWidget(parent)
    , m_image(webpalette::PaintPalette())
{
    // The widget is as large as its image, so a mouse position is also an image position.
    // ImageSafeMouseMove relies on that when it looks up the cell.
    setFixedSize(m_image.size());
    // Without tracking, move events arrive only while a button is held, and the highlighted cell
    // would not follow a plain hover.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

QSize TWebPaletteImage::sizeHint() const
{
    return m_image.size();
}

void TWebPaletteImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

void TWebPaletteImage::mouseMoveEvent(QMouseEvent* event)
{
    emit Hover(event->position().toPoint());
}

void TWebPaletteImage::mouseReleaseEvent(QMouseEvent* event)
{
    // The widget still gets the release after the mouse was dragged off it, so the position test
    // lets the user back out of a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked(event->position().toPoint());
}

// ---- dropper source --------------------------------------------------------

TDropperSource::TDropperSource(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setCursor(Qt::CrossCursor);
}

void TDropperSource::mousePressEvent(QMouseEvent* event)
{
    // After the press the widget keeps receiving the mouse until the release, even outside the
    // window. Global coordinates therefore serve to name any point on the screen.
    if (event->button() == Qt::LeftButton)
        emit Pressed(event->globalPosition().toPoint());
}

void TDropperSource::mouseMoveEvent(QMouseEvent* event)
{
    // A move event reports no single button in button(); the held ones are in buttons().
    if (event->buttons() & Qt::LeftButton)
        emit Moved(event->globalPosition().toPoint());
}

void TDropperSource::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit Released(event->globalPosition().toPoint());
}

// ---- the gallery -----------------------------------------------------------

TFormColor::TFormColor(QWidget* owner)
    : QDialog(owner)
    , DropperBitmap(128, 128, QImage::Format_RGB32)
{
    setObjectName(QStringLiteral("FormColor"));
    setWindowTitle(QStringLiteral("カラー ギャラリー"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint);
    DropperBitmap.fill(Qt::black);

    auto* root = new QVBoxLayout(this);
    // Widgets are created without a parent here and below. Adding them to a layout or tab that
    // belongs to the dialog gives them one, and they are deleted with it.
    PageControl = new QTabWidget;
    PageControl->setObjectName(QStringLiteral("PageControl"));
    root->addWidget(PageControl);

    // Web
    TabWebSafe = new QWidget;
    TabWebSafe->setObjectName(QStringLiteral("TabWebSafe"));
    {
        auto* v = new QVBoxLayout(TabWebSafe);
        ImageSafe = new TWebPaletteImage;
        ImageSafe->setObjectName(QStringLiteral("ImageSafe"));
        v->addWidget(ImageSafe, 0, Qt::AlignHCenter);
        auto* row = colourRow(PanelColor, PanelColorName, "PanelColor", "PanelColorName");
        row->addStretch();
        v->addLayout(row);
        v->addStretch();
    }
    PageControl->addTab(TabWebSafe, QStringLiteral("Web"));

    // Colour names
    TabColorName = new QWidget;
    TabColorName->setObjectName(QStringLiteral("TabColorName"));
    {
        auto* v = new QVBoxLayout(TabColorName);
        auto* label = new QLabel(QStringLiteral("色を選んでください(&S):"));
        ColorNameCombo = new TColorBox;
        ColorNameCombo->setObjectName(QStringLiteral("ColorNameCombo"));
        label->setBuddy(ColorNameCombo);
        v->addWidget(label);
        v->addWidget(ColorNameCombo);
        auto* row = colourRow(PanelNameColor, PanelNameColorName, "PanelNameColor", "PanelNameColorName");
        row->addStretch();
        ButtonColorNameOK = okButton("ButtonColorNameOK");
        row->addWidget(ButtonColorNameOK);
        v->addLayout(row);
        v->addStretch();
    }
    PageControl->addTab(TabColorName, QStringLiteral("色名"));

    // RGB
    TabRGB = new QWidget;
    TabRGB->setObjectName(QStringLiteral("TabRGB"));
    {
        auto* v = new QVBoxLayout(TabRGB);
        auto* grid = new QGridLayout;
        const char* labels[3] = { "&R:", "&G:", "&B:" };
        // These arrays hold the addresses of the member pointers, so that one loop can build the
        // rows and still fill the members. Pass 1, for example, sets TrackBarG and DialEditG.
        QSlider** tracks[3] = { &TrackBarR, &TrackBarG, &TrackBarB };
        TDialEdit** dials[3] = { &DialEditR, &DialEditG, &DialEditB };
        const char* trackNames[3] = { "TrackBarR", "TrackBarG", "TrackBarB" };
        const char* dialNames[3] = { "DialEditR", "DialEditG", "DialEditB" };
        for (int i = 0; i < 3; ++i) {
            auto* label = new QLabel(QString::fromLatin1(labels[i]));
            auto* track = new QSlider(Qt::Horizontal);
            track->setObjectName(QString::fromLatin1(trackNames[i]));
            track->setRange(0, 255);
            track->setPageStep(8);
            track->setSingleStep(1);
            track->setTickInterval(16);
            track->setTickPosition(QSlider::TicksBelow);
            auto* dial = new TDialEdit;
            dial->setObjectName(QString::fromLatin1(dialNames[i]));
            dial->SetMinValue(0);
            dial->SetMaxValue(255);
            dial->SetValue(0);
            dial->deselect();
            dial->setFixedWidth(60);
            label->setBuddy(dial);
            grid->addWidget(label, i, 0);
            grid->addWidget(track, i, 1);
            grid->addWidget(dial, i, 2);
            *tracks[i] = track;
            *dials[i] = dial;
        }
        v->addLayout(grid);
        auto* row = colourRow(PanelRGBColor, PanelRGBColorName, "PanelRGBColor", "PanelRGBColorName");
        row->addStretch();
        ButtonRGBOK = okButton("ButtonRGBOK");
        row->addWidget(ButtonRGBOK);
        v->addLayout(row);
        v->addStretch();
    }
    PageControl->addTab(TabRGB, QStringLiteral("RGB"));

    // Dropper
    TabDropper = new QWidget;
    TabDropper->setObjectName(QStringLiteral("TabDropper"));
    {
        auto* v = new QVBoxLayout(TabDropper);
        auto* top = new QHBoxLayout;
        PictureDropper = new QLabel;
        PictureDropper->setObjectName(QStringLiteral("PictureDropper"));
        PictureDropper->setFixedSize(128, 128);
        PictureDropper->setPixmap(QPixmap::fromImage(DropperBitmap));
        top->addWidget(PictureDropper);
        PanelDropperBegin = new TDropperSource;
        PanelDropperBegin->setObjectName(QStringLiteral("PanelDropperBegin"));
        PanelDropperBegin->setToolTip(QStringLiteral("ここをドラッグしてください"));
        {
            auto* inner = new QVBoxLayout(PanelDropperBegin);
            auto* icon = new QLabel;
            icon->setPixmap(dropperIcon());
            icon->setAlignment(Qt::AlignCenter);
            auto* text = new QLabel(QStringLiteral("色を取得\nするには\nここをドラッグ\nしてください"));
            text->setAlignment(Qt::AlignCenter);
            for (QLabel* l : { icon, text })
                l->setAttribute(Qt::WA_TransparentForMouseEvents);
            inner->addWidget(icon);
            inner->addWidget(text);
        }
        top->addWidget(PanelDropperBegin, 1);
        v->addLayout(top);
        LabelDropperNote = new QLabel(QStringLiteral(
            "この環境では画面の色を読み取れないため、スポイトは使えません。"));
        LabelDropperNote->setObjectName(QStringLiteral("LabelDropperNote"));
        LabelDropperNote->setWordWrap(true);
        LabelDropperNote->setStyleSheet(QStringLiteral("color: #a00000;"));
        // This only asks whether the platform allows grabbing at all. DropperMove shows the note
        // later if a grab then comes back empty.
        LabelDropperNote->setVisible(!ScreenGrabSupported());
        v->addWidget(LabelDropperNote);
        auto* row = colourRow(PanelDropperColor, PanelDropperColorName, "PanelDropperColor",
            "PanelDropperColorName");
        row->addStretch();
        ButtonDropperOK = okButton("ButtonDropperOK");
        row->addWidget(ButtonDropperOK);
        v->addLayout(row);
        v->addStretch();
    }
    PageControl->addTab(TabDropper, QStringLiteral("スポイト"));
    PageControl->setCurrentWidget(TabDropper);

    auto* bottom = new QHBoxLayout;
    CheckBoxWebColor = new QCheckBox(QStringLiteral("Web色にスナップする(&W)"));
    CheckBoxWebColor->setObjectName(QStringLiteral("CheckBoxWebColor"));
    bottom->addWidget(CheckBoxWebColor);
    bottom->addStretch();
    ButtonClose = new QPushButton(QStringLiteral("キャンセル"));
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setAutoDefault(false);
    bottom->addWidget(ButtonClose);
    root->addLayout(bottom);

    TimerDropper = new QTimer(this);
    TimerDropper->setObjectName(QStringLiteral("TimerDropper"));
    // The timer both delays the repaint of the magnifier and limits the grabs: DropperMove does
    // nothing while it runs.
    TimerDropper->setInterval(10);

    // Gives each page the text that belongs to its starting clBlack, so an OK pressed before any
    // input returns a colour text and not an empty label.
    for (auto [panel, name] : { std::pair { PanelColor, PanelColorName }, std::pair { PanelNameColor, PanelNameColorName },
             std::pair { PanelRGBColor, PanelRGBColorName }, std::pair { PanelDropperColor, PanelDropperColorName } })
        showColor(panel, name, clBlack);

    connect(ImageSafe, &TWebPaletteImage::Hover, this, [this](QPoint p) { ImageSafeMouseMove(p); });
    // A click can arrive without a hover on that cell before it, so the cell at the release point
    // is made current before its text is taken.
    connect(ImageSafe, &TWebPaletteImage::Clicked, this, [this](QPoint p) {
        ImageSafeMouseMove(p);
        ImageSafeClick();
    });
    connect(ColorNameCombo, &QComboBox::currentIndexChanged, this, [this] { ColorNameComboChange(); });
    linkTrack(TrackBarR, DialEditR);
    linkTrack(TrackBarG, DialEditG);
    linkTrack(TrackBarB, DialEditB);
    // clicked fires for the user's clicks only; a setChecked call from code would not recompute
    // the pages.
    connect(CheckBoxWebColor, &QCheckBox::clicked, this, [this] { CheckBoxWebColorClick(); });
    connect(ButtonColorNameOK, &QPushButton::clicked, this, [this] { choose(PanelNameColorName); });
    connect(ButtonRGBOK, &QPushButton::clicked, this, [this] { choose(PanelRGBColorName); });
    connect(ButtonDropperOK, &QPushButton::clicked, this, [this] { choose(PanelDropperColorName); });
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(PanelDropperBegin, &TDropperSource::Pressed, this, [this](QPoint g) { DropperBegin(g); });
    connect(PanelDropperBegin, &TDropperSource::Moved, this, [this](QPoint g) { DropperMove(g); });
    connect(PanelDropperBegin, &TDropperSource::Released, this, [this] { DropperEnd(); });
    connect(TimerDropper, &QTimer::timeout, this, [this] { TimerDropperTimer(); });

    // Fixed to its contents, also when the dropper's note appears.
    root->setSizeConstraint(QLayout::SetFixedSize);
}

TFormColor::~TFormColor()
{
    // The override cursor belongs to the application, not to this dialog. If the dialog goes away
    // in the middle of a drag, the cursor has to be popped here or it would stay.
    DropperEnd();
}

// Couples a slider and its number field in both directions. The slider writes to the field, and
// the field's OnChange runs DialEditChange, which computes the colour and writes to the sliders.
// Both sides compare before they write, so a value that comes back finds its partner equal and the
// exchange ends.
void TFormColor::linkTrack(QSlider* track, TDialEdit* dial)
{
    connect(track, &QSlider::valueChanged, this, [track, dial] {
        if (dial->IntValue() != track->value()) {
            dial->SetValue(track->value());
            // A field the user is typing in keeps its selection and cursor; only fields without
            // focus are deselected.
            if (!dial->hasFocus())
                dial->deselect();
        }
    });
    connect(dial, &TDialEdit::OnChange, this, [this] { DialEditChange(); });
}

TColor TFormColor::snapped(TColor c) const
{
    // The check box is read at the moment of the call, so a stored colour changes only when its
    // page is computed again.
    return CheckBoxWebColor->isChecked() ? SnapWebSafeColor(c) : c;
}

// The colour text is turned from code page 932 into Unicode for the label, and choose converts it
// back. Whatever is shown here is what the dialog can return.
void TFormColor::showColor(QFrame* panel, QLabel* name, TColor c)
{
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, ColorToQColor(c, palette()));
    panel->setPalette(pal);
    name->setText(cp932::toUnicode(ColorToText(c)));
}

void TFormColor::choose(QLabel* name)
{
    // The text must be stored before accept(), which ends the modal run; PickColor reads
    // ResultText after that.
    ResultText = cp932::fromUnicode(name->text());
    accept();
}

// Splits the colour into bytes, red lowest. For 0xF0CAA6 red is 0xA6 = 166, green 0xCA = 202 and
// blue 0xF0 = 240. Sliders and preview are not set here; they follow through DialEditChange when a
// field reports its change.
void TFormColor::SetRGB(TColor color)
{
    const std::uint32_t v = TColorBits(color);
    DialEditR->SetValue(int(v & 0xFF));
    DialEditG->SetValue(int((v >> 8) & 0xFF));
    DialEditB->SetValue(int((v >> 16) & 0xFF));
    for (TDialEdit* dial : { DialEditR, DialEditG, DialEditB })
        dial->deselect();
}

void TFormColor::ImageSafeMouseMove(QPoint p)
{
    const QPoint cell = webpalette::ViewCellAt(p);
    // Movement inside the same cell changes nothing, so the redraw is skipped.
    if (cell.x() == HotColumn && cell.y() == HotRow)
        return;
    QImage& image = ImageSafe->Image();
    // The old frame has to be erased while HotColumn and HotRow still name the old cell. On the
    // first hover they are both -1, so DrawCellFrame is called with a cell outside the palette.
    webpalette::DrawCellFrame(image, HotColumn, HotRow, false);
    HotColumn = cell.x();
    HotRow = cell.y();
    webpalette::DrawCellFrame(image, HotColumn, HotRow, true);
    // The frame was drawn into the widget's own image, obtained by reference; it becomes visible
    // only with a repaint.
    ImageSafe->update();
    // The palette colour is used without snapped, so the check box has no effect on this page.
    m_webColor = webpalette::IndexColor(webpalette::ViewCellIndex(HotColumn, HotRow));
    showColor(PanelColor, PanelColorName, m_webColor);
}

void TFormColor::ImageSafeClick()
{
    choose(PanelColorName);
}

void TFormColor::ColorNameComboChange()
{
    const TColor c = ColorNameCombo->Selected();
    // Also reached from the check box while no name is selected; the page then keeps its colour.
    if (c == clNone)
        return;
    // Snapping starts from the combo's colour, not from m_nameColor, so clearing the check box
    // brings the exact colour back.
    m_nameColor = snapped(c);
    showColor(PanelNameColor, PanelNameColorName, m_nameColor);
}

// Handles a change of any of the three fields by bringing all sliders in line and computing the
// colour anew. When SetRGB changes several fields one after another, earlier runs see a mix of old
// and new values; the last run sees all the new ones.
void TFormColor::DialEditChange()
{
    const std::pair<TDialEdit*, QSlider*> pairs[3] = { { DialEditR, TrackBarR }, { DialEditG, TrackBarG },
        { DialEditB, TrackBarB } };
    for (auto [dial, track] : pairs) {
        if (track->value() != dial->IntValue())
            track->setValue(dial->IntValue());
        if (!dial->hasFocus())
            dial->deselect();
    }
    // Only the resulting colour is snapped. Fields and sliders keep the entered values, so
    // switching the snap off restores the exact colour.
    m_rgbColor = snapped(RGBToTColor(DialEditR->IntValue(), DialEditG->IntValue(), DialEditB->IntValue()));
    showColor(PanelRGBColor, PanelRGBColorName, m_rgbColor);
}

// Recomputes the two pages whose input is still at hand. The dropper page takes the new setting
// into account at its next grab.
void TFormColor::CheckBoxWebColorClick()
{
    ColorNameComboChange();
    DialEditChange();
}

void TFormColor::DropperBegin(QPoint)
{
    // Override cursors form a stack, so each push needs one pop. The flag keeps a second begin
    // without an end from pushing twice.
    if (!SavedCursor) {
        QApplication::setOverrideCursor(Qt::CrossCursor);
        SavedCursor = true;
    }
    Dragging = true;
}

// May be called repeatedly, as happens when a release is followed by the destructor: the flag lets
// only the first call pop the cursor.
void TFormColor::DropperEnd()
{
    if (SavedCursor) {
        QApplication::restoreOverrideCursor();
        SavedCursor = false;
    }
    Dragging = false;
}

void TFormColor::DropperMove(QPoint global)
{
    // Moves without a drag are ignored. Moves that arrive before the last picture was shown are
    // dropped, not queued, which holds the costly screen reading to about one per timer interval.
    if (!Dragging || TimerDropper->isActive())
        return;
    // The square starts 15 pixels left of and above the mouse, so the pixel under the mouse is
    // number 15 in both directions. With the mouse at (100, 200) it covers 85 to 116 across and
    // 185 to 216 down.
    const QImage screen = grabScreen(QRect(global - QPoint(15, 15), QSize(32, 32)));
    // A failed grab leaves the last picture and colour in place, and the timer stays off, so the
    // next move tries again.
    if (screen.isNull()) {
        LabelDropperNote->setVisible(true);
        return;
    }
    DropperBitmap.fill(Qt::black);
    {
        QPainter p(&DropperBitmap);
        // Each screen pixel becomes a 4 x 4 block, and pixel 15 lands on 15 * 4 = 60 to 63. Fast
        // scaling keeps the blocks in one pure colour, which the reading below depends on.
        p.drawImage(QRect(0, 0, 128, 128), screen.scaled(128, 128, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(0, 0, 127, 127);
        // The marker around the pixel under the mouse (stretched to 60..63).
        p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        // The black line covers 57 to 59 and 65 to 67, the white one on top 58 and 66. The block
        // at 60 to 63 stays free, so the marker may be drawn before the colour is read.
        p.drawRect(58, 58, 8, 8);
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(58, 58, 8, 8);
    }
    // (60, 60) is the first pixel of the block that stands for the pixel under the mouse.
    m_dropperColor = snapped(QColorToColor(DropperBitmap.pixelColor(60, 60)));
    showColor(PanelDropperColor, PanelDropperColorName, m_dropperColor);
    // The picture reaches the label when the timer fires; until then further grabs are held back.
    TimerDropper->start();
}

void TFormColor::TimerDropperTimer()
{
    PictureDropper->setPixmap(QPixmap::fromImage(DropperBitmap));
    ++m_dropperPaints;
    // Stopping makes the repeating timer fire once per grab and lets DropperMove read the screen
    // again.
    TimerDropper->stop();
}

void TFormColor::mousePressEvent(QMouseEvent* event)
{
    // The gallery is moved by any free spot of its client area.
    if (event->button() == Qt::LeftButton) {
        // The window system is asked to do the move first. Where it refuses, or no native window
        // exists yet, the dialog follows the mouse itself through m_moving.
        if (windowHandle() && windowHandle()->startSystemMove())
            return;
        m_moving = true;
        // move() places the frame, so the offset is measured from the frame's corner. Pressed at
        // (500, 300) with the frame at (400, 250) it is (100, 50); at (520, 310) the frame then
        // goes to (420, 260).
        m_moveOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
        return;
    }
    QDialog::mousePressEvent(event);
}

void TFormColor::mouseMoveEvent(QMouseEvent* event)
{
    if (m_moving && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_moveOffset);
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void TFormColor::mouseReleaseEvent(QMouseEvent* event)
{
    m_moving = false;
    QDialog::mouseReleaseEvent(event);
}

// ---- entry -----------------------------------------------------------------

SjisString PickColor(TColor color, QWidget* owner)
{
    // Without an owner the main window takes that role, when there is one.
    if (!owner && MainForm())
        owner = MainForm()->Window();
    TFormColor form(owner);
    // The given colour goes to the RGB page alone. The names page starts on Black, because a new
    // combo has no selection.
    form.SetRGB(color);
    if (form.ColorNameCombo->Selected() == clNone)
        form.ColorNameCombo->SetSelected(clBlack);
    // Cancel and closing the window both end here with an empty text, which tells the caller to
    // leave its colour alone.
    if (RunDialog(form) != QDialog::Accepted)
        return SjisString();
    return form.ResultText;
}
