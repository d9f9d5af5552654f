#pragma once

// The form-control dialogs: FORM, LABEL, OPTION, FIELDSET and LEGEND here, the
// input dialog for every kind of control in inputdialog.h; each a model tag
// dialog registered with its re-edit handler.

#include "tagdialogs/base/formtagdialog.h"
#include "tagdialogs/table/caption.h"

class QButtonGroup;
class QLineEdit;
class QToolButton;

// "フォームの設定": FORM with ACTION, METHOD, ENCTYPE, NAME and TARGET.
class TFormTagForm : public TFormModelTagDialog {
    Q_OBJECT
public:
    explicit TFormTagForm(QWidget* owner = nullptr);

    QCheckBox* CheckAction = nullptr;
    TFilePickerField* EditAction = nullptr;
    QToolButton* ButtonActionSame = nullptr;
    QToolButton* ButtonActionOther = nullptr;
    QToolButton* ButtonActionHttp = nullptr;
    QToolButton* ButtonActionMail = nullptr;
    QCheckBox* CheckMethod = nullptr;
    QComboBox* ComboMethod = nullptr;
    QCheckBox* CheckEncode = nullptr;
    QComboBox* ComboEncode = nullptr;
    QCheckBox* CheckName = nullptr;
    QLineEdit* EditName = nullptr;
    QCheckBox* CheckTarget = nullptr;
    QLineEdit* EditTarget = nullptr;
    QToolButton* ButtonTargetBlank = nullptr;
    QToolButton* ButtonTargetSelf = nullptr;
    QToolButton* ButtonTargetParent = nullptr;
    QToolButton* ButtonTargetTop = nullptr;
    QToolButton* ButtonTargetOther = nullptr;

    void EnableRefresh() override;
    // A new form is followed by a line break, and its end tag stands on a line of its own.
    bool GetTagString(int kind, SjisString& text) override;
    // The first dropped file becomes the action.
    void DropFile(const QString& fileName);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QButtonGroup* m_actionButtons = nullptr;
    QButtonGroup* m_targetButtons = nullptr;
};

// "ラベルの設定": LABEL with FOR and ACCESSKEY.
class TFormTagLabel : public TFormModelTagDialog {
    Q_OBJECT
public:
    explicit TFormTagLabel(QWidget* owner = nullptr);

    QCheckBox* CheckFor = nullptr;
    QLineEdit* EditFor = nullptr;
    QCheckBox* CheckAccessKey = nullptr;
    QComboBox* ComboAccessKey = nullptr;

    // The access key is shown here; the common-attributes dialog borrows it.
    void ButtonCommonClick() override;
};

// "選択項目の設定": OPTION with VALUE, SELECTED and the item's text.
class TFormTagOption : public TFormModelTagDialog {
    Q_OBJECT
public:
    explicit TFormTagOption(QWidget* owner = nullptr);

    QCheckBox* CheckValue = nullptr;
    QLineEdit* EditValue = nullptr;
    QCheckBox* CheckSelected = nullptr;
    QLineEdit* EditText = nullptr;

    bool GetTagString(int kind, SjisString& text) override;
};

// "フィールド セットの設定": FIELDSET with ALIGN and, for a new field set, a
// LEGEND block.
class TFormTagFieldSet : public TFormModelTagDialog {
    Q_OBJECT
public:
    explicit TFormTagFieldSet(QWidget* owner = nullptr);

    QCheckBox* CheckAlign = nullptr;
    QRadioButton* RadioAlignL = nullptr;
    QRadioButton* RadioAlignC = nullptr;
    QRadioButton* RadioAlignR = nullptr;
    QCheckBox* CheckLegend = nullptr;
    QWidget* PanelLegend = nullptr;
    QLineEdit* EditLegend = nullptr;
    TPlacementControls Legend;

    void EnableRefresh() override;
    bool GetTagString(int kind, SjisString& text) override;
};

// "フィールドの説明の設定": LEGEND, the caption dialog's controls and rule.
class TFormTagLegend : public TFormTagCaption {
    Q_OBJECT
public:
    explicit TFormTagLegend(QWidget* owner = nullptr);
};

// Registers every form-control dialog.
void RegisterFormTagDialogs();
