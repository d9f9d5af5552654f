#pragma once

// The numeric input box of the dialogs: a one-line edit with the dial at its
// right edge. Typing is filtered to number characters and read back
// leniently; the value is clamped into [MinValue, MaxValue] (no clamping when
// both are equal) and shown through Format. The arrow keys and the mouse
// wheel step the value too.

#include "foundation/controls/dialslideupdown.h"

#include <QLineEdit>

class TDialEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDialEdit(QWidget* parent = nullptr);
    ~TDialEdit() override;

    // Takes over the typed text first; MinValue when the text holds a number
    // no double can hold.
    double Value();
    // Clamps, shows, selects the whole text and fires OnChange (also when the
    // value does not change).
    void SetValue(double v);
    // Value truncated toward zero.
    int IntValue();

    double MinValue() const { return m_minValue; }
    void SetMinValue(double v);
    double MaxValue() const { return m_maxValue; }
    void SetMaxValue(double v);
    double Increment() const { return m_dial->Increment(); }
    void SetIncrement(double v) { m_dial->SetIncrement(v); }
    double Quantity() const { return m_dial->Quantity(); }
    void SetQuantity(double q) { m_dial->SetQuantity(q); }
    QString Format() const { return m_dial->Format(); }
    void SetFormat(const QString& f) { m_dial->SetFormat(f); }
    bool EditorEnabled() const { return m_editorEnabled; }
    void SetEditorEnabled(bool on) { m_editorEnabled = on; }
    bool AutoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool on) { m_autoSelect = on; }

    TButtonProperty* Buttons() { return m_dial->Buttons(); }
    TSliderProperty* Slider() { return m_dial->Slider(); }
    TForDialOnlySlideUpDownEX* Dial() const { return m_dial; }

    // Value plus or minus one; a beep while read-only.
    virtual void UpClick();
    virtual void DownClick();
    // Whether a typed character may enter the text.
    virtual bool IsValidChar(QChar key) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The text changed, or the dial's position was set.
    void OnChange();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    double clamp(double v) const;
    bool mayCutOrPaste() const;
    void placeDial();
    int minimumHeight() const;

    TForDialOnlySlideUpDownEX* m_dial = nullptr;
    double m_minValue = 0;
    double m_maxValue = 0;
    double m_step = 1.0;
    bool m_editorEnabled = true;
    bool m_autoSelect = true;
};
