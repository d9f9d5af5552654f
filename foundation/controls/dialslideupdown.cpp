/*
 * The dial turns button clicks, slider drags and single steps into units, moves the position by
 * them through the current function, confines the result and writes it to the associated edit.
 * Every such move ends in SetPosition, which also signals the change. The way back is Position,
 * which adopts a number from the text only when it differs from the one last read there. Quantity,
 * rate and increment depend on each other: setting the increment derives the rate, while setting
 * either of the others derives the increment.
 */
#include "foundation/controls/dialslideupdown.h"

#include "foundation/controls/numbertext.h"

#include <QGuiApplication>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace {

// The number the edit shows, when it shows one.
std::optional<double> shownNumber(const QLineEdit& edit)
{
    // A text without a number and a number too large for a double both give an empty result.
    double n = 0;
    if (numtext::ReadLenient(edit.text(), &n) == numtext::ReadResult::Number)
        return n;
    return std::nullopt;
}

} // namespace

// ---------------------------------------------------------------- range

void TfConfine::SetMin(double v)
{
    // On a fresh 0..0 range, SetMin(10) gives 10..10, which Confine treats as no range until
    // SetMax(20) opens it.
    m_min = v;
    if (m_min > m_max)
        m_max = m_min;
}

void TfConfine::SetMax(double v)
{
    m_max = v;
    if (m_max < m_min)
        m_min = m_max;
}

double TfConfine::Confine(double v) const
{
    // Infinity and NaN pass unchanged; the wrap arithmetic below has no meaningful answer for
    // them.
    if (m_min == m_max || !std::isfinite(v))
        return v;
    if (!m_wrap)
        return v < m_min ? m_min : (v > m_max ? m_max : v);
    // Whole spans are added or taken off until the value is back in range. In 0..10, 12 becomes 2,
    // -3 becomes 7, and 20 becomes 10, while both limits stay as they are.
    const double span = m_max - m_min;
    if (v < m_min)
        v += std::ceil((m_min - v) / span) * span;
    else if (v > m_max)
        v -= std::ceil((v - m_max) / span) * span;
    return v;
}

// ------------------------------------------------------------ functions

double TSUDLinear::ToValue(double units) const
{
    return units * m_rate;
}

double TSUDLinear::ToUnits(double value) const
{
    return m_rate == 0 ? 0 : value / m_rate;
}

double TSUDLinear::RateFor(double, double quantity, double increment) const
{
    // The rate is chosen so that `quantity` units move by `increment`: 5 over 2 units gives 2.5.
    // The position plays no part in a linear function.
    return quantity == 0 ? 0 : increment / quantity;
}

double TSUDExponential::ToValue(double units) const
{
    return m_rate <= 0 ? 0 : std::pow(m_rate, units);
}

double TSUDExponential::ToUnits(double value) const
{
    // These inputs have no usable logarithm or would divide by log 1 = 0. They count as 0 units,
    // the point where the value is 1.
    if (value <= 0 || m_rate <= 0 || m_rate == 1)
        return 0;
    return std::log(value) / std::log(m_rate);
}

double TSUDExponential::RateFor(double p, double q, double i) const
{
    // Solves p * rate^q = p + i for the rate: p 100, q 2 and i 21 give the square root of 1.21,
    // which is 1.1. The test keeps p and p + i positive; otherwise the rate is 0.
    if (i > -p && p > 0 && q != 0)
        return std::pow((i + p) / p, 1.0 / q);
    return 0;
}

TSUDFunctions::TSUDFunctions()
    : m_function(std::make_unique<TSUDLinear>())
{
}

void TSUDFunctions::SetKind(TFunctionKind kind)
{
    if (kind == m_kind)
        return;
    std::unique_ptr<TSUDFunction> f;
    if (kind == fkExponential)
        f = std::make_unique<TSUDExponential>();
    else
        f = std::make_unique<TSUDLinear>();
    // The new function's own default rate is overwritten, so the rate has to be read before the
    // old function is replaced.
    f->SetRate(m_function->Rate());
    m_function = std::move(f);
    m_kind = kind;
}

// ----------------------------------------------------------- properties

TBody TButtonProperty::Body() const { return m_dial->m_up->Body(); }
// Setters write both buttons, so the getters can answer from the up button alone.
void TButtonProperty::SetBody(TBody b) { m_dial->m_up->SetBody(b); m_dial->m_down->SetBody(b); }
bool TButtonProperty::Flat() const { return m_dial->m_up->Flat(); }
void TButtonProperty::SetFlat(bool f) { m_dial->m_up->SetFlat(f); m_dial->m_down->SetFlat(f); }
unsigned TButtonProperty::Delay() const { return m_dial->m_up->Delay(); }
void TButtonProperty::SetDelay(unsigned ms) { m_dial->m_up->SetDelay(ms); m_dial->m_down->SetDelay(ms); }
unsigned TButtonProperty::Speed() const { return m_dial->m_up->Speed(); }
void TButtonProperty::SetSpeed(unsigned ms) { m_dial->m_up->SetSpeed(ms); m_dial->m_down->SetSpeed(ms); }
bool TButtonProperty::SystemRepeatTime() const { return m_dial->m_up->SystemRepeatTime(); }
void TButtonProperty::SetSystemRepeatTime(bool on)
{
    m_dial->m_up->SetSystemRepeatTime(on);
    m_dial->m_down->SetSystemRepeatTime(on);
}
void TButtonProperty::SetFactor(double f)
{
    m_factor = f;
    // The product is stored, not computed on reading, so it is renewed here and in the dial's
    // SetQuantity. Quantity 2 with factor 0.5 gives 1 unit per step.
    m_quantity = m_dial->Quantity() * f;
}

TBody TSliderProperty::Body() const { return m_dial->m_slider->Body(); }
void TSliderProperty::SetBody(TBody b) { m_dial->m_slider->SetBody(b); }
bool TSliderProperty::Flat() const { return m_dial->m_slider->Flat(); }
void TSliderProperty::SetFlat(bool f) { m_dial->m_slider->SetFlat(f); }
Qt::CursorShape TSliderProperty::Cursor() const { return m_dial->m_sliderCursor; }
void TSliderProperty::SetCursor(Qt::CursorShape c)
{
    m_dial->m_sliderCursor = c;
    m_dial->m_slider->setCursor(c);
}
int TSliderProperty::Width() const { return m_dial->m_sliderWidth; }
void TSliderProperty::SetWidth(int w)
{
    // A width beyond the dial's own is kept as set and only limited when the parts are laid out.
    m_dial->m_sliderWidth = std::max(0, w);
    m_dial->layoutParts();
}
void TSliderProperty::SetFactor(double f)
{
    m_factor = f;
    m_quantity = m_dial->Quantity() * f;
}

// ------------------------------------------------------------------ dial

TForDialOnlySlideUpDownEX::TForDialOnlySlideUpDownEX(QWidget* parent)
    : QWidget(parent)
    , m_up(new TUpDownButtonPart(btUp, this))
    , m_down(new TUpDownButtonPart(btDown, this))
    , m_slider(new TSliderPart(this))
    , m_buttons(this)
    , m_sliderProperty(this)
{
    m_up->SetBody(bdMedium);
    m_down->SetBody(bdMedium);
    m_slider->SetBody(bdMedium);
    resize(25, 20);
    connect(m_up, &TCustomKeepButton::OnClick, this, [this] { buttonClick(btUp); });
    connect(m_down, &TCustomKeepButton::OnClick, this, [this] { buttonClick(btDown); });
    connect(m_slider, &TCustomKeepButton::OnMouseDown, this, &TForDialOnlySlideUpDownEX::sliderDown);
    connect(m_slider, &TCustomKeepButton::OnMouseMove, this, &TForDialOnlySlideUpDownEX::sliderMove);
    connect(m_slider, &TCustomKeepButton::OnMouseUp, this, &TForDialOnlySlideUpDownEX::sliderUp);
    layoutParts();
}

TForDialOnlySlideUpDownEX::~TForDialOnlySlideUpDownEX()
{
    // The override cursor belongs to the whole application and would outlive a dial destroyed in
    // the middle of a drag.
    if (m_sliding)
        QGuiApplication::restoreOverrideCursor();
}

QLineEdit* TForDialOnlySlideUpDownEX::associate()
{
    return m_associate.data();
}

void TForDialOnlySlideUpDownEX::SetAssociate(QLineEdit* edit)
{
    m_associate = edit;
    // The number already in the text is noted as read, so associating an edit does not change the
    // position; only a later, different number does.
    m_lastRead = edit ? shownNumber(*edit) : std::nullopt;
}

double TForDialOnlySlideUpDownEX::Position(bool* ok)
{
    if (ok)
        *ok = true;
    if (QLineEdit* e = associate()) {
        double n = 0;
        const numtext::ReadResult r = numtext::ReadLenient(e->text(), &n);
        if (r == numtext::ReadResult::Overflow) {
            if (ok)
                *ok = false;
            return m_position;
        }
        // The comparison is with the number last read, not with the position, because the format
        // may round. If 2.6 is shown as 3, reading must leave the position at 2.6. A text without
        // a number also leaves it unchanged.
        if (r == numtext::ReadResult::Number && (!m_lastRead || n != *m_lastRead))
            SetPosition(n);
    }
    return m_position;
}

void TForDialOnlySlideUpDownEX::SetPosition(double v)
{
    // The position and increment are settled before the text is touched, since setText signals at
    // once and its listeners may ask for them.
    m_position = m_confine.Confine(v);
    recomputeIncrement();
    if (QLineEdit* e = associate()) {
        const QString shown = e->text().left(255);
        const QString formatted = numtext::FormatFloat(m_format, m_position);
        // An empty text stays empty, and a text already in the right form keeps its cursor and
        // selection.
        if (!shown.isEmpty() && shown != formatted) {
            e->setText(formatted);
            e->selectAll();
        }
        // Noting the number as now shown stops the next Position call from taking the dial's own
        // output for typed input.
        m_lastRead = shownNumber(*e);
    }
    emit OnChange();
}

void TForDialOnlySlideUpDownEX::SetMin(double v)
{
    m_confine.SetMin(v);
    // The stored position is confined quietly: neither the text nor the increment is renewed, and
    // nothing is signalled.
    m_position = m_confine.Confine(m_position);
}

void TForDialOnlySlideUpDownEX::SetMax(double v)
{
    m_confine.SetMax(v);
    m_position = m_confine.Confine(m_position);
}

void TForDialOnlySlideUpDownEX::SetWrap(bool w)
{
    m_confine.SetWrap(w);
    m_position = m_confine.Confine(m_position);
}

void TForDialOnlySlideUpDownEX::recomputeIncrement()
{
    const TSUDFunction& f = m_functions.Function();
    if (m_functions.Kind() == fkLinear)
        m_increment = m_quantity * f.Rate();
    else
        m_increment = f.ToValue(m_quantity + f.ToUnits(m_position)) - m_position;
}

void TForDialOnlySlideUpDownEX::SetQuantity(double q)
{
    m_quantity = q;
    // Both cached products follow the new quantity. The rate stays, so the increment changes:
    // linear rate 1 with quantity 5 gives 5.
    m_buttons.m_quantity = q * m_buttons.m_factor;
    m_sliderProperty.m_quantity = q * m_sliderProperty.m_factor;
    recomputeIncrement();
}

void TForDialOnlySlideUpDownEX::SetRate(double r)
{
    m_functions.Function().SetRate(r);
    recomputeIncrement();
}

void TForDialOnlySlideUpDownEX::SetIncrement(double i)
{
    m_increment = i;
    // The rate is fitted to the current position. For the exponential function the same rate gives
    // another increment elsewhere.
    m_functions.Function().SetRate(i == 0 ? 0 : m_functions.Function().RateFor(m_position, m_quantity, i));
}

void TForDialOnlySlideUpDownEX::SetFunctionKind(TFunctionKind k)
{
    m_functions.SetKind(k);
    // The old rate was carried over but means something else in the new function, so it is derived
    // again from the increment. At position 10, increment 10 and quantity 1, the exponential rate
    // becomes 2.
    SetIncrement(m_increment);
}

void TForDialOnlySlideUpDownEX::SetSystemWidth(bool on)
{
    if (on) {
        m_systemWidth = false; // the resize below must not turn it off
        resize(style()->pixelMetric(QStyle::PM_ScrollBarExtent), height());
    }
    m_systemWidth = on;
}

double TForDialOnlySlideUpDownEX::MovedBy(double from, double units) const
{
    // The result is not confined; SetPosition does that. At exponential rate 2, 2 units from 8
    // give 2^(2+3) = 32.
    const TSUDFunction& f = m_functions.Function();
    if (m_functions.Kind() == fkLinear)
        return from + units * f.Rate();
    return f.ToValue(units + f.ToUnits(from));
}

void TForDialOnlySlideUpDownEX::Step(bool up)
{
    // Reading first adopts a typed number, so the step starts from what the user sees.
    const double from = Position();
    const double n = m_buttons.Quantity();
    SetPosition(MovedBy(from, up ? n : -n));
}

void TForDialOnlySlideUpDownEX::buttonClick(TButtonType type)
{
    if (QLineEdit* e = associate())
        e->setFocus(Qt::OtherFocusReason);
    TUpDownButtonPart* b = type == btUp ? m_up : m_down;
    // The start is fixed at the first click of a press, and each repeat is computed from it with a
    // growing count: from 5 in steps of 1 come 6, 7, 8. Rounding therefore does not add up while
    // the button is held.
    if (b->RepeatCount() == 0)
        m_pressPosition = Position();
    const double n = m_buttons.Quantity() * (b->RepeatCount() + 1);
    SetPosition(MovedBy(m_pressPosition, type == btUp ? n : -n));
    emit OnButtonClick(type);
}

void TForDialOnlySlideUpDownEX::sliderDown(QPoint pos)
{
    if (QLineEdit* e = associate())
        e->setFocus(Qt::OtherFocusReason);
    m_pressPosition = Position();
    m_pressY = pos.y();
    // Only one override cursor is set per drag, matching the single restore in sliderUp.
    if (!m_sliding)
        QGuiApplication::setOverrideCursor(QCursor(m_slidingCursor));
    m_sliding = true;
    emit OnSliderDown();
}

void TForDialOnlySlideUpDownEX::sliderMove(QPoint pos)
{
    if (!m_sliding)
        return;
    // y grows downward, so moving up raises the value: from y 10 to y 4 is 6 pixels. Measuring
    // from the press position brings the start value back when the mouse returns.
    SetPosition(MovedBy(m_pressPosition, m_sliderProperty.Quantity() * (m_pressY - pos.y())));
    emit OnSliderMove();
}

void TForDialOnlySlideUpDownEX::sliderUp(QPoint)
{
    // A release without a drag must not restore a cursor this dial did not set.
    if (!m_sliding)
        return;
    m_sliding = false;
    emit OnSliderUp();
    QGuiApplication::restoreOverrideCursor();
}

void TForDialOnlySlideUpDownEX::layoutParts()
{
    const int w = width(), h = height();
    const int sw = std::min(m_sliderWidth, w);
    m_slider->setGeometry(w - sw, 0, sw, h);
    m_up->setGeometry(0, 0, w - sw, h / 2);
    // The down button takes the odd pixel: height 21 splits into 10 and 11.
    m_down->setGeometry(0, h / 2, w - sw, h - h / 2);
    m_up->update();
    m_down->update();
}

void TForDialOnlySlideUpDownEX::resizeEvent(QResizeEvent*)
{
    // Only a width other than the scroll bar's ends the system width; a change of height leaves it
    // on.
    if (m_systemWidth && width() != style()->pixelMetric(QStyle::PM_ScrollBarExtent))
        m_systemWidth = false;
    layoutParts();
}

void TForDialOnlySlideUpDownEX::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ColorToQColor(clBtnFace, palette()));
}
