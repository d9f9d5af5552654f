#pragma once

// The command catalogue: every command a user can put on a bar or give a key
// is known by an id from 1 to 279. The catalogue text names the ids (with the
// image and caption of each), a fixed table binds each id to an action name,
// and the bar item lists and the shortcut table store ids.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace commands {

// Ids 0..300 have a slot in the position and shortcut tables.
constexpr int kCommandSlots = 301;
constexpr int kLastCommandId = 279;
constexpr int kCategoryLists = 29;
// At most 50 commands per category: a position is category × 50 + row.
constexpr int kCategoryStride = 50;

// An index into the main image list (-1 none); not a command id.
struct ImageIndex {
    int value = -1;
    friend bool operator==(ImageIndex a, ImageIndex b) { return a.value == b.value; }
};

// The lines of the catalogue text (the first line is a header, always skipped).
const QStringList& ToolBarItemList();

// The parsed catalogue.
struct TActionCatalogue {
    QStringList CategoryNames;
    // One list per category index: rows "\"caption\",image,id" in catalogue order.
    QList<QStringList> CategoryCommands;
    // Category × 50 + row for each listed id; 0 for an id the catalogue lacks.
    std::array<int, kCommandSlots> CommandPosition {};
    int LastCategory = -1;
};

// Parses catalogue lines: "C"/"MC" start a category, "I"/"MI" add a command
// (id, image, caption), any other first item and empty lines are ignored.
void BuildActionCatalogue(const QStringList& lines, TActionCatalogue& catalogue);

// The catalogue of the program, built once from ToolBarItemList.
const TActionCatalogue& ActionCatalogue();

// One command row of the catalogue.
struct CatalogueCommand {
    int id = 0;
    ImageIndex image;
    QString caption;
    int category = -1;
};
// The row that lists id; id 0 when the catalogue does not list it.
CatalogueCommand CatalogueEntry(int id);
// Every command row in catalogue order.
QList<CatalogueCommand> CatalogueCommands();

// The action the id is bound to ("" for an id without one: 0, 151, the
// submenus, combos and groups, and everything above 279). Ids 27 and 279 both
// give the clear-find-mark command.
const char* ActionNameOfId(int id);

// Commands whose action the program does not carry yet, with the subsystem
// that brings them. Filled as commands appear: a command leaves this table
// when its subsystem registers its action.
struct LaterCommand {
    const char* action;
    const char* owner;
};
const QList<LaterCommand>& LaterCommands();

} // namespace commands
