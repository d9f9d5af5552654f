#pragma once

#include "tagdialogs/base/commonparam.h"
#include "tagdialogs/base/tagdialogregistry.h"
#include "tagdialogs/base/tagmodel.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;
class QVBoxLayout;
class TDialEdit;
class TFilePickerField;
class TFrameColor;
class THistoryComboBox;

// The base of every tag dialog: OK and Cancel, a toolbar with Reference,
// Preview, Style sheet and Common attributes, the dialog's common-attribute
// record, and the one place where the finished tag goes into the document.
class TFormTagDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFormTagDialog(QWidget* owner = nullptr);
    ~TFormTagDialog() override;

    TCommonParam CommonParam;
    bool ReEdit = false;

    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QToolBar* ToolbarTagDialog = nullptr;
    QAction* ButtonRefference = nullptr;
    QAction* ButtonPreview = nullptr;
    QAction* ButtonCSS = nullptr;
    QAction* ButtonCommon = nullptr;

    // Where a derived dialog puts its controls.
    QVBoxLayout* ClientLayout() const { return m_client; }

    // kind 0: the complete start tag; kind 1: the end text, or exactly
    // "<!--**nothing**-->" for an element without end tag. The base answers nothing.
    virtual bool GetTagString(int kind, SjisString& text);
    // Re-evaluates which controls are enabled.
    virtual void EnableRefresh() {}
    // Called before the dialog is shown: the base calls EnableRefresh.
    virtual void FormShow();
    virtual void ButtonRefferenceClick() {}
    virtual void ButtonCommonClick();

    // The record's attribute text, appended after the dialog's own attributes.
    SjisString GetCommonAttributeText() const;

    // OK: replaces, wraps or inserts the tag (then the dialog accepts). A
    // dialog that adds to OK overrides it and calls the base to insert.
    virtual void ButtonOKClick();
    void ButtonPreviewClick();
    void ButtonCSSClick();

    // Shows the dialog modally through the dialog runner.
    int ShowModal();

    // A file dropped on a dialog that accepts drops (setAcceptDrops): the
    // first local file of the drop. The base does nothing.
    virtual void FileDropped(const QString& path) { (void)path; }

protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QVBoxLayout* m_client = nullptr;
    bool m_shown = false;
};

// A tag dialog whose text comes from a TTagModel: every optional attribute is a
// check box that enables its controls; the form only moves values between the
// controls and the model. The binder helpers bind one attribute each: the model
// field (added when missing, in binding order), its check box, its controls and
// the re-edit parse of a value into them.
class TFormModelTagDialog : public TFormTagDialog {
    Q_OBJECT
public:
    TFormModelTagDialog(std::unique_ptr<TTagModel> model, QWidget* owner = nullptr);
    // A dialog over a plain model of the element.
    TFormModelTagDialog(const char* element, bool hasEndTag, QWidget* owner = nullptr);

    TTagModel& Model() { return *m_model; }
    const TTagModel& Model() const { return *m_model; }

    // One bound attribute.
    struct TBinding {
        SjisString name;                               // upper case
        QCheckBox* check = nullptr;                    // none: always written
        std::vector<QWidget*> controls;                // enabled by the check box
        std::function<QString()> shown;                // what the controls show
        std::function<SjisString()> read;              // the value written
        std::function<void(const SjisString&)> write;  // shows a re-edited value
        std::function<void()> commit;                  // on OK (histories)
        // Set by PushControls: while the controls show what they showed then,
        // the value they were given is written back (a value the controls
        // cannot show, or bytes the text form would alter, are kept).
        bool pushed = false;
        QString shownAtPush;
        SjisString valueAtPush;
    };

    // The general binding; shown defaults to read's text, read to shown's bytes.
    TBinding& Bind(TBinding binding, TAttrField::Kind kind = TAttrField::Text);
    void BindField(const char* upperName, QCheckBox* check, std::vector<QWidget*> controls,
                   std::function<SjisString()> read, std::function<void(const SjisString&)> write);

    // The recurring control kinds.
    TBinding& BindText(const char* upperName, QCheckBox* check, QLineEdit* edit);
    TBinding& BindDial(const char* upperName, QCheckBox* check, TDialEdit* dial, std::vector<QWidget*> more = {});
    // Radio buttons, each standing for a keyword; a re-edited value chooses the
    // button whose keyword it matches (see MatchKeyword), another value leaves
    // the buttons as they are.
    TBinding& BindKeywordRadios(const char* upperName, QCheckBox* check,
                                std::vector<std::pair<QRadioButton*, const char*>> buttons, bool convertCase = true,
                                bool caseSensitive = false);
    // A drop-down list whose item i stands for keywords[i].
    TBinding& BindKeywordCombo(const char* upperName, QCheckBox* check, QComboBox* combo,
                               std::vector<const char*> keywords, bool convertCase = true, bool caseSensitive = false);
    // A number with a unit list whose item i appends suffixes[i] ("" for
    // pixels, "%" for percent); a re-edited value chooses the first unit whose
    // non-empty suffix it contains (else the unit without suffix) and the number
    // in front of that suffix.
    TBinding& BindNumberUnit(const char* upperName, QCheckBox* check, TDialEdit* dial, QComboBox* unit,
                             std::vector<const char*> suffixes);
    TBinding& BindColor(const char* upperName, QCheckBox* check, TFrameColor* frame);
    // An editable combo (its text written as typed); a history combo adds its
    // text to its history on OK.
    TBinding& BindCombo(const char* upperName, QCheckBox* check, QComboBox* combo,
                        TAttrField::Kind kind = TAttrField::Text);
    TBinding& BindHistoryCombo(const char* upperName, QCheckBox* check, THistoryComboBox* combo);
    TBinding& BindFilePicker(const char* upperName, QCheckBox* check, TFilePickerField* field);
    // A boolean attribute: the check box alone.
    TBinding& BindFlag(const char* upperName, QCheckBox* check);

    // Controls that re-editing cannot change (disabled in re-edit mode).
    void LockOnReEdit(std::vector<QWidget*> controls);

    // The grid of the dialog's controls (in a group box with a caption, when
    // one is given), added to the client area.
    QGridLayout* AddGrid(const QString& groupCaption = QString());

    // The element's page of the tag reference (0: none).
    int ReferenceCode = 0;
    void ButtonRefferenceClick() override;

    bool GetTagString(int kind, SjisString& text) override;
    // The base enables each binding's controls by its check box, disables what
    // re-editing locks, and enables OK by OkAllowed. Dialogs with more rules
    // call it first.
    void EnableRefresh() override;
    // Whether OK may be pressed now (the enabling rule beyond the check boxes).
    virtual bool OkAllowed() const { return true; }
    // Refuses changed texts the document cannot hold, runs the bindings'
    // commits, then inserts as the base does.
    void ButtonOKClick() override;

    // Moves the controls into the model, and the model into the controls.
    void PullControls();
    void PushControls();

    // Re-edit: before the tag is filled in, the dialog takes what the
    // dispatch found (a heading's level, the element of DIV or P).
    virtual void PrepareReEdit(const ReEditTarget& target) { (void)target; }
    // Fills model and record from the parsed tag and shows the dialog with
    // " (再編集)" in its caption; OK replaces the selected tag.
    int ReEditTag(const THTMLAnalyzer& parsed);

private:
    std::unique_ptr<TTagModel> m_model;
    std::vector<TBinding> m_bindings;
    std::vector<QWidget*> m_lockedOnReEdit;
};

// A row of a check box, a dial from min to max showing value and "ピクセル",
// bound to attribute; answers the dial.
TDialEdit* BindDialRow(TFormModelTagDialog& d, QGridLayout* grid, const char* attribute, const char* checkName,
                       const QString& caption, const char* editName, int min, int max, int value, QCheckBox*& check);

// The re-edit parse of the binders, for dialogs with rules of their own.
// A number: SafeStrToInt (0 when not a number).
int ReEditNumber(const SjisString& value);
// The index of the keyword the value matches (ASCII letter case ignored
// unless caseSensitive); -1 when none.
int MatchKeyword(const SjisString& value, const std::vector<const char*>& keywords, bool caseSensitive = false);
