#pragma once

// A small focusable swatch showing one colour. A click (or Enter or Space)
// drops a palette of 40 colours with an "Other Color..." button below them;
// choosing a cell sets the colour, choosing the button is left to the owner.

#include "platform/ui/colors.h"

#include <QPointer>
#include <QWidget>

#include <array>

enum TPopupAlignment { paLeft, paRight, paCenter };

class TColorPane;

// The palette window; it exists only while the palette is open.
class TColorPaneFloatWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 158;
    static constexpr int kHeight = 122;
    static constexpr int kColumns = 8;
    static constexpr int kColorRows = 5;
    static constexpr int kOtherRow = 5; // the "Other Color..." button
    static constexpr int kCell = 18;
    static constexpr int kOrigin = 7;

    // The 40 colours, row by row.
    static const std::array<TColor, kColumns * kColorRows>& Colors();
    static TColor CellColor(int column, int row) { return Colors()[std::size_t(row * kColumns + column)]; }

    explicit TColorPaneFloatWindow(TColorPane* pane);

    int HotColumn() const { return m_column; }
    int HotRow() const { return m_row; }
    bool IsMarked() const { return m_marked; }
    bool IsPressed() const { return m_pressed; }
    bool IsJustShown() const { return m_justShown; }

    // The cell (column, row) under a point of the client area, row 5 being
    // the button band; false outside the grid and the band.
    static bool CellAt(QPoint p, int* column, int* row);
    // The rectangle of the mark of a cell (row 5: the whole button).
    static QRect MarkRect(int column, int row);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TColorPane;
    void track(QPoint p);
    void setHot(int column, int row);
    void setPressed(bool on);

    TColorPane* m_pane;
    int m_column = 0;
    int m_row = kOtherRow;
    bool m_marked = false;
    bool m_pressed = false;
    bool m_justShown = false;
};

class TColorPane : public QWidget {
    Q_OBJECT
public:
    explicit TColorPane(QWidget* parent = nullptr);
    ~TColorPane() override;

    TColor Color() const { return m_color; }
    // Fires OnChange when the colour differs.
    void SetColor(TColor c);
    TPopupAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TPopupAlignment a) { m_alignment = a; }

    bool IsOpen() const { return m_float != nullptr; }
    TColorPaneFloatWindow* FloatWindow() const { return m_float.data(); }
    // Where the palette opens, in screen coordinates.
    QPoint PopupPosition() const;

    void OpenPalette(bool byMouse);
    void ClosePalette();

    QSize sizeHint() const override { return QSize(16, 16); }

signals:
    void OnChange();
    void OnClickOtherBtn();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    void chooseHot();

    TColor m_color = clWhite;
    TPopupAlignment m_alignment = paCenter;
    QPointer<TColorPaneFloatWindow> m_float;
};
