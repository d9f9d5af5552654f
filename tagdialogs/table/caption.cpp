/*
 * Builds the two placement rows that caption-like dialogs share, and turns the choices into a
 * start tag and back. A dialog constructor gives its element name to a TCaptionModel, lays out the
 * rows with AddPlacementRows, then binds each radio group to a model field by attribute name.
 * StartTag writes the two fields and TakeAttribute reads them back; the two must stay mirror
 * images, because a vertical placement on its own travels under the name ALIGN.
 */
#include "tagdialogs/table/caption.h"

#include "foundation/tags/tagscan.h"
#include "tagdialogs/base/dialogcontrols.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QRadioButton>

TPlacementControls AddPlacementRows(QGridLayout* grid, const QString& left, const QString& centre,
                                    const QString& right)
{
    TPlacementControls c;
    c.CheckAlign = NewCheck("CheckAlign", QStringLiteral("左右の配置(&I)"));
    c.RadioAlignLeft = NewRadio("RadioAlignLeft", left);
    c.RadioAlignCenter = NewRadio("RadioAlignCenter", centre, true);
    c.RadioAlignRight = NewRadio("RadioAlignRight", right);
    c.PanelAlign = RowOf({ c.RadioAlignLeft, c.RadioAlignCenter, c.RadioAlignRight });
    c.PanelAlign->setObjectName(QStringLiteral("PanelAlign"));
    AddGridRow(grid, c.CheckAlign, { c.PanelAlign });
    c.CheckVAlign = NewCheck("CheckVAlign", QStringLiteral("上下の配置(&V)"));
    c.RadioVAlignTop = NewRadio("RadioVAlignTop", QStringLiteral("上(&T)"), true);
    c.RadioVAlignBottom = NewRadio("RadioVAlignBottom", QStringLiteral("下(&M)"));
    c.PanelVAlign = RowOf({ c.RadioVAlignTop, c.RadioVAlignBottom });
    c.PanelVAlign->setObjectName(QStringLiteral("PanelVAlign"));
    AddGridRow(grid, c.CheckVAlign, { c.PanelVAlign });
    return c;
}

TCaptionModel::TCaptionModel(const char* element)
    : TTagModel(element, true)
{
    // StartTag reads these two by index, so ALIGN has to stay field 0 and VALIGN field 1.
    AddField("ALIGN", TAttrField::Keyword);
    AddField("VALIGN", TAttrField::Keyword);
}

SjisString TCaptionModel::StartTag(const TTagTextSettings& s) const
{
    const TAttrField& h = Fields[0];
    const TAttrField& v = Fields[1];
    SjisString out("<");
    out += ApplyTagCase(s, 1, Element);
    out += FieldText(s, h, h.name);
    // The name of the vertical attribute depends on the horizontal field: LEFT with TOP gives
    // ALIGN LEFT and VALIGN TOP, TOP alone gives ALIGN TOP.
    out += FieldText(s, v, SjisString(h.use ? "VALIGN" : "ALIGN"));
    out += Common.GetAttributeText(s);
    out += '>';
    return out;
}

bool TCaptionModel::TakeAttribute(const SjisString& upperName, const SjisString& value, bool hadValue)
{
    TAttrField& v = Vertical();
    // Once the vertical field is in use, a further ALIGN is left to the base class, so it cannot
    // replace the vertical placement already read.
    if (upperName == SjisString("ALIGN") && !v.use && hadValue) {
        const SjisString keyword = tagscan::upper(tagscan::trim(value));
        // A vertical placement written as ALIGN: the horizontal one is off.
        if (keyword == SjisString("TOP") || keyword == SjisString("BOTTOM")) {
            v.use = true;
            // Stored as written; the trimmed upper-case copy serves the comparison alone.
            v.value = value;
            return true;
        }
    }
    return TTagModel::TakeAttribute(upperName, value, hadValue);
}

TFormTagCaption::TFormTagCaption(QWidget* owner)
    : TFormTagCaption("CAPTION", owner)
{
    setWindowTitle(QStringLiteral("表題の設定"));
    ReferenceCode = 18;
}

// The public constructor delegates here, so the rows and bindings exist before it sets its title
// and reference code; a derived dialog does the same for its own element.
TFormTagCaption::TFormTagCaption(const char* element, QWidget* owner)
    : TFormModelTagDialog(std::make_unique<TCaptionModel>(element), owner)
{
    Placement = AddPlacementRows(AddGrid(), QStringLiteral("左(&L)"), QStringLiteral("中央(&C)"),
        QStringLiteral("右(&R)"));
    TBinding& h = BindKeywordRadios("ALIGN", Placement.CheckAlign,
        { { Placement.RadioAlignLeft, "LEFT" }, { Placement.RadioAlignCenter, "CENTER" },
            { Placement.RadioAlignRight, "RIGHT" } });
    h.controls.push_back(Placement.PanelAlign);
    TBinding& v = BindKeywordRadios("VALIGN", Placement.CheckVAlign,
        { { Placement.RadioVAlignTop, "TOP" }, { Placement.RadioVAlignBottom, "BOTTOM" } });
    v.controls.push_back(Placement.PanelVAlign);
}

void RegisterCaptionTagDialog()
{
    RegisterModelTagDialog<TFormTagCaption>("TFormTagCaption");
}
