/*
 * Builds the FRAMESET tag from a division list and a direction, and writes the lines that go
 * inside a new frame set. The model stores the list under the single key COLS and swaps in the
 * name ROWS while writing, so the dialog needs one edit field for both. Radios and model pass the
 * direction both ways: the first refresh of a re-edit takes it from the model, and GetTagString
 * puts it back before the tag is built. The number of commas in the list then decides how many
 * placeholder lines are written.
 */
#include "foundation/controls/dialedit.h"
#include "foundation/tags/tagtext.h"
#include "foundation/utils.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/frames/framecontrols.h"
#include "tagdialogs/frames/framedialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

const SjisString kCrLf("\r\n");

// FRAMESET writes its size list as COLS or ROWS: the one field carries the
// list, the direction names it.
class TFrameSetModel : public TTagModel {
public:
    TFrameSetModel()
        : TTagModel("FRAMESET", true)
    {
        AddField("COLS");
    }
    bool Rows = false;

    SjisString StartTag(const TTagTextSettings& s) const override
    {
        // The rename is done on a copy because this method is const and because TakeAttribute
        // looks the field up as COLS. Copying into a plain TTagModel drops Rows and this override,
        // which the base text no longer needs. With Rows set and the list "20%, *", the copy
        // writes that list under ROWS while the original field keeps its name.
        TTagModel named(*this);
        if (Rows)
            named.FieldOf("COLS").name = SjisString("ROWS");
        return named.TTagModel::StartTag(s);
    }

    void FillFrom(const TTagTextSettings& s, const THTMLAnalyzer& parsed) override
    {
        // Both flags describe one parsed tag and must be reset before the base reads the next one.
        // A leftover m_sizeTaken would make TakeAttribute refuse the new tag's first list.
        Rows = false;
        m_sizeTaken = false;
        TTagModel::FillFrom(s, parsed);
    }

protected:
    bool TakeAttribute(const SjisString& upperName, const SjisString& value, bool hadValue) override
    {
        // The first of COLS or ROWS wins and sets the direction. For COLS="20%,*" ROWS="50%,50%"
        // the field gets "20%,*", Rows stays false and the ROWS list is refused. An attribute
        // without a value still counts as the first and leaves an empty list.
        const bool cols = upperName == SjisString("COLS");
        if ((cols || upperName == SjisString("ROWS")) && !m_sizeTaken) {
            m_sizeTaken = true; // a second list stays as it is, among the other attributes
            Rows = !cols;
            TAttrField& f = FieldOf("COLS");
            f.use = true;
            f.value = hadValue ? value : SjisString();
            return true;
        }
        // A second COLS must stop here too: the base knows a field of that name, and passing it on
        // would offer it the list again.
        if (cols || upperName == SjisString("ROWS"))
            return false;
        return TTagModel::TakeAttribute(upperName, value, hadValue);
    }

private:
    bool m_sizeTaken = false;
};

// The values are the row numbers of ComboAddDiv, so the captions in the constructor have to stay
// in this order.
enum DivKind { DivPercent = 0, DivPixels = 1, DivTenths = 2, DivRest = 3 };

// The direction picture: the frame divided side by side or one above the other.
QPixmap directionPicture(bool rows)
{
    // The dividers sit at about one third and two thirds: 11 and 21 of 32 pixels for rows, 13 and
    // 26 of 40 for columns. They start and end one pixel inside the grey frame so as not to cover
    // it.
    QPixmap pm(40, 32);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QPen(Qt::darkGray, 1));
    p.drawRect(0, 0, 39, 31);
    p.setPen(QPen(QColor(0, 70, 160), 2));
    if (rows) {
        p.drawLine(1, 11, 38, 11);
        p.drawLine(1, 21, 38, 21);
    } else {
        p.drawLine(13, 1, 13, 30);
        p.drawLine(26, 1, 26, 30);
    }
    return pm;
}

} // namespace

TFormTagFrameSet::TFormTagFrameSet(QWidget* owner)
    : TFormModelTagDialog(std::make_unique<TFrameSetModel>(), owner)
{
    setWindowTitle(QStringLiteral("フレームセットの設定"));
    ReferenceCode = 50;
    QGridLayout* grid = AddGrid();

    RadioCols = NewRadio("RadioCols", QStringLiteral("縦方向(&C)"), true);
    RadioRows = NewRadio("RadioRows", QStringLiteral("横方向(&R)"));
    ImageDirection = new QLabel;
    ImageDirection->setObjectName(QStringLiteral("ImageDirection"));
    AddGridRow(grid, new QLabel(QStringLiteral("分割方向")), { RadioCols, RadioRows, ImageDirection });
    auto* sizeLabel = new QLabel(QStringLiteral("分割サイズ(&S)"));
    EditSize = new QLineEdit;
    EditSize->setObjectName(QStringLiteral("EditSize"));
    EditSize->setMinimumWidth(240);
    sizeLabel->setBuddy(EditSize);
    AddGridRow(grid, sizeLabel, { EditSize });
    // The list is bound as COLS for both directions, since the model renames it on output. There
    // is no check box, hence the null.
    BindText("COLS", nullptr, EditSize);
    // Starting without a selection lets the first FormShow cause a real index change, which runs
    // ComboAddDivChange and sets the dial's range.
    ComboAddDiv = NewList("ComboAddDiv",
                          { QStringLiteral("パーセント"), QStringLiteral("ピクセル"), QStringLiteral("10分の x"),
                            QStringLiteral("残りすべて") },
                          -1);
    EditAddDiv = NewDial("EditAddDiv", 1, 100, 10, 3);
    ButtonAddDiv = new QPushButton(QStringLiteral("↑分割を追加(&A)"));
    ButtonAddDiv->setObjectName(QStringLiteral("ButtonAddDiv"));
    AddGridRow(grid, new QLabel, { ComboAddDiv, EditAddDiv, ButtonAddDiv });

    BindFrameBorder(*this, grid, CheckFrameBorder, RadioBorderYes, RadioBorderNo);
    EditBorderWidth = BindDialRow(*this, grid, "BORDER", "CheckBorderWidth", QStringLiteral("境界線の太さ(&W)"),
                                  "EditBorderWidth", 0, 9999, 3, CheckBorderWidth);
    ColorBorderColor = BindBorderColor(*this, grid, CheckBorderColor, QStringLiteral("境界線の色(&L)"));
    BindTextRow(*this, grid, "TITLE", "CheckTitle", QStringLiteral("タイトル(&T)"), "EditTitle", true, CheckTitle,
                EditTitle);

    QGridLayout* extra = AddGrid(QStringLiteral("選択範囲を挟むタグ"));
    CheckExtra = NewCheck("CheckExtra", QStringLiteral("フレームの分割数だけ次のタグを挟む(&F)"));
    extra->addWidget(CheckExtra, 0, 0, 1, 2);
    auto* extraLabel = new QLabel(QStringLiteral("タグ(&G):"));
    ComboExtra = NewList("ComboExtra", { QStringLiteral("<FRAME> タグ"), QStringLiteral("TODO コメント") });
    extraLabel->setBuddy(ComboExtra);
    AddGridRow(extra, extraLabel, { ComboExtra });
    CheckNoFrames = NewCheck("CheckNoFrames", QStringLiteral("<NOFRAMES> タグを挟む(&M)"));
    extra->addWidget(CheckNoFrames, 2, 0, 1, 2);
    // GetTagString returns before it looks at these controls on re-edit, so leaving them open
    // would offer choices without effect.
    LockOnReEdit({ CheckExtra, ComboExtra, CheckNoFrames });

    connect(ComboAddDiv, &QComboBox::currentIndexChanged, this, [this] { ComboAddDivChange(); });
    connect(ButtonAddDiv, &QPushButton::clicked, this, [this] { ButtonAddDivClick(); });
    for (QRadioButton* r : { RadioCols, RadioRows })
        connect(r, &QRadioButton::toggled, this, [this] { EnableRefresh(); });
    connect(CheckExtra, &QCheckBox::toggled, this, [this] { EnableRefresh(); });
    showDirection();
}

void TFormTagFrameSet::FormShow()
{
    // A choice made earlier is kept when the dialog is shown again; only the unselected state is
    // replaced.
    if (ComboAddDiv->currentIndex() < 0)
        ComboAddDiv->setCurrentIndex(DivPercent);
    TFormModelTagDialog::FormShow();
}

void TFormTagFrameSet::PrepareReEdit(const ReEditTarget&)
{
    // The model's direction is not copied here but left for the next refresh, which reads it once.
    m_directionFromModel = true;
    CheckTitle->setChecked(false);
    CheckExtra->setChecked(false);
    CheckNoFrames->setChecked(false);
}

void TFormTagFrameSet::EnableRefresh()
{
    // A re-edited size list says its direction: the model read it.
    auto& model = static_cast<TFrameSetModel&>(Model());
    // The flag is cleared before setChecked because a toggled radio calls this method again. It
    // also keeps later refreshes from undoing the user's own choice of direction.
    if (ReEdit && m_directionFromModel) {
        m_directionFromModel = false;
        (model.Rows ? RadioRows : RadioCols)->setChecked(true);
    }
    TFormModelTagDialog::EnableRefresh();
    showDirection();
    // The remainder is written as a bare "*", so the number plays no part and its edit is greyed.
    const bool rest = ComboAddDiv->currentIndex() == DivRest;
    EditAddDiv->setEnabled(!rest);
    ApplyEnabledColor(EditAddDiv, !rest);
    const bool extra = CheckExtra->isChecked() && !ReEdit;
    ComboExtra->setEnabled(extra);
    ApplyEnabledColor(ComboExtra, extra);
}

void TFormTagFrameSet::showDirection()
{
    ImageDirection->setPixmap(directionPicture(RadioRows->isChecked()));
}

void TFormTagFrameSet::ComboAddDivChange()
{
    switch (ComboAddDiv->currentIndex()) {
    case DivPercent:
        // The limit and length are changed before the value, so that the new start value fits.
        // Going from tenths to pixels, 100 would otherwise meet a maximum of 10 and a length of 2.
        EditAddDiv->SetMaxValue(100);
        EditAddDiv->setMaxLength(3);
        EditAddDiv->SetValue(10);
        break;
    case DivPixels:
        EditAddDiv->SetMaxValue(9999);
        EditAddDiv->setMaxLength(4);
        EditAddDiv->SetValue(100);
        break;
    case DivTenths:
        EditAddDiv->SetMaxValue(10);
        EditAddDiv->setMaxLength(2);
        EditAddDiv->SetValue(1);
        break;
    default:
        EditAddDiv->clear();
        break;
    }
    EnableRefresh();
}

void TFormTagFrameSet::ButtonAddDivClick()
{
    QString piece;
    const QString number = EditAddDiv->text().trimmed();
    // The suffix carries the unit: 20 becomes "20%", "20" or "20*" by kind. Adding 20 percent and
    // then the remainder to an empty field gives "20%" and then "20%, *".
    switch (ComboAddDiv->currentIndex()) {
    case DivPercent: piece = number + u'%'; break;
    case DivPixels: piece = number; break;
    case DivTenths: piece = number + u'*'; break;
    default: piece = QStringLiteral("*"); break;
    }
    const QString list = EditSize->text();
    EditSize->setText(list.isEmpty() ? piece : list + QStringLiteral(", ") + piece);
    EnableRefresh();
}

void TFormTagFrameSet::ButtonCommonClick()
{
    // The nulls stand for the name controls, which this dialog does not have.
    LendTitleAndName(*this, CheckTitle, EditTitle, nullptr, nullptr);
}

bool TFormTagFrameSet::GetTagString(int kind, SjisString& text)
{
    // The model has to know the direction before the base builds the text, on re-edit as well,
    // because StartTag picks COLS or ROWS from it.
    static_cast<TFrameSetModel&>(Model()).Rows = RadioRows->isChecked();
    TFormModelTagDialog::GetTagString(kind, text);
    if (ReEdit)
        return true;
    const TTagTextSettings s = CurrentTagTextSettings();
    if (kind == 0) {
        text += kCrLf;
        return true;
    }
    // The base has put the end tag in text. It is set aside so that the inner lines can be written
    // first and the end tag added last.
    const SjisString frameSetEnd = text;
    text.clear();
    const SjisString indent = GetTagIndent(s);
    const bool frames = CheckExtra->isChecked();
    const bool noFrames = CheckNoFrames->isChecked();
    if (frames) {
        // One more piece than commas: "20%, 60%, *" has two commas and gives three lines. An empty
        // list counts as one undivided frame and gives one line.
        const int pieces = int(EditSize->text().count(u',')) + 1;
        const SjisString line = ComboExtra->currentIndex() == 1
            ? Sjis(u"<!-- TODO: このコメントを FRAME または FRAMESET タグに置き換えてください -->")
            : GetFrameTag(s);
        for (int i = 0; i < pieces; ++i)
            text += indent + line + kCrLf;
    }
    if (noFrames) {
        // The tag names follow the user's case setting, like those the model writes.
        const auto tag = [&](const char* name, bool end) {
            return SjisString(end ? "</" : "<") + ApplyTagCase(s, 1, SjisString(name)) + SjisString(">");
        };
        text += kCrLf;
        text += indent + tag("NOFRAMES", false) + kCrLf;
        text += indent + indent + tag("BODY", false) + kCrLf;
        text += indent + indent + Sjis(u"<!-- TODO: ここにフレーム未対応ブラウザで表示する内容を書いてください -->") + kCrLf;
        text += indent + indent + tag("BODY", true) + kCrLf;
        text += indent + tag("NOFRAMES", true) + kCrLf;
    }
    // With neither kind of inner line chosen, a line break alone comes before the end tag.
    if (!frames && !noFrames)
        text += kCrLf;
    text += frameSetEnd + kCrLf;
    return true;
}
