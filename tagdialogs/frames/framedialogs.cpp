/*
 * Supplies the rows shared by the frame dialogs, the FRAME dialog itself and the text of an empty
 * FRAME tag. Each shared function creates its controls, adds them as a row and binds them to the
 * model of the dialog passed in, so the order of the calls is also the order of the rows. Controls
 * the dialog needs later come back through reference parameters or as the result. The FRAME
 * constructor chains these calls, and its later handlers work on the controls they stored.
 */
#include "tagdialogs/frames/framedialogs.h"

#include "foundation/controls/dialedit.h"
#include "foundation/tags/tagtext.h"
#include "foundation/utils.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/base/filepickerfield.h"
#include "tagdialogs/base/lendcommon.h"
#include "tagdialogs/frames/framecontrols.h"
#include "tagdialogs/pickers/framecolor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>

// The pointers are references to the caller's own members, set here before anything is bound to
// them.
void BindFrameBorder(TFormModelTagDialog& d, QGridLayout* grid, QCheckBox*& check, QRadioButton*& yes,
                     QRadioButton*& no)
{
    check = NewCheck("CheckFrameBorder", QStringLiteral("境界線(&B)"));
    yes = NewRadio("RadioBorderYes", QStringLiteral("あり(&Y)"), true);
    no = NewRadio("RadioBorderNo", QStringLiteral("なし(&N)"));
    AddGridRow(grid, check, { RowOf({ yes, no }) });
    d.BindKeywordRadios("FRAMEBORDER", check, { { yes, "1" }, { no, "0" } }, false);
}

void BindScrolling(TFormModelTagDialog& d, QGridLayout* grid, QCheckBox*& check, QRadioButton*& yes,
                   QRadioButton*& no, QRadioButton*& automatic)
{
    check = NewCheck("CheckScrolling", QStringLiteral("スクロール バー(&S)"));
    yes = NewRadio("RadioScrollYes", QStringLiteral("あり(&E)"));
    no = NewRadio("RadioScrollNo", QStringLiteral("なし(&X)"));
    automatic = NewRadio("RadioScrollAuto", QStringLiteral("自動(&A)"), true);
    AddGridRow(grid, check, { RowOf({ yes, no, automatic }) });
    d.BindKeywordRadios("SCROLLING", check, { { yes, "YES" }, { no, "NO" }, { automatic, "AUTO" } });
}

TFrameColor* BindBorderColor(TFormModelTagDialog& d, QGridLayout* grid, QCheckBox*& check, const QString& caption)
{
    check = NewCheck("CheckBorderColor", caption);
    auto* color = new TFrameColor;
    color->setObjectName(QStringLiteral("ColorBorderColor"));
    // The starting colour is set before the binding, so the control already holds a valid value
    // when it is bound.
    color->SetText(QStringLiteral("#000000"));
    AddGridRow(grid, check, { color });
    d.BindColor("BORDERCOLOR", check, color);
    return color;
}

void BindTextRow(TFormModelTagDialog& d, QGridLayout* grid, const char* attribute, const char* checkName,
                 const QString& caption, const char* editName, bool checked, QCheckBox*& check, QLineEdit*& edit)
{
    check = NewCheck(checkName, caption, checked);
    edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(editName));
    edit->setMinimumWidth(220);
    AddGridRow(grid, check, { edit });
    d.BindText(attribute, check, edit);
}

TFilePickerField* BindFramePage(TFormModelTagDialog& d, QGridLayout* grid)
{
    auto* label = new QLabel(QStringLiteral("ページ(&P)"));
    auto* src = new TFilePickerField(4);
    src->setObjectName(QStringLiteral("EditSRC"));
    src->setMinimumWidth(260);
    // The buddy is the line edit inside the picker and not the picker itself, so Alt+P puts the
    // cursor straight into the text.
    label->setBuddy(src->Edit);
    AddGridRow(grid, label, { src });
    // Null stands for the missing check box: SRC cannot be switched off in these dialogs.
    d.BindFilePicker("SRC", nullptr, src);
    return src;
}

// Each attribute is lent as its check box with a function to read the text and one to set it. The
// lambdas hold copies of the pointers, so the controls must outlive the call. checkName may be
// null for a dialog without a name row, and the name is then left out.
void LendTitleAndName(TFormModelTagDialog& d, QCheckBox* checkTitle, QLineEdit* editTitle, QCheckBox* checkName,
                      QLineEdit* editName)
{
    std::vector<TLentAttribute> lent { LentTitle(
        checkTitle, [editTitle] { return editTitle->text(); }, [editTitle](const QString& t) { editTitle->setText(t); }) };
    // In XHTML the name is also written as ID, which the common attributes contain too. Lending it
    // keeps the two from being entered separately.
    if (checkName && CurrentTagTextSettings().XHTML)
        lent.push_back(LentId(
            checkName, [editName] { return editName->text(); }, [editName](const QString& t) { editName->setText(t); }));
    EditCommonLending(d, lent);
}

// Builds a FRAME tag with empty values and no dialog: SRC, TITLE and NAME in that order, then ID
// in XHTML mode. The element name follows the case chosen in the settings.
SjisString GetFrameTag(const TTagTextSettings& s)
{
    const SjisString empty;
    SjisString out("<");
    out += ApplyTagCase(s, 1, SjisString("FRAME"));
    for (const char* name : { "SRC", "TITLE", "NAME" })
        out += AttributeText(s, SjisString(name), empty, false, true);
    if (s.XHTML)
        out += AttributeText(s, SjisString("ID"), empty, false, true);
    // FRAME has no end tag, so the suffix for empty elements has to come just before the closing
    // bracket.
    out += EmptyElementSuffix(s);
    out += '>';
    return out;
}

// Ties each dialog class to the name it is asked for by. The strings are keys, so renaming a class
// does not change them.
void RegisterFrameTagDialogs()
{
    RegisterModelTagDialog<TFormTagFrameSet>("TFormTagFrameSet");
    RegisterModelTagDialog<TFormTagFrame>("TFormTagFrame");
    RegisterModelTagDialog<TFormTagIFrame>("TFormTagIFrame");
}

// ---------------------------------------------------------------------------
// FRAME

TFormTagFrame::TFormTagFrame(QWidget* owner)
    : TFormModelTagDialog("FRAME", false, owner)
{
    setWindowTitle(QStringLiteral("フレームの設定"));
    ReferenceCode = 51;
    setAcceptDrops(true);
    QGridLayout* grid = AddGrid();
    EditSRC = BindFramePage(*this, grid);
    BindTextRow(*this, grid, "TITLE", "CheckTitle", QStringLiteral("タイトル(&T)"), "EditTitle", true, CheckTitle,
                EditTitle);
    BindTextRow(*this, grid, "NAME", "CheckName", QStringLiteral("名前(&N)"), "EditName", true, CheckName, EditName);
    // Has to follow the NAME row, whose binding supplies the field looked up here. The flag links
    // the name to ID in XHTML mode.
    Model().FieldOf("NAME").idInXhtml = true;
    EditHSpace = BindDialRow(*this, grid, "MARGINWIDTH", "CheckHSpace", QStringLiteral("左右の余白(&W)"),
                             "EditHSpace", 0, 9999, 8, CheckHSpace);
    EditVSpace = BindDialRow(*this, grid, "MARGINHEIGHT", "CheckVSpace", QStringLiteral("上下の余白(&H)"),
                             "EditVSpace", 0, 9999, 8, CheckVSpace);
    CheckNoResize = NewCheck("CheckNoResize", QStringLiteral("サイズ変更不可(&Z)"));
    AddGridRow(grid, CheckNoResize, {});
    BindFlag("NORESIZE", CheckNoResize);
    BindFrameBorder(*this, grid, CheckFrameBorder, RadioBorderYes, RadioBorderNo);
    ColorBorderColor = BindBorderColor(*this, grid, CheckBorderColor, QStringLiteral("境界線の色(&C)"));
    BindScrolling(*this, grid, CheckScrolling, RadioScrollYes, RadioScrollNo, RadioScrollAuto);
}

// Title and name start checked for a new tag. Clearing both keeps them from being added to an
// existing tag that has neither.
void TFormTagFrame::PrepareReEdit(const ReEditTarget&)
{
    CheckName->setChecked(false);
    CheckTitle->setChecked(false);
}

void TFormTagFrame::ButtonCommonClick()
{
    LendTitleAndName(*this, CheckTitle, EditTitle, CheckName, EditName);
}

// A dropped file becomes the page: its path is turned into a link path, converted from Shift_JIS
// for the control and put in place of the old text. The controls are then refreshed to match.
void TFormTagFrame::FileDropped(const QString& path)
{
    EditSRC->SetText(FromSjis(MakeLinkPath(path)));
    EnableRefresh();
}
