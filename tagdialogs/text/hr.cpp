/*
 * Builds an HR tag with size, width, alignment, colour and a no-shade flag. The constructor pairs
 * each row of controls with a binding, and the base class produces the text from those, so no tag
 * text is put together here.
 */
#include "foundation/controls/dialedit.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/text/alignradios.h"
#include "tagdialogs/pickers/framecolor.h"
#include "tagdialogs/text/textdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

// HR has no end tag in HTML, hence false.
TFormTagHR::TFormTagHR(QWidget* owner)
    : TFormModelTagDialog("HR", false, owner)
{
    setWindowTitle(QStringLiteral("水平線の設定"));
    ReferenceCode = 12;
    QGridLayout* grid = AddGrid();
    CheckSize = NewCheck("CheckSize", QStringLiteral("太さ(&S)"));
    EditSize = NewDial("EditSize", 0, 999, 3);
    AddGridRow(grid, CheckSize, { EditSize, new QLabel(QStringLiteral("ピクセル")) });
    BindDial("SIZE", CheckSize, EditSize);
    CheckWidth = NewCheck("CheckWidth", QStringLiteral("横幅(&W)"));
    EditWidth = NewDial("EditWidth", 0, 9999, 100);
    ComboWidth = NewList("ComboWidth", { QStringLiteral("ピクセル"), QStringLiteral("パーセント") }, 1);
    AddGridRow(grid, CheckWidth, { EditWidth, ComboWidth });
    // The unit texts run parallel to the list entries: pixels add nothing and percent adds "%".
    // The initial 100 with the second entry therefore stands for "100%".
    BindNumberUnit("WIDTH", CheckWidth, EditWidth, ComboWidth, { "", "%" });
    AddAlignRadios(*this, grid, CheckAlign, RadioAlignL, RadioAlignC, RadioAlignR);
    CheckColor = NewCheck("CheckColor", QStringLiteral("色(&C)"));
    ColorPanel = new TFrameColor;
    ColorPanel->setObjectName(QStringLiteral("ColorPanel"));
    AddGridRow(grid, CheckColor, { ColorPanel });
    CheckNoShade = NewCheck("CheckNoShade", QStringLiteral("影のない水平線(&N)"));
    AddGridRow(grid, CheckNoShade, {});
    BindColor("COLOR", CheckColor, ColorPanel);
    BindFlag("NOSHADE", CheckNoShade);
}

void TFormTagHR::FormShow()
{
    TFormModelTagDialog::FormShow();
    // Runs after the base's own show step. A re-edited tag skips it, so that the colour text taken
    // from the tag stays.
    if (!ReEdit)
        ColorPanel->ColorPanelChange();
}
