/*
 * Builds the two-page IFRAME dialog, with the source and inner margins on the first page and the
 * border, size and placement on the second. Almost every row ties a check box and its editor to
 * one attribute of the model, and the base dialog moves the values between them. ALLOWTRANSPARENCY
 * is the exception on both sides: the model accepts one value of it, and the dialog shows it as a
 * check box without an editor. A dropped file replaces the source.
 */
#include "foundation/controls/dialedit.h"
#include "foundation/tags/tagtext.h"
#include "tagdialogs/base/filepickerfield.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/frames/framecontrols.h"
#include "tagdialogs/frames/framedialogs.h"
#include "tagdialogs/pickers/framecolor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// IFRAME keeps ALLOWTRANSPARENCY only as the check box's TRUE; any other value
// is not the dialog's and travels with the other attributes unchanged.
class TIFrameModel : public TTagModel {
public:
    TIFrameModel()
        : TTagModel("IFRAME", true)
    {
    }

protected:
    bool TakeAttribute(const SjisString& upperName, const SjisString& value, bool hadValue) override
    {
        // The value is compared without regard to case, so "true" ticks the box, while "false" or
        // the bare attribute is refused. Taking those as well would let the check box turn them
        // into TRUE when the tag is written again.
        if (upperName == SjisString("ALLOWTRANSPARENCY")) {
            QString v = FromSjis(value);
            if (!hadValue || v.compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) != 0)
                return false;
        }
        return TTagModel::TakeAttribute(upperName, value, hadValue);
    }
};

QGridLayout* pageGrid(QTabWidget* pages, const QString& caption)
{
    // The widget gets its parent from addTab and the grid from addLayout, so neither needs
    // deleting here. The stretch below the grid takes up the spare height and keeps the rows
    // together at the top when the other page is taller.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    layout->addStretch(1);
    pages->addTab(page, caption);
    return grid;
}

TDialEdit* bindSize(TFormModelTagDialog& d, QGridLayout* grid, const char* attribute, const char* checkName,
                    const QString& caption, const char* editName, const char* comboName, QCheckBox*& check,
                    QComboBox*& unit)
{
    // The check box and unit list are handed back through references because they are members of
    // the dialog; the dial is the return value.
    check = NewCheck(checkName, caption);
    TDialEdit* dial = NewDial(editName, 1, 99999, 100);
    unit = NewList(comboName, { QStringLiteral("ピクセル"), QStringLiteral("パーセント") });
    AddGridRow(grid, check, { dial, unit });
    // The suffixes go by the position of the list entries, so both must stay in the same order. A
    // dial at 50 gives "50" with the first unit and "50%" with the second.
    d.BindNumberUnit(attribute, check, dial, unit, { "", "%" });
    return dial;
}

} // namespace

TFormTagIFrame::TFormTagIFrame(QWidget* owner)
    : TFormModelTagDialog(std::make_unique<TIFrameModel>(), owner)
{
    setWindowTitle(QStringLiteral("インライン フレームの設定"));
    ReferenceCode = 52;
    setAcceptDrops(true);
    Pages = new QTabWidget;
    // The object name differs from the member name, so a lookup by name has to ask for
    // PageControl.
    Pages->setObjectName(QStringLiteral("PageControl"));
    ClientLayout()->addWidget(Pages);

    QGridLayout* source = pageGrid(Pages, QStringLiteral("ソース"));
    EditSRC = BindFramePage(*this, source);
    BindTextRow(*this, source, "NAME", "CheckName", QStringLiteral("名前(&N)"), "EditName", true, CheckName, EditName);
    Model().FieldOf("NAME").idInXhtml = true;
    EditHMargin = BindDialRow(*this, source, "MARGINWIDTH", "CheckHMargin", QStringLiteral("左右の余白(&W)"),
                              "EditHMargin", 0, 9999, 8, CheckHMargin);
    EditVMargin = BindDialRow(*this, source, "MARGINHEIGHT", "CheckVMargin", QStringLiteral("上下の余白(&H)"),
                              "EditVMargin", 0, 9999, 8, CheckVMargin);
    BindScrolling(*this, source, CheckScrolling, RadioScrollYes, RadioScrollNo, RadioScrollAuto);

    QGridLayout* frame = pageGrid(Pages, QStringLiteral("フレーム"));
    BindFrameBorder(*this, frame, CheckFrameBorder, RadioBorderYes, RadioBorderNo);
    EditBorderWidth = BindDialRow(*this, frame, "BORDER", "CheckBorderWidth", QStringLiteral("境界線の太さ(&W)"),
                                  "EditBorderWidth", 1, 9999, 3, CheckBorderWidth);
    ColorBorderColor = BindBorderColor(*this, frame, CheckBorderColor, QStringLiteral("境界線の色(&C)"));
    EditWidth = bindSize(*this, frame, "WIDTH", "CheckWidth", QStringLiteral("横幅(&W)"), "EditWidth", "ComboWidth",
                         CheckWidth, ComboWidth);
    EditHeight = bindSize(*this, frame, "HEIGHT", "CheckHeight", QStringLiteral("縦幅(&E)"), "EditHeight",
                          "ComboHeight", CheckHeight, ComboHeight);
    EditHSpace = BindDialRow(*this, frame, "HSPACE", "CheckHSpace", QStringLiteral("枠左右の余白(&P)"), "EditHSpace",
                             0, 9999, 3, CheckHSpace);
    EditVSpace = BindDialRow(*this, frame, "VSPACE", "CheckVSpace", QStringLiteral("枠上下の余白(&C)"), "EditVSpace",
                             0, 9999, 3, CheckVSpace);
    CheckAlign = NewCheck("CheckAlign", QStringLiteral("配置(&L)"));
    // The captions here and the keywords given to BindKeywordCombo are parallel lists. The
    // starting index 2 means the third of each, BOTTOM; inserting an entry in one list alone would
    // shift the values written.
    ComboAlign = NewList("ComboAlign",
                         { QStringLiteral("上端に合わせる - [TOP]"), QStringLiteral("中央に合わせる - [MIDDLE]"),
                           QStringLiteral("下端に合わせる - [BOTTOM]"), QStringLiteral("左端に寄せる - [LEFT]"),
                           QStringLiteral("右端に寄せる - [RIGHT]") },
                         2);
    AddGridRow(frame, CheckAlign, { ComboAlign });
    BindKeywordCombo("ALIGN", CheckAlign, ComboAlign, { "TOP", "MIDDLE", "BOTTOM", "LEFT", "RIGHT" });
    CheckTransparency = NewCheck("CheckTransparency", QStringLiteral("背景を透過させる(&R)"));
    AddGridRow(frame, CheckTransparency, {});
    // The check box is the whole value, so reading returns a constant and there is no write
    // function. This works because the model lets nothing but TRUE reach the field.
    TBinding transparency;
    transparency.name = SjisString("ALLOWTRANSPARENCY");
    transparency.check = CheckTransparency;
    transparency.read = [] { return SjisString("TRUE"); };
    transparency.shown = [] { return QStringLiteral("TRUE"); };
    Bind(std::move(transparency), TAttrField::Keyword);
    BindTextRow(*this, frame, "TITLE", "CheckTitle", QStringLiteral("タイトル(&T)"), "EditTitle", true, CheckTitle,
                EditTitle);
}

void TFormTagIFrame::PrepareReEdit(const ReEditTarget&)
{
    // Both boxes are cleared so that a tick from before the re-edit does not add a name or title
    // to a tag that had none.
    CheckName->setChecked(false);
    CheckTitle->setChecked(false);
}

void TFormTagIFrame::ButtonCommonClick()
{
    // Unlike FRAMESET, this dialog has a name field too, so both pairs are passed.
    LendTitleAndName(*this, CheckTitle, EditTitle, CheckName, EditName);
}

void TFormTagIFrame::FileDropped(const QString& path)
{
    // The file path is turned into link text first, and that text, not the path, goes into the
    // source field. The refresh then brings the rest of the dialog into line.
    EditSRC->SetText(FromSjis(MakeLinkPath(path)));
    EnableRefresh();
}
