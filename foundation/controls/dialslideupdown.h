#pragma once

// The dial of the numeric edit: two arrow buttons above each other and a
// slider button beside them. It holds the value as a position in a range,
// moved in "units" through a linear or exponential function, and shows the
// position in the text of its associated edit.

#include "foundation/controls/keepbutton.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

// The range of the dial.
class TfConfine {
public:
    double Min() const { return m_min; }
    double Max() const { return m_max; }
    bool Wrap() const { return m_wrap; }
    // Min above Max raises Max to it; Max below Min lowers Min to it.
    void SetMin(double v);
    void SetMax(double v);
    void SetWrap(bool w) { m_wrap = w; }
    // No change when Min equals Max; else clamped, or wrapped round the circle
    // on which Min and Max are the same point.
    double Confine(double v) const;

private:
    double m_min = 0;
    double m_max = 0;
    bool m_wrap = false;
};

enum TFunctionKind { fkLinear, fkExponential };

class TSUDFunction {
public:
    virtual ~TSUDFunction() = default;
    virtual double ToValue(double units) const { (void)units; return 0; }
    virtual double ToUnits(double value) const { (void)value; return 0; }
    virtual double RateFor(double position, double quantity, double increment) const
    {
        (void)position; (void)quantity; (void)increment;
        return 0;
    }
    double Rate() const { return m_rate; }
    void SetRate(double r) { m_rate = r; }

protected:
    double m_rate = 0;
};

class TSUDLinear : public TSUDFunction {
public:
    TSUDLinear() { m_rate = 1.0; }
    double ToValue(double units) const override;
    double ToUnits(double value) const override;
    double RateFor(double position, double quantity, double increment) const override;
};

class TSUDExponential : public TSUDFunction {
public:
    TSUDExponential() { m_rate = 2.0; }
    double ToValue(double units) const override;
    double ToUnits(double value) const override;
    double RateFor(double position, double quantity, double increment) const override;
};

// The holder of the current function; a change of kind keeps the rate.
class TSUDFunctions {
public:
    TSUDFunctions();
    TFunctionKind Kind() const { return m_kind; }
    void SetKind(TFunctionKind kind);
    TSUDFunction& Function() const { return *m_function; }

private:
    TFunctionKind m_kind = fkLinear;
    std::unique_ptr<TSUDFunction> m_function;
};

class TForDialOnlySlideUpDownEX;

// The sub-properties of both arrow buttons.
class TButtonProperty {
public:
    explicit TButtonProperty(TForDialOnlySlideUpDownEX* dial) : m_dial(dial) {}
    TBody Body() const;
    void SetBody(TBody b);
    bool Flat() const;
    void SetFlat(bool f);
    unsigned Delay() const;
    void SetDelay(unsigned ms);
    unsigned Speed() const;
    void SetSpeed(unsigned ms);
    bool SystemRepeatTime() const;
    void SetSystemRepeatTime(bool on);
    // Units per button step: the dial's Quantity times Factor.
    double Quantity() const { return m_quantity; }
    double Factor() const { return m_factor; }
    void SetFactor(double f);

private:
    friend class TForDialOnlySlideUpDownEX;
    TForDialOnlySlideUpDownEX* m_dial;
    double m_quantity = 1.0;
    double m_factor = 1.0;
};

// The sub-properties of the slider button.
class TSliderProperty {
public:
    explicit TSliderProperty(TForDialOnlySlideUpDownEX* dial) : m_dial(dial) {}
    TBody Body() const;
    void SetBody(TBody b);
    bool Flat() const;
    void SetFlat(bool f);
    Qt::CursorShape Cursor() const;
    void SetCursor(Qt::CursorShape c);
    int Width() const;
    void SetWidth(int w);
    // Units per pixel of slider movement: the dial's Quantity times Factor.
    double Quantity() const { return m_quantity; }
    double Factor() const { return m_factor; }
    void SetFactor(double f);

private:
    friend class TForDialOnlySlideUpDownEX;
    TForDialOnlySlideUpDownEX* m_dial;
    double m_quantity = 1.0;
    double m_factor = 1.0;
};

enum TAlignButton { sudRight, sudLeft, sudNone };

class TForDialOnlySlideUpDownEX : public QWidget {
    Q_OBJECT
public:
    explicit TForDialOnlySlideUpDownEX(QWidget* parent = nullptr);
    ~TForDialOnlySlideUpDownEX() override;

    // Reading the position takes over a number typed into the associated
    // edit first. *ok turns false when the text holds a number no double can
    // hold (the position is then answered unchanged).
    double Position(bool* ok = nullptr);
    // Confines, recomputes Increment, rewrites the associated text when it
    // is not empty and shows another form, and fires OnChange (always).
    void SetPosition(double v);
    // The position without looking at the associated text.
    double StoredPosition() const { return m_position; }

    double Min() const { return m_confine.Min(); }
    double Max() const { return m_confine.Max(); }
    bool Wrap() const { return m_confine.Wrap(); }
    void SetMin(double v);
    void SetMax(double v);
    void SetWrap(bool w);

    QString Format() const { return m_format; }
    void SetFormat(const QString& f) { m_format = f; }
    double Quantity() const { return m_quantity; }
    void SetQuantity(double q);
    double Rate() const { return m_functions.Function().Rate(); }
    void SetRate(double r);
    double Increment() const { return m_increment; }
    void SetIncrement(double i);
    TFunctionKind FunctionKind() const { return m_functions.Kind(); }
    void SetFunctionKind(TFunctionKind k);

    QLineEdit* Associate() const { return m_associate.data(); }
    void SetAssociate(QLineEdit* edit);
    TAlignButton AlignButton() const { return m_alignButton; }
    void SetAlignButton(TAlignButton a) { m_alignButton = a; }
    bool ArrowKeys() const { return m_arrowKeys; }
    void SetArrowKeys(bool on) { m_arrowKeys = on; }
    bool SystemWidth() const { return m_systemWidth; }
    // On: as wide as a vertical scroll bar; another width turns it off.
    void SetSystemWidth(bool on);
    Qt::CursorShape SlidingCursor() const { return m_slidingCursor; }
    void SetSlidingCursor(Qt::CursorShape c) { m_slidingCursor = c; }

    TButtonProperty* Buttons() { return &m_buttons; }
    TSliderProperty* Slider() { return &m_sliderProperty; }
    TUpDownButtonPart* UpButton() const { return m_up; }
    TUpDownButtonPart* DownButton() const { return m_down; }
    TSliderPart* SliderButton() const { return m_slider; }

    // The position moved by `units` from `from` through the current function.
    double MovedBy(double from, double units) const;
    // One step of the arrow keys or the wheel: ±(button quantity) units from
    // the position read now.
    void Step(bool up);

signals:
    void OnChange();
    void OnButtonClick(TButtonType type);
    void OnSliderDown();
    void OnSliderMove();
    void OnSliderUp();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TButtonProperty;
    friend class TSliderProperty;

    void layoutParts();
    void recomputeIncrement();
    QLineEdit* associate();
    void buttonClick(TButtonType type);
    void sliderDown(QPoint pos);
    void sliderMove(QPoint pos);
    void sliderUp(QPoint pos);

    TUpDownButtonPart* m_up = nullptr;
    TUpDownButtonPart* m_down = nullptr;
    TSliderPart* m_slider = nullptr;
    TButtonProperty m_buttons;
    TSliderProperty m_sliderProperty;
    TfConfine m_confine;
    TSUDFunctions m_functions;
    double m_position = 0;
    double m_quantity = 1.0;
    double m_increment = 1.0;
    QString m_format = QStringLiteral("0");
    QPointer<QLineEdit> m_associate;
    std::optional<double> m_lastRead;
    double m_pressPosition = 0;
    int m_pressY = 0;
    int m_sliderWidth = 10;
    bool m_systemWidth = false;
    bool m_arrowKeys = true;
    bool m_sliding = false;
    TAlignButton m_alignButton = sudRight;
    Qt::CursorShape m_slidingCursor = Qt::SplitVCursor;
    Qt::CursorShape m_sliderCursor = Qt::ArrowCursor;
};
