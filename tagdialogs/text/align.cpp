/*
 * Builds a DIV or P tag with an optional ALIGN attribute. One dialog serves both elements:
 * SetElement switches titles, reference code and tag name together, first from the constructor and
 * again when a tag is re-edited.
 */
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/text/textdialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

TFormTagAlign::TFormTagAlign(QWidget* owner)
    : TFormModelTagDialog("DIV", true, owner)
{
    QGridLayout* grid = AddGrid(QStringLiteral("の設定"));
    // Kept for SetElement, which dereferences it; this assignment must therefore stay ahead of the
    // SetElement call that ends the constructor.
    GroupAlign = qobject_cast<QGroupBox*>(grid->parentWidget());
    CheckAlign = NewCheck("CheckAlign", QStringLiteral("配置(&A)"), true);
    RadioAlignLeft = NewRadio("RadioAlignLeft", QStringLiteral("左(&L)"), true);
    RadioAlignCenter = NewRadio("RadioAlignCenter", QStringLiteral("中央(&C)"));
    RadioAlignRight = NewRadio("RadioAlignRight", QStringLiteral("右(&R)"));
    AddGridRow(grid, CheckAlign, { RadioAlignLeft, RadioAlignCenter, RadioAlignRight });
    BindKeywordRadios("ALIGN", CheckAlign,
        { { RadioAlignLeft, "LEFT" }, { RadioAlignCenter, "CENTER" }, { RadioAlignRight, "RIGHT" } });
    SetElement(SjisString("DIV"));
}

void TFormTagAlign::SetElement(const SjisString& element)
{
    // Whatever does not compare equal to P is treated as DIV.
    const bool paragraph = element == SjisString("P");
    const QString word = paragraph ? QStringLiteral("段落") : QStringLiteral("ブロック");
    setWindowTitle(word + QStringLiteral("の設定"));
    GroupAlign->setTitle(word + QStringLiteral("の設定") + (paragraph ? QStringLiteral(" <P>") : QStringLiteral(" <DIV>")));
    ReferenceCode = paragraph ? 22 : 23;
    Model().Element = SjisString(paragraph ? "P" : "DIV");
    // The common parameters carry the tag name too, so it has to change along with the model's
    // element.
    CommonParam.TagName = Model().Element;
}

void TFormTagAlign::PrepareReEdit(const ReEditTarget& target)
{
    SetElement(target.element);
}
