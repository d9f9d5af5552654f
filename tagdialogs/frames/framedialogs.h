/*
 * Declares three modal-style form classes that turn their controls into frame tags and can be
 * filled again from an existing tag. The control pointers start as null, so none can be used
 * before the dialog's constructor has run. Attribute values travel through the shared base class,
 * and each dialog adds its own re-edit preparation and its own handling of the common attributes.
 * FRAMESET alone also overrides the refresh and the tag text, because it carries a direction and
 * can write lines between its two tags.
 */
#pragma once

// The frame tag dialogs: FRAMESET with its size list and the placeholders it
// can wrap the selection in, FRAME and IFRAME, each a model tag dialog
// registered with its re-edit handler.

#include "tagdialogs/base/formtagdialog.h"

class QComboBox;
class QLabel;
class QTabWidget;

// "フレームセットの設定"
class TFormTagFrameSet : public TFormModelTagDialog {
    Q_OBJECT
public:
    explicit TFormTagFrameSet(QWidget* owner = nullptr);

    // The radio pair is the dialog's record of the direction: GetTagString copies it into the
    // model just before the tag is built, and the picture is redrawn from it.
    QRadioButton* RadioCols = nullptr;
    QRadioButton* RadioRows = nullptr;
    QLabel* ImageDirection = nullptr;
    QLineEdit* EditSize = nullptr;
    // These three controls only help to compose EditSize. A number waiting in EditAddDiv has no
    // effect on the tag until the button appends it to the list.
    QComboBox* ComboAddDiv = nullptr;
    TDialEdit* EditAddDiv = nullptr;
    QPushButton* ButtonAddDiv = nullptr;
    QCheckBox* CheckFrameBorder = nullptr;
    QRadioButton* RadioBorderYes = nullptr;
    QRadioButton* RadioBorderNo = nullptr;
    QCheckBox* CheckBorderWidth = nullptr;
    TDialEdit* EditBorderWidth = nullptr;
    QCheckBox* CheckBorderColor = nullptr;
    TFrameColor* ColorBorderColor = nullptr;
    QCheckBox* CheckTitle = nullptr;
    QLineEdit* EditTitle = nullptr;
    // The extra controls produce lines between the start and end tag rather than attributes, so a
    // re-edit, which changes an existing tag, ignores them.
    QCheckBox* CheckExtra = nullptr;
    QComboBox* ComboExtra = nullptr;
    QCheckBox* CheckNoFrames = nullptr;

    void FormShow() override;
    void EnableRefresh() override;
    void PrepareReEdit(const ReEditTarget& target) override;
    void ButtonCommonClick() override;
    // Kind 0 gives the start tag with a line break; another kind gives the wrapped lines followed
    // by the end tag. On re-edit the base text is passed on without additions.
    bool GetTagString(int kind, SjisString& text) override;

    // The size list's entry kinds: the edit's range and text follow the kind.
    void ComboAddDivChange();
    // Appends one piece (after ", " when the list is not empty).
    void ButtonAddDivClick();

private:
    void showDirection();
    // Set by PrepareReEdit and cleared by the next refresh of a re-edit, so the parsed direction
    // is applied once and a later click on the radios stands.
    bool m_directionFromModel = false;
};

// "フレームの設定"
class TFormTagFrame : public TFormModelTagDialog {
    Q_OBJECT
public:
    explicit TFormTagFrame(QWidget* owner = nullptr);

    TFilePickerField* EditSRC = nullptr;
    QCheckBox* CheckTitle = nullptr;
    QLineEdit* EditTitle = nullptr;
    QCheckBox* CheckName = nullptr;
    QLineEdit* EditName = nullptr;
    QCheckBox* CheckHSpace = nullptr;
    TDialEdit* EditHSpace = nullptr;
    QCheckBox* CheckVSpace = nullptr;
    TDialEdit* EditVSpace = nullptr;
    QCheckBox* CheckNoResize = nullptr;
    QCheckBox* CheckFrameBorder = nullptr;
    QRadioButton* RadioBorderYes = nullptr;
    QRadioButton* RadioBorderNo = nullptr;
    QCheckBox* CheckBorderColor = nullptr;
    TFrameColor* ColorBorderColor = nullptr;
    QCheckBox* CheckScrolling = nullptr;
    QRadioButton* RadioScrollYes = nullptr;
    QRadioButton* RadioScrollNo = nullptr;
    QRadioButton* RadioScrollAuto = nullptr;

    void PrepareReEdit(const ReEditTarget& target) override;
    void ButtonCommonClick() override;
    void FileDropped(const QString& path) override;
};

// "インライン フレームの設定"
class TFormTagIFrame : public TFormModelTagDialog {
    Q_OBJECT
public:
    explicit TFormTagIFrame(QWidget* owner = nullptr);

    QTabWidget* Pages = nullptr;
    TFilePickerField* EditSRC = nullptr;
    QCheckBox* CheckName = nullptr;
    QLineEdit* EditName = nullptr;
    QCheckBox* CheckTitle = nullptr;
    QLineEdit* EditTitle = nullptr;
    QCheckBox* CheckHMargin = nullptr;
    TDialEdit* EditHMargin = nullptr;
    QCheckBox* CheckVMargin = nullptr;
    TDialEdit* EditVMargin = nullptr;
    QCheckBox* CheckScrolling = nullptr;
    QRadioButton* RadioScrollYes = nullptr;
    QRadioButton* RadioScrollNo = nullptr;
    QRadioButton* RadioScrollAuto = nullptr;
    QCheckBox* CheckFrameBorder = nullptr;
    QRadioButton* RadioBorderYes = nullptr;
    QRadioButton* RadioBorderNo = nullptr;
    QCheckBox* CheckBorderWidth = nullptr;
    TDialEdit* EditBorderWidth = nullptr;
    QCheckBox* CheckBorderColor = nullptr;
    TFrameColor* ColorBorderColor = nullptr;
    QCheckBox* CheckWidth = nullptr;
    TDialEdit* EditWidth = nullptr;
    // The unit belongs to the number in EditWidth and is written as its suffix: nothing for
    // pixels, "%" for percent. ComboHeight does the same for EditHeight.
    QComboBox* ComboWidth = nullptr;
    QCheckBox* CheckHeight = nullptr;
    TDialEdit* EditHeight = nullptr;
    QComboBox* ComboHeight = nullptr;
    QCheckBox* CheckHSpace = nullptr;
    TDialEdit* EditHSpace = nullptr;
    QCheckBox* CheckVSpace = nullptr;
    TDialEdit* EditVSpace = nullptr;
    QCheckBox* CheckAlign = nullptr;
    QComboBox* ComboAlign = nullptr;
    QCheckBox* CheckTransparency = nullptr;

    void PrepareReEdit(const ReEditTarget& target) override;
    void ButtonCommonClick() override;
    void FileDropped(const QString& path) override;
};

// The empty FRAME placeholder the FRAMESET dialog wraps the selection in.
SjisString GetFrameTag(const TTagTextSettings& s);

// Registers the three dialogs with the dialog registry.
void RegisterFrameTagDialogs();
