#pragma once

// "セレクタの挿入": writes one CSS rule (selector and declarations) at the
// caret, or re-edits the declarations of the rule whose braces are selected.

#include "tagdialogs/css/stylesheet.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

class TFormCSSInsert : public QDialog {
    Q_OBJECT
public:
    explicit TFormCSSInsert(QWidget* owner = nullptr);

    QRadioButton* RadioClass = nullptr;
    QRadioButton* RadioID = nullptr;
    QRadioButton* RadioHref = nullptr;
    QComboBox* ComboTag = nullptr;
    QComboBox* ComboID = nullptr;
    QListWidget* ListStyle = nullptr;
    QPushButton* ButtonEdit = nullptr;
    QCheckBox* CheckMultiLine = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QToolButton* ButtonRefference = nullptr;

    bool ReEdit = false;
    TStyleSheet StyleSheet;

    // Re-edit mode on the text between a rule's braces; shows the form.
    void EditSelector(const SjisString& text);

    void RadioHrefClick();
    void RadioIDClick();
    void ButtonEditClick();
    void ButtonOKClick();
    // The selector the controls give.
    SjisString Selector() const;

private:
    void showDeclarations();
    void fillDocumentNames();

    SjisString m_selectors;
};

// The rule dialog's re-edit as the rule re-edit command calls it.
void EditCSSRule(const SjisString& declarations, QWidget* owner);
void RegisterCSSDialogs();
