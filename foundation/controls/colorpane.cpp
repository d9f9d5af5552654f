/*
 * Shows one colour in a small swatch and lets the user pick another from a palette window that is
 * created on opening and destroyed on closing. The palette only paints and keeps the marked cell;
 * the pane holds the focus and the mouse grab, receives all input and steers the palette through
 * its private members. A choice runs from the mouse release or a key through chooseHot to
 * SetColor, or to OnClickOtherBtn for the button band. Whether the palette is open is known solely
 * from m_float, which the handlers test first, and losing focus, activation, visibility or the
 * enabled state closes it.
 */
#include "foundation/controls/colorpane.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>


namespace {

constexpr TColor FromWebRGB(std::uint32_t rrggbb)
{
    return RGBToTColor(int(rrggbb >> 16), int(rrggbb >> 8), int(rrggbb));
}

// Draws a one-pixel frame just inside r. The bottom right lines come second, so their colour wins
// the shared top right and bottom left corners.
void frame3D(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    // r is inclusive of its right and bottom pixels.
    p.setPen(topLeft);
    p.drawLine(r.left(), r.bottom(), r.left(), r.top());
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.setPen(bottomRight);
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.right(), r.bottom(), r.left(), r.bottom());
}

QColor sys(const QWidget* w, TColor c)
{
    return ColorToQColor(c, w->palette());
}

} // namespace

// ------------------------------------------------------------ the palette

const std::array<TColor, 40>& TColorPaneFloatWindow::Colors()
{
    // The order is the layout: entry i sits in column i % 8 of row i / 8, so 0xFF0000 at index 16
    // is the first cell of row 2, counting from 0.
    static const std::array<TColor, 40> colors = {
        FromWebRGB(0x000000), FromWebRGB(0x993300), FromWebRGB(0x333300), FromWebRGB(0x003300),
        FromWebRGB(0x003366), FromWebRGB(0x000080), FromWebRGB(0x333399), FromWebRGB(0x333333),
        FromWebRGB(0x800000), FromWebRGB(0xFF6600), FromWebRGB(0x808000), FromWebRGB(0x008000),
        FromWebRGB(0x008080), FromWebRGB(0x0000FF), FromWebRGB(0x666699), FromWebRGB(0x808080),
        FromWebRGB(0xFF0000), FromWebRGB(0xFF9900), FromWebRGB(0x99CC00), FromWebRGB(0x339966),
        FromWebRGB(0x33CCCC), FromWebRGB(0x3366FF), FromWebRGB(0x800080), FromWebRGB(0x999999),
        FromWebRGB(0xFF00FF), FromWebRGB(0xFFCC00), FromWebRGB(0xFFFF00), FromWebRGB(0x00FF00),
        FromWebRGB(0x00FFFF), FromWebRGB(0x00CCFF), FromWebRGB(0x993366), FromWebRGB(0xC0C0C0),
        FromWebRGB(0xFF99CC), FromWebRGB(0xFFCC99), FromWebRGB(0xFFFF99), FromWebRGB(0xCCFFCC),
        FromWebRGB(0xCCFFFF), FromWebRGB(0x99CCFF), FromWebRGB(0xCC99FF), FromWebRGB(0xFFFFFF),
    };
    return colors;
}

TColorPaneFloatWindow::TColorPaneFloatWindow(TColorPane* pane)
    : QWidget(pane, Qt::ToolTip | Qt::FramelessWindowHint)
    , m_pane(pane)
{
    // The palette must take neither activation nor focus: the pane handles the keys and closes the
    // palette as soon as it loses the focus itself.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kWidth, kHeight);
    setFont(pane->font());
}

bool TColorPaneFloatWindow::CellAt(QPoint p, int* column, int* row)
{
    const int right = kOrigin + kColumns * kCell;              // 151
    const int bottom = kOrigin + (kColorRows + 1) * kCell;     // 115
    // The right and bottom limits are exclusive: x = 150 gives (150 - 7) / 18 = 7, the last
    // column, while 151 is outside. On failure the outputs are left untouched.
    if (p.x() < kOrigin || p.x() >= right || p.y() < kOrigin || p.y() >= bottom)
        return false;
    *column = (p.x() - kOrigin) / kCell;
    *row = (p.y() - kOrigin) / kCell;
    return true;
}

QRect TColorPaneFloatWindow::MarkRect(int column, int row)
{
    // The band is one button across all columns, so column is ignored: the mark runs from (7, 97)
    // to (150, 114), both corners included.
    if (row == kOtherRow)
        return QRect(QPoint(kOrigin, kOrigin + kOtherRow * kCell),
                     QPoint(kOrigin + kColumns * kCell - 1, kOrigin + (kOtherRow + 1) * kCell - 1));
    return QRect(column * kCell + kOrigin, row * kCell + kOrigin, kCell, kCell);
}

void TColorPaneFloatWindow::setHot(int column, int row)
{
    // Within the button band a move to another column changes nothing visible, so it is stored
    // without a repaint.
    const bool changed = !m_marked || row != m_row || (row != kOtherRow && column != m_column);
    m_column = column;
    m_row = row;
    if (changed) {
        m_marked = true;
        update();
    }
}

void TColorPaneFloatWindow::track(QPoint p)
{
    int column = 0, row = 0;
    if (!CellAt(p, &column, &row)) {
        // Only the mark is dropped here. Column and row stay, so the arrow keys go on from the
        // last marked cell.
        if (m_marked) {
            m_marked = false;
            update();
        }
        return;
    }
    setHot(column, row);
}

void TColorPaneFloatWindow::setPressed(bool on)
{
    if (m_pressed == on)
        return;
    m_pressed = on;
    update();
}

void TColorPaneFloatWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect all = rect();
    // Raised edge: outer light/dark shadow, inner highlight/shadow.
    frame3D(p, all, sys(this, cl3DLight), sys(this, cl3DDkShadow));
    frame3D(p, all.adjusted(1, 1, -1, -1), sys(this, clBtnHighlight), sys(this, clBtnShadow));
    const QRect inner = all.adjusted(2, 2, -2, -2);
    p.fillRect(inner, sys(this, clBtnFace));

    for (int row = 0; row < kColorRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            const QRect cell(col * kCell + kOrigin, row * kCell + kOrigin, kCell, kCell);
            // The 18-pixel cell leaves 3 pixels on each side for the mark, then a 12-pixel frame
            // with a 10-pixel colour field in it.
            const QRect framed = cell.adjusted(3, 3, -3, -3);
            p.setPen(sys(this, clBtnShadow));
            p.setBrush(Qt::NoBrush);
            p.drawRect(framed.adjusted(0, 0, -1, -1));
            p.fillRect(framed.adjusted(1, 1, -1, -1), ColorToQColor(CellColor(col, row), palette()));
        }
    }

    const QString text = QStringLiteral("Other Color...");
    const QFontMetrics fm(font());
    const int tw = fm.horizontalAdvance(text);
    const int bandTop = kOrigin + kOtherRow * kCell; // 97
    // QRect::right() is the last pixel inside, hence the + 1: with edges 2 and 155 and a text 80
    // wide, x is (158 - 80) / 2 = 39.
    const int x = (inner.left() + inner.right() + 1 - tw) / 2;
    const int y = bandTop + (kCell - fm.height()) / 2;
    p.setPen(sys(this, clBtnText));
    p.drawText(QRect(x, y, tw, fm.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);

    if (m_marked) {
        const QRect mark = MarkRect(m_column, m_row);
        // Swapping the two colours while the button is held makes the marked cell look sunken.
        if (m_pressed)
            frame3D(p, mark, sys(this, clBtnShadow), sys(this, clBtnHighlight));
        else
            frame3D(p, mark, sys(this, clBtnHighlight), sys(this, clBtnShadow));
    }
}

// --------------------------------------------------------------- the pane

TColorPane::TColorPane(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(16, 16);
}

TColorPane::~TColorPane()
{
    if (m_float) {
        releaseMouse();
        delete m_float.data();
    }
}

void TColorPane::SetColor(TColor c)
{
    // Choosing the current colour again ends here, so OnChange is not fired for it.
    if (c == m_color)
        return;
    m_color = c;
    update();
    emit OnChange();
}

QPoint TColorPane::PopupPosition() const
{
    // paLeft and paRight put the palette beside the pane with the tops level; paCenter puts it
    // below with the left edges level.
    QPoint p = mapToGlobal(QPoint(0, 0));
    switch (m_alignment) {
    case paLeft: p.rx() -= TColorPaneFloatWindow::kWidth; break;
    case paRight: p.rx() += width(); break;
    case paCenter: p.ry() += height(); break;
    }
    return p;
}

void TColorPane::OpenPalette(bool byMouse)
{
    if (m_float)
        return;
    auto* w = new TColorPaneFloatWindow(this);
    m_float = w;
    // When a press opens the palette that button is still down, so the mark starts out sunken.
    w->m_pressed = byMouse;
    w->m_column = 0;
    w->m_row = TColorPaneFloatWindow::kOtherRow;
    const auto& colors = TColorPaneFloatWindow::Colors();
    // A colour from the table starts out marked: index 39 gives column 39 % 8 = 7 and row 39 / 8 =
    // 4. For any other colour the button band stays marked.
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (colors[i] == m_color) {
            w->m_column = int(i) % TColorPaneFloatWindow::kColumns;
            w->m_row = int(i) / TColorPaneFloatWindow::kColumns;
            break;
        }
    }
    w->m_marked = true;
    // Keeps the release that ends the opening click from closing the palette again, see
    // mouseReleaseEvent.
    w->m_justShown = true;
    w->move(PopupPosition());
    w->show();
    setMouseTracking(true);
    // From here on the pane also gets the mouse events over the palette and elsewhere, which is
    // why its handlers convert from global coordinates.
    grabMouse();
}

void TColorPane::ClosePalette()
{
    if (!m_float)
        return;
    TColorPaneFloatWindow* w = m_float.data();
    // Cleared before anything else, so that a nested call, such as one from a focus or hide event,
    // finds no palette and returns at once.
    m_float = nullptr;
    releaseMouse();
    setMouseTracking(false);
    w->hide();
    w->deleteLater();
}

void TColorPane::chooseHot()
{
    TColorPaneFloatWindow* w = m_float.data();
    if (!w)
        return;
    // The state is copied out first because ClosePalette gives up the window. Nothing is marked
    // when the mouse was last over the border, and then the palette closes without a choice.
    const bool marked = w->m_marked;
    const int column = w->m_column, row = w->m_row;
    if (!marked) {
        ClosePalette();
        return;
    }
    if (row == TColorPaneFloatWindow::kOtherRow) {
        // The owner opens its own colour dialog: the palette and the mouse
        // grab go first so that the dialog gets the mouse.
        ClosePalette();
        emit OnClickOtherBtn();
        return;
    }
    // OnChange fires while the palette is still open. Should its handler close the palette, the
    // call below does nothing.
    SetColor(TColorPaneFloatWindow::CellColor(column, row));
    ClosePalette();
}

void TColorPane::mousePressEvent(QMouseEvent* event)
{
    if (!m_float) {
        if (event->button() != Qt::LeftButton) {
            QWidget::mousePressEvent(event);
            return;
        }
        setFocus(Qt::MouseFocusReason);
        OpenPalette(true);
        return;
    }
    const QPoint global = event->globalPosition().toPoint();
    // A second press on the swatch acts as a toggle and closes the palette without choosing.
    if (rect().contains(mapFromGlobal(global))) {
        ClosePalette();
        return;
    }
    TColorPaneFloatWindow* w = m_float.data();
    w->setPressed(true);
    const QPoint local = w->mapFromGlobal(global);
    if (w->rect().contains(local)) {
        w->track(local);
        return;
    }
    // A press elsewhere closes the palette and goes on to the window under
    // the mouse, so that one click both closes and acts.
    const Qt::MouseButton button = event->button();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    ClosePalette();
    // Looked up after closing, so that the hidden palette is not what is found.
    QWidget* target = QApplication::widgetAt(global);
    // Only a left press is passed on, and not to the pane itself, which would open the palette
    // again.
    if (target && target != this && button == Qt::LeftButton) {
        QMouseEvent again(QEvent::MouseButtonPress, target->mapFromGlobal(QPointF(global)), QPointF(global),
                          Qt::LeftButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(target, &again);
    }
}

void TColorPane::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_float) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    TColorPaneFloatWindow* w = m_float.data();
    w->track(w->mapFromGlobal(event->globalPosition().toPoint()));
}

void TColorPane::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_float) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    TColorPaneFloatWindow* w = m_float.data();
    w->setPressed(false);
    const QPoint local = w->mapFromGlobal(event->globalPosition().toPoint());
    // This also serves a single drag: press on the pane, move to a cell and let go there to choose
    // it.
    if (w->rect().contains(local)) {
        w->track(local);
        chooseHot();
        return;
    }
    // The first release outside the palette usually ends the click that opened it, so it only uses
    // up the flag. A later one closes the palette.
    if (w->m_justShown) {
        w->m_justShown = false;
        return;
    }
    ClosePalette();
}

void TColorPane::keyPressEvent(QKeyEvent* event)
{
    TColorPaneFloatWindow* w = m_float.data();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (w)
            chooseHot();
        else
            OpenPalette(false);
        event->accept();
        return;
    case Qt::Key_Escape:
        ClosePalette();
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!w)
            break;
        {
            int column = w->m_column, row = w->m_row;
            const int cols = TColorPaneFloatWindow::kColumns;
            // The button band counts as a sixth row and both directions wrap. Up from row 0 gives
            // (0 + 6 - 1) % 6 = 5; adding the count first keeps the value from going negative.
            const int rows = TColorPaneFloatWindow::kOtherRow + 1;
            if (event->key() == Qt::Key_Left)
                column = (column + cols - 1) % cols;
            else if (event->key() == Qt::Key_Right)
                column = (column + 1) % cols;
            else if (event->key() == Qt::Key_Up)
                row = (row + rows - 1) % rows;
            else
                row = (row + 1) % rows;
            w->m_column = column;
            w->m_row = row;
            w->m_marked = true;
            w->update();
        }
        event->accept();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

bool TColorPane::event(QEvent* event)
{
    // Tab and Backtab stay with the dialog; every other key is the pane's.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Space:
            // An accepted override makes Qt deliver the key to keyPressEvent as an ordinary press
            // instead of matching it against shortcuts.
            event->accept();
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // The arrows are claimed only while there is a mark to move; with the palette closed
            // they go the usual way.
            if (m_float) {
                event->accept();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::event(event);
}

void TColorPane::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void TColorPane::focusOutEvent(QFocusEvent* event)
{
    // The palette gets its keys through the pane, so it cannot stay open without the pane's focus.
    ClosePalette();
    update();
    QWidget::focusOutEvent(event);
}

void TColorPane::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled())
            ClosePalette();
        update();
    } else if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        ClosePalette();
    }
    QWidget::changeEvent(event);
}

void TColorPane::hideEvent(QHideEvent* event)
{
    ClosePalette();
    QWidget::hideEvent(event);
}

void TColorPane::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect r = rect();
    p.fillRect(r, sys(this, clBtnFace));
    if (hasFocus()) {
        p.setPen(sys(this, cl3DDkShadow));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        // The focus frame costs one pixel all round: the colour field of a 16-pixel pane shrinks
        // from 14 to 12 pixels.
        r.adjust(1, 1, -1, -1);
    }
    // GDI-style coordinates: right and bottom are one past the last pixel.
    const int left = r.left(), top = r.top(), right = r.right() + 1, bottom = r.bottom() + 1;
    p.setPen(sys(this, clBtnShadow));
    p.drawLine(right - 1, top, left, top);
    p.drawLine(left, top, left, bottom - 1);
    p.setPen(sys(this, clBtnHighlight));
    p.drawLine(right - 1, top + 1, right - 1, bottom - 1);
    p.drawLine(right - 1, bottom - 1, left, bottom - 1);
    const QRect fill = r.adjusted(1, 1, -1, -1);
    // A disabled pane shows the button face in place of its colour; m_color itself is kept.
    QColor c = isEnabled() ? ColorToQColor(m_color, palette()) : sys(this, clBtnFace);
    if (!c.isValid())
        c = sys(this, clWindow); // clNone: no colour to show
    p.fillRect(fill, c);
}
