/*
 * Registers the six form-control dialog classes, each under its own class name; inputdialog.h is
 * included because the template needs TFormTagInput as a complete type.
 */
#include "tagdialogs/forms/formdialogs.h"

#include "tagdialogs/forms/inputdialog.h"

void RegisterFormTagDialogs()
{
    RegisterModelTagDialog<TFormTagForm>("TFormTagForm");
    RegisterModelTagDialog<TFormTagInput>("TFormTagInput");
    RegisterModelTagDialog<TFormTagLabel>("TFormTagLabel");
    RegisterModelTagDialog<TFormTagOption>("TFormTagOption");
    RegisterModelTagDialog<TFormTagFieldSet>("TFormTagFieldSet");
    RegisterModelTagDialog<TFormTagLegend>("TFormTagLegend");
}
