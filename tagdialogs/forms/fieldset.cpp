/*
 * Sets up the dialogs for a field set and for its legend. A new field set can carry a legend,
 * which GetTagString appends to the tag text as a complete element; on re-edit the legend controls
 * are disabled and only the field set's own text is produced. EnableRefresh follows the check
 * boxes and the same ReEdit flag.
 */
#include "tagdialogs/forms/formdialogs.h"

#include "foundation/tags/tagtext.h"
#include "foundation/utils.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/text/alignradios.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

const SjisString kCrLf("\r\n");

// Returns the keyword of the first checked button, or an empty string when none is checked.
const char* checkedKeyword(std::initializer_list<std::pair<QRadioButton*, const char*>> buttons)
{
    for (const auto& [radio, keyword] : buttons)
        if (radio->isChecked())
            return keyword;
    return "";
}

} // namespace

TFormTagFieldSet::TFormTagFieldSet(QWidget* owner)
    : TFormModelTagDialog("FIELDSET", true, owner)
{
    setWindowTitle(QStringLiteral("フィールド セットの設定"));
    ReferenceCode = 46;
    AddAlignRadios(*this, AddGrid(), CheckAlign, RadioAlignL, RadioAlignC, RadioAlignR);

    CheckLegend = NewCheck("CheckLegend", QStringLiteral("説明をつける(&L)"));
    ClientLayout()->addWidget(CheckLegend);
    PanelLegend = new QWidget;
    PanelLegend->setObjectName(QStringLiteral("PanelLegend"));
    auto* grid = new QGridLayout(PanelLegend);
    grid->setColumnStretch(1, 1);
    auto* label = new QLabel(QStringLiteral("説明(&S)"));
    EditLegend = new QLineEdit;
    EditLegend->setObjectName(QStringLiteral("EditLegend"));
    label->setBuddy(EditLegend);
    AddGridRow(grid, label, { EditLegend });
    Legend = AddPlacementRows(grid, QStringLiteral("左(&E)"), QStringLiteral("中央(&N)"), QStringLiteral("右(&G)"));
    ClientLayout()->addWidget(PanelLegend);
    LockOnReEdit({ CheckLegend, PanelLegend });
    for (QCheckBox* box : { CheckLegend, Legend.CheckAlign, Legend.CheckVAlign })
        connect(box, &QCheckBox::toggled, this, [this] { EnableRefresh(); });
}

void TFormTagFieldSet::EnableRefresh()
{
    TFormModelTagDialog::EnableRefresh();
    auto enable = [](QWidget* w, bool on) {
        w->setEnabled(on);
        ApplyEnabledColor(w, on);
    };
    // An alignment panel needs both its own box and the legend: with CheckLegend on and CheckAlign
    // off, the text field is usable but PanelAlign is not.
    const bool legend = CheckLegend->isChecked() && !ReEdit;
    enable(PanelLegend, legend);
    enable(Legend.PanelAlign, legend && Legend.CheckAlign->isChecked());
    enable(Legend.PanelVAlign, legend && Legend.CheckVAlign->isChecked());
}

bool TFormTagFieldSet::GetTagString(int kind, SjisString& text)
{
    TFormModelTagDialog::GetTagString(kind, text);
    // Kind 1 gets a CRLF on both sides. For the other kinds a new field set gets one CRLF after
    // the text, and the legend, if checked, follows on the next line with its own CRLF.
    if (kind == 1) {
        text = kCrLf + text + kCrLf;
        return true;
    }
    if (ReEdit)
        return true;
    text += kCrLf;
    if (!CheckLegend->isChecked())
        return true;
    // The legend block is written by the legend's own model, with its rule.
    const TTagTextSettings s = CurrentTagTextSettings();
    TCaptionModel legend("LEGEND");
    // The use flag carries the check box; the value is filled in either way and is empty when no
    // button is checked.
    legend.Horizontal().use = Legend.CheckAlign->isChecked();
    legend.Horizontal().value = SjisString(checkedKeyword({ { Legend.RadioAlignLeft, "LEFT" },
        { Legend.RadioAlignCenter, "CENTER" }, { Legend.RadioAlignRight, "RIGHT" } }));
    legend.Vertical().use = Legend.CheckVAlign->isChecked();
    legend.Vertical().value = SjisString(
        checkedKeyword({ { Legend.RadioVAlignTop, "TOP" }, { Legend.RadioVAlignBottom, "BOTTOM" } }));
    text += legend.StartTag(s) + cp932::fromUnicode(EditLegend->text()) + legend.EndTag(s) + kCrLf;
    return true;
}

// The caption dialog serves the legend by taking another tag name, as TCaptionModel does above.
TFormTagLegend::TFormTagLegend(QWidget* owner)
    : TFormTagCaption("LEGEND", owner)
{
    setWindowTitle(QStringLiteral("フィールドの説明の設定"));
    ReferenceCode = 47;
}
