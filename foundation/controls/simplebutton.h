#pragma once

// A flat owner-drawn button that shows a colour (the fill), with its own
// bevel, frame and focus colours.

#include "platform/ui/colors.h"

#include <QPushButton>

class TSimpleButton : public QPushButton {
    Q_OBJECT
public:
    explicit TSimpleButton(QWidget* parent = nullptr);

    TColor Color() const { return m_color; }
    // Sets ColorFocus too.
    void SetColor(TColor c);
    TColor ColorFocus() const { return m_colorFocus; }
    void SetColorFocus(TColor c) { m_colorFocus = c; update(); }
    TColor ColorShadow() const { return m_colorShadow; }
    void SetColorShadow(TColor c) { m_colorShadow = c; update(); }
    TColor ColorHighlight() const { return m_colorHighlight; }
    void SetColorHighlight(TColor c) { m_colorHighlight = c; update(); }
    TColor ColorFocusFrame() const { return m_colorFocusFrame; }
    void SetColorFocusFrame(TColor c) { m_colorFocusFrame = c; update(); }
    TColor ColorFrame() const { return m_colorFrame; }
    void SetColorFrame(TColor c) { m_colorFrame = c; update(); }
    bool FocusRect() const { return m_focusRect; }
    void SetFocusRect(bool on) { m_focusRect = on; update(); }
    bool FocusFrame() const { return m_focusFrame; }
    void SetFocusFrame(bool on) { m_focusFrame = on; update(); }
    bool Frame() const { return m_frame; }
    void SetFrame(bool on) { m_frame = on; update(); }

    // The colour the face is filled with now: ColorFocus while the button is
    // the focused or default one, Color otherwise.
    TColor FillColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool active() const { return hasFocus() || isDefault(); }

    TColor m_color = clBtnFace;
    TColor m_colorFocus = clBtnFace;
    TColor m_colorShadow = clBtnShadow;
    TColor m_colorHighlight = clBtnHighlight;
    TColor m_colorFocusFrame = clWindowFrame;
    TColor m_colorFrame = clWindowFrame;
    bool m_focusRect = false;
    bool m_focusFrame = false;
    bool m_frame = false;
};
