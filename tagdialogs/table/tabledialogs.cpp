/*
 * Builds the TABLE, TR and TD/TH dialogs and turns their controls into tag text. Rows made by
 * helpers bind a check box and its value controls to an attribute of the dialog's tag model, and
 * the base dialog writes the start tag from that model. TABLE and TR also own a table model: with
 * the cell box checked on a new tag they write whole rows from it, so the start part already holds
 * everything and the end part is NothingEndTag(). The cell editor is reached through a runner
 * registered at start-up, and the two count dials carry the table's size to it and back.
 */
#include "tagdialogs/table/tabledialogs.h"

#include "tagdialogs/table/formtablebuild.h"

#include "foundation/controls/dialedit.h"
#include "foundation/tags/browser.h"
#include "foundation/tags/tagtext.h"
#include "foundation/utils.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/base/filepickerfield.h"
#include "tagdialogs/links/linkdialogs.h"
#include "tagdialogs/pickers/framecolor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const SjisString kCrLf("\r\n");

// Holds the one runner shared by the TABLE and TR dialogs. It is empty until SetTableBuilderRunner
// is called, and callers test for that before they use it.
TableBuilderRunner& builderRunner()
{
    static TableBuilderRunner runner;
    return runner;
}

SjisString endTag(const TTagTextSettings& s, const char* element)
{
    return SjisString("</") + ApplyTagCase(s, 1, SjisString(element)) + SjisString(">");
}

// ALIGN with left, centre and right (centre chosen).
void alignRow(TFormModelTagDialog& d, QGridLayout* grid, const QString& caption, QCheckBox*& check,
              QRadioButton*& left, QRadioButton*& centre, QRadioButton*& right)
{
    // The controls go back through the reference parameters, because the dialogs read the radios
    // again when they write rows or a caption.
    check = NewCheck("CheckAlign", caption);
    left = NewRadio("RadioAlignLeft", QStringLiteral("左(&L)"));
    centre = NewRadio("RadioAlignCenter", QStringLiteral("中央(&C)"), true);
    right = NewRadio("RadioAlignRight", QStringLiteral("右(&R)"));
    AddGridRow(grid, check, { RowOf({ left, centre, right }) });
    // Each radio stands for one keyword, so the attribute value is whichever keyword's radio is
    // chosen.
    d.BindKeywordRadios("ALIGN", check, { { left, "LEFT" }, { centre, "CENTER" }, { right, "RIGHT" } });
}

// VALIGN with top, middle (chosen) and bottom.
void valignRow(TFormModelTagDialog& d, QGridLayout* grid, QCheckBox*& check, QRadioButton*& top,
               QRadioButton*& middle, QRadioButton*& bottom)
{
    check = NewCheck("CheckVAlign", QStringLiteral("上下の配置(&V)"));
    top = NewRadio("RadioVAlignTop", QStringLiteral("上(&T)"));
    middle = NewRadio("RadioVAlignMiddle", QStringLiteral("中央(&M)"), true);
    bottom = NewRadio("RadioVAlignBottom", QStringLiteral("下(&B)"));
    AddGridRow(grid, check, { RowOf({ top, middle, bottom }) });
    d.BindKeywordRadios("VALIGN", check, { { top, "TOP" }, { middle, "MIDDLE" }, { bottom, "BOTTOM" } });
}

// A size attribute made of a number and a unit, such as WIDTH or HEIGHT. The dial takes 1 to 99999
// and starts at 100.
TDialEdit* sizeRow(TFormModelTagDialog& d, QGridLayout* grid, const char* attribute, const char* checkName,
                   const QString& caption, const char* editName, const char* comboName, QCheckBox*& check,
                   QComboBox*& unit)
{
    check = NewCheck(checkName, caption);
    TDialEdit* dial = NewDial(editName, 1, 99999, 100);
    unit = NewList(comboName, { QStringLiteral("ピクセル"), QStringLiteral("パーセント") }, 1);
    AddGridRow(grid, check, { dial, unit });
    // The suffixes pair with the list entries by position: pixels add nothing and percent adds the
    // sign, so 100 becomes 100 or 100%. Reordering one list means reordering the other.
    d.BindNumberUnit(attribute, check, dial, unit, { "", "%" });
    return dial;
}

// A colour attribute with its check box. The colour passed in is only the frame's starting value.
TFrameColor* colourRow(TFormModelTagDialog& d, QGridLayout* grid, const char* attribute, const char* checkName,
                       const QString& caption, const char* frameName, const char* colour, QCheckBox*& check)
{
    check = NewCheck(checkName, caption);
    auto* frame = new TFrameColor;
    frame->setObjectName(QString::fromLatin1(frameName));
    frame->SetText(QString::fromLatin1(colour));
    AddGridRow(grid, check, { frame });
    d.BindColor(attribute, check, frame);
    return frame;
}

// BACKGROUND with the picture picker and the viewer button for the picture chosen.
TFilePickerField* backgroundRow(TFormModelTagDialog& d, QGridLayout* grid, QCheckBox*& check, QPushButton*& viewer,
                                QString* imageFile)
{
    check = NewCheck("CheckBackGround", QStringLiteral("背景の画像(&G)"));
    auto* field = new TFilePickerField(2);
    field->setObjectName(QStringLiteral("EditBackGround"));
    field->setMinimumWidth(220);
    viewer = new QPushButton(QStringLiteral("ビューア(&X)"));
    viewer->setObjectName(QStringLiteral("ButtonViewer"));
    // There is nothing to show yet; the button comes alive when a file is picked.
    viewer->setEnabled(false);
    AddGridRow(grid, check, { field, viewer });
    d.BindFilePicker("BACKGROUND", check, field);
    QPushButton* button = viewer;
    // The lambdas keep the imageFile pointer, so it must live as long as the dialog; the callers
    // pass a member of the dialog. With the dialog as context, Qt drops the connections when it is
    // destroyed.
    QObject::connect(field, &TFilePickerField::Picked, &d, [imageFile, button](const QString& file) {
        *imageFile = file;
        // Without a picture viewer the button stays disabled even after a pick.
        button->setEnabled(HasPictureViewer());
    });
    QObject::connect(viewer, &QPushButton::clicked, &d, [imageFile, &d] {
        if (!imageFile->isEmpty())
            ShowPicture(*imageFile, &d);
    });
    return field;
}

// Lends the dialog's table model to the cell editor and brings the size back. The table is edited
// in place; only the counts need copying.
void runBuilder(QWidget* owner, THTMLTableTag& table, const SjisString& tableText, TCellCountControls& cells)
{
    if (!builderRunner())
        return;
    int cols = cells.EditCellCountH->IntValue();
    int rows = cells.EditCellCountV->IntValue();
    builderRunner()(owner, table, tableText, cols, rows);
    // The dials must follow the editor, because GetTagString copies them into the model through
    // ApplyCounts. With old values left here, a table grown from 2 to 4 rows would be written with
    // 2.
    cells.EditCellCountH->SetValue(cols);
    cells.EditCellCountV->SetValue(rows);
}

} // namespace

// Replaces the runner for both dialogs. The edit buttons take notice at their next EnableRefresh.
void SetTableBuilderRunner(TableBuilderRunner runner)
{
    builderRunner() = std::move(runner);
}

// ---------------------------------------------------------------------------

void TCellCountControls::Build(QGridLayout* grid)
{
    CheckCell = NewCheck("CheckCell", QStringLiteral("セル(&S)"), true);
    auto* h = new QLabel(QStringLiteral("横(&H)"));
    // Both dials run from 1 to 99, the largest table the model has room for, so ApplyCounts needs
    // no range check.
    EditCellCountH = NewDial("EditCellCountH", 1, 99, 1, 2);
    h->setBuddy(EditCellCountH);
    auto* times = new QLabel(QStringLiteral("×"));
    auto* v = new QLabel(QStringLiteral("縦(&V)"));
    EditCellCountV = NewDial("EditCellCountV", 1, 99, 1, 2);
    v->setBuddy(EditCellCountV);
    ButtonCellEdit = new QPushButton(QStringLiteral("編集(&E)"));
    ButtonCellEdit->setObjectName(QStringLiteral("ButtonCellEdit"));
    // Kept so that EnableRefresh can grey the labels together with the dials.
    Labels = { h, times, v };
    AddGridRow(grid, CheckCell, { h, EditCellCountH, times, v, EditCellCountV, ButtonCellEdit });
}

// Copies the dials into the model's counts and touches no cell. It has to run before GetRowsHTML,
// or the rows would come out in the model's previous size.
void TCellCountControls::ApplyCounts(THTMLTableTag& table) const
{
    table.ColCount = EditCellCountH->IntValue();
    table.RowCount = EditCellCountV->IntValue();
}

void TCellCountControls::EnableRefresh(bool reEdit)
{
    // A re-edit changes one existing start tag, so the cells cannot be written then, whatever the
    // box says.
    const bool on = CheckCell->isChecked() && !reEdit;
    for (QWidget* w : { static_cast<QWidget*>(EditCellCountH), static_cast<QWidget*>(EditCellCountV) }) {
        w->setEnabled(on);
        ApplyEnabledColor(w, on);
    }
    for (QWidget* w : Labels)
        w->setEnabled(on);
    // The edit button also needs a registered runner; without one the counts still work but the
    // cells cannot be opened.
    ButtonCellEdit->setEnabled(on && bool(builderRunner()));
    CheckCell->setEnabled(!reEdit);
}

// ---------------------------------------------------------------------------
// TABLE

namespace {

// BORDER without a value keeps the dialog's 3.
class TTableModel : public TTagModel {
public:
    TTableModel()
        : TTagModel("TABLE", true)
    {
    }

protected:
    // Reads the attributes of an existing TABLE tag and adds one rule: BORDER alone, or with an
    // empty value, counts as 3. A BORDER that has a value goes to the base class as usual.
    bool TakeAttribute(const SjisString& upperName, const SjisString& value, bool hadValue) override
    {
        if (upperName == SjisString("BORDER") && (!hadValue || value.empty())) {
            TAttrField* f = Field(upperName);
            // Only when the field is not yet in use; a repeated BORDER falls through to the base
            // class instead of resetting the first one to 3.
            if (f && !f->use) {
                f->use = true;
                f->value = SjisString("3");
                return true;
            }
        }
        return TTagModel::TakeAttribute(upperName, value, hadValue);
    }
};

} // namespace

TFormTagTable::TFormTagTable(QWidget* owner)
    : TFormModelTagDialog(std::make_unique<TTableModel>(), owner)
{
    setWindowTitle(QStringLiteral("テーブルの設定"));
    ReferenceCode = 14;
    Pages = new QTabWidget;
    Pages->setObjectName(QStringLiteral("PageControl"));
    ClientLayout()->addWidget(Pages);
    // Adds a tab and returns its grid. The stretch below the grid keeps the rows at the top when
    // the other tab is taller.
    const auto page = [&](const QString& caption) {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        auto* g = new QGridLayout;
        l->addLayout(g);
        l->addStretch(1);
        Pages->addTab(w, caption);
        return g;
    };
    QGridLayout* basic = page(QStringLiteral("基本"));
    EditBorder = BindDialRow(*this, basic, "BORDER", "CheckBorder", QStringLiteral("枠線の太さ(&W)"), "EditBorder", 0,
                         9999, 3, CheckBorder);
    EditSpacing = BindDialRow(*this, basic, "CELLSPACING", "CheckSpacing", QStringLiteral("セル間の幅(&I)"),
                          "EditSpacing", 0, 9999, 3, CheckSpacing);
    EditPadding = BindDialRow(*this, basic, "CELLPADDING", "CheckPadding", QStringLiteral("セルの余白(&P)"),
                          "EditPadding", 0, 9999, 3, CheckPadding);
    // ImageFileName receives the picked picture, which the viewer button then shows.
    EditBackGround = backgroundRow(*this, basic, CheckBackGround, ButtonViewer, &ImageFileName);
    FrameBGColor = colourRow(*this, basic, "BGCOLOR", "CheckBGColor", QStringLiteral("背景の色(&B)"), "FrameBGColor",
                             "#FFFFFF", CheckBGColor);
    alignRow(*this, basic, QStringLiteral("配置(&A)"), CheckAlign, RadioAlignLeft, RadioAlignCenter, RadioAlignRight);
    EditWidth = sizeRow(*this, basic, "WIDTH", "CheckWidth", QStringLiteral("横幅(&D)"), "EditWidth", "ComboWidth",
                        CheckWidth, ComboWidth);
    EditHeight = sizeRow(*this, basic, "HEIGHT", "CheckHeight", QStringLiteral("縦幅(&T)"), "EditHeight",
                         "ComboHeight", CheckHeight, ComboHeight);
    // Sits on the first page but is not bound to the model: the cell counts are no attributes of
    // TABLE, and GetTagString reads them itself.
    Cells.Build(basic);

    QGridLayout* more = page(QStringLiteral("拡張"));
    EditHSpace = BindDialRow(*this, more, "HSPACE", "CheckHSpace", QStringLiteral("左右の余白(&M)"), "EditHSpace", 1,
                         9999, 3, CheckHSpace);
    EditVSpace = BindDialRow(*this, more, "VSPACE", "CheckVSpace", QStringLiteral("上下の余白(&G)"), "EditVSpace", 0,
                         9999, 3, CheckVSpace);
    ColorBorderColor = colourRow(*this, more, "BORDERCOLOR", "CheckBorderColor", QStringLiteral("枠線の色(&B)"),
                                 "ColorBorderColor", "#999999", CheckBorderColor);
    ColorBorderLgColor = colourRow(*this, more, "BORDERCOLORLIGHT", "CheckBorderLgColor",
                                   QStringLiteral("枠線(明)の色(&D)"), "ColorBorderLgColor", "#CCCCCC",
                                   CheckBorderLgColor);
    ColorBorderDkColor = colourRow(*this, more, "BORDERCOLORDARK", "CheckBorderDkColor",
                                   QStringLiteral("枠線(暗)の色(&K)"), "ColorBorderDkColor", "#333333",
                                   CheckBorderDkColor);
    CheckSummary = NewCheck("CheckSummary", QStringLiteral("要約(&S)"));
    EditSummary = new QLineEdit;
    EditSummary->setObjectName(QStringLiteral("EditSummary"));
    AddGridRow(more, CheckSummary, { EditSummary });
    BindText("SUMMARY", CheckSummary, EditSummary);
    // The caption controls are not bound to the model either. A caption is an element of its own
    // inside the table, so startText writes it from a separate TCaptionModel.
    CheckCaption = NewCheck("CheckCaption", QStringLiteral("表題をつける(&A)"));
    more->addWidget(CheckCaption, more->rowCount(), 0, 1, 2);
    auto* captionLabel = new QLabel(QStringLiteral("表題(&N)"));
    EditCaption = new QLineEdit;
    EditCaption->setObjectName(QStringLiteral("EditCaption"));
    captionLabel->setBuddy(EditCaption);
    AddGridRow(more, captionLabel, { EditCaption });
    Caption = AddPlacementRows(more, QStringLiteral("左(&E)"), QStringLiteral("中央(&N)"), QStringLiteral("右(&G)"));
    // The caption is no part of the start tag being re-edited, so these controls are locked then.
    LockOnReEdit({ CheckCaption, EditCaption, Caption.CheckAlign, Caption.CheckVAlign, Caption.PanelAlign,
                   Caption.PanelVAlign });

    // These boxes switch other controls on and off, so each toggle has to run EnableRefresh again.
    for (QCheckBox* b : { Cells.CheckCell, CheckCaption, Caption.CheckAlign, Caption.CheckVAlign })
        connect(b, &QCheckBox::toggled, this, [this] { EnableRefresh(); });
    connect(Cells.ButtonCellEdit, &QPushButton::clicked, this, [this] { ButtonCellEditClick(); });
}

void TFormTagTable::FormShow()
{
    TFormModelTagDialog::FormShow();
    if (!ReEdit)
        for (TFrameColor* f : { ColorBorderColor, ColorBorderLgColor, ColorBorderDkColor })
            f->ColorPanelChange();
}

// Neither cells nor a caption can come from re-editing a start tag, so both boxes start cleared.
void TFormTagTable::PrepareReEdit(const ReEditTarget&)
{
    Cells.CheckCell->setChecked(false);
    CheckCaption->setChecked(false);
}

// The base class runs first; the cell and caption controls then get their states here, as their
// rules depend on ReEdit as well as on the boxes.
void TFormTagTable::EnableRefresh()
{
    TFormModelTagDialog::EnableRefresh();
    Cells.EnableRefresh(ReEdit);
    const bool caption = CheckCaption->isChecked() && !ReEdit;
    for (QWidget* w : { static_cast<QWidget*>(EditCaption), static_cast<QWidget*>(Caption.CheckAlign),
                        static_cast<QWidget*>(Caption.CheckVAlign) }) {
        w->setEnabled(caption);
        ApplyEnabledColor(w, caption);
    }
    // A placement panel needs two boxes checked: the caption itself and the placement it belongs
    // to.
    Caption.PanelAlign->setEnabled(caption && Caption.CheckAlign->isChecked());
    Caption.PanelVAlign->setEnabled(caption && Caption.CheckVAlign->isChecked());
}

// The table's text up to the first row: the start tag, a line break and, if chosen, the caption
// line. Both GetTagString and the cell editor use it, so the editor receives the same beginning
// that will be inserted.
SjisString TFormTagTable::startText()
{
    SjisString text;
    // The call names the base class on purpose: this class's own GetTagString calls startText for
    // kind 0, and a plain call would recurse without end.
    TFormModelTagDialog::GetTagString(0, text);
    // A re-edit replaces the start tag alone, so neither a line break nor a caption may follow it.
    if (ReEdit)
        return text;
    text += kCrLf;
    if (CheckCaption->isChecked()) {
        // The caption block: placement as the CAPTION dialog writes it.
        TCaptionModel caption("CAPTION");
        // With the box clear the attribute is left out, though its value is still filled in.
        // Centre and top are the fallbacks when no other radio of the row is chosen.
        caption.Horizontal().use = Caption.CheckAlign->isChecked();
        caption.Horizontal().value = SjisString(Caption.RadioAlignLeft->isChecked()    ? "LEFT"
                                                    : Caption.RadioAlignRight->isChecked() ? "RIGHT"
                                                                                            : "CENTER");
        caption.Vertical().use = Caption.CheckVAlign->isChecked();
        caption.Vertical().value = SjisString(Caption.RadioVAlignBottom->isChecked() ? "BOTTOM" : "TOP");
        const TTagTextSettings s = CurrentTagTextSettings();
        text += caption.StartTag(s) + Sjis(EditCaption->text()) + endTag(s, "CAPTION") + kCrLf;
    }
    return text;
}

// Kind 0 asks for the text before the insertion point, any other kind for the text after it. With
// cells, the first part is the complete table up to its end tag.
bool TFormTagTable::GetTagString(int kind, SjisString& text)
{
    const TTagTextSettings s = CurrentTagTextSettings();
    // The dials win over whatever counts the model holds, so this comes before any rows are
    // written.
    Cells.ApplyCounts(TableTag);
    const bool cells = Cells.CheckCell->isChecked() && !ReEdit;
    if (kind == 0) {
        text = startText();
        if (cells)
            text += TableTag.GetRowsHTML(s) + endTag(s, "TABLE") + kCrLf;
    } else {
        // With cells the table is already closed, and a second end tag would break the page.
        // Without them the end tag stands on a line of its own.
        text = cells ? NothingEndTag() : kCrLf + endTag(s, "TABLE") + kCrLf;
    }
    return true;
}

void TFormTagTable::ButtonCellEditClick()
{
    // The start text goes along so that the editor's browser preview can show the rows in this
    // table's own frame, caption included.
    runBuilder(this, TableTag, startText(), Cells);
}

// ---------------------------------------------------------------------------
// TR

TFormTagTR::TFormTagTR(QWidget* owner)
    : TFormModelTagDialog("TR", true, owner)
{
    setWindowTitle(QStringLiteral("テーブルの列の設定"));
    ReferenceCode = 15;
    QGridLayout* grid = AddGrid();
    alignRow(*this, grid, QStringLiteral("左右の配置(&A)"), CheckAlign, RadioAlignLeft, RadioAlignCenter,
             RadioAlignRight);
    valignRow(*this, grid, CheckVAlign, RadioVAlignTop, RadioVAlignMiddle, RadioVAlignBottom);
    ColorBGColor = colourRow(*this, grid, "BGCOLOR", "CheckBGColor", QStringLiteral("背景の色(&B)"), "ColorBGColor",
                             "#FFFFFF", CheckBGColor);
    // Here the cells belong to whole rows: with the box checked the dialog writes as many TR rows
    // as the vertical dial says.
    Cells.Build(grid);
    connect(Cells.CheckCell, &QCheckBox::toggled, this, [this] { EnableRefresh(); });
    connect(Cells.ButtonCellEdit, &QPushButton::clicked, this, [this] { ButtonCellEditClick(); });
}

void TFormTagTR::EnableRefresh()
{
    TFormModelTagDialog::EnableRefresh();
    Cells.EnableRefresh(ReEdit);
}

void TFormTagTR::PrepareReEdit(const ReEditTarget&)
{
    // A re-edit is about one row's start tag, so the dialog begins as a plain TR dialog.
    Cells.CheckCell->setChecked(false);
}

bool TFormTagTR::GetTagString(int kind, SjisString& text)
{
    // Without cells, or in a re-edit, this is an ordinary tag: the base class writes the start or
    // end part from the bound attributes.
    if (!Cells.CheckCell->isChecked() || ReEdit)
        return TFormModelTagDialog::GetTagString(kind, text);
    // The rows written for the start part bring their own end tags, so nothing more has to close
    // them.
    if (kind == 1) {
        text = NothingEndTag();
        return true;
    }
    // Whole rows: the dialog's values are the rows' defaults.
    Cells.ApplyCounts(TableTag);
    // The code is 0 for no attribute, 1 left, 2 centre and 3 right; centre is what remains when
    // neither side is chosen. A checked box with the right radio gives 3.
    TableTag.DefaultAlign = !CheckAlign->isChecked() ? 0 : RadioAlignLeft->isChecked() ? 1 : RadioAlignRight->isChecked() ? 3 : 2;
    // Numbered the same way from the top: 0 for none, 1 top, 2 middle, 3 bottom.
    TableTag.DefaultVAlign = !CheckVAlign->isChecked() ? 0 : RadioVAlignTop->isChecked() ? 1 : RadioVAlignBottom->isChecked() ? 3 : 2;
    TableTag.UseDefaultBgColor = CheckBGColor->isChecked();
    // The colour is stored even when its box is clear; UseDefaultBgColor says whether it counts.
    TableTag.DefaultBgColor = Sjis(ColorBGColor->Text());
    text = TableTag.GetRowsHTML(CurrentTagTextSettings());
    return true;
}

void TFormTagTR::ButtonCellEditClick()
{
    // A TR dialog has no TABLE start tag to offer, so the text is empty.
    runBuilder(this, TableTag, SjisString(), Cells);
}

// ---------------------------------------------------------------------------
// TD

TFormTagTD::TFormTagTD(QWidget* owner)
    : TFormModelTagDialog("TD", true, owner)
{
    setWindowTitle(QStringLiteral("セルの設定"));
    ReferenceCode = 16;
    QGridLayout* grid = AddGrid();
    // One dialog serves both elements. The radio decides the element name, while all attributes
    // below are shared.
    RadioTD = NewRadio("RadioTD", QStringLiteral("通常(&D) <TD>"), true);
    RadioTH = NewRadio("RadioTH", QStringLiteral("見出し(&H) <TH>"));
    AddGridRow(grid, new QLabel(QStringLiteral("セルの種類")), { RowOf({ RadioTD, RadioTH }) });
    alignRow(*this, grid, QStringLiteral("左右の配置(&A)"), CheckAlign, RadioAlignLeft, RadioAlignCenter,
             RadioAlignRight);
    valignRow(*this, grid, CheckVAlign, RadioVAlignTop, RadioVAlignMiddle, RadioVAlignBottom);
    EditWidth = sizeRow(*this, grid, "WIDTH", "CheckWidth", QStringLiteral("横幅(&W)"), "EditWidth", "ComboWidth",
                        CheckWidth, ComboWidth);
    EditHeight = sizeRow(*this, grid, "HEIGHT", "CheckHeight", QStringLiteral("縦幅(&E)"), "EditHeight",
                         "ComboHeight", CheckHeight, ComboHeight);
    EditBackGround = backgroundRow(*this, grid, CheckBackGround, ButtonViewer, &ImageFileName);
    FrameBGColor = colourRow(*this, grid, "BGCOLOR", "CheckBGColor", QStringLiteral("背景の色(&K)"), "FrameBGColor",
                             "#FFFFFF", CheckBGColor);
    CheckColspan = NewCheck("CheckColspan", QStringLiteral("横の連結数(&S)"));
    // Starts at 2, since a span of 1 is what HTML assumes without the attribute. ROWSPAN below
    // does the same.
    EditColspan = NewDial("EditColspan", 2, 999, 2);
    AddGridRow(grid, CheckColspan, { EditColspan });
    BindDial("COLSPAN", CheckColspan, EditColspan);
    CheckRowspan = NewCheck("CheckRowspan", QStringLiteral("縦の連結数(&P)"));
    EditRowspan = NewDial("EditRowspan", 2, 999, 2);
    AddGridRow(grid, CheckRowspan, { EditRowspan });
    BindDial("ROWSPAN", CheckRowspan, EditRowspan);
    CheckNoWrap = NewCheck("CheckNoWrap", QStringLiteral("改行を制限する(&Z)"));
    AddGridRow(grid, CheckNoWrap, {});
    BindFlag("NOWRAP", CheckNoWrap);
    for (QRadioButton* r : { RadioTD, RadioTH })
        connect(r, &QRadioButton::toggled, this, [this] { EnableRefresh(); });
}

// Puts the chosen element name into the model and the common parameters before the base class
// refreshes, so that the base works with the new name. Both radios are connected to it.
void TFormTagTD::EnableRefresh()
{
    const SjisString element(RadioTH->isChecked() ? "TH" : "TD");
    Model().Element = element;
    CommonParam.TagName = element;
    TFormModelTagDialog::EnableRefresh();
}

void TFormTagTD::PrepareReEdit(const ReEditTarget& target)
{
    // A re-edited cell keeps its kind.
    (target.element == SjisString("TH") ? RadioTH : RadioTD)->setChecked(true);
    // Locked because only the start tag is replaced: changing TD to TH here would leave the old
    // end tag behind.
    RadioTD->setEnabled(false);
    RadioTH->setEnabled(false);
    // Set directly as well, because checking a radio that is already checked emits no toggled
    // signal. For a TD, the radio's default, EnableRefresh would not run from the line above.
    Model().Element = target.element == SjisString("TH") ? SjisString("TH") : SjisString("TD");
}

void TFormTagTD::ButtonRefferenceClick()
{
    // The reference has separate entries for the two elements, and ReferenceCode holds just the
    // one for TD.
    OpenTagReferenceByCode(RadioTH->isChecked() ? 17 : 16);
}

bool TFormTagTD::GetTagString(int kind, SjisString& text)
{
    // Taken from the radio once more, so that the start and end tags agree with it even if no
    // refresh came before.
    Model().Element = SjisString(RadioTH->isChecked() ? "TH" : "TD");
    return TFormModelTagDialog::GetTagString(kind, text);
}

// Called once at start-up, before any of these dialogs is opened. The string names are the keys
// the dialogs are registered under, so they must match what callers ask for.
void RegisterTableTagDialogs()
{
    RegisterTableBuilder();
    RegisterModelTagDialog<TFormTagTable>("TFormTagTable");
    RegisterModelTagDialog<TFormTagTR>("TFormTagTR");
    RegisterModelTagDialog<TFormTagTD>("TFormTagTD");
}
