#include "tagdialogs/tagdialogs.h"

#include "tagdialogs/forms/formdialogs.h"
#include "tagdialogs/css/formcssinsert.h"
#include "tagdialogs/frames/framedialogs.h"
#include "tagdialogs/links/linkdialogs.h"
#include "tagdialogs/page/pagedialogs.h"
#include "tagdialogs/pickers/pickers.h"
#include "tagdialogs/table/tabledialogs.h"
#include "tagdialogs/table/caption.h"
#include "tagdialogs/text/textdialogs.h"

void RegisterTagDialogs()
{
    RegisterPickerDialogs();
    RegisterTextTagDialogs();
    RegisterFrameTagDialogs();
    RegisterLinkTagDialogs();
    RegisterCSSDialogs();
    RegisterPageTagDialogs();
    RegisterCaptionTagDialog();
    RegisterTableTagDialogs();
    RegisterFormTagDialogs();
}
