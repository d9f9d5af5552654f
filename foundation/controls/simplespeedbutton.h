#pragma once

// A small speed button with a thin 3-D look. A flat one shows a thin raised
// frame while up or disabled and does not light up under the mouse.

#include <QAbstractButton>
#include <QPixmap>

class TSimpleSpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TSimpleSpeedButton(QWidget* parent = nullptr);

    bool Flat() const { return m_flat; }
    void SetFlat(bool flat);
    QPixmap Glyph() const { return m_glyph; }
    void SetGlyph(const QPixmap& glyph);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_flat = false;
    QPixmap m_glyph;
};
