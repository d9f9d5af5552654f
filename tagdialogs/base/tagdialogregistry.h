#pragma once

// One registration per dialog class: how to create it for a new tag and, for
// the tag dialogs, how to re-edit an existing tag in it. The commands ask the
// registry by class name (and are disabled while a name is not registered);
// the re-edit dispatch finds the handler of an element's dialog here.

#include "tagdialogs/base/reedit.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using TagDialogCreator = std::function<std::unique_ptr<QDialog>(QWidget* owner)>;

// Registers (or, with an empty creator, removes) a dialog class. reEdit may be
// empty: the class then opens only for new tags, and its elements are
// re-edited in the common-attributes dialog.
void RegisterTagDialog(const char* className, TagDialogCreator creator, ReEditHandler reEdit = {});
bool HasTagDialog(const char* className);
// Runs registerAll and answers the class names it registered, so that the
// one who registered them can take them back (RegisterTagDialog with an
// empty creator) when what they belong to goes away.
std::vector<std::string> RecordTagDialogRegistrations(const std::function<void()>& registerAll);
// The re-edit handler of a class; empty when there is none.
ReEditHandler TagDialogReEditHandler(const char* className);

std::unique_ptr<QDialog> CreateTagDialog(const char* className, QWidget* owner);
// Creates, prepares, shows modally and frees the dialog; false when there is none.
bool ExecuteTagDialog(const char* className, const std::function<void(QDialog&)>& prepare = {});

// A model tag dialog T (constructible from an owner) for new tags and for
// re-editing: the handler creates T owned by the main window, lets it take the
// dispatch target (heading level, element), fills it from the tag and shows it.
template <class T>
void RegisterModelTagDialog(const char* className)
{
    RegisterTagDialog(
        className, [](QWidget* owner) -> std::unique_ptr<QDialog> { return std::make_unique<T>(owner); },
        [](THTMLAnalyzer& parsed, const ReEditTarget& target) {
            T dialog(nullptr);
            dialog.PrepareReEdit(target);
            dialog.ReEditTag(parsed);
        });
}
