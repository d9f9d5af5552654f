/*
 * Paints the small icons of the link and quick-jump lists in code and keeps each one after its
 * first use. SideBarImage asks the cache, and on a miss draw composes the picture from a base
 * shape, such as a sheet or a picture, and a badge in the lower right corner. The index numbers
 * are the ones the link rows carry in their image field. Since it makes pixmaps, it needs a
 * running GUI application and the GUI thread.
 */
#include "frame/linkcheck/sidebarimages.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>

namespace {

// The coordinates in the drawing functions are fixed for this size and do not scale with it.
constexpr int kSize = 16;

// The outline leaves out the upper right corner, and the two short lines draw the fold there. It
// is a base shape, so it has to be painted before the chain and the badge.
void sheet(QPainter& p)
{
    QPainterPath path;
    path.moveTo(3, 1.5);
    path.lineTo(10, 1.5);
    path.lineTo(13.5, 5);
    path.lineTo(13.5, 14.5);
    path.lineTo(3, 14.5);
    path.closeSubpath();
    p.setPen(QPen(QColor(0x45, 0x5A, 0x64), 1));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.drawLine(QPointF(10, 1.5), QPointF(10, 5));
    p.drawLine(QPointF(10, 5), QPointF(13.5, 5));
}

// Two links of a chain across the sheet: the page names another one.
void chain(QPainter& p, const QColor& colour)
{
    p.setPen(QPen(colour, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4, 7, 5, 3.2), 1.6, 1.6);
    p.drawRoundedRect(QRectF(7.5, 9.5, 5, 3.2), 1.6, 1.6);
}

// The frame comes first, then sun and hill without a pen, so that they lie inside it as plain
// areas.
void picture(QPainter& p)
{
    p.setPen(QPen(QColor(0x37, 0x47, 0x4F), 1));
    p.setBrush(QColor(0xBB, 0xDE, 0xFB));
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF9, 0xA8, 0x25));
    p.drawEllipse(QRectF(9.5, 4, 3, 3));
    p.setBrush(QColor(0x2E, 0x7D, 0x32));
    QPainterPath hill;
    hill.moveTo(2, 13);
    hill.lineTo(6, 7.5);
    hill.lineTo(9, 11);
    hill.lineTo(11, 9);
    hill.lineTo(14, 13);
    hill.closeSubpath();
    p.drawPath(hill);
}

// A small globe in the lower right corner: the target is on the web.
void globe(QPainter& p)
{
    const QRectF r(7.5, 7.5, 8, 8);
    p.setPen(QPen(QColor(0x0D, 0x47, 0xA1), 1));
    p.setBrush(QColor(0x90, 0xCA, 0xF9));
    p.drawEllipse(r);
    // A narrower ellipse, 8 - 4.4 = 3.6 wide at the same height, stands for the meridians, and the
    // line across for the equator.
    p.drawEllipse(QRectF(r.left() + 2.2, r.top(), r.width() - 4.4, r.height()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
}

// A red cross in the lower right corner: the target was not found.
void cross(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC6, 0x28, 0x28));
    p.drawEllipse(QRectF(7.5, 7.5, 8, 8));
    p.setPen(QPen(Qt::white, 1.5));
    // Both strokes run from 9.7 to 13.3 and so cross at 11.5, the centre of the disc.
    p.drawLine(QPointF(9.7, 9.7), QPointF(13.3, 13.3));
    p.drawLine(QPointF(13.3, 9.7), QPointF(9.7, 13.3));
}

// A slash on a yellow patch: an absolute path, not checked.
void slash(QPainter& p)
{
    p.setPen(QPen(QColor(0xF5, 0x7F, 0x17), 1));
    p.setBrush(QColor(0xFF, 0xF5, 0x9D));
    p.drawRect(QRectF(8.5, 8.5, 6.5, 6.5));
    p.setPen(QPen(QColor(0x4E, 0x34, 0x2E), 1.5));
    p.drawLine(QPointF(13.3, 9.7), QPointF(10.2, 13.8));
}

// The edges lie on half coordinates, so a pen one pixel wide covers whole pixels and stays sharp
// under antialiasing.
void envelope(QPainter& p)
{
    p.setPen(QPen(QColor(0x5D, 0x40, 0x37), 1));
    p.setBrush(QColor(0xFF, 0xF8, 0xE1));
    p.drawRect(QRectF(1.5, 3.5, 13, 9));
    p.drawLine(QPointF(1.5, 3.5), QPointF(8, 9));
    p.drawLine(QPointF(14.5, 3.5), QPointF(8, 9));
}

void folder(QPainter& p)
{
    p.setPen(QPen(QColor(0x8D, 0x6E, 0x00), 1));
    p.setBrush(QColor(0xFF, 0xD5, 0x4F));
    QPainterPath path;
    path.moveTo(1.5, 3.5);
    path.lineTo(6, 3.5);
    path.lineTo(7.5, 5);
    path.lineTo(14.5, 5);
    path.lineTo(14.5, 13.5);
    path.lineTo(1.5, 13.5);
    path.closeSubpath();
    p.drawPath(path);
}

// Bubble and tail are united before drawing, so no outline runs between them. The tail starts at
// 10.5, just above the bubble's lower edge at 11, so that the two overlap. The dots sit at 6.75,
// half the bubble's height.
void comment(QPainter& p)
{
    p.setPen(QPen(QColor(0x75, 0x75, 0x75), 1));
    p.setBrush(QColor(0xEE, 0xEE, 0xEE));
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(1.5, 2.5, 13, 8.5), 2.5, 2.5);
    QPainterPath tail;
    tail.moveTo(4, 10.5);
    tail.lineTo(4, 14);
    tail.lineTo(8, 10.5);
    tail.closeSubpath();
    p.drawPath(bubble.united(tail));
    p.setPen(QPen(QColor(0x75, 0x75, 0x75), 1));
    for (int x : {5, 8, 11})
        p.drawPoint(QPointF(x, 6.75));
}

// The level's digit in a box, deeper levels paler.
void heading(QPainter& p, int level)
{
    // Red and green rise with the level while blue stays: level 1 gives 21 and 101, level 6 gives
    // 141 and 181. Both stay within 255 for the levels 1 to 6 that draw passes.
    const int shade = 0x15 + 0x18 * (level - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(shade, 0x65 + 0x10 * (level - 1), 0xC0));
    p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    QFont font;
    // A size in pixels keeps the digit inside the box whatever the screen's resolution.
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, QString::number(level));
}

QPixmap draw(int index)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor link(0x15, 0x65, 0xC0);
    // The order of the calls in a case matters, as a later shape covers an earlier one. Numbers
    // without a case, such as 8 and 9, give a null pixmap.
    switch (index) {
    case 0: sheet(p); chain(p, link); break;
    case 1: sheet(p); chain(p, link); globe(p); break;
    case 2: envelope(p); break;
    case 3: sheet(p); chain(p, QColor(0x9E, 0x9E, 0x9E)); cross(p); break;
    case 4: folder(p); break;
    case 5: picture(p); break;
    case 6: picture(p); globe(p); break;
    case 7: picture(p); cross(p); break;
    case 10: comment(p); break;
    case 11: case 12: case 13: case 14: case 15: case 16: heading(p, index - 10); break;
    case 17: picture(p); slash(p); break;
    case 18: sheet(p); chain(p, link); slash(p); break;
    default: return {};
    }
    return pixmap;
}

// The drawn images live as long as the application (a picture must not
// outlive the application's graphics).
class ImageCache : public QObject {
public:
    using QObject::QObject;
    // Keyed by image index; an index without a drawing is stored too, as a null icon.
    QHash<int, QIcon> icons;
};

} // namespace

QIcon SideBarImage(int index)
{
    // The application owns the cache and deletes it at its own end. The guarded pointer then turns
    // null, so a later call would make a new cache and not use a deleted one.
    static QPointer<ImageCache> cache;
    if (!cache)
        cache = new ImageCache(QCoreApplication::instance());
    auto it = cache->icons.constFind(index);
    if (it == cache->icons.constEnd()) {
        const QPixmap pixmap = draw(index);
        it = cache->icons.insert(index, pixmap.isNull() ? QIcon() : QIcon(pixmap));
    }
    return *it;
}
