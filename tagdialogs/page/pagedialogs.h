#pragma once

// The page dialogs: the page skeleton (DOCTYPE, HTML, HEAD with its META and
// LINK lines, BODY), the BODY start tag alone, and SCRIPT with the comment or
// CDATA wrapper that hides its content from old browsers.

#include "tagdialogs/base/formtagdialog.h"

class QButtonGroup;
class QFrame;
class QLabel;
class QSlider;
class QTabWidget;
class QToolButton;
class TFontNameField;

// The BODY controls both BODY dialogs share: the five colours with their
// sample, the background picture, the scroll lock and the margins, bound to the
// dialog's BODY model in the attribute order of the tag.
struct TBodyControls {
    QCheckBox* CheckBodyBGColor = nullptr;
    QCheckBox* CheckBodyText = nullptr;
    QCheckBox* CheckBodyLink = nullptr;
    QCheckBox* CheckBodyALink = nullptr;
    QCheckBox* CheckBodyVLink = nullptr;
    TFrameColor* ColorBodyBGColor = nullptr;
    TFrameColor* ColorBodyText = nullptr;
    TFrameColor* ColorBodyLink = nullptr;
    TFrameColor* ColorBodyALink = nullptr;
    TFrameColor* ColorBodyVLink = nullptr;
    QFrame* PanelPreview = nullptr;
    QLabel* LabelText = nullptr;
    QLabel* LabelLink = nullptr;
    QLabel* LabelALink = nullptr;
    QLabel* LabelVLink = nullptr;
    QCheckBox* CheckBodyBackGround = nullptr;
    TFilePickerField* EditBodyBackGround = nullptr;
    QPushButton* ButtonViewer = nullptr;
    QCheckBox* CheckBodyBgFixed = nullptr;
    QCheckBox* CheckNoScroll = nullptr;
    QCheckBox* CheckMarginLeft = nullptr;
    QCheckBox* CheckMarginTop = nullptr;
    QCheckBox* CheckMarginRight = nullptr;
    QCheckBox* CheckMarginBottom = nullptr;
    QCheckBox* CheckMarginNetscape = nullptr;
    TDialEdit* EditMarginLeft = nullptr;
    TDialEdit* EditMarginTop = nullptr;
    TDialEdit* EditMarginRight = nullptr;
    TDialEdit* EditMarginBottom = nullptr;
    QString BackgroundFile; // the background picture last chosen (full path)

    // Builds the colour group, the background rows and the margin group into
    // the dialog (grids of its own) and binds them.
    void Build(TFormModelTagDialog& dialog, QGridLayout* colours, QGridLayout* page, QGridLayout* margins);
    // The colours applied to the sample once the dialog shows.
    void FormShow();
    // The rules beyond one box, one control.
    void EnableRefresh(bool reEdit);
    // The dialog's model writes MARGINWIDTH and MARGINHEIGHT beside the
    // margins while the Netscape box is on.
    void BeforeText(TFormModelTagDialog& dialog) const;
    // After a re-edit filled the model: the Netscape box as the tag had it.
    void AfterReEdit(TFormModelTagDialog& dialog);
};

// The BODY model: the attributes of the start tag, with the rules of the
// values only some controls can show (BGPROPERTIES=FIXED, SCROLL=NO).
std::unique_ptr<TTagModel> NewBodyModel();

// "本文部分の設定"
class TFormTagBodyOnly : public TFormModelTagDialog {
    Q_OBJECT
public:
    explicit TFormTagBodyOnly(QWidget* owner = nullptr);

    TBodyControls Body;

    void FormShow() override;
    void EnableRefresh() override;
    void PrepareReEdit(const ReEditTarget& target) override;
    bool GetTagString(int kind, SjisString& text) override;

private:
    bool m_fromModel = false;
};

// "スクリプトの設定"
class TFormTagScript : public TFormModelTagDialog {
    Q_OBJECT
public:
    explicit TFormTagScript(QWidget* owner = nullptr);

    QCheckBox* CheckScript = nullptr;
    QComboBox* ComboScript = nullptr;
    QCheckBox* CheckType = nullptr;
    QComboBox* ComboType = nullptr;
    QCheckBox* CheckSrc = nullptr;
    TFilePickerField* EditSrc = nullptr;
    QCheckBox* CheckEvent = nullptr;
    QLineEdit* EditEvent = nullptr;
    QCheckBox* CheckFor = nullptr;
    QLineEdit* EditFor = nullptr;
    QCheckBox* CheckDefer = nullptr;

    void PrepareReEdit(const ReEditTarget& target) override;
    void ButtonRefferenceClick() override;
    bool GetTagString(int kind, SjisString& text) override;
    void FileDropped(const QString& path) override;
};

// "HTMLの骨組み": a whole page around the selection.
class TFormTagBody : public TFormModelTagDialog {
    Q_OBJECT
public:
    explicit TFormTagBody(QWidget* owner = nullptr);

    TBodyControls Body;
    QTabWidget* Pages = nullptr;
    // ページの設定
    QLineEdit* EditTitle = nullptr;
    QCheckBox* CheckGenerator = nullptr;
    QCheckBox* CheckBoxCSS = nullptr;
    TFilePickerField* EditCSS = nullptr;
    QCheckBox* CheckLanguage = nullptr;
    QComboBox* ComboLanguage = nullptr;
    // 文書の設定
    QCheckBox* CheckBaseFont = nullptr;
    TDialEdit* EditBaseFont = nullptr;
    QSlider* TrackBaseFont = nullptr;
    QCheckBox* CheckBaseFontName = nullptr;
    TFontNameField* ComboBaseFontName = nullptr;
    QCheckBox* CheckBaseHREF = nullptr;
    QLineEdit* EditBaseHref = nullptr;
    QCheckBox* CheckBaseTarget = nullptr;
    QLineEdit* EditBaseTarget = nullptr;
    QCheckBox* CheckDocType = nullptr;
    QComboBox* ComboDocType = nullptr;
    QCheckBox* CheckKanji = nullptr;
    QComboBox* ComboKanji = nullptr;
    QCheckBox* CheckShortIcon = nullptr;
    TFilePickerField* EditShortIcon = nullptr;
    // 拡張設定
    QCheckBox* CheckAutoReload = nullptr;
    TDialEdit* EditAutoReload = nullptr;
    TFilePickerField* EditAutoJumpURL = nullptr;
    QCheckBox* CheckMIMEStyle = nullptr;
    QCheckBox* CheckMIMEJS = nullptr;
    // マルチメディア
    QCheckBox* CheckBgSound = nullptr;
    TFilePickerField* EditBgsound = nullptr;
    QRadioButton* RadioBgSoundNone = nullptr;
    QRadioButton* RadioBgSoundInfinite = nullptr;
    QRadioButton* RadioBgSoundRepeat = nullptr;
    TDialEdit* EditBgSoundRepeat = nullptr;
    QCheckBox* CheckSoundVolume = nullptr;
    TDialEdit* EditSoundVolume = nullptr;
    QCheckBox* CheckSoundBalance = nullptr;
    TDialEdit* EditSoundBalance = nullptr;
    QCheckBox* CheckEmbed = nullptr;
    TFilePickerField* EditEmbed = nullptr;
    QRadioButton* RadioEmbedNone = nullptr;
    QRadioButton* RadioEmbeddInfinite = nullptr;
    QRadioButton* RadioEmbedRepeat = nullptr;
    TDialEdit* EditEmbedRepeat = nullptr;
    // ページの情報
    QRadioButton* RadioRIDXIgnore = nullptr;
    QRadioButton* RadioRIDXAccept = nullptr;
    QRadioButton* RadioRIDXNo = nullptr;
    QRadioButton* RadioLinkAccept = nullptr;
    QRadioButton* RadioLinkNo = nullptr;
    QRadioButton* RadioLinkIgnore = nullptr;
    QCheckBox* CheckAboutPR = nullptr;
    QLineEdit* EditAboutPR = nullptr;
    QCheckBox* CheckBoxAboutKWD = nullptr;
    QLineEdit* EditAboutKWD = nullptr;
    QCheckBox* CheckAboutGenre = nullptr;
    QLineEdit* EditAboutGenre = nullptr;
    QCheckBox* CheckMetaName = nullptr;
    QLineEdit* EditMetaName = nullptr;
    QCheckBox* CheckMetaMail = nullptr;
    QLineEdit* EditMetaMail = nullptr;

    void FormShow() override;
    void EnableRefresh() override;
    bool GetTagString(int kind, SjisString& text) override;
    // An XHTML DOCTYPE puts the document into XHTML mode before the page is built.
    void ButtonOKClick() override;

private:
    void buildPages();
};

void RegisterPageTagDialogs();
