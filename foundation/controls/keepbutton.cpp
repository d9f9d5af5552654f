/*
 * Draws push buttons and turns left-button mouse events into clicks, either one on release or a
 * run of them while the button is held. The mouse handlers keep the held and down state, and
 * painting reads it: the frame comes first, then the glyph a subclass puts on top. A repeating
 * button clicks on the press itself and then from a timer, whose first interval is the delay and
 * whose later ones are the speed. Both times are copied into the button when system timing is
 * switched on, from one source shared by the whole program.
 */
#include "foundation/controls/keepbutton.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyleHints>
#include <QTimer>

#include <algorithm>


namespace keeprepeat {

namespace {
// The first-repeat delay of Qt's own auto-repeating buttons (QAbstractButton).
constexpr unsigned kQtAutoRepeatDelay = 300;

std::function<std::optional<TRepeatTimes>()>& provider()
{
    static std::function<std::optional<TRepeatTimes>()> p;
    return p;
}
} // namespace

std::optional<TRepeatTimes> SystemRepeatTimes()
{
    // An installed provider has the last word: when it answers nothing, the Qt hints are not
    // tried.
    if (provider())
        return provider()();
    const QStyleHints* hints = QGuiApplication::styleHints();
    if (!hints)
        return std::nullopt;
    const int rate = hints->keyboardAutoRepeatRate();
    if (rate <= 0)
        return std::nullopt;
    TRepeatTimes t;
    t.delay = kQtAutoRepeatDelay;
    // The rate is in repeats per second, so a rate of 30 gives 1000 / 30 = 33 ms. A rate above
    // 1000 would divide to 0, and the lower bound makes that 1 ms.
    t.speed = unsigned(std::max(1, 1000 / rate));
    return t;
}

void SetSystemRepeatTimesProvider(std::function<std::optional<TRepeatTimes>()> p)
{
    provider() = std::move(p);
}

} // namespace keeprepeat

// ---------------------------------------------------------------------------

TCustomKeepButton::TCustomKeepButton(QWidget* parent)
    : QWidget(parent)
{
    resize(25, 25);
    setAttribute(Qt::WA_Hover, false);
    SetSystemRepeatTime(true);
}

void TCustomKeepButton::SetBody(TBody body)
{
    if (m_body == body)
        return;
    m_body = body;
    update();
}

void TCustomKeepButton::SetFlat(bool flat)
{
    if (m_flat == flat)
        return;
    m_flat = flat;
    // A flat button is lit only under the mouse, so one made flat while hovered keeps its frame
    // until the mouse leaves.
    m_lit = !flat || m_mouseOver;
    update();
}

void TCustomKeepButton::SetDelay(unsigned ms)
{
    if (!m_systemRepeatTime)
        m_delay = ms;
}

void TCustomKeepButton::SetSpeed(unsigned ms)
{
    if (!m_systemRepeatTime)
        m_speed = ms;
}

void TCustomKeepButton::SetSystemRepeatTime(bool on)
{
    if (!on) {
        m_systemRepeatTime = false;
        return;
    }
    // Asked again on each call with true, even when already on, which is how a button picks up
    // changed system settings.
    const std::optional<TRepeatTimes> t = keeprepeat::SystemRepeatTimes();
    if (!t) {
        m_systemRepeatTime = false;
        return;
    }
    m_delay = t->delay;
    m_speed = t->speed;
    m_systemRepeatTime = true;
}

// The timer exists exactly while repeat is on. Switching repeat off during a hold deletes it and
// so ends the run of clicks.
void TCustomKeepButton::SetRepeat(bool on)
{
    if (m_repeat == on)
        return;
    m_repeat = on;
    if (on) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &TCustomKeepButton::tick);
    } else {
        delete m_timer;
        m_timer = nullptr;
    }
}

void TCustomKeepButton::tick()
{
    // Outside the button the timer runs on without clicking, so the clicks resume when the mouse
    // comes back. The click of the press itself is not in m_repeatCount.
    if (m_down) {
        ++m_repeatCount;
        emit OnClick();
    }
    // A click handler may have switched repeat off, which sets m_timer to null. The first timeout
    // comes after the delay and puts the speed in place: with 300 and 33 ms the clicks fall at
    // about 0, 300, 333 and 366 ms. Setting the interval restarts a running timer, hence the
    // comparison.
    if (m_timer && m_timer->interval() != int(m_speed))
        m_timer->setInterval(int(m_speed));
}

void TCustomKeepButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_held = true;
    m_down = true;
    m_repeatCount = 0;
    update();
    emit OnMouseDown(event->position().toPoint());
    if (m_repeat && m_timer) {
        // The last hold may have left the timer at the speed, so the delay is set again before
        // each start.
        m_timer->setInterval(int(m_delay));
        m_timer->start();
        emit OnClick();
    }
}

void TCustomKeepButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_held)
        return;
    const bool over = rect().contains(event->position().toPoint());
    const bool down = StaysDownWhileHeld() ? true : over;
    if (down != m_down) {
        m_down = down;
        update();
    }
    emit OnMouseMove(event->position().toPoint());
}

void TCustomKeepButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_held)
        return;
    const bool wasDown = m_down;
    m_held = false;
    m_down = false;
    if (m_timer)
        m_timer->stop();
    update();
    // A repeating button has already clicked on the press. Others click only when released while
    // down, so dragging off cancels the click, except on a button that stays down while held.
    if (wasDown && !m_repeat)
        emit OnClick();
    emit OnMouseUp(event->position().toPoint());
}

void TCustomKeepButton::enterEvent(QEnterEvent* event)
{
    m_mouseOver = true;
    if (m_flat && !m_lit) {
        m_lit = true;
        update();
    }
    QWidget::enterEvent(event);
}

void TCustomKeepButton::leaveEvent(QEvent* event)
{
    m_mouseOver = false;
    if (m_flat && m_lit) {
        m_lit = false;
        update();
    }
    QWidget::leaveEvent(event);
}

void TCustomKeepButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

int TCustomKeepButton::GlyphMargin() const
{
    switch (m_body) {
    case bdWindows:
    case bdMedium: return 3;
    case bdLight: return 2;
    case bdNone: return 0;
    case bdFull: return 4;
    }
    return 0;
}

QColor TCustomKeepButton::Sys(TColor c) const
{
    return ColorToQColor(c, palette());
}

namespace {
// A GDI-style polyline: every segment drawn without its end point.
void polyline(QPainter& p, std::initializer_list<QPoint> pts)
{
    const QPoint* prev = nullptr;
    for (const QPoint& pt : pts) {
        // QPainter draws both end points, so the end is moved back one pixel along the segment:
        // (0, 0) to (0, 24) stops at (0, 23). The step is right for horizontal, vertical and
        // diagonal lines.
        if (prev && *prev != pt) {
            const int dx = (pt.x() > prev->x()) - (pt.x() < prev->x());
            const int dy = (pt.y() > prev->y()) - (pt.y() < prev->y());
            const QPoint end(pt.x() - dx, pt.y() - dy);
            p.drawLine(*prev, end);
        }
        prev = &pt;
    }
}
} // namespace

void TCustomKeepButton::drawEdge(QPainter& p, int inset, TColor topLeft, TColor bottomRight)
{
    const int l = inset, t = inset;
    const int r = width() - 1 - inset, b = height() - 1 - inset;
    if (r < l || b < t)
        return;
    p.setPen(Sys(topLeft));
    p.drawLine(l, b, l, t);
    p.drawLine(l, t, r, t);
    // Drawn second, so the top right and bottom left corner pixels take this colour.
    p.setPen(Sys(bottomRight));
    p.drawLine(r, t, r, b);
    p.drawLine(r, b, l, b);
}

void TCustomKeepButton::PaintFrame(QPainter& p)
{
    const int W = width(), H = height();
    // Flat and bodiless buttons are not filled here, so what lies behind them stays visible.
    if (!m_flat && m_body != bdNone)
        p.fillRect(rect(), Sys(clBtnFace));
    const bool pressed = m_down;
    if (!pressed && !m_lit)
        return;
    switch (m_body) {
    case bdWindows:
        if (pressed) {
            p.setPen(Sys(clBtnShadow));
            p.setBrush(Sys(clBtnFace));
            p.drawRect(0, 0, W - 1, H - 1);
            p.setBrush(Qt::NoBrush);
        } else {
            p.setPen(Sys(cl3DLight));
            polyline(p, {QPoint(W - 2, 0), QPoint(0, 0), QPoint(0, H - 1)});
            p.setPen(Sys(clBtnHighlight));
            polyline(p, {QPoint(W - 3, 1), QPoint(1, 1), QPoint(1, H - 2)});
            p.setPen(Sys(clBtnShadow));
            polyline(p, {QPoint(1, H - 2), QPoint(W - 2, H - 2), QPoint(W - 2, 0)});
            p.setPen(Sys(cl3DDkShadow));
            polyline(p, {QPoint(0, H - 1), QPoint(W - 1, H - 1), QPoint(W - 1, -1)});
        }
        break;
    case bdFull:
        if (pressed) {
            drawEdge(p, 0, clBtnShadow, clBtnHighlight);
            drawEdge(p, 1, cl3DDkShadow, cl3DLight);
        } else {
            drawEdge(p, 0, cl3DLight, cl3DDkShadow);
            drawEdge(p, 1, clBtnHighlight, clBtnShadow);
        }
        break;
    case bdMedium:
        if (pressed) {
            drawEdge(p, 0, clBlack, clBtnHighlight);
            drawEdge(p, 1, clBtnShadow, clBtnFace);
        } else {
            drawEdge(p, 0, clBtnHighlight, clBlack);
            drawEdge(p, 1, clBtnFace, clBtnShadow);
        }
        break;
    case bdLight:
        if (pressed)
            drawEdge(p, 0, clBtnShadow, clBtnHighlight);
        else
            drawEdge(p, 0, clBtnHighlight, clBtnShadow);
        break;
    case bdNone:
        break;
    }
}

void TCustomKeepButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintFrame(p);
    PaintGlyph(p);
}

// ---------------------------------------------------------------------------

TUpDownButtonPart::TUpDownButtonPart(TButtonType type, QWidget* parent)
    : TCustomKeepButton(parent)
    , m_type(type)
{
    SetRepeat(true);
    SetBody(bdFull);
}

void TUpDownButtonPart::SetButtonType(TButtonType type)
{
    if (m_type == type)
        return;
    m_type = type;
    update();
}

void TUpDownButtonPart::PaintGlyph(QPainter& p)
{
    const int m = GlyphMargin();
    // The arrows of both buttons keep one size: the narrowest button in the
    // same row and the lowest in the same column decide it.
    int w = width(), h = height();
    if (QWidget* parent = parentWidget()) {
        for (QObject* o : parent->children()) {
            auto* b = qobject_cast<TUpDownButtonPart*>(o);
            if (!b)
                continue;
            if (b->y() == y() && b->height() == height())
                w = std::min(w, b->width());
            if (b->x() == x() && b->width() == width())
                h = std::min(h, b->height());
        }
    }
    // At 25 by 25 with margin 4 this is min((21 - 10 + 1) / 2, 21 - 10) = 6, a triangle 2 * 6 - 1
    // = 11 pixels wide and 6 high.
    const int g = std::min(((w - m) - (w - m) / 2 + 1) / 2, (h - m) - (h - m) / 2);
    if (g <= 0)
        return;
    const int H = height(), W = width();
    const int k = (H + g - 1) / 2;
    const int t = g / 10;
    // The base is the wide side: the lower edge of the up arrow, the upper edge of the down arrow.
    // With H 25 and g 6, k is 15 and t is 0, so up runs from base 14 to tip 9 and down from 9 to
    // 14, over the same rows.
    int base = m_type == btUp ? k - t - 1 : H + t - k - 1;
    int centre = (W - 1) / 2;
    if (IsDown()) {
        ++base;
        ++centre;
    }
    const QColor c = Sys(isEnabled() ? clWindowText : clGrayText);
    p.setPen(c);
    p.setBrush(c);
    if (g == 1) {
        p.drawPoint(centre, base);
        return;
    }
    const int gg = g - 1;
    QPolygon tri;
    tri << QPoint(centre - gg, base) << QPoint(centre + gg, base)
        << QPoint(centre, m_type == btUp ? base - gg : base + gg);
    p.drawPolygon(tri);
}

// ---------------------------------------------------------------------------

TSliderPart::TSliderPart(QWidget* parent)
    : TCustomKeepButton(parent)
{
    SetBody(bdLight);
}

void TSliderPart::PaintGlyph(QPainter& p)
{
    const int m = GlyphMargin();
    const int W = width(), H = height();
    // At 25 by 25 with margin 2 this is min((23 - 7 + 1) / 2, 23 - 7) = 8, a diamond 15 pixels
    // wide and high.
    const int c = std::min(((W - m) - (W - m) / 3 + 1) / 2, (H - m) - (H - m) / 3);
    if (c <= 0)
        return;
    int x = (W - 1) / 2, y = (H - 1) / 2;
    // The diamond's centre row is y + 1. Released, y goes up by one and the diamond sits in the
    // middle; pressed, it moves one pixel right and one down from there.
    if (IsDown())
        ++x;
    else
        --y;
    p.setPen(Sys(isEnabled() ? clWindowText : clGrayText));
    p.setBrush(Qt::NoBrush);
    if (c == 1) {
        p.drawPoint(x, y);
        return;
    }
    QPolygon diamond;
    diamond << QPoint(x - c + 1, y + 1) << QPoint(x, y + c) << QPoint(x + c - 1, y + 1)
            << QPoint(x, y - c + 2);
    p.drawPolygon(diamond);
}
