/*
 * Collects HTML table attributes through form controls and turns them into tag text. Most
 * attributes pair a check box, which says whether the attribute is used, with controls that hold
 * its value. The TABLE and TR dialogs each own a table model as well, share one type for the
 * cell-count group, and declare a handler for its edit button. The builder itself is plugged in
 * from outside through SetTableBuilderRunner. All three dialogs override EnableRefresh,
 * PrepareReEdit and GetTagString of one base class.
 */
#pragma once

// The table dialogs: TABLE (its attributes, a caption block and the rows and
// cells of a table model), TR (one row, or whole rows with the dialog's values
// as row defaults) and TD/TH.

#include "foundation/table/htmltabletag.h"
#include "tagdialogs/base/formtagdialog.h"
#include "tagdialogs/table/caption.h"

#include <functional>

class QLabel;
class QTabWidget;

// The cell-count group of TABLE and TR: "セル(&S)", the two counts and
// "編集(&E)", which opens the table builder on the dialog's model.
struct TCellCountControls {
    // These pointers start null, so nothing may dereference them before the group's widgets have
    // been created and assigned.
    QCheckBox* CheckCell = nullptr;
    TDialEdit* EditCellCountH = nullptr;
    TDialEdit* EditCellCountV = nullptr;
    QPushButton* ButtonCellEdit = nullptr;
    // Plain pointers: destroying this struct deletes none of the widgets, so their lifetime
    // depends on their Qt parents.
    std::vector<QWidget*> Labels;
    void Build(QGridLayout* grid);
    // The model's counts from the two edits.
    void ApplyCounts(THTMLTableTag& table) const;
    // Takes the re-edit state as an argument because the struct holds no link back to the dialog
    // it serves.
    void EnableRefresh(bool reEdit);
};

// Opens the table builder on a model (the TABLE start text for its browser
// preview, the counts exchanged both ways); none until the builder registers.
using TableBuilderRunner = std::function<void(QWidget* owner, THTMLTableTag& table, const SjisString& tableTagText,
                                              int& cols, int& rows)>;
// An empty std::function throws when it is called, so code that starts the builder has to test for
// a runner first.
void SetTableBuilderRunner(TableBuilderRunner runner);

// "テーブルの設定"
class TFormTagTable : public TFormModelTagDialog {
    Q_OBJECT
public:
    explicit TFormTagTable(QWidget* owner = nullptr);

    // Held by value, so the model lives as long as the dialog. A runner takes its model by
    // non-const reference and can change it in place.
    THTMLTableTag TableTag;
    QString ImageFileName;
    QTabWidget* Pages = nullptr;
    QCheckBox* CheckBorder = nullptr;
    TDialEdit* EditBorder = nullptr;
    QCheckBox* CheckSpacing = nullptr;
    TDialEdit* EditSpacing = nullptr;
    QCheckBox* CheckPadding = nullptr;
    TDialEdit* EditPadding = nullptr;
    QCheckBox* CheckBackGround = nullptr;
    TFilePickerField* EditBackGround = nullptr;
    QPushButton* ButtonViewer = nullptr;
    QCheckBox* CheckBGColor = nullptr;
    TFrameColor* FrameBGColor = nullptr;
    QCheckBox* CheckAlign = nullptr;
    QRadioButton* RadioAlignLeft = nullptr;
    QRadioButton* RadioAlignCenter = nullptr;
    QRadioButton* RadioAlignRight = nullptr;
    QCheckBox* CheckWidth = nullptr;
    TDialEdit* EditWidth = nullptr;
    QComboBox* ComboWidth = nullptr;
    QCheckBox* CheckHeight = nullptr;
    TDialEdit* EditHeight = nullptr;
    QComboBox* ComboHeight = nullptr;
    QCheckBox* CheckHSpace = nullptr;
    TDialEdit* EditHSpace = nullptr;
    QCheckBox* CheckVSpace = nullptr;
    TDialEdit* EditVSpace = nullptr;
    QCheckBox* CheckBorderColor = nullptr;
    TFrameColor* ColorBorderColor = nullptr;
    QCheckBox* CheckBorderLgColor = nullptr;
    TFrameColor* ColorBorderLgColor = nullptr;
    QCheckBox* CheckBorderDkColor = nullptr;
    TFrameColor* ColorBorderDkColor = nullptr;
    QCheckBox* CheckSummary = nullptr;
    QLineEdit* EditSummary = nullptr;
    QCheckBox* CheckCaption = nullptr;
    QLineEdit* EditCaption = nullptr;
    TPlacementControls Caption;
    TCellCountControls Cells;

    // Of the three dialogs here only this one overrides FormShow; TR and TD keep the inherited
    // behaviour.
    void FormShow() override;
    void EnableRefresh() override;
    void PrepareReEdit(const ReEditTarget& target) override;
    // As in the font and list dialogs, kind 0 stands for the opening text and another value for
    // the closing text; the result is left in text.
    bool GetTagString(int kind, SjisString& text) override;
    void ButtonCellEditClick();

private:
    // Not const, so treat a call as able to change the dialog or its model, not as a pure read.
    SjisString startText();
};

// "テーブルの列の設定"
class TFormTagTR : public TFormModelTagDialog {
    Q_OBJECT
public:
    explicit TFormTagTR(QWidget* owner = nullptr);

    // A model separate from the one in TFormTagTable; a change to one does not reach the other
    // unless code copies it.
    THTMLTableTag TableTag;
    QCheckBox* CheckAlign = nullptr;
    QRadioButton* RadioAlignLeft = nullptr;
    QRadioButton* RadioAlignCenter = nullptr;
    QRadioButton* RadioAlignRight = nullptr;
    QCheckBox* CheckVAlign = nullptr;
    QRadioButton* RadioVAlignTop = nullptr;
    QRadioButton* RadioVAlignMiddle = nullptr;
    QRadioButton* RadioVAlignBottom = nullptr;
    QCheckBox* CheckBGColor = nullptr;
    TFrameColor* ColorBGColor = nullptr;
    TCellCountControls Cells;

    void EnableRefresh() override;
    void PrepareReEdit(const ReEditTarget& target) override;
    bool GetTagString(int kind, SjisString& text) override;
    void ButtonCellEditClick();
};

// "セルの設定": TD or TH.
class TFormTagTD : public TFormModelTagDialog {
    Q_OBJECT
public:
    explicit TFormTagTD(QWidget* owner = nullptr);

    QString ImageFileName;
    // Qt makes radio buttons with a common parent exclusive, so this pair and the two alignment
    // trios need separate parents or button groups to keep three independent choices.
    QRadioButton* RadioTD = nullptr;
    QRadioButton* RadioTH = nullptr;
    QCheckBox* CheckAlign = nullptr;
    QRadioButton* RadioAlignLeft = nullptr;
    QRadioButton* RadioAlignCenter = nullptr;
    QRadioButton* RadioAlignRight = nullptr;
    QCheckBox* CheckVAlign = nullptr;
    QRadioButton* RadioVAlignTop = nullptr;
    QRadioButton* RadioVAlignMiddle = nullptr;
    QRadioButton* RadioVAlignBottom = nullptr;
    QCheckBox* CheckWidth = nullptr;
    TDialEdit* EditWidth = nullptr;
    QComboBox* ComboWidth = nullptr;
    QCheckBox* CheckHeight = nullptr;
    TDialEdit* EditHeight = nullptr;
    QComboBox* ComboHeight = nullptr;
    QCheckBox* CheckBackGround = nullptr;
    TFilePickerField* EditBackGround = nullptr;
    QPushButton* ButtonViewer = nullptr;
    QCheckBox* CheckBGColor = nullptr;
    TFrameColor* FrameBGColor = nullptr;
    // In HTML a span of 1 is the default, so leaving the attribute out and writing 1 describe the
    // same cell.
    QCheckBox* CheckColspan = nullptr;
    TDialEdit* EditColspan = nullptr;
    QCheckBox* CheckRowspan = nullptr;
    TDialEdit* EditRowspan = nullptr;
    QCheckBox* CheckNoWrap = nullptr;

    void EnableRefresh() override;
    void PrepareReEdit(const ReEditTarget& target) override;
    // The spelling has to follow the base's virtual method; override makes the compiler reject a
    // mismatch.
    void ButtonRefferenceClick() override;
    bool GetTagString(int kind, SjisString& text) override;
};

// RegisterTagDialogs calls this inside its recording step. Registrations made by a separate call
// are not in the list that UnregisterTagDialogs works through.
void RegisterTableTagDialogs();
