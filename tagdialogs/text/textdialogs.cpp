/*
 * Puts the text tag dialogs in the registry under their class names, and builds the alignment row
 * that dialogs share: a check box with three radios, bound to ALIGN.
 */
#include "tagdialogs/text/textdialogs.h"

#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/text/alignradios.h"

#include <QCheckBox>
#include <QRadioButton>

void RegisterTextTagDialogs()
{
    RegisterModelTagDialog<TFormTagFont>("TFormTagFont");
    RegisterModelTagDialog<TFormTagHR>("TFormTagHR");
    RegisterModelTagDialog<TFormTagH>("TFormTagH");
    RegisterModelTagDialog<TFormTagAName>("TFormTagAName");
    RegisterModelTagDialog<TFormTagBRClear>("TFormTagBRClear");
    RegisterModelTagDialog<TFormTagListOL>("TFormTagListOL");
    RegisterModelTagDialog<TFormTagListUL>("TFormTagListUL");
    // DL tags are re-edited in the common-attributes dialog.
    RegisterTagDialog("TFormTagListDL", [](QWidget* owner) { return std::make_unique<TFormTagListDL>(owner); });
    RegisterModelTagDialog<TFormTagAlign>("TFormTagAlign");
}

// The widget pointers are references to the caller's own fields, so they are set when this
// returns; the check and radios must exist before they are laid out and bound.
void AddAlignRadios(TFormModelTagDialog& dialog, QGridLayout* grid, QCheckBox*& check, QRadioButton*& left,
                    QRadioButton*& centre, QRadioButton*& right)
{
    check = NewCheck("CheckAlign", QStringLiteral("配置(&A)"));
    left = NewRadio("RadioAlignL", QStringLiteral("左(&L)"));
    centre = NewRadio("RadioAlignC", QStringLiteral("中央(&E)"), true);
    right = NewRadio("RadioAlignR", QStringLiteral("右(&R)"));
    AddGridRow(grid, check, { left, centre, right });
    // Ties each radio to the keyword it stands for; the middle one uses HTML's spelling CENTER.
    dialog.BindKeywordRadios("ALIGN", check, { { left, "LEFT" }, { centre, "CENTER" }, { right, "RIGHT" } });
}
