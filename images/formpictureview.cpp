/*
 * Shows one picture file in a dialog whose window follows the zoom. Execute builds the viewer and
 * hands it to ShowFile, which decodes the file, gives the image to TStretchImage and calls
 * ApplyZoom. The zoom box and the two zoom commands end in ApplyZoom as well, which sizes the
 * image widget first and then the window around it. ShowFile has to store the picture's size
 * before ApplyZoom runs, because each step is worked out from that size and not from the step
 * before. InstallPictureViewer connects the viewer to the rest of the program.
 */
#include "images/formpictureview.h"

#include "foundation/mainform.h"
#include "foundation/messages.h"
#include "foundation/picture.h"
#include "foundation/tags/browser.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/base/tagdialogregistry.h"
#include "tagdialogs/links/linkdialogs.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The values serve as indexes into themeNames in commandIcon, so both lists must keep the same
// order and length.
enum class Glyph { Close, Open, Insert, ZoomIn, ZoomOut };

// The command's icon from the desktop's theme, else one drawn here.
QIcon commandIcon(Glyph glyph)
{
    static const char* const themeNames[] = {"window-close", "document-open", "insert-image", "zoom-in", "zoom-out"};
    // fromTheme gives a null icon when the theme lacks the name, and only then is the 16 by 16
    // picture below drawn.
    const QIcon themed = QIcon::fromTheme(QLatin1String(themeNames[int(glyph)]));
    if (!themed.isNull())
        return themed;
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen ink(QColor(40, 40, 40), 1.6);
    p.setPen(ink);
    switch (glyph) {
    case Glyph::Close:
        p.setPen(QPen(QColor(170, 30, 30), 2.2));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case Glyph::Open:
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(1.5, 5.5, 11, 8));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(8, 2), QPointF(14, 2));
        p.drawLine(QPointF(14, 2), QPointF(14, 8));
        p.drawLine(QPointF(14, 2), QPointF(8, 8));
        break;
    case Glyph::Insert:
        p.setBrush(QColor(150, 200, 240));
        p.drawRect(QRectF(1.5, 3.5, 11, 10));
        p.setBrush(QColor(60, 150, 60));
        p.drawEllipse(QPointF(5, 10), 2, 2);
        p.setPen(QPen(QColor(0, 120, 0), 2));
        p.drawLine(QPointF(13, 1), QPointF(13, 7));
        p.drawLine(QPointF(10, 4), QPointF(16, 4));
        break;
    // Both lenses share the circle, the handle and the horizontal stroke; only zoom-in gets the
    // vertical stroke that makes the minus a plus.
    case Glyph::ZoomIn:
    case Glyph::ZoomOut:
        p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
        p.setPen(QPen(QColor(40, 40, 40), 2.4));
        p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
        p.setPen(QPen(QColor(40, 40, 40), 1.4));
        p.drawLine(QPointF(4.5, 6.5), QPointF(8.5, 6.5));
        if (glyph == Glyph::ZoomIn)
            p.drawLine(QPointF(6.5, 4.5), QPointF(6.5, 8.5));
        break;
    }
    return QIcon(pm);
}

// Takes the mnemonic marks out of a caption, since a tool tip would show them: "閉じる(&C)" becomes
// "閉じる(C)".
QString hintText(const QString& text)
{
    QString plain = text;
    return plain.remove(u'&');
}

} // namespace

// ---------------------------------------------------------------------------
// The stretched image

TStretchImage::TStretchImage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ImageMain"));
    // Qt does not clear the background of an opaque widget, so paintEvent has to cover each pixel
    // of the painted area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TStretchImage::SetPicture(const QImage& picture)
{
    // One conversion to the painter's own format, so that painting a part
    // never converts the whole picture again.
    m_picture = picture.hasAlphaChannel() ? picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                          : picture.convertToFormat(QImage::Format_RGB32);
    // Asks for the repaint here because a new picture of the same size leaves the widget's size
    // unchanged, and then no resize would trigger one.
    update();
}

// Scales the exposed rectangle back into picture coordinates and draws just that piece. For a
// picture 1000 pixels wide at 200% the widget is 2000 wide and sx is 0.5, so a painted strip at x
// 400, 100 wide, is taken from x 200, 50 wide.
void TStretchImage::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRect area = event->rect();
    // White lies under the transparent parts of a picture, and is all that shows while no picture
    // is set.
    p.fillRect(area, Qt::white);
    // A tiny picture can shrink to nothing, as 5 pixels at 10% give a width of 0; the test keeps
    // the divisions below from dividing by zero.
    if (m_picture.isNull() || width() <= 0 || height() <= 0)
        return;
    // Only the painted part, from the matching part of the picture.
    const double sx = double(m_picture.width()) / width();
    const double sy = double(m_picture.height()) / height();
    const QRectF source(area.x() * sx, area.y() * sy, area.width() * sx, area.height() * sy);
    p.drawImage(QRectF(area), m_picture, source);
}

// ---------------------------------------------------------------------------
// The viewer

TFormPictureview::TFormPictureview(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormPictureview"));
    setWindowTitle(QStringLiteral("イメージ ビューア"));
    setSizeGripEnabled(false);

    auto makeAction = [this](const char* name, const char* caption, Glyph glyph) {
        auto* a = new QAction(commandIcon(glyph), QString::fromUtf8(caption), this);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(hintText(a->text()));
        return a;
    };
    ActClose = makeAction("ActClose", "閉じる(&C)", Glyph::Close);
    ActOpen = makeAction("ActOpen", "アプリケーションから開く(&O)", Glyph::Open);
    ActImg = makeAction("ActImg", "このイメージを挿入(&I)", Glyph::Insert);
    ActZoomIn = makeAction("ActZoomIn", "ズームイン(&N)", Glyph::ZoomIn);
    ActZoomOut = makeAction("ActZoomOut", "ズームアウト(&U)", Glyph::ZoomOut);
    connect(ActClose, &QAction::triggered, this, &QDialog::close);
    connect(ActOpen, &QAction::triggered, this, &TFormPictureview::ActOpenExecute);
    connect(ActImg, &QAction::triggered, this, &TFormPictureview::ActImgExecute);
    connect(ActZoomIn, &QAction::triggered, this, &TFormPictureview::ActZoomInExecute);
    connect(ActZoomOut, &QAction::triggered, this, &TFormPictureview::ActZoomOutExecute);

    ComboBoxZoom = new QComboBox(this);
    ComboBoxZoom->setObjectName(QStringLiteral("ComboBoxZoom"));
    // The entries stand in the order of kZoomTable, because the index of the box is used directly
    // as the zoom step.
    for (const char* step : {"10%", "20%", "50%", "80%", "100%", "150%", "200%", "300%", "400%"})
        ComboBoxZoom->addItem(QLatin1String(step));
    ComboBoxZoom->setToolTip(QStringLiteral("倍率"));
    ComboBoxZoom->setCurrentIndex(kDefaultZoom);
    // The activated signal comes only from a choice by the user, so the setCurrentIndex call
    // inside ApplyZoom does not call ApplyZoom again.
    connect(ComboBoxZoom, &QComboBox::activated, this, [this](int i) { ApplyZoom(i); });

    TBXLabelFilename = new QLabel(this);
    TBXLabelFilename->setObjectName(QStringLiteral("TBXLabelFilename"));
    QFont bold = TBXLabelFilename->font();
    bold.setBold(true);
    TBXLabelFilename->setFont(bold);
    TBXLabelInfo = new QLabel(this);
    TBXLabelInfo->setObjectName(QStringLiteral("TBXLabelInfo"));

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setIconSize(QSize(16, 16));
    ToolBar->addAction(ActClose);
    ToolBar->addSeparator();
    ToolBar->addAction(ActOpen);
    ToolBar->addAction(ActImg);
    ToolBar->addSeparator();
    ToolBar->addAction(ActZoomIn);
    ToolBar->addAction(ActZoomOut);
    ToolBar->addWidget(ComboBoxZoom);
    // The name and the size on a row of their own, so that a narrow window
    // still shows them.
    auto* info = new QWidget(this);
    info->setObjectName(QStringLiteral("InfoBar"));
    auto* infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(6, 2, 6, 3);
    infoRow->setSpacing(0);
    infoRow->addWidget(TBXLabelFilename);
    infoRow->addWidget(TBXLabelInfo);
    infoRow->addStretch(1);

    ScrollBoxMain = new QScrollArea(this);
    ScrollBoxMain->setObjectName(QStringLiteral("ScrollBoxMain"));
    ScrollBoxMain->setFrameShape(QFrame::NoFrame);
    ScrollBoxMain->setAlignment(Qt::AlignCenter);  // a smaller picture lies in the middle
    // The image widget must keep the size ApplyZoom gives it; a resizable one would be stretched
    // to the viewport and the zoom lost.
    ScrollBoxMain->setWidgetResizable(false);
    ScrollBoxMain->setBackgroundRole(QPalette::Base);
    QPalette white = ScrollBoxMain->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Window, Qt::white);
    ScrollBoxMain->setPalette(white);
    ScrollBoxMain->viewport()->setAutoFillBackground(true);
    ImageMain = new TStretchImage;
    // The scroll area takes ownership of the image widget, which was created without a parent.
    ScrollBoxMain->setWidget(ImageMain);
    // The filter sits on both widgets so that a double click or the context menu works on the
    // picture and on the white space around it.
    ScrollBoxMain->viewport()->installEventFilter(this);
    ImageMain->installEventFilter(this);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    PopupMenu->addAction(ActClose);
    PopupMenu->addSeparator();
    PopupMenu->addAction(ActZoomIn);
    PopupMenu->addAction(ActZoomOut);
    PopupMenu->addSeparator();
    PopupMenu->addAction(ActOpen);
    PopupMenu->addAction(ActImg);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar);
    layout->addWidget(info);
    layout->addWidget(ScrollBoxMain, 1);

    // Inserting needs the image dialog, so the command is off when no dialog is registered under
    // this name.
    ActImg->setEnabled(HasTagDialog("TFormTagIMG"));
}

bool TFormPictureview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ScrollBoxMain->viewport() || watched == ImageMain) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            close();
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            PopupMenu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The default zoom is applied anew for each file, whatever step was chosen before. On failure it
// returns before the size, image and labels are touched.
bool TFormPictureview::ShowFile(const QString& path)
{
    m_path = path;
    const TPicture picture = LoadPictureFromFile(path);
    if (!picture.Loaded()) {
        QString text;
        switch (picture.error) {
        case TPictureError::TooLarge:
            text = QStringLiteral("ファイル ") + path + QStringLiteral(" は大きすぎて表示できません (")
                   + PictureSizeText(picture.size) + QStringLiteral(").");
            break;
        case TPictureError::CannotOpen:
            text = QStringLiteral("ファイル ") + path + QStringLiteral(" は開けません.");
            break;
        default:
            text = QStringLiteral("ファイル ") + path + QStringLiteral(" は形式が不明です.");
            break;
        }
        // The message belongs to the viewer's owner, since Execute calls this before the viewer
        // itself is visible.
        ShowMessage(text, parentWidget());
        return false;
    }
    m_pictureSize = picture.image.size();
    ImageMain->SetPicture(picture.image);
    const QString sizeText = PictureSizeText(m_pictureSize);
    ComboBoxZoom->setCurrentIndex(kDefaultZoom);
    ApplyZoom(kDefaultZoom);

    const QString name = QFileInfo(path).fileName();
    // Both values go into one arg call, which fills the places in a single pass; with chained
    // calls a "%2" inside a path would be taken for a place.
    setWindowTitle(QStringLiteral("%1 - %2").arg(QStringLiteral("イメージ ビューア"), path));
    TBXLabelFilename->setText(name);
    TBXLabelInfo->setText(QStringLiteral(" - ") + sizeText);
    const QString hint = QStringLiteral("%1 - %2").arg(name, sizeText);
    for (QWidget* w : {static_cast<QWidget*>(TBXLabelInfo), static_cast<QWidget*>(ImageMain),
                       static_cast<QWidget*>(ScrollBoxMain), static_cast<QWidget*>(TBXLabelFilename)})
        w->setToolTip(hint);
    return true;
}

void TFormPictureview::ApplyZoom(int i)
{
    i = qBound(0, i, 8);
    if (ComboBoxZoom->currentIndex() != i)
        ComboBoxZoom->setCurrentIndex(i);
    // Multiplies in 64 bits so that a large picture at 400% cannot overflow on the way, then
    // divides by ten and drops the fraction: 333 pixels at step 5 give 333 * 15 / 10 = 499.
    const int w = int(qint64(m_pictureSize.width()) * kZoomTable[i] / 10);
    const int h = int(qint64(m_pictureSize.height()) * kZoomTable[i] / 10);
    ImageMain->resize(w, h);

    // The window around the picture, within the screen from where it stands.
    if (QLayout* l = layout())
        l->activate();
    // What the tool bar and the info row take up beside the scroll area; added to the picture's
    // size it gives the window size that needs no scrolling.
    const QSize chrome = size() - ScrollBoxMain->size();
    const QSize frame = frameGeometry().size() - size();
    const QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->geometry();
    const QPoint at = frameGeometry().topLeft();
    int width = w + chrome.width();
    int height = h + chrome.height();
    // Stops the window at the right screen edge. On a screen 1920 wide starting at 0, a window at
    // x 1500 with 2 pixels of frame gets at most 418, and the scroll area handles the rest.
    width = qMin(width, screen.x() + screen.width() - at.x() - frame.width());
    height = qMin(height, screen.y() + screen.height() - at.y() - frame.height());
    // The minimum is applied last and so wins over the screen limit: with only 118 pixels left the
    // window is still kMinWidth wide and reaches past the edge.
    resize(qMax(width, kMinWidth), qMax(height, kMinHeight));

    // The commands go off at the ends of the list, also when the step came from the box.
    ActZoomIn->setEnabled(i != 8);
    ActZoomOut->setEnabled(i != 0);
}

void TFormPictureview::ActZoomInExecute()
{
    if (ComboBoxZoom->currentIndex() < 8)
        ApplyZoom(ComboBoxZoom->currentIndex() + 1);
}

void TFormPictureview::ActZoomOutExecute()
{
    if (ComboBoxZoom->currentIndex() > 0)
        ApplyZoom(ComboBoxZoom->currentIndex() - 1);
}

void TFormPictureview::ActOpenExecute()
{
    OpenByDesktop(m_path);
}

void TFormPictureview::ActImgExecute()
{
    // Owned by the viewer, which stays on top of the main window.
    ExecuteImageDialogFor(m_path, this);
}

TFormPictureview* TFormPictureview::Execute(const QString& path, bool modal)
{
    QWidget* owner = MainForm() ? MainForm()->Window() : nullptr;
    auto* form = new TFormPictureview(owner);
    // A viewer that failed has never been shown, so it is deleted directly.
    if (!form->ShowFile(path)) {
        delete form;
        return nullptr;
    }
    if (modal) {
        // Over the dialog that asked, which inserts its own picture.
        form->ActImg->setEnabled(false);
        form->setWindowModality(Qt::ApplicationModal);
        // The form is used until the dialog has finished and is then deleted by hand, so
        // WA_DeleteOnClose must not be set on this path.
        RunDialog(*form);
        delete form;
        return nullptr;
    }
    // From here the viewer frees itself when closed, so a caller must not rely on the returned
    // pointer after that.
    form->setAttribute(Qt::WA_DeleteOnClose);
    // Set before show, because changing a window flag hides a window that is already visible.
    form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    form->setModal(false);
    form->show();
    return form;
}

void InstallPictureViewer()
{
    // The opener has no use for the viewer Execute returns, so the lambda drops it.
    SetPictureViewerOpener([](const QString& path, bool modal) { TFormPictureview::Execute(path, modal); });
    // The viewer buttons of the tag dialogs show their picture modally.
    SetPictureViewer([](const QString& path, QWidget*) { ShowPictureViewer(path, true); });
}
