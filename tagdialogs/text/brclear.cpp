/*
 * Builds a BR tag with an optional CLEAR attribute, chosen by three radio buttons.
 */
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/text/textdialogs.h"

#include <QCheckBox>
#include <QRadioButton>

// BR has no end tag in HTML, hence false here where the dialogs for paired elements pass true.
TFormTagBRClear::TFormTagBRClear(QWidget* owner)
    : TFormModelTagDialog("BR", false, owner)
{
    setWindowTitle(QStringLiteral("改行の設定"));
    ReferenceCode = 21;
    // Starts checked with the first button chosen, so a new dialog offers CLEAR with ALL.
    CheckClear = NewCheck("CheckClear", QStringLiteral("回り込み解除(&C)"), true);
    RadioClearAll = NewRadio("RadioClearAll", QStringLiteral("両方向(&A)"), true);
    RadioClearLeft = NewRadio("RadioClearLeft", QStringLiteral("左のみ(&L)"));
    RadioClearRight = NewRadio("RadioClearRight", QStringLiteral("右のみ(&R)"));
    AddGridRow(AddGrid(), CheckClear, { RadioClearAll, RadioClearLeft, RadioClearRight });
    BindKeywordRadios("CLEAR", CheckClear,
        { { RadioClearAll, "ALL" }, { RadioClearLeft, "LEFT" }, { RadioClearRight, "RIGHT" } });
}
