#pragma once

// Self-drawn buttons of the dial: a button that can repeat its click while it
// is held (the arrow buttons) and the slider button.

#include "platform/ui/colors.h"

#include <QWidget>

#include <functional>
#include <optional>

class QTimer;

enum TBody { bdWindows, bdFull, bdMedium, bdLight, bdNone };
enum TButtonType { btUp, btDown };

// The repeat timing of held buttons, taken from the system's keyboard
// settings. Delay: first repeat after the press; Speed: the interval after it.
struct TRepeatTimes {
    unsigned delay = 0;
    unsigned speed = 0;
};

namespace keeprepeat {
// The system's repeat timing: the interval from Qt's keyboard auto-repeat
// rate (QStyleHints::keyboardAutoRepeatRate) and the delay of Qt's own
// repeating buttons; nothing when the rate is not known.
std::optional<TRepeatTimes> SystemRepeatTimes();
// Replaces the source of the system timing (tests inject their own); an empty
// function restores the default.
void SetSystemRepeatTimesProvider(std::function<std::optional<TRepeatTimes>()> provider);
} // namespace keeprepeat

class TCustomKeepButton : public QWidget {
    Q_OBJECT
public:
    explicit TCustomKeepButton(QWidget* parent = nullptr);

    TBody Body() const { return m_body; }
    void SetBody(TBody body);
    bool Flat() const { return m_flat; }
    void SetFlat(bool flat);
    unsigned Delay() const { return m_delay; }
    // Has effect only while SystemRepeatTime is off.
    void SetDelay(unsigned ms);
    unsigned Speed() const { return m_speed; }
    void SetSpeed(unsigned ms);
    bool SystemRepeatTime() const { return m_systemRepeatTime; }
    // On: Delay and Speed come from the system; when the system cannot tell,
    // it stays off and the values stay.
    void SetSystemRepeatTime(bool on);
    bool Repeat() const { return m_repeat; }
    void SetRepeat(bool on);

    int RepeatCount() const { return m_repeatCount; }
    bool IsHeld() const { return m_held; }
    bool IsDown() const { return m_down; }
    bool IsLit() const { return m_lit; }
    // The running repeat timer (nullptr while repeat is off), for inspection.
    const QTimer* RepeatTimer() const { return m_timer; }

signals:
    void OnClick();
    // Left-button mouse events in the button's own coordinates.
    void OnMouseDown(QPoint pos);
    void OnMouseMove(QPoint pos);
    void OnMouseUp(QPoint pos);

protected:
    // The slider stays down while held even when the mouse leaves it.
    virtual bool StaysDownWhileHeld() const { return false; }
    // The glyph on top of the frame (arrow or diamond).
    virtual void PaintGlyph(class QPainter& painter) { (void)painter; }
    // The margin of the glyph for the body style.
    int GlyphMargin() const;
    QColor Sys(TColor c) const;
    void PaintFrame(QPainter& painter);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void tick();
    void drawEdge(QPainter& p, int inset, TColor topLeft, TColor bottomRight);

    TBody m_body = bdMedium;
    bool m_flat = false;
    unsigned m_delay = 250;
    unsigned m_speed = 33;
    bool m_systemRepeatTime = false;
    bool m_repeat = false;
    QTimer* m_timer = nullptr;
    int m_repeatCount = 0;
    bool m_held = false;
    bool m_down = false;
    bool m_lit = true;
    bool m_mouseOver = false;
};

class TUpDownButtonPart : public TCustomKeepButton {
    Q_OBJECT
public:
    explicit TUpDownButtonPart(TButtonType type, QWidget* parent = nullptr);
    TButtonType ButtonType() const { return m_type; }
    void SetButtonType(TButtonType type);

protected:
    void PaintGlyph(QPainter& painter) override;

private:
    TButtonType m_type;
};

class TSliderPart : public TCustomKeepButton {
    Q_OBJECT
public:
    explicit TSliderPart(QWidget* parent = nullptr);

protected:
    bool StaysDownWhileHeld() const override { return true; }
    void PaintGlyph(QPainter& painter) override;
};
