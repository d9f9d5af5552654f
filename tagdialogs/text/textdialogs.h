#pragma once

// The text and structure tag dialogs (FONT, HR, headings, A NAME, BR CLEAR,
// the three lists, DIV and P), each a model tag dialog registered with its
// re-edit handler.

#include "tagdialogs/base/formtagdialog.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class QSlider;
class TFontNameField;

// "フォントの設定": FONT with SIZE, COLOR and FACE, and B, I, EM and STRONG
// inside it for a new tag.
class TFormTagFont : public TFormModelTagDialog {
    Q_OBJECT
public:
    explicit TFormTagFont(QWidget* owner = nullptr);

    QCheckBox* CheckSize = nullptr;
    TDialEdit* EditSize = nullptr;
    QSlider* TrackSize = nullptr;
    QRadioButton* RadioSizeSotai = nullptr;
    QRadioButton* RadioSizePlus = nullptr;
    QRadioButton* RadioSizeMinus = nullptr;
    QCheckBox* CheckColor = nullptr;
    TFrameColor* ColorFontColor = nullptr;
    QCheckBox* CheckFontName = nullptr;
    TFontNameField* FontName = nullptr;
    QGroupBox* GroupStyle = nullptr;
    QCheckBox* CheckBold = nullptr;
    QCheckBox* CheckItalic = nullptr;
    QCheckBox* CheckEm = nullptr;
    QCheckBox* CheckStrong = nullptr;

    void FormShow() override;
    bool OkAllowed() const override;
    // The FONT tag with the chosen style tags inside it.
    bool GetTagString(int kind, SjisString& text) override;

private:
    void sizeKindChosen(int maximum, int value);
};

// "水平線の設定": HR.
class TFormTagHR : public TFormModelTagDialog {
    Q_OBJECT
public:
    explicit TFormTagHR(QWidget* owner = nullptr);

    QCheckBox* CheckSize = nullptr;
    TDialEdit* EditSize = nullptr;
    QCheckBox* CheckWidth = nullptr;
    TDialEdit* EditWidth = nullptr;
    QComboBox* ComboWidth = nullptr;
    QCheckBox* CheckAlign = nullptr;
    QRadioButton* RadioAlignL = nullptr;
    QRadioButton* RadioAlignC = nullptr;
    QRadioButton* RadioAlignR = nullptr;
    QCheckBox* CheckColor = nullptr;
    TFrameColor* ColorPanel = nullptr;
    QCheckBox* CheckNoShade = nullptr;

    void FormShow() override;
};

// "見出しの設定": H1 to H6.
class TFormTagH : public TFormModelTagDialog {
    Q_OBJECT
public:
    explicit TFormTagH(QWidget* owner = nullptr);

    QLabel* LabelLevel = nullptr;
    QSlider* TrackLevel = nullptr;
    TDialEdit* EditLevel = nullptr;
    QCheckBox* CheckAlign = nullptr;
    QRadioButton* RadioAlignL = nullptr;
    QRadioButton* RadioAlignC = nullptr;
    QRadioButton* RadioAlignR = nullptr;

    // The level of a re-edited heading is fixed.
    void PrepareReEdit(const ReEditTarget& target) override;
    void SetLevel(int level);
};

// "アンカーの設定": A with NAME (and ID with the same text in XHTML mode).
class TFormTagAName : public TFormModelTagDialog {
    Q_OBJECT
public:
    explicit TFormTagAName(QWidget* owner = nullptr);

    QLineEdit* EditAncher = nullptr;
};

// "改行の設定": BR with CLEAR.
class TFormTagBRClear : public TFormModelTagDialog {
    Q_OBJECT
public:
    explicit TFormTagBRClear(QWidget* owner = nullptr);

    QCheckBox* CheckClear = nullptr;
    QRadioButton* RadioClearAll = nullptr;
    QRadioButton* RadioClearLeft = nullptr;
    QRadioButton* RadioClearRight = nullptr;
};

// The three list dialogs: the list element with its attributes and, for a
// new list, its first items.
class TFormTagList : public TFormModelTagDialog {
    Q_OBJECT
public:
    enum Kind { OL, UL, DL };
    TFormTagList(Kind kind, QWidget* owner);

    QCheckBox* CheckType = nullptr;   // OL and UL
    QComboBox* ComboType = nullptr;
    QCheckBox* CheckStart = nullptr;  // OL
    TDialEdit* EditStart = nullptr;
    QCheckBox* CheckNumber = nullptr;
    TDialEdit* EditNumber = nullptr;

    void FormShow() override;
    void EnableRefresh() override;
    void PrepareReEdit(const ReEditTarget& target) override;
    // A new list holds its first items: the selection becomes the first one's
    // content; a re-edited list is only its start tag.
    bool GetTagString(int kind, SjisString& text) override;

private:
    Kind m_kind;
};

// "箇条書き (番号付き) の設定"
class TFormTagListOL : public TFormTagList {
    Q_OBJECT
public:
    explicit TFormTagListOL(QWidget* owner = nullptr) : TFormTagList(OL, owner) {}
};
// "箇条書きの設定"
class TFormTagListUL : public TFormTagList {
    Q_OBJECT
public:
    explicit TFormTagListUL(QWidget* owner = nullptr) : TFormTagList(UL, owner) {}
};
// "箇条書き (用語解説) の設定"
class TFormTagListDL : public TFormTagList {
    Q_OBJECT
public:
    explicit TFormTagListDL(QWidget* owner = nullptr) : TFormTagList(DL, owner) {}
};

// "ブロックの設定" (DIV) or "段落の設定" (P): ALIGN; opened by re-editing.
class TFormTagAlign : public TFormModelTagDialog {
    Q_OBJECT
public:
    explicit TFormTagAlign(QWidget* owner = nullptr);

    QGroupBox* GroupAlign = nullptr;
    QCheckBox* CheckAlign = nullptr;
    QRadioButton* RadioAlignLeft = nullptr;
    QRadioButton* RadioAlignCenter = nullptr;
    QRadioButton* RadioAlignRight = nullptr;

    // "DIV" or "P": the captions and the reference page follow.
    void SetElement(const SjisString& element);
    void PrepareReEdit(const ReEditTarget& target) override;
};

// Registers every dialog of this file with the dialog registry.
void RegisterTextTagDialogs();
