/*
 * Registers the dialog groups in one recorded step and keeps the recorded names, so that the same
 * entries can be taken back later.
 */
#include "tagdialogs/tagdialogs.h"

#include "tagdialogs/base/tagdialogregistry.h"
#include "tagdialogs/forms/formdialogs.h"
#include "tagdialogs/css/formcssinsert.h"
#include "tagdialogs/frames/framedialogs.h"
#include "tagdialogs/links/linkdialogs.h"
#include "tagdialogs/page/pagedialogs.h"
#include "tagdialogs/pickers/pickers.h"
#include "tagdialogs/table/tabledialogs.h"
#include "tagdialogs/table/caption.h"
#include "tagdialogs/text/textdialogs.h"

namespace {

// A function-local static, built on first use, so both functions below find it ready.
std::vector<std::string>& registeredNames()
{
    static std::vector<std::string> names;
    return names;
}

} // namespace

void RegisterTagDialogs()
{
    std::vector<std::string> names = RecordTagDialogRegistrations([] {
        RegisterPickerDialogs();
        RegisterTextTagDialogs();
        RegisterFrameTagDialogs();
        RegisterLinkTagDialogs();
        RegisterCSSDialogs();
        RegisterPageTagDialogs();
        RegisterCaptionTagDialog();
        RegisterTableTagDialogs();
        RegisterFormTagDialogs();
    });
    // Appending keeps the names of an earlier call; a repeated name is merely cleared twice.
    registeredNames().insert(registeredNames().end(), names.begin(), names.end());
}

void UnregisterTagDialogs()
{
    // Registering an empty value under the name displaces the dialog's entry.
    for (const std::string& name : registeredNames())
        RegisterTagDialog(name.c_str(), {});
    registeredNames().clear();
}
