#pragma once

// A one-line path or URL box with a "..." button at its right end; a click on
// the button asks the owner to open its picker (OnEllipsisClick).

#include <QLineEdit>

class TSimpleSpeedButton;

class TEllipsisEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 16;

    explicit TEllipsisEdit(QWidget* parent = nullptr);

    QString EllipsisHint() const;
    void SetEllipsisHint(const QString& hint);
    bool AutoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool on) { m_autoSelect = on; }
    TSimpleSpeedButton* EllipsisButton() const { return m_button; }

    // The three-dot glyph of the button (10 x 5 pixels).
    static QPixmap EllipsisGlyph();

signals:
    void OnEllipsisClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    TSimpleSpeedButton* m_button = nullptr;
    bool m_autoSelect = true;
};
