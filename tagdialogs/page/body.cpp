/*
 * Builds the dialog for the BODY start tag from three parts: a model that writes and recognises
 * the doubled Netscape margins, a set of controls bound to that model, and the form that joins
 * them. On a re-edit FillFrom sorts the parsed attributes, and the form's next refresh copies the
 * Netscape state into its box; when text is made, BeforeText copies the box back before the tag is
 * written. That state is carried by hand both ways because it is no attribute of its own and so
 * has no binding.
 */
#include "foundation/controls/dialedit.h"
#include "foundation/options.h"
#include "platform/text/cp932codec.h"
#include "platform/ui/colors.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/base/filepickerfield.h"
#include "tagdialogs/links/linkdialogs.h"
#include "tagdialogs/page/pagedialogs.h"
#include "tagdialogs/pickers/framecolor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const SjisString kCrLf("\r\n");

// The value is decoded from Shift_JIS before the comparison, so "fixed" and "Fixed" both match
// "FIXED".
bool sameIgnoringCase(const SjisString& value, const char* word)
{
    return FromSjis(value).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// MARGINWIDTH and MARGINHEIGHT are not held as fields here: they are derived from the left and top
// margins on writing and folded back into one flag on reading.
class TBodyModel : public TTagModel {
public:
    TBodyModel()
        : TTagModel("BODY", true)
    {
    }
    // Set by FillFrom from a parsed tag and by BeforeText from the check box.
    bool Netscape = false;

    SjisString StartTag(const TTagTextSettings& s) const override
    {
        if (!Netscape)
            return TTagModel::StartTag(s);
        // MARGINWIDTH and MARGINHEIGHT follow the margins they repeat.
        TTagModel copy(*this);
        // The twins go into a copy because this method is const and must leave Fields alone; kept
        // there, they would pile up with each call. The list is rebuilt from empty so that each
        // twin lands right behind its margin.
        copy.Fields.clear();
        for (const TAttrField& f : Fields) {
            copy.Fields.push_back(f);
            // A margin that is switched off gets no twin. With LEFTMARGIN at 10 in use, the copy
            // holds LEFTMARGIN 10 followed by MARGINWIDTH 10.
            if (f.use && (f.name == SjisString("LEFTMARGIN") || f.name == SjisString("TOPMARGIN"))) {
                TAttrField twin = f;
                twin.name = SjisString(f.name == SjisString("LEFTMARGIN") ? "MARGINWIDTH" : "MARGINHEIGHT");
                copy.Fields.push_back(twin);
            }
        }
        return copy.TTagModel::StartTag(s);
    }

    void FillFrom(const TTagTextSettings& s, const THTMLAnalyzer& parsed) override
    {
        // Both are reset first, so that nothing of an earlier tag remains when the base class
        // hands the attributes to TakeAttribute. The twins are judged only after the whole tag is
        // read, because MARGINWIDTH may stand before LEFTMARGIN.
        Netscape = false;
        m_twins.clear();
        TTagModel::FillFrom(s, parsed);
        // A twin that repeats its margin is the Netscape box; any other is kept
        // as it was written.
        for (const auto& [name, value] : m_twins) {
            const TAttrField* margin = Field(SjisString(name == SjisString("MARGINWIDTH") ? "LEFTMARGIN" : "TOPMARGIN"));
            // LEFTMARGIN=5 with MARGINWIDTH=5 sets the flag; with MARGINWIDTH=8, or with no
            // LEFTMARGIN at all, the attribute goes to the other attributes instead.
            if (margin && margin->use && margin->value == value)
                Netscape = true;
            else
                Common.AddOther(name, value);
        }
    }

protected:
    bool TakeAttribute(const SjisString& upperName, const SjisString& value, bool hadValue) override
    {
        // The box can only stand for FIXED, and the next one only for NO. Were SCROLL=YES taken,
        // its box would be ticked and the tag written back with NO.
        if (upperName == SjisString("BGPROPERTIES") && !sameIgnoringCase(value, "FIXED"))
            return false;
        if (upperName == SjisString("SCROLL") && !sameIgnoringCase(value, "NO"))
            return false;
        if (upperName == SjisString("MARGINWIDTH") || upperName == SjisString("MARGINHEIGHT")) {
            // Only collected here, an attribute without a value as an empty string. Returning true
            // without calling the base class leaves the decision to FillFrom.
            m_twins.emplace_back(upperName, hadValue ? value : SjisString());
            return true;
        }
        return TTagModel::TakeAttribute(upperName, value, hadValue);
    }

private:
    std::vector<std::pair<SjisString, SjisString>> m_twins;
};

TFrameColor* colourFrame(const char* name, const char* text)
{
    auto* f = new TFrameColor;
    f->setObjectName(QString::fromLatin1(name));
    f->SetText(QString::fromLatin1(text));
    return f;
}

} // namespace

// BeforeText and AfterReEdit cast the dialog's model to TBodyModel without a test, so a dialog
// that uses TBodyControls must be given the model made here.
std::unique_ptr<TTagModel> NewBodyModel()
{
    return std::make_unique<TBodyModel>();
}

// The connections made below keep the address of this struct, so it must not move or go away while
// the dialog can still signal; TFormTagBodyOnly holds it as a member for that.
void TBodyControls::Build(TFormModelTagDialog& d, QGridLayout* colours, QGridLayout* page, QGridLayout* margins)
{
    // The option decides whether a new tag starts with its five colours switched on.
    const bool colourOn = LumoOption.BodyColor;
    CheckBodyBGColor = NewCheck("CheckBodyBGColor", QStringLiteral("背景(&B)"), colourOn);
    CheckBodyText = NewCheck("CheckBodyText", QStringLiteral("テキスト(&T)"), colourOn);
    CheckBodyLink = NewCheck("CheckBodyLink", QStringLiteral("リンク(&L)"), colourOn);
    CheckBodyALink = NewCheck("CheckBodyALink", QStringLiteral("選択中リンク(&A)"), colourOn);
    CheckBodyVLink = NewCheck("CheckBodyVLink", QStringLiteral("選択済リンク(&V)"), colourOn);
    ColorBodyBGColor = colourFrame("ColorBodyBGColor", "#FFFFFF");
    ColorBodyText = colourFrame("ColorBodyText", "#000000");
    ColorBodyLink = colourFrame("ColorBodyLink", "#0000FF");
    ColorBodyALink = colourFrame("ColorBodyALink", "#FF0000");
    ColorBodyVLink = colourFrame("ColorBodyVLink", "#800080");
    AddGridRow(colours, CheckBodyBGColor, { ColorBodyBGColor });
    AddGridRow(colours, CheckBodyText, { ColorBodyText });
    AddGridRow(colours, CheckBodyLink, { ColorBodyLink });
    AddGridRow(colours, CheckBodyALink, { ColorBodyALink });
    AddGridRow(colours, CheckBodyVLink, { ColorBodyVLink });
    PanelPreview = new QFrame;
    PanelPreview->setObjectName(QStringLiteral("PanelPreview"));
    PanelPreview->setFrameShape(QFrame::StyledPanel);
    // Without this a child widget lets its parent's background show through instead of painting
    // its own.
    PanelPreview->setAutoFillBackground(true);
    auto* sample = new QVBoxLayout(PanelPreview);
    const auto label = [&](const char* name, const QString& text) {
        auto* l = new QLabel(text);
        l->setObjectName(QString::fromLatin1(name));
        sample->addWidget(l);
        return l;
    };
    LabelText = label("LabelText", QStringLiteral("テキスト"));
    LabelLink = label("LabelLink", QStringLiteral("リンク"));
    LabelALink = label("LabelALink", QStringLiteral("選択中リンク"));
    LabelVLink = label("LabelVLink", QStringLiteral("選択済リンク"));
    // Caption in row 0, sample over rows 1 to 4: five rows in all, as many as there are colours.
    colours->addWidget(new QLabel(QStringLiteral("プレビュー")), 0, 2);
    colours->addWidget(PanelPreview, 1, 2, 4, 1);

    CheckBodyBackGround = NewCheck("CheckBodyBackGround", QStringLiteral("背景の画像(&G)"));
    EditBodyBackGround = new TFilePickerField(2);
    EditBodyBackGround->setObjectName(QStringLiteral("EditBodyBackGround"));
    EditBodyBackGround->setMinimumWidth(240);
    ButtonViewer = new QPushButton(QStringLiteral("ビューア(&V)"));
    ButtonViewer->setObjectName(QStringLiteral("ButtonViewer"));
    ButtonViewer->setEnabled(false);
    AddGridRow(page, CheckBodyBackGround, { EditBodyBackGround, ButtonViewer });
    CheckBodyBgFixed = NewCheck("CheckBodyBgFixed", QStringLiteral("背景を固定する(&F)"));
    AddGridRow(page, new QLabel, { CheckBodyBgFixed });
    CheckNoScroll = NewCheck("CheckNoScroll", QStringLiteral("ページのスクロールを禁止する(&S)"));
    AddGridRow(page, CheckNoScroll, {});

    const auto marginRow = [&](QCheckBox*& check, TDialEdit*& dial, const char* checkName, const QString& caption,
                               const char* dialName) {
        check = NewCheck(checkName, caption);
        dial = NewDial(dialName, 0, 999, 0);
        AddGridRow(margins, check, { dial, new QLabel(QStringLiteral("ピクセル")) });
    };
    marginRow(CheckMarginLeft, EditMarginLeft, "CheckMarginLeft", QStringLiteral("左右の余白(&L)"), "EditMarginLeft");
    marginRow(CheckMarginTop, EditMarginTop, "CheckMarginTop", QStringLiteral("上下の余白(&T)"), "EditMarginTop");
    marginRow(CheckMarginRight, EditMarginRight, "CheckMarginRight", QStringLiteral("右部の余白(&R)"),
              "EditMarginRight");
    marginRow(CheckMarginBottom, EditMarginBottom, "CheckMarginBottom", QStringLiteral("下部の余白(&B)"),
              "EditMarginBottom");
    CheckMarginNetscape = NewCheck("CheckMarginNetscape",
                                   QStringLiteral("「上下の余白」「左右の余白」をNetscape4にも対応させる(&P)"));
    // The row count is the next free row, which puts the box below the four margins, across three
    // columns.
    margins->addWidget(CheckMarginNetscape, margins->rowCount(), 0, 1, 3);

    // The attributes in the order of the tag.
    d.BindFilePicker("BACKGROUND", CheckBodyBackGround, EditBodyBackGround);
    d.BindColor("BGCOLOR", CheckBodyBGColor, ColorBodyBGColor);
    d.BindColor("TEXT", CheckBodyText, ColorBodyText);
    d.BindColor("LINK", CheckBodyLink, ColorBodyLink);
    d.BindColor("ALINK", CheckBodyALink, ColorBodyALink);
    d.BindColor("VLINK", CheckBodyVLink, ColorBodyVLink);
    // Binds an attribute that a check box alone decides: ticked, it reads as the one fixed word.
    // The lambdas keep the bare pointer, so the value must be a string literal or live as long.
    const auto fixedValue = [&](const char* name, QCheckBox* check, const char* value) {
        TFormModelTagDialog::TBinding b;
        b.name = SjisString(name);
        b.check = check;
        b.read = [value] { return SjisString(value); };
        b.shown = [value] { return QString::fromLatin1(value); };
        d.Bind(std::move(b), TAttrField::Keyword);
    };
    fixedValue("BGPROPERTIES", CheckBodyBgFixed, "FIXED");
    fixedValue("SCROLL", CheckNoScroll, "NO");
    d.BindDial("LEFTMARGIN", CheckMarginLeft, EditMarginLeft);
    d.BindDial("TOPMARGIN", CheckMarginTop, EditMarginTop);
    d.BindDial("RIGHTMARGIN", CheckMarginRight, EditMarginRight);
    d.BindDial("BOTTOMMARGIN", CheckMarginBottom, EditMarginBottom);

    // These boxes lead others in EnableRefresh, which must follow at once. The boxes that
    // EnableRefresh itself unticks are not among them, so it does not call itself through these
    // connections.
    for (QCheckBox* b : { CheckBodyBackGround, CheckMarginLeft, CheckMarginTop })
        QObject::connect(b, &QCheckBox::toggled, &d, [&d] { d.EnableRefresh(); });
    QObject::connect(EditBodyBackGround, &TFilePickerField::Picked, &d, [this](const QString& file) {
        BackgroundFile = file;
        ButtonViewer->setEnabled(HasPictureViewer());
    });
    QObject::connect(ButtonViewer, &QPushButton::clicked, &d, [this, &d] {
        if (!BackgroundFile.isEmpty())
            ShowPicture(BackgroundFile, &d);
    });
}

// Needs the controls made by Build. The frames are linked to the sample first and only then told
// of a change, so that their present colours reach it.
void TBodyControls::FormShow()
{
    ColorBodyBGColor->LinkedControl = PanelPreview;
    ColorBodyText->LinkedControl = LabelText;
    ColorBodyLink->LinkedControl = LabelLink;
    ColorBodyALink->LinkedControl = LabelALink;
    ColorBodyVLink->LinkedControl = LabelVLink;
    for (TFrameColor* f : { ColorBodyBGColor, ColorBodyText, ColorBodyLink, ColorBodyALink, ColorBodyVLink })
        f->ColorNameChange();
}

void TBodyControls::EnableRefresh(bool)
{
    // Unticked as well as disabled, so that BGPROPERTIES goes away together with the picture.
    if (!CheckBodyBackGround->isChecked())
        CheckBodyBgFixed->setChecked(false);
    CheckBodyBgFixed->setEnabled(CheckBodyBackGround->isChecked());
    ButtonViewer->setEnabled(CheckBodyBackGround->isChecked() && !BackgroundFile.isEmpty() && HasPictureViewer());
    // The right margin is offered only with the left one, the bottom only with the top. Switching
    // the left margin off also clears the right one, and switching it on again does not bring that
    // tick back.
    const auto follow = [](QCheckBox* lead, QCheckBox* next) {
        if (!lead->isChecked())
            next->setChecked(false);
        next->setEnabled(lead->isChecked());
    };
    follow(CheckMarginLeft, CheckMarginRight);
    follow(CheckMarginTop, CheckMarginBottom);
    // Only disabled here, never unticked, so the choice returns with the next margin switched on.
    // BeforeText therefore asks for enabled as well as checked.
    CheckMarginNetscape->setEnabled(CheckMarginLeft->isChecked() || CheckMarginTop->isChecked());
}

// Must run before the model writes the tag; otherwise StartTag would use the flag from the last
// call or the last parsed tag.
void TBodyControls::BeforeText(TFormModelTagDialog& d) const
{
    static_cast<TBodyModel&>(d.Model()).Netscape = CheckMarginNetscape->isChecked() && CheckMarginNetscape->isEnabled();
}

void TBodyControls::AfterReEdit(TFormModelTagDialog& d)
{
    CheckMarginNetscape->setChecked(static_cast<TBodyModel&>(d.Model()).Netscape);
}

// ---------------------------------------------------------------------------

TFormTagBodyOnly::TFormTagBodyOnly(QWidget* owner)
    : TFormModelTagDialog(NewBodyModel(), owner)
{
    setWindowTitle(QStringLiteral("本文部分の設定"));
    ReferenceCode = 4;
    QGridLayout* colours = AddGrid(QStringLiteral("ページの配色 <BODY>"));
    QGridLayout* page = AddGrid();
    QGridLayout* margins = AddGrid(QStringLiteral("余白 <BODY>"));
    // The bindings made here need the base class, which already holds the BODY model passed to its
    // constructor.
    Body.Build(*this, colours, page, margins);
}

void TFormTagBodyOnly::FormShow()
{
    Body.FormShow();
    TFormModelTagDialog::FormShow();
}

void TFormTagBodyOnly::PrepareReEdit(const ReEditTarget&)
{
    // Asks the next refresh in re-edit mode to take the Netscape box over from the model.
    m_fromModel = true;
    // The colour option may have ticked these; left on, they would add colours the edited tag does
    // not have.
    for (QCheckBox* b : { Body.CheckBodyBGColor, Body.CheckBodyText, Body.CheckBodyLink, Body.CheckBodyALink,
                          Body.CheckBodyVLink })
        b->setChecked(false);
}

void TFormTagBodyOnly::EnableRefresh()
{
    // Works once per re-edit: the mark is dropped first, so later refreshes do not overwrite what
    // the user does with the Netscape box.
    if (m_fromModel && ReEdit) {
        m_fromModel = false;
        Body.AfterReEdit(*this);
    }
    // The base class goes first, so that the rules tying one box to another have the last word on
    // what is enabled.
    TFormModelTagDialog::EnableRefresh();
    Body.EnableRefresh(ReEdit);
}

bool TFormTagBodyOnly::GetTagString(int kind, SjisString& text)
{
    // The box state must be in the model before the base class makes the text.
    Body.BeforeText(*this);
    TFormModelTagDialog::GetTagString(kind, text);
    // A re-edited tag is returned without added line breaks, as these are meant for a new tag
    // only.
    if (ReEdit)
        return true;
    // For kind 0 a new tag is followed by two line breaks; for other kinds it gets two before it
    // and one after.
    if (kind == 0)
        text += kCrLf + kCrLf;
    else
        text = kCrLf + kCrLf + text + kCrLf;
    return true;
}
