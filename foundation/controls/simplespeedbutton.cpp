/*
 * Draws a small button that takes no keyboard focus: a face fill, one of four edge styles chosen
 * by the flat and pressed states, then a centred picture or, without one, the caption. Setters
 * store a value and request a repaint. A checked button is drawn exactly like one held down.
 */
#include "foundation/controls/simplespeedbutton.h"

#include "platform/ui/colors.h"

#include <QIcon>
#include <QPainter>

TSimpleSpeedButton::TSimpleSpeedButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    resize(23, 22);
}

void TSimpleSpeedButton::SetFlat(bool flat)
{
    m_flat = flat;
    update();
}

void TSimpleSpeedButton::SetGlyph(const QPixmap& glyph)
{
    m_glyph = glyph;
    update();
}

QSize TSimpleSpeedButton::sizeHint() const
{
    return QSize(23, 22);
}

void TSimpleSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    auto sys = [&](TColor c) { return ColorToQColor(c, pal); };
    const int w = width(), h = height();
    const bool pressed = isDown() || isChecked();
    p.fillRect(rect(), sys(clBtnFace));

    if (m_flat) {
        // A disabled flat button keeps the raised frame even while checked.
        if (!pressed || !isEnabled()) {
            // A thin raised frame: highlight top-left, shadow bottom-right.
            p.setPen(sys(clBtnHighlight));
            // drawRect covers one pixel more than the given size. At width 23 this right edge
            // falls on x 23, outside the widget, while the next rectangle, moved by -1, puts its
            // right edge on the visible x 22.
            p.drawRect(0, 0, w, h);
            p.setPen(sys(clBtnShadow));
            p.drawRect(-1, -1, w, h);
        } else {
            p.setPen(sys(clBtnShadow));
            p.drawLine(0, h - 1, 0, 0);
            p.drawLine(0, 0, w - 1, 0);
            p.setPen(sys(clBtnHighlight));
            p.drawLine(w - 1, 0, w - 1, h - 1);
            p.drawLine(w - 1, h - 1, 0, h - 1);
        }
    } else if (pressed) {
        p.setPen(sys(clBtnShadow));
        p.drawRect(0, 0, w - 1, h - 1);
        p.setPen(sys(clBtnFace));
        p.drawRect(1, 1, w - 3, h - 3);
    } else {
        // The ordinary raised face, with the thin light lines at top-left.
        p.setPen(sys(cl3DDkShadow));
        // Dark edges come first because the light lines overwrite shared corner pixels, such as
        // (0, h - 1); the top line stops at w - 2 to keep the dark top-right corner.
        p.drawLine(0, h - 1, w - 1, h - 1);
        p.drawLine(w - 1, h - 1, w - 1, 0);
        p.setPen(sys(clBtnShadow));
        p.drawLine(1, h - 2, w - 2, h - 2);
        p.drawLine(w - 2, h - 2, w - 2, 1);
        p.setPen(sys(cl3DLight));
        p.drawLine(w - 2, 0, 0, 0);
        p.drawLine(0, 0, 0, h - 1);
        p.setPen(sys(clBtnHighlight));
        p.drawLine(w - 3, 1, 1, 1);
        p.drawLine(1, 1, 1, h - 2);
    }

    QPixmap glyph = m_glyph;
    // The icon is only a fallback for a missing glyph.
    if (glyph.isNull() && !icon().isNull())
        glyph = icon().pixmap(iconSize());
    const int shift = pressed ? 1 : 0;
    if (!glyph.isNull()) {
        if (!isEnabled())
            glyph = QIcon(glyph).pixmap(glyph.size() / glyph.devicePixelRatio(), QIcon::Disabled);
        // Converts device pixels to logical ones: a 32-pixel glyph with ratio 2 takes 16 units and
        // starts at x 3 in a button 23 wide.
        const QSize gs = glyph.size() / glyph.devicePixelRatio();
        p.drawPixmap((w - gs.width()) / 2 + shift, (h - gs.height()) / 2 + shift, glyph);
    } else if (!text().isEmpty()) {
        p.setPen(isEnabled() ? sys(clBtnText) : sys(clGrayText));
        p.drawText(rect().translated(shift, shift), Qt::AlignCenter | Qt::TextShowMnemonic, text());
    }
}
