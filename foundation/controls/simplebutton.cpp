/*
 * Paints a push button by hand from its stored colours and flags. Setters and focus changes only
 * store values and request a repaint; the paint step then reads the focus, default, down and
 * enabled states afresh. It works in layers (bevel, fill, frame, focus rectangle, caption), and
 * later layers cover parts of earlier ones.
 */
#include "foundation/controls/simplebutton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

TSimpleButton::TSimpleButton(QWidget* parent)
    : QPushButton(parent)
{
}

void TSimpleButton::SetColor(TColor c)
{
    // A separate focus colour has to be set after this call, which overwrites it.
    m_color = c;
    m_colorFocus = c;
    update();
}

TColor TSimpleButton::FillColor() const
{
    return active() ? m_colorFocus : m_color;
}

void TSimpleButton::focusInEvent(QFocusEvent* event)
{
    QPushButton::focusInEvent(event);
    update();
}

void TSimpleButton::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    update();
}

void TSimpleButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    auto col = [&](TColor c) {
        const QColor q = ColorToQColor(c, pal);
        return q.isValid() ? q : pal.color(QPalette::Button);
    };
    // Rectangles in the GDI sense: right and bottom one past the last pixel.
    int l = 0, t = 0, r = width(), b = height();
    const bool framed = (active() && m_focusFrame) || m_frame;
    if (framed) {
        // Leaves the outermost pixel ring free for the frame drawn further down.
        ++l; ++t; --r; --b;
    }
    const bool pressed = isDown();
    auto outline = [&](int x0, int y0, int x1, int y1, TColor c) {
        p.setPen(col(c));
        p.setBrush(Qt::NoBrush);
        p.drawRect(x0, y0, x1 - x0 - 1, y1 - y0 - 1);
    };
    const TColor first = pressed ? m_colorShadow : m_colorHighlight;
    const TColor second = pressed ? m_colorHighlight : m_colorShadow;
    // The first outline is one pixel larger to the right and bottom (so only
    // its top and left show), the second one larger to the left and top.
    outline(l, t, r + 1, b + 1, first);
    outline(l - 1, t - 1, r, b, second);
    // QRect takes inclusive corners: unframed at width 20 the fill runs from x 1 to 18 and leaves
    // 0 and 19 to the bevel.
    p.fillRect(QRect(QPoint(l + 1, t + 1), QPoint(r - 2, b - 2)), col(FillColor()));

    // Must follow the bevel: when framed, the oversized outlines spill into the outer ring, and
    // the frame covers them.
    if (active() && m_focusFrame)
        outline(0, 0, width(), height(), m_colorFocusFrame);
    else if (m_frame)
        outline(0, 0, width(), height(), m_colorFrame);

    if (isDefault() && hasFocus() && m_focusRect) {
        QStyleOptionFocusRect fr;
        fr.initFrom(this);
        fr.rect = rect().adjusted(4, 4, -4, -4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, this);
    }

    QRect textRect(QPoint(l, t), QPoint(r - 1, b - 1));
    if (pressed)
        textRect.translate(1, 1);
    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    if (isEnabled()) {
        p.setPen(pal.color(QPalette::ButtonText));
        p.drawText(textRect, flags, text());
    } else {
        // Disabled text looks engraved: a light copy one pixel down and right, with the shadow
        // colour drawn over it.
        p.setPen(col(m_colorHighlight));
        p.drawText(textRect.translated(1, 1), flags, text());
        p.setPen(col(m_colorShadow));
        p.drawText(textRect, flags, text());
    }
}
