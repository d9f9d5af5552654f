/*
 * The edit owns a dial as its child and shares one number with it: the dial holds the position and
 * its formatting, while the edit holds the text and its own copy of the limits. Reading the value
 * goes through the dial, which first takes over a number typed since the last read, so a read can
 * itself change the text and fire OnChange. Arrow keys and the wheel step the dial directly, while
 * setting a value clamps it here first. The input handlers filter what reaches the line edit, by
 * character and by the editor-enabled flag.
 */
#include "foundation/controls/dialedit.h"

#include "platform/sys/beep.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWheelEvent>

#include <cmath>

namespace {
constexpr int kDialWidth = 26;
}

TDialEdit::TDialEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // The text is set before the signals are connected and before the dial is associated, so
    // construction fires no OnChange for it and the dial records this text as already read.
    setText(QStringLiteral("0"));
    setAcceptDrops(false);
    // Numbers only: no input method composing full-width text.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    m_dial = new TForDialOnlySlideUpDownEX(this);
    m_dial->resize(kDialWidth, m_dial->height());
    m_dial->SetAlignButton(sudNone);
    m_dial->SetAssociate(this);
    m_dial->Buttons()->SetBody(bdWindows);
    m_dial->Slider()->SetBody(bdWindows);
    m_dial->setCursor(Qt::ArrowCursor);
    connect(m_dial, &TForDialOnlySlideUpDownEX::OnChange, this, &TDialEdit::OnChange);
    // A set that rewrites the text can therefore fire OnChange twice: once for the text and once
    // for the dial.
    connect(this, &QLineEdit::textChanged, this, &TDialEdit::OnChange);
    m_dial->SetIncrement(1);
    // A hidden widget gets its resize event only when it is shown, so the dial is placed by hand
    // below. placeDial reads the dial's width, which must be set by then.
    resize(121, minimumHeight());
    placeDial();
}

TDialEdit::~TDialEdit()
{
    // The dial is a child and goes with the edit; it must not look at the
    // edit's text while both are being torn down.
    m_dial->SetAssociate(nullptr);
}

double TDialEdit::clamp(double v) const
{
    // Equal limits mean no range. With 0 and 10, 12 becomes 10 and -3 becomes 0.
    if (m_minValue == m_maxValue)
        return v;
    return v < m_minValue ? m_minValue : (v > m_maxValue ? m_maxValue : v);
}

double TDialEdit::Value()
{
    bool ok = true;
    const double v = m_dial->Position(&ok);
    return ok ? v : m_minValue;
}

void TDialEdit::SetValue(double v)
{
    // Clamping comes before the dial's own confining, so a set value stops at the limit even when
    // the dial is switched to wrap.
    m_dial->SetPosition(clamp(v));
    selectAll();
}

int TDialEdit::IntValue()
{
    const double v = std::trunc(Value());
    // Values outside the int range are held at its ends before the cast, which would be undefined
    // for them. -2.7 gives -2.
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return int(v);
}

void TDialEdit::SetMinValue(double v)
{
    // The limit is kept twice: here for clamp and as the answer for an overflowing text, in the
    // dial for steps and typed numbers. The shown text is not rewritten.
    m_minValue = v;
    m_dial->SetMin(v);
}

void TDialEdit::SetMaxValue(double v)
{
    m_maxValue = v;
    m_dial->SetMax(v);
}

void TDialEdit::UpClick()
{
    if (isReadOnly()) {
        sys::Beep();
        return;
    }
    // This step is m_step, independent of the dial's increment, which the arrow keys and the wheel
    // use.
    SetValue(Value() + m_step);
}

void TDialEdit::DownClick()
{
    if (isReadOnly()) {
        sys::Beep();
        return;
    }
    SetValue(Value() - m_step);
}

bool TDialEdit::IsValidChar(QChar key) const
{
    const char16_t c = key.unicode();
    // With the editor off, Backspace and everything printable are refused, but other control
    // characters still go through to the test below.
    if (!m_editorEnabled && (c == 8 || c >= 32))
        return false;
    if (c < 32)
        return c != 13;
    return c == u'+' || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9');
}

bool TDialEdit::mayCutOrPaste() const
{
    return m_editorEnabled && !isReadOnly();
}

void TDialEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        m_dial->Step(event->key() == Qt::Key_Up);
        event->accept();
        return;
    }
    // Enter is the dialog's key (its default button): it goes on as a line
    // edit lets it go, without a beep; a carriage return never enters the text.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // This test must precede the Delete test, since some platforms bind Shift+Delete to Cut.
    // Refusal here is silent.
    if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste)) {
        if (!mayCutOrPaste()) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Delete removes text like Backspace, and so do the line edit's own
    // editing keys (Ctrl+Backspace and the like): refused while the editor is off.
    if (!m_editorEnabled
        && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace
            || event->matches(QKeySequence::DeleteStartOfWord) || event->matches(QKeySequence::DeleteEndOfWord)
            || event->matches(QKeySequence::DeleteEndOfLine) || event->matches(QKeySequence::DeleteCompleteLine))) {
        sys::Beep();
        event->accept();
        return;
    }
    const QString text = event->text();
    // Delete can carry the text 127, which the filter would refuse, and shortcuts such as Ctrl+C
    // can carry control characters, so neither is filtered as typed text.
    if (!text.isEmpty() && event->key() != Qt::Key_Delete
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        for (QChar c : text) {
            if (!IsValidChar(c)) {
                sys::Beep();
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TDialEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Committed text does not pass through keyPressEvent, so it meets the same filter here. One
    // refused character drops the whole commit.
    for (QChar c : event->commitString()) {
        if (!IsValidChar(c)) {
            sys::Beep();
            event->accept();
            return;
        }
    }
    QLineEdit::inputMethodEvent(event);
}

void TDialEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    if (!mayCutOrPaste()) {
        for (QAction* a : menu->actions()) {
            // The actions are found by the object names Qt gives them, because their captions are
            // translated.
            const QString name = a->objectName();
            if (name == QLatin1String("edit-cut") || name == QLatin1String("edit-paste")
                || name == QLatin1String("edit-delete"))
                a->setEnabled(false);
        }
    }
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TDialEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the selection on X11.
    if (event->button() == Qt::MiddleButton && !mayCutOrPaste()) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TDialEdit::wheelEvent(QWheelEvent* event)
{
    const QPoint d = event->angleDelta();
    if (d.y() == 0) {
        // A horizontal wheel or a scroll phase without movement is no step.
        event->ignore();
        return;
    }
    // One event is one step, whatever the size of its delta; a positive delta steps up.
    m_dial->Step(d.y() > 0);
    event->accept();
}

void TDialEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // The dial passes focus on with OtherFocusReason while the mouse button may still be down, so
    // the button state is tested besides the reason.
    if (m_autoSelect && !(QGuiApplication::mouseButtons() & Qt::LeftButton)
        && event->reason() != Qt::MouseFocusReason)
        selectAll();
}

void TDialEdit::focusOutEvent(QFocusEvent* event)
{
    // Leaving the field for another control; not the window losing the
    // activation or a context menu opening.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        // With limits 0 and 100 and no wrap, a typed 150 is already confined to 100 by the dial
        // inside this call, so no second set follows.
        const double v = Value();
        const double c = clamp(v);
        if (c != v)
            SetValue(c);
    }
    QLineEdit::focusOutEvent(event);
}

int TDialEdit::minimumHeight() const
{
    const QFontMetrics fm(font());
    const QFontMetrics sys(QGuiApplication::font());
    const int fh = fm.height();
    // A font 16 high beside a system font 20 high gives 16 + 4 + 6 = 26.
    return fh + std::min(fh, sys.height()) / 4 + 4 + 2;
}

QSize TDialEdit::sizeHint() const
{
    QSize s = QLineEdit::sizeHint();
    s.setHeight(std::max(s.height(), minimumHeight()));
    return s;
}

QSize TDialEdit::minimumSizeHint() const
{
    QSize s = QLineEdit::minimumSizeHint();
    s.setHeight(std::max(s.height(), minimumHeight()));
    s.setWidth(s.width() + m_dial->width());
    return s;
}

void TDialEdit::placeDial()
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const int fw = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, this) : 0;
    const int dw = m_dial->width();
    // The dial sits inside the frame: width 121, dial 26 and frame 2 put it at x 93. The text
    // margin below keeps the text from running under it.
    m_dial->setGeometry(width() - dw - fw, fw, dw, std::max(0, height() - 2 * fw));
    setTextMargins(0, 0, dw + 2, 0);
}

void TDialEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    if (height() < minimumHeight()) {
        // The corrected size brings a resize event of its own, which places the dial, so this pass
        // stops here.
        resize(width(), minimumHeight());
        return;
    }
    placeDial();
}
