/*
 * Keeps a small button inside the right end of a line edit. The constructor reserves a text margin
 * for it, resizeEvent puts it back at the edge, and its click leaves as OnEllipsisClick.
 */
#include "foundation/controls/ellipsisedit.h"

#include "foundation/controls/simplespeedbutton.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

QPixmap TEllipsisEdit::EllipsisGlyph()
{
    QPixmap pm(10, 5);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Three 2 x 2 dots on the bottom rows, one pixel apart at the ends.
    for (int i = 0; i < 3; ++i)
        p.fillRect(1 + i * 3, 3, 2, 2, Qt::black);
    return pm;
}

TEllipsisEdit::TEllipsisEdit(QWidget* parent)
    : QLineEdit(parent)
{
    m_button = new TSimpleSpeedButton(this);
    m_button->SetGlyph(EllipsisGlyph());
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setFocusPolicy(Qt::NoFocus);
    // The press moves the focus into the edit; the click then asks the owner.
    connect(m_button, &QAbstractButton::pressed, this, [this] { setFocus(Qt::MouseFocusReason); });
    connect(m_button, &QAbstractButton::clicked, this, &TEllipsisEdit::OnEllipsisClick);
    setTextMargins(0, 0, kButtonWidth, 0);
    resize(150, std::max(20, sizeHint().height()));
}

QString TEllipsisEdit::EllipsisHint() const
{
    return m_button->toolTip();
}

void TEllipsisEdit::SetEllipsisHint(const QString& hint)
{
    m_button->setToolTip(hint);
}

void TEllipsisEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    // The button stays inside the frame: at width 150 with a frame of 2 it starts at 150 - 2 - 16
    // = 132.
    const int fw = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, this) : 0;
    m_button->setGeometry(width() - fw - kButtonWidth, fw, kButtonWidth, height() - 2 * fw);
}

void TEllipsisEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Selects the text for focus by keyboard or code only. A mouse press sets the caret itself,
    // and the button's setFocus passes MouseFocusReason, so pressing it leaves the selection alone
    // too.
    if (m_autoSelect && !(QGuiApplication::mouseButtons() & Qt::LeftButton)
        && event->reason() != Qt::MouseFocusReason)
        selectAll();
}
