/*
 * Shows laid-out pages by replaying them into an image that a label in a scroll area displays. The
 * toolbar actions lead to ShowPage or SetZoomMode; both end in drawPage, which computes the image
 * size for the zoom mode, draws the current page and lets placeImage reset the scrolling. Resizing
 * the window redraws in the two fitted modes, whose image size depends on it. Hints of the toolbar
 * actions arrive as events and are shown in the dialog's own status bar.
 */
#include "printing/formstrpreview.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// The page list is held by reference, so it must outlive the dialog; the geometry is copied.
TFormStrPreview::TFormStrPreview(const TMetaFileList& pages, const TPrintGeometry& geometry, QWidget* owner)
    : QDialog(owner)
    , m_pages(pages)
    , m_geometry(geometry)
{
    setObjectName(QStringLiteral("FormStrPreview"));
    setWindowTitle(QStringLiteral("印刷プレビュー"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Creates a toolbar action and connects it. The status tip set here is what event() later
    // shows at the bottom.
    const auto add = [&](const char* name, const QString& caption, QStyle::StandardPixmap icon, auto slot) {
        QAction* a = bar->addAction(style()->standardIcon(icon), caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setStatusTip(caption);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    ActFirst = add("ActFirst", QStringLiteral("最初のページ"), QStyle::SP_MediaSkipBackward, [this] { ShowPage(0); });
    // No range check is needed here or in the next action: ShowPage clamps the index.
    ActPrev = add("ActPrev", QStringLiteral("前のページ"), QStyle::SP_MediaSeekBackward, [this] { ShowPage(m_page - 1); });
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("LabelPage"));
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(m_pageLabel);
    ActNext = add("ActNext", QStringLiteral("次のページ"), QStyle::SP_MediaSeekForward, [this] { ShowPage(m_page + 1); });
    ActLast = add("ActLast", QStringLiteral("最後のページ"), QStyle::SP_MediaSkipForward,
                  [this] { ShowPage(int(m_pages.pages.size()) - 1); });
    bar->addSeparator();
    ActFitHeight = add("ActFitHeight", QStringLiteral("縦サイズに合わせる"), QStyle::SP_ToolBarVerticalExtensionButton,
                       [this] { SetZoomMode(FitHeight); });
    ActFitWidth = add("ActFitWidth", QStringLiteral("横サイズに合わせる"), QStyle::SP_ToolBarHorizontalExtensionButton,
                      [this] { SetZoomMode(FitWidth); });
    ActActualSize = add("ActActualSize", QStringLiteral("100%で表示"), QStyle::SP_FileDialogContentsView,
                        [this] { SetZoomMode(ActualSize); });
    bar->addSeparator();
    ActClose = add("ActClose", QStringLiteral("閉じる"), QStyle::SP_DialogCloseButton, [this] { accept(); });
    layout->addWidget(bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ScrollBoxPage"));
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("ImagePage"));
    m_scroll->setWidget(m_view);
    // The label keeps the size drawPage gives it, and scroll bars appear when that exceeds the
    // visible area.
    m_scroll->setWidgetResizable(false);
    layout->addWidget(m_scroll, 1);

    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    m_status->setFont(QToolTip::font());
    m_status->setFixedHeight(QFontMetrics(QToolTip::font()).height() + 7);
    layout->addWidget(m_status);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // At most 900 by 760, less on a small screen: an available area of 1024 by 768 gives 768
        // by 672.
        resize(std::min(900, area.width() * 3 / 4), std::min(760, area.height() * 7 / 8));
        move(area.center() - rect().center());
    } else {
        resize(800, 700);
    }
    // Must come last: it uses the label, the actions and the scroll area made above.
    ShowPage(0);
}

// Counts from 1 and pads both numbers to three places: index 2 of 12 pages gives "  3 /  12".
QString TFormStrPreview::PageLabel() const
{
    return QString::asprintf("%3d / %3d", m_page + 1, int(m_pages.pages.size()));
}

void TFormStrPreview::ShowPage(int page)
{
    const int count = int(m_pages.pages.size());
    // The inner max keeps the upper bound at 0 for an empty list, since std::clamp requires the
    // lower bound not to exceed the upper one.
    m_page = std::clamp(page, 0, std::max(0, count - 1));
    m_pageLabel->setText(PageLabel());
    ActFirst->setEnabled(m_page > 0);
    ActPrev->setEnabled(m_page > 0);
    ActNext->setEnabled(m_page < count - 1);
    ActLast->setEnabled(m_page < count - 1);
    drawPage();
}

void TFormStrPreview::SetZoomMode(ZoomMode mode)
{
    m_zoom = mode;
    drawPage();
}

// Redraws the current page from the page list at the size of the zoom mode, so the picture stays
// sharp instead of being a scaled bitmap.
void TFormStrPreview::drawPage()
{
    // The whole sheet in printer units: the page area plus the offsets on its four sides.
    const QSize paper(m_geometry.page.width() + m_geometry.offsets.left() + m_geometry.offsets.right(),
                      m_geometry.page.height() + m_geometry.offsets.top() + m_geometry.offsets.bottom());
    // The fitted modes and the scaling below divide by these sizes; with an empty sheet the former
    // image stays.
    if (paper.isEmpty())
        return;
    QSize image;
    if (m_zoom == ActualSize) {
        // Printer units to screen pixels: at 96 dpi on screen and 600 on the printer the ratio is
        // 0.16, so a width of 4960 becomes 794.
        const double ratio = double(m_geometry.screenDpiX) / std::max(1, m_geometry.dpiX);
        image = QSize(int(std::lround(paper.width() * ratio)), int(std::lround(paper.height() * ratio)));
    } else if (m_zoom == FitWidth) {
        // Room for the vertical scroll bar is set aside beforehand, so that its appearance does
        // not make the fitted width too wide. The height follows the sheet's proportions: 800 wide
        // for a 4960 by 7016 sheet gives 1132.
        const int w = std::max(1, m_scroll->width() - m_scroll->verticalScrollBar()->sizeHint().width() - 4);
        image = QSize(w, int(std::lround(double(w) * paper.height() / paper.width())));
    } else {
        const int h = std::max(1, m_scroll->height() - m_scroll->horizontalScrollBar()->sizeHint().height() - 4);
        image = QSize(int(std::lround(double(h) * paper.width() / paper.height())), h);
    }
    // At least 1 by 1, as a painter cannot open on a null image. The pixels start uninitialised,
    // hence the fill.
    m_image = QImage(image.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_image.fill(Qt::white);
    QPainter p(&m_image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Scaling comes before the translation, so the offsets, the clip and the page itself are all
    // given in printer units, with the origin at the corner of the page area.
    p.scale(double(m_image.width()) / paper.width(), double(m_image.height()) / paper.height());
    p.translate(m_geometry.offsets.left(), m_geometry.offsets.top());
    p.setClipRect(QRect(QPoint(0, 0), m_geometry.page));
    m_pages.DrawPage(p, m_page);
    p.end();
    m_view->setPixmap(QPixmap::fromImage(m_image));
    m_view->resize(m_image.size());
    placeImage();
}

// Goes back to the top left after each redraw, and also when the window is resized at actual size.
void TFormStrPreview::placeImage()
{
    // Centred in the visible area, or at 0 in a direction where it does not fit.
    m_scroll->horizontalScrollBar()->setValue(0);
    m_scroll->verticalScrollBar()->setValue(0);
    m_scroll->setAlignment(Qt::AlignCenter);
}

void TFormStrPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_zoom != ActualSize)
        drawPage();
    else
        placeImage();
}

// A QDialog has no status bar handling of its own, so the tips are caught here. Leaving an action
// sends an empty tip, which clears the message.
bool TFormStrPreview::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        m_status->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}
