#pragma once

// A push button with word wrap, text alignment both ways, a flat look and
// optional edges around it (client edge, static edge, dialog frame).

#include <QPushButton>

enum TVertAlignment { vaTop, vaCenter, vaBottom };
enum TTextAlignment { taLeft, taCenter, taRight };

class TButtonEX : public QPushButton {
    Q_OBJECT
public:
    explicit TButtonEX(QWidget* parent = nullptr);
    explicit TButtonEX(const QString& text, QWidget* parent = nullptr);

    TVertAlignment VertAlignment() const { return m_vert; }
    void SetVertAlignment(TVertAlignment a) { m_vert = a; update(); }
    TTextAlignment TextAlignment() const { return m_text; }
    void SetTextAlignment(TTextAlignment a) { m_text = a; update(); }
    bool ClientEdge() const { return m_clientEdge; }
    void SetClientEdge(bool on) { m_clientEdge = on; updateGeometry(); update(); }
    bool StaticEdge() const { return m_staticEdge; }
    void SetStaticEdge(bool on) { m_staticEdge = on; updateGeometry(); update(); }
    bool ModalFrame() const { return m_modalFrame; }
    void SetModalFrame(bool on) { m_modalFrame = on; updateGeometry(); update(); }
    bool Flat() const { return isFlat(); }
    void SetFlat(bool on) { setFlat(on); }
    bool Wordwrap() const { return m_wordwrap; }
    void SetWordwrap(bool on) { m_wordwrap = on; updateGeometry(); update(); }

    // The alignment flags of the caption.
    Qt::Alignment CaptionAlignment() const;
    // The width of the edges around the button face.
    int EdgeWidth() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TVertAlignment m_vert = vaCenter;
    TTextAlignment m_text = taCenter;
    bool m_clientEdge = false;
    bool m_staticEdge = false;
    bool m_modalFrame = false;
    bool m_wordwrap = true;
};
