#include "tagdialogs/page/pagedialogs.h"

void RegisterPageTagDialogs()
{
    RegisterModelTagDialog<TFormTagBodyOnly>("TFormTagBodyOnly");
    RegisterModelTagDialog<TFormTagScript>("TFormTagScript");
}
