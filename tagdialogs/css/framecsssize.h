#pragma once

// The input of one CSS length of the style-sheet editor: a number with its
// unit, or a keyword, chosen by two mode buttons.

#include <QWidget>

#include <functional>

class QComboBox;
class QToolButton;
class TDialEdit;

class TFrameCSSSize : public QWidget {
    Q_OBJECT
public:
    explicit TFrameCSSSize(QWidget* parent = nullptr);

    QWidget* PanelNumber = nullptr;
    TDialEdit* EditNumber = nullptr;
    QComboBox* ComboNumber = nullptr;
    QComboBox* ComboReserved = nullptr;
    QWidget* BtPalette = nullptr;
    QToolButton* BtNumber = nullptr;
    QToolButton* BtReserved = nullptr;

    // Comma lists parallel to the items of ComboNumber and ComboReserved; an
    // empty entry stands for a separator, "@" for a bare number.
    QString UnitValues;
    QString ReservedValues;
    // Fired whenever the value may have changed.
    std::function<void()> OnChange;

    // The number with its unit, or the keyword ('' when none is chosen).
    QString Value() const;
    // A number whose unit the frame offers selects that unit and shows the
    // number; any other text is taken as a keyword. An empty text changes
    // nothing.
    void SetValue(const QString& text);
    bool EnabledEx() const { return m_enabledEx; }
    void SetEnabledEx(bool on);

    void SetReservedWords(int index, bool keywordMode, const QString& values, const QStringList& captions);
    void ClearUnits();
    void AddUnits(int index, const QStringList& captions, const QString& values);

    void BtNumberClick();
    void BtReservedClick();

private:
    void fireChange();
    void ComboNumberChange();

    bool m_enabledEx = true;
};
