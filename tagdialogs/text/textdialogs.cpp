#include "tagdialogs/text/textdialogs.h"

void RegisterTextTagDialogs()
{
    RegisterModelTagDialog<TFormTagBRClear>("TFormTagBRClear");
}
