#pragma once

#include "tagdialogs/base/commonparam.h"
#include "tagdialogs/base/tagmodel.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QPushButton;
class QToolBar;
class QVBoxLayout;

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

    // OK: replaces, wraps or inserts the tag (then the dialog accepts).
    void ButtonOKClick();
    void ButtonPreviewClick();
    void ButtonCSSClick();

    // Shows the dialog modally through the dialog runner.
    int ShowModal();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* m_client = nullptr;
    bool m_shown = false;
};

// A tag dialog whose text comes from a TTagModel: every optional attribute is a
// check box that enables its controls; the form only moves values between the
// controls and the model.
class TFormModelTagDialog : public TFormTagDialog {
    Q_OBJECT
public:
    TFormModelTagDialog(std::unique_ptr<TTagModel> model, QWidget* owner = nullptr);

    TTagModel& Model() { return *m_model; }

    // Binds a field: check enables the controls; read gives the value written,
    // write shows a value from a re-edited tag.
    void BindField(const char* upperName, QCheckBox* check, std::vector<QWidget*> controls,
                   std::function<SjisString()> read, std::function<void(const SjisString&)> write);

    bool GetTagString(int kind, SjisString& text) override;
    void EnableRefresh() override;

    // Moves the controls into the model, and the model into the controls.
    void PullControls();
    void PushControls();

    // Re-edit: fills model and record from the parsed tag and shows the dialog
    // with " (再編集)" in its caption; OK replaces the selected tag.
    int ReEditTag(const THTMLAnalyzer& parsed);

private:
    struct Binding {
        SjisString name;
        QCheckBox* check;
        std::vector<QWidget*> controls;
        std::function<SjisString()> read;
        std::function<void(const SjisString&)> write;
    };
    std::unique_ptr<TTagModel> m_model;
    std::vector<Binding> m_bindings;
};

// One factory for the tag dialogs and the other insertion dialogs: each
// registers its class name; a command asks for the dialog by name and does
// nothing when none is registered.
using TagDialogCreator = std::function<std::unique_ptr<QDialog>(QWidget* owner)>;
void RegisterTagDialog(const char* className, TagDialogCreator creator);
bool HasTagDialog(const char* className);
std::unique_ptr<QDialog> CreateTagDialog(const char* className, QWidget* owner);
// Creates, prepares, shows modally and frees the dialog; false when there is none.
bool ExecuteTagDialog(const char* className, const std::function<void(QDialog&)>& prepare = {});
