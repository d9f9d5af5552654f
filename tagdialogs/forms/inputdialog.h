#pragma once

// "入力部品の設定": one dialog for nine kinds of form control. The kind list
// chooses the page; only the chosen kind's page is written, the other pages
// keep their values while the kind is switched.

#include "tagdialogs/base/formtagdialog.h"

#include <QIcon>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class TEditor;

class TFormTagInput : public TFormModelTagDialog {
    Q_OBJECT
public:
    // The kinds, in the order of the kind list and of the tag commands.
    enum Kind {
        KindButton = 0,    // INPUT BUTTON, SUBMIT, RESET
        KindExButton = 1,  // BUTTON
        KindImage = 2,     // INPUT IMAGE
        KindText = 3,      // INPUT TEXT, PASSWORD
        KindTextArea = 4,  // TEXTAREA
        KindFile = 5,      // INPUT FILE
        KindCheck = 6,     // INPUT CHECKBOX, RADIO
        KindSelect = 7,    // SELECT with its OPTION list
        KindHidden = 8,    // INPUT HIDDEN
    };
    static constexpr int kKindCount = 9;

    explicit TFormTagInput(QWidget* owner = nullptr);

    int InputKind() const;
    void SetInputKind(int kind);

    QComboBox* ComboType = nullptr;
    QStackedWidget* Notebook = nullptr;
    QTabWidget* Pages[kKindCount] = {};

    // "共通の設定"
    QCheckBox* CheckName = nullptr;
    QLineEdit* EditName = nullptr;
    QCheckBox* CheckAccessKey = nullptr;
    QComboBox* ComboAccessKey = nullptr;
    QCheckBox* CheckTabindex = nullptr;
    TDialEdit* EditTabindex = nullptr;
    QCheckBox* CheckDisabled = nullptr;

    // "送信ボタン"
    QRadioButton* RadioButtonButton = nullptr;
    QRadioButton* RadioButtonSubmit = nullptr;
    QRadioButton* RadioButtonReset = nullptr;
    QLineEdit* EditButtonValue = nullptr;

    // "装飾ボタン"
    QCheckBox* CheckExButtonType = nullptr;
    QRadioButton* RadioExButtonButton = nullptr;
    QRadioButton* RadioExButtonSubmit = nullptr;
    QRadioButton* RadioExButtonReset = nullptr;
    QCheckBox* CheckExButtonValue = nullptr;
    QLineEdit* EditExButtonValue = nullptr;
    QLineEdit* EditExButtonText = nullptr;

    // "イメージボタン" and "詳細設定"
    TFilePickerField* EditImageSrc = nullptr;
    QLabel* LabelSrcInfo = nullptr;
    QPushButton* ButtonSrcViewer = nullptr;
    QCheckBox* CheckLowSrc = nullptr;
    TFilePickerField* EditLowSrc = nullptr;
    QLabel* LabelLowSrcInfo = nullptr;
    QPushButton* ButtonLowSrcViewer = nullptr;
    QCheckBox* CheckAlt = nullptr;
    QComboBox* ComboAlt = nullptr;
    QCheckBox* CheckWidth = nullptr;
    TDialEdit* EditWidth = nullptr;
    QComboBox* ComboWidth = nullptr;
    QCheckBox* CheckHeight = nullptr;
    TDialEdit* EditHeight = nullptr;
    QComboBox* ComboHeight = nullptr;
    QCheckBox* CheckBorder = nullptr;
    TDialEdit* EditBorder = nullptr;
    QCheckBox* CheckHSpace = nullptr;
    TDialEdit* EditHSpace = nullptr;
    QCheckBox* CheckVSpace = nullptr;
    TDialEdit* EditVSpace = nullptr;
    QCheckBox* CheckAlign = nullptr;
    QComboBox* ComboAlign = nullptr;
    QString SrcFile;
    QString LowSrcFile;

    // "テキストボックス"
    QRadioButton* RadioTextNormal = nullptr;
    QRadioButton* RadioTextPassword = nullptr;
    QCheckBox* CheckTextValue = nullptr;
    QLineEdit* EditTextValue = nullptr;
    QCheckBox* CheckTextSize = nullptr;
    TDialEdit* EditTextSize = nullptr;
    QCheckBox* CheckTextMaxLength = nullptr;
    TDialEdit* EditTextMaxLength = nullptr;
    QCheckBox* CheckTextReadOnly = nullptr;

    // "テキストエリア"
    QCheckBox* CheckWrap = nullptr;
    QWidget* PanelWrap = nullptr;
    QRadioButton* RadioWrapOff = nullptr;
    QRadioButton* RadioWrapHard = nullptr;
    QRadioButton* RadioWrapSoft = nullptr;
    QCheckBox* CheckCols = nullptr;
    TDialEdit* EditCols = nullptr;
    QCheckBox* CheckRows = nullptr;
    TDialEdit* EditRows = nullptr;
    QCheckBox* CheckAreaReadOnly = nullptr;
    QPlainTextEdit* MemoText = nullptr;

    // "ファイル送信 フィールド"
    QCheckBox* CheckFileSize = nullptr;
    TDialEdit* EditFileSize = nullptr;

    // "チェックボックス"
    QRadioButton* RadioCheckBox = nullptr;
    QRadioButton* RadioCheckRadio = nullptr;
    QCheckBox* CheckChecked = nullptr;
    QCheckBox* CheckCheckValue = nullptr;
    QLineEdit* EditCheckValue = nullptr;

    // "項目選択ボックス" and "項目設定"
    QCheckBox* CheckSelectSize = nullptr;
    TDialEdit* EditSelectSize = nullptr;
    QCheckBox* CheckMultiple = nullptr;
    TEditor* EditorSelectValue = nullptr;
    QLineEdit* EditSelectAddText = nullptr;
    QCheckBox* CheckSelectAddValue = nullptr;
    QLineEdit* EditSelectAddValue = nullptr;
    QCheckBox* CheckSelectAddSelected = nullptr;
    QPushButton* ButtonSelectAdd = nullptr;
    QPushButton* ButtonSelectClear = nullptr;

    // "隠しフィールド"
    QLineEdit* EditHiddenValue = nullptr;

    void FormShow() override;
    void EnableRefresh() override;
    bool GetTagString(int kind, SjisString& text) override;
    void ButtonCommonClick() override;
    void ButtonOKClick() override;

    // The option list: one OPTION line from the add controls appended.
    void ButtonSelectAddClick();
    // The picture information of SRC (src) or LOWSRC from a chosen file.
    void LoadImage(const QString& fileName, bool src);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildCommonGroup();
    void buildButtonPages();
    void buildImagePages();
    void buildTextPages();
    void buildChoicePages();
    void buildReferenceMenu();
    void buildOptionList(QWidget* page);
    QTabWidget* addPage(int kind, const QString& caption);
    SjisString optionListText() const;
};

// The icons before the kinds' captions come from the main window's image list
// (by image index); the main window hands its list over at creation.
void SetInputKindIcons(std::function<QIcon(int image)> icons);
