/*
 * Registers the page dialogs by name; TFormTagBody brings its own factory, the others use the
 * template.
 */
#include "tagdialogs/page/pagedialogs.h"

void RegisterPageTagDialogs()
{
    RegisterTagDialog("TFormTagBody", [](QWidget* owner) { return std::make_unique<TFormTagBody>(owner); });
    RegisterModelTagDialog<TFormTagBodyOnly>("TFormTagBodyOnly");
    RegisterModelTagDialog<TFormTagScript>("TFormTagScript");
}
