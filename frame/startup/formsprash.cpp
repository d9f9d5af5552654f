/*
 * Keeps the small start-up window behind one global pointer, FormSprash. ShowSplashWindow creates
 * the window on first use, ShowSplashMessage changes its text and CloseSplashWindow frees it; the
 * last two return at once while the pointer is null, so callers need not know whether a splash was
 * shown. Showing and changing the text repaint directly, without waiting for an event loop.
 */
#include "frame/startup/formsprash.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

TFormSprash* FormSprash = nullptr;

namespace {

// The program icon, or a drawn stand-in while the program has none.
QPixmap ProgramIconPixmap(int size)
{
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull())
        return icon.pixmap(size, size);
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x2a, 0x5d, 0x9f));
    p.setPen(Qt::NoPen);
    // The one-pixel inset leaves room for the smoothed edge: size 40 gives a 38 x 38 shape at (1,
    // 1).
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), 6, 6);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    // Multiplied before dividing, as 2 / 3 alone is 0 in integers; size 40 gives 26.
    f.setPixelSize(size * 2 / 3);
    p.setFont(f);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("Q"));
    return pm;
}

// The parent owns the label, so the result may be ignored. The text colour is fixed to black
// because the window forces a white background, on which a dark theme's light text would vanish.
QLabel* MakeLabel(QWidget* parent, const QString& text, int pixelSize, bool bold, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    label->setFont(f);
    label->setGeometry(geometry);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
    return label;
}

} // namespace

TFormSprash::TFormSprash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormSprash"));
    // Closing must leave the object alive, because CloseSplashWindow deletes it itself after
    // close().
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(330, 185);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    ImageIcon = new QLabel(this);
    ImageIcon->setGeometry(20, 22, 40, 40);
    ImageIcon->setPixmap(ProgramIconPixmap(40));

    LabelTitle = MakeLabel(this, QStringLiteral("Quorvane Creator"), 22, true, QRect(72, 22, 240, 32));
    LabelVersion = MakeLabel(this, QStringLiteral("Version 1.20 Beta 1"), 12, false, QRect(74, 56, 240, 18));
    LabelMessage = MakeLabel(this, QStringLiteral("ウインドウを作成しています..."), 12, false,
                             QRect(20, 92, 290, 20));
    LabelMessage->setObjectName(QStringLiteral("LabelMessage"));
    MakeLabel(this, QStringLiteral("Copyright (C) TORVISK SOFTWARE"), 11, false, QRect(20, 136, 290, 16));
    MakeLabel(this, QStringLiteral("HTML source editor"), 11, false, QRect(20, 154, 290, 16));

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // On a 1920 x 1080 area at the origin the centre is (959, 539), so the window goes to
        // (794, 447).
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

TFormSprash::~TFormSprash()
{
    if (FormSprash == this)
        FormSprash = nullptr;
}

void TFormSprash::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setPen(QColor(0x80, 0x80, 0x80));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, hence the -1;
    // otherwise the right and bottom edges would be cut off.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QColor(0xc0, 0xc0, 0xc0));
    p.drawRect(rect().adjusted(3, 3, -4, -4));
}

void ShowSplashWindow()
{
    if (!FormSprash)
        FormSprash = new TFormSprash;
    FormSprash->show();
    FormSprash->raise();
    FormSprash->repaint();
    // Lets the window system's pending events through so that the window appears; user input stays
    // queued until later.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ShowSplashMessage(const QString& text)
{
    if (!FormSprash)
        return;
    FormSprash->LabelMessage->setText(text);
    FormSprash->LabelMessage->repaint();
}

void CloseSplashWindow()
{
    if (!FormSprash)
        return;
    TFormSprash* window = FormSprash;
    // Cleared before close(), so that code running during the close already finds no splash.
    FormSprash = nullptr;
    window->close();
    delete window;
}
