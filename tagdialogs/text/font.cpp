/*
 * Builds a FONT tag from size, colour and face, and can nest style elements directly inside it.
 * COLOR and FACE use ready-made bindings, while SIZE has its own because its text joins a sign
 * from the radio buttons to the dial's number. Dial and slider mirror each other through signals,
 * and choosing a sign resets the range and value of both. The style boxes bypass the model:
 * GetTagString puts their tags around the base's result.
 */
#include "foundation/controls/dialedit.h"
#include "foundation/controls/simplespeedbutton.h"
#include "foundation/tags/tagtext.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/pickers/fontnamefield.h"
#include "tagdialogs/pickers/framecolor.h"
#include "tagdialogs/text/textdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSlider>

namespace {

// The style elements inside FONT, in the order their start tags are written.
const char* const kStyles[] = { "B", "I", "EM", "STRONG" };

} // namespace

TFormTagFont::TFormTagFont(QWidget* owner)
    : TFormModelTagDialog("FONT", true, owner)
{
    setWindowTitle(QStringLiteral("フォントの設定"));
    ReferenceCode = 10;
    QGridLayout* grid = AddGrid();

    CheckSize = NewCheck("CheckSize", QStringLiteral("文字サイズ(&S)"), true);
    // HTML font sizes run from 1 to 7; the slider below gets the same range and start value so
    // that the two agree from the outset.
    EditSize = NewDial("EditSize", 1, 7, 3, 1);
    TrackSize = new QSlider(Qt::Horizontal);
    TrackSize->setObjectName(QStringLiteral("TrackSize"));
    TrackSize->setRange(1, 7);
    TrackSize->setValue(3);
    TrackSize->setTickPosition(QSlider::TicksBelow);
    // This button writes the number without a sign, as an absolute size; the other two make it
    // relative.
    RadioSizeSotai = NewRadio("RadioSizeSotai", QStringLiteral("絶対指定(&R)"), true);
    RadioSizePlus = NewRadio("RadioSizePlus", QStringLiteral("+(&P)"));
    RadioSizeMinus = NewRadio("RadioSizeMinus", QStringLiteral("-(&M)"));
    AddGridRow(grid, CheckSize, { EditSize, TrackSize });
    AddGridRow(grid, nullptr, { RadioSizeSotai, RadioSizePlus, RadioSizeMinus });

    CheckColor = NewCheck("CheckColor", QStringLiteral("文字色(&C)"), true);
    ColorFontColor = new TFrameColor;
    ColorFontColor->setObjectName(QStringLiteral("ColorFontColor"));
    AddGridRow(grid, CheckColor, { ColorFontColor });

    CheckFontName = NewCheck("CheckFontName", QStringLiteral("フォント名(&N)"));
    FontName = new TFontNameField;
    AddGridRow(grid, CheckFontName, { FontName });

    GroupStyle = new QGroupBox(QStringLiteral("書体・論理スタイルの設定"));
    GroupStyle->setObjectName(QStringLiteral("GroupStyle"));
    auto* styles = new QHBoxLayout(GroupStyle);
    CheckBold = NewCheck("CheckBold", QStringLiteral("太字(&B)"));
    CheckItalic = NewCheck("CheckItalic", QStringLiteral("斜体(&I)"));
    CheckEm = NewCheck("CheckEm", QStringLiteral("強調(&E)"));
    CheckStrong = NewCheck("CheckStrong", QStringLiteral("より強調(&T)"));
    for (QCheckBox* box : { CheckBold, CheckItalic, CheckEm, CheckStrong })
        styles->addWidget(box);
    styles->addStretch();
    ClientLayout()->addWidget(GroupStyle);

    // SIZE: the dial's text, behind "+" or "-" for the relative buttons.
    TBinding size;
    size.name = SjisString("SIZE");
    size.check = CheckSize;
    size.controls = { EditSize, TrackSize, RadioSizeSotai, RadioSizePlus, RadioSizeMinus };
    // With the plus button chosen and the dial at 2 this gives "+2"; with the unsigned button and
    // 5 it gives "5".
    size.shown = [this] {
        const QString sign = RadioSizePlus->isChecked() ? QStringLiteral("+")
            : RadioSizeMinus->isChecked()              ? QStringLiteral("-")
                                                       : QString();
        return sign + EditSize->text();
    };
    size.write = [this](const SjisString& v) {
        const std::string_view text = v.view();
        // The length test sends a lone sign to the absolute branch, since no digit follows it.
        if (text.size() > 1 && (text[0] == '+' || text[0] == '-')) {
            (text[0] == '+' ? RadioSizePlus : RadioSizeMinus)->setChecked(true);
            // The value is set after the button because a newly chosen button resets the dial to 1
            // through its toggled handler. In the other order the tag's number would be lost.
            EditSize->SetValue(ReEditNumber(v.mid(1, 1)));
            return;
        }
        // Same order as above: newly choosing this button resets the dial to 3 before the tag's
        // number goes in.
        RadioSizeSotai->setChecked(true);
        EditSize->SetValue(ReEditNumber(v));
    };
    Bind(std::move(size));
    BindColor("COLOR", CheckColor, ColorFontColor);
    // The button beside the font list joins the binding's controls, so it is handled together with
    // the combo box.
    BindCombo("FACE", CheckFontName, FontName->ComboFontName).controls.push_back(FontName->SpeedButtonFontNameRef);
    // The style boxes have no binding that could fill them from a re-edited tag, so the whole
    // group is locked then.
    LockOnReEdit({ GroupStyle });

    // The toggled signal also fires for the button being switched off; testing for on makes each
    // choice reset the size once.
    connect(RadioSizeSotai, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            sizeKindChosen(7, 3);
    });
    for (QRadioButton* relative : { RadioSizePlus, RadioSizeMinus })
        connect(relative, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                sizeKindChosen(6, 1);
        });
    // The comparison ends the round trip between slider and dial. In the other direction QSlider
    // emits nothing when it is given the value it already has.
    connect(TrackSize, &QSlider::valueChanged, this, [this](int value) {
        if (EditSize->IntValue() != value)
            EditSize->SetValue(value);
    });
    connect(EditSize, &TDialEdit::OnChange, this, [this] { TrackSize->setValue(EditSize->IntValue()); });
}

// Both limits are set before the value, so dial and slider share one range when the change signal
// passes between them. Going from absolute 7 to plus gives a maximum of 6 and the value 1; going
// back gives 7 and 3.
void TFormTagFont::sizeKindChosen(int maximum, int value)
{
    EditSize->SetMaxValue(maximum);
    TrackSize->setMaximum(maximum);
    EditSize->SetValue(value);
}

void TFormTagFont::FormShow()
{
    TFormModelTagDialog::FormShow();
    // A new dialog's colour text follows its pane (the colour-name option);
    // a re-edited one shows the tag's text.
    if (!ReEdit)
        ColorFontColor->ColorPanelChange();
    FontName->LoadItems();
}

// The style boxes do not count: with bold alone checked, none of FONT's own three attributes would
// be in use.
bool TFormTagFont::OkAllowed() const
{
    return CheckSize->isChecked() || CheckColor->isChecked() || CheckFontName->isChecked();
}

// With bold and strong checked, kind 0 opens FONT, B and STRONG in that order, and the other kind
// closes STRONG, B and FONT, so the elements nest correctly.
bool TFormTagFont::GetTagString(int kind, SjisString& text)
{
    TFormModelTagDialog::GetTagString(kind, text);
    const TTagTextSettings s = CurrentTagTextSettings();
    // Must keep the order of kStyles, because one index picks both the box and the element name.
    const QCheckBox* const boxes[] = { CheckBold, CheckItalic, CheckEm, CheckStrong };
    SjisString styles;
    for (int i = 0; i < 4; ++i) {
        // Start tags in order after FONT's; end tags in reverse before FONT's.
        const int at = kind == 0 ? i : 3 - i;
        if (!boxes[at]->isChecked())
            continue;
        styles += SjisString(kind == 0 ? "<" : "</");
        styles += ApplyTagCase(s, 1, SjisString(kStyles[at]));
        styles += '>';
    }
    text = kind == 0 ? text + styles : styles + text;
    return true;
}
