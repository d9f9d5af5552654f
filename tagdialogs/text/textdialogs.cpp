#include "tagdialogs/text/textdialogs.h"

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
