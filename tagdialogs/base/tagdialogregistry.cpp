/*
 * Keeps one table for the whole process, from dialog class name to creator and re-edit handler.
 * Registration fills or clears entries, and creation, execution and the re-edit lookup find them
 * by name. While a recording runs, registrations also note their names in the recorder's list.
 */
#include "tagdialogs/base/tagdialogregistry.h"

#include "foundation/mainform.h"
#include "tagdialogs/base/dialogrunner.h"

#include <map>
#include <string>

namespace {

struct Entry {
    TagDialogCreator create;
    ReEditHandler reEdit;
};

std::map<std::string, Entry>& entries()
{
    static std::map<std::string, Entry> table;
    return table;
}

// The names being recorded by RecordTagDialogRegistrations (none: not recording).
std::vector<std::string>* recording = nullptr;

} // namespace

void RegisterTagDialog(const char* className, TagDialogCreator creator, ReEditHandler reEdit)
{
    if (creator && recording)
        recording->push_back(className);
    // Registering a name again replaces both creator and handler.
    if (creator)
        entries()[className] = Entry { std::move(creator), std::move(reEdit) };
    else
        entries().erase(className);
}

bool HasTagDialog(const char* className)
{
    return entries().count(className) != 0;
}

// Recordings may nest: the outer list is put back after registerAll, and names registered inside
// go to the inner list only. A name registered twice appears twice.
std::vector<std::string> RecordTagDialogRegistrations(const std::function<void()>& registerAll)
{
    std::vector<std::string> names;
    std::vector<std::string>* outer = recording;
    recording = &names;
    registerAll();
    recording = outer;
    return names;
}

ReEditHandler TagDialogReEditHandler(const char* className)
{
    auto it = entries().find(className);
    return it == entries().end() ? ReEditHandler() : it->second.reEdit;
}

std::unique_ptr<QDialog> CreateTagDialog(const char* className, QWidget* owner)
{
    auto it = entries().find(className);
    if (it == entries().end())
        return nullptr;
    return it->second.create(owner);
}

bool ExecuteTagDialog(const char* className, const std::function<void(QDialog&)>& prepare)
{
    std::unique_ptr<QDialog> dialog = CreateTagDialog(className, MainForm() ? MainForm()->Window() : nullptr);
    if (!dialog)
        return false;
    // Runs before the dialog is shown, so the caller can still set it up.
    if (prepare)
        prepare(*dialog);
    RunDialog(*dialog);
    return true;
}
