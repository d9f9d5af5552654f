#pragma once

// The two small insertion dialogs of the insert commands: a bare colour code
// ("HTML カラーコードの挿入") or font name ("フォント名の挿入") at the caret,
// optionally between double quotes.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class TFontNameField;
class TFrameColor;
class TSimpleSpeedButton;

class TFormColorIns : public QDialog {
    Q_OBJECT
public:
    explicit TFormColorIns(QWidget* owner = nullptr);

    TFrameColor* FrameColor = nullptr;
    QCheckBox* CheckQuote = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

    // The text inserted on OK.
    QString InsertText() const;
    void ButtonOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_shown = false;
};

class TFormFontIns : public QDialog {
    Q_OBJECT
public:
    explicit TFormFontIns(QWidget* owner = nullptr);

    TFontNameField* FontNameField = nullptr;
    // The field's combo and font button.
    QComboBox* ComboFontName = nullptr;
    TSimpleSpeedButton* SpeedButtonFontNameRef = nullptr;
    QCheckBox* CheckQuote = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

    QString InsertText() const;
    void FormShow();
    void ButtonOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_shown = false;
};
