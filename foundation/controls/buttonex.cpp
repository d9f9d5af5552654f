/*
 * Paints a push button in layers: the optional edges first, then the style's bevel in the space
 * they leave, then the caption and the focus frame. EdgeWidth counts what paintEvent takes off
 * each side for the edges and sizeHint adds it to the base size, so the widths in both places must
 * change together. CaptionAlignment turns the two alignment fields into the flags the caption is
 * drawn with.
 */
#include "foundation/controls/buttonex.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <qdrawutil.h>

TButtonEX::TButtonEX(QWidget* parent)
    : QPushButton(parent)
{
}

TButtonEX::TButtonEX(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
}

Qt::Alignment TButtonEX::CaptionAlignment() const
{
    Qt::Alignment a;
    switch (m_text) {
    case taLeft: a |= Qt::AlignLeft; break;
    case taCenter: a |= Qt::AlignHCenter; break;
    case taRight: a |= Qt::AlignRight; break;
    }
    switch (m_vert) {
    case vaTop: a |= Qt::AlignTop; break;
    case vaCenter: a |= Qt::AlignVCenter; break;
    case vaBottom: a |= Qt::AlignBottom; break;
    }
    return a;
}

int TButtonEX::EdgeWidth() const
{
    // With all three edges on this is 2 + 1 + 3 = 6, and sizeHint grows by 12 in both directions.
    return (m_clientEdge ? 2 : 0) + (m_staticEdge ? 1 : 0) + (m_modalFrame ? 3 : 0);
}

QSize TButtonEX::sizeHint() const
{
    QSize s = QPushButton::sizeHint();
    const int e = 2 * EdgeWidth();
    return s + QSize(e, e);
}

void TButtonEX::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QRect r = rect();
    const QPalette& pal = palette();
    // Edges from the outside in: dialog frame, client edge, static edge.
    if (m_modalFrame) {
        qDrawWinPanel(&p, r, pal, false);
        // Two pixels of raised panel and one line in the button colour make up the 3 that
        // EdgeWidth counts for this frame.
        r.adjust(2, 2, -2, -2);
        p.setPen(pal.color(QPalette::Button));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    if (m_clientEdge) {
        qDrawWinPanel(&p, r, pal, true);
        r.adjust(2, 2, -2, -2);
    }
    if (m_staticEdge) {
        qDrawShadePanel(&p, r, pal, true, 1);
        r.adjust(1, 1, -1, -1);
    }

    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.rect = r;
    const QString caption = opt.text;
    // The bevel gets neither text nor icon: the caption is drawn below with its own alignment and
    // wrapping, and an icon set on the button is not shown.
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, opt);

    QRect textRect = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    if (isDown() || isChecked())
        textRect.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &opt, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &opt, this));
    int flags = int(CaptionAlignment()) | Qt::TextShowMnemonic;
    flags |= m_wordwrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(textRect, flags, caption);
    if (hasFocus()) {
        QStyleOptionFocusRect fr;
        fr.initFrom(this);
        fr.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &opt, this);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, fr);
    }
}
