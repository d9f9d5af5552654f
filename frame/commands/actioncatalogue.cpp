/*
 * Parses the catalogue text into categories and command rows, and binds command ids to action
 * names through a separate fixed table. BuildActionCatalogue stores each command as a comma-text
 * row and records its place as one number, which CatalogueEntry splits again to find the row by
 * id. CatalogueCommands walks the same rows in order. The shared catalogue and the id table are
 * each built on first use and only read afterwards. The two sources are independent: an id can
 * have an action without a row, or a row without an action.
 */
#include "frame/commands/actioncatalogue.h"

#include "foundation/utils.h"

#include <QHash>

#include <iterator>

namespace commands {
namespace {

// Id → action. Stored files give the ids their meaning, so this binding is
// fixed: 65, 67 and 68 give HEAD, BODY and META whatever their rows show,
// and 279 (shown as the quick search) gives the clear-find-mark command.
struct IdAction {
    int id;
    const char* action;
};
// Ids without a row, such as 8, 49 and 151, have no action, and ActionNameOfId answers "" for
// them. ActEditFindMarkClear stands under both 27 and 279, so an action name does not always lead
// back to a single id.
const IdAction kIdActions[] = {
    { 1, "ActFileNewOpen" },
    { 2, "ActFileExistOpen" },
    { 3, "ActFileClose" },
    { 4, "ActFileCloseAll" },
    { 5, "ActFileOverwriteSave" },
    { 6, "ActFileSaveAs" },
    { 7, "ActFileSaveAll" },
    { 9, "ActFileCodeSet" },
    { 10, "ActFileQuit" },
    { 11, "ActTabShiftLeft" },
    { 12, "ActTabShiftRight" },
    { 13, "ActTabMoveLeft" },
    { 14, "ActTabMoveRight" },
    { 15, "ActTabNext" },
    { 16, "ActTabPrev" },
    { 17, "ActCustMenu1" },
    { 18, "ActCustMenu2" },
    { 19, "ActCustMenu3" },
    { 20, "ActCustMenu4" },
    { 21, "ActCustMenu5" },
    { 22, "ActCustMenu6" },
    { 23, "ActCustMenu7" },
    { 24, "ActCustMenu8" },
    { 25, "ActCustMenu9" },
    { 26, "ActCustMenu10" },
    { 27, "ActEditFindMarkClear" },
    { 28, "ActMacroNew" },
    { 29, "ActMactoReload" },
    { 30, "ActMactoExecuteText" },
    { 31, "ActEditUndo" },
    { 32, "ActEditRedo" },
    { 33, "ActEditCut" },
    { 34, "ActEditCopy" },
    { 35, "ActEditPaste" },
    { 36, "ActEditPasteRect" },
    { 37, "ActEditDelete" },
    { 38, "ActEditSelectRect" },
    { 39, "ActEditSelectAll" },
    { 40, "ActEditFind" },
    { 41, "ActEditFindNext" },
    { 42, "ActEditFindBack" },
    { 43, "ActEditReplace" },
    { 44, "ActViewGoLine" },
    { 45, "ActViewGoStart" },
    { 46, "ActViewGoEnd" },
    { 47, "ActFileInsert" },
    { 48, "ActFileTemplateOpen" },
    { 50, "ActViewWrap" },
    { 51, "ActViewSidebar" },
    { 52, "ActViewStatusbar" },
    { 53, "ActBookmarkAdd" },
    { 54, "ActBookmarkEdit" },
    { 55, "ActHelpTips" },
    { 56, "ActHelpAbout" },
    { 57, "ActToolTagReinsert" },
    { 58, "ActToolTagModify" },
    { 59, "ActToolInsertColor" },
    { 60, "ActToolInsertFont" },
    { 61, "ActToolOption" },
    { 62, "ActToolOptionEditor" },
    { 63, "ActTagBodyAdvance" },
    { 64, "ActTagHtml" },
    { 65, "ActTagHead" },
    { 66, "ActTagTitle" },
    { 67, "ActTagBody" },
    { 68, "ActTagMeta" },
    { 69, "ActTagFONT" },
    { 70, "ActTagB" },
    { 71, "ActTagI" },
    { 72, "ActTagS" },
    { 73, "ActTagU" },
    { 74, "ActTagTT" },
    { 75, "ActTagBIG" },
    { 76, "ActTagSMALL" },
    { 77, "ActTagSUP" },
    { 78, "ActTagSUB" },
    { 79, "ActTagEM" },
    { 80, "ActTagSTRONG" },
    { 81, "ActTagCODE" },
    { 82, "ActTagCITE" },
    { 83, "ActTagDFN" },
    { 84, "ActTagKBD" },
    { 85, "ActTagSAMP" },
    { 86, "ActTagVAR" },
    { 87, "ActTagADDRESS" },
    { 88, "ActTagBR" },
    { 89, "ActTagP" },
    { 90, "ActTagPDouble" },
    { 91, "ActTagPDoubleL" },
    { 92, "ActTagPDoubleC" },
    { 93, "ActTagPDoubleR" },
    { 94, "ActTagDivL" },
    { 95, "ActTagDivC" },
    { 96, "ActTagDivR" },
    { 97, "ActTagHR" },
    { 98, "ActTagHRSP" },
    { 99, "ActTagH" },
    { 100, "ActTagNOBR" },
    { 101, "ActTagWBR" },
    { 102, "ActTagPRE" },
    { 103, "ActTagBLOCKQUOTE" },
    { 104, "ActTagTable" },
    { 105, "ActTagTR" },
    { 106, "ActTagTD" },
    { 107, "ActTagCaption" },
    { 108, "ActTagListUL" },
    { 109, "ActTagListOL" },
    { 110, "ActTagListLI" },
    { 111, "ActTagListDL" },
    { 112, "ActTagListDI" },
    { 113, "ActTagAHref" },
    { 114, "ActTagIMG" },
    { 115, "ActTagAName" },
    { 116, "ActTagBRClear" },
    { 117, "ActTagExCharLT" },
    { 118, "ActTagExCharGT" },
    { 119, "ActTagExCharQuot" },
    { 120, "ActTagExCharAmp" },
    { 121, "ActTagExCharSpace" },
    { 122, "ActTagExCharCopy" },
    { 123, "ActTagExCharReg" },
    { 124, "ActTagComment" },
    { 125, "ActToolOptionKey" },
    { 126, "ActToolEditUserTag" },
    { 127, "ActToolBrowseA" },
    { 128, "ActToolBrowseB" },
    { 129, "ActToolBrowseC" },
    { 130, "ActToolBrowseD" },
    { 131, "ActToolOpenA" },
    { 132, "ActToolOpenB" },
    { 133, "ActToolOpenC" },
    { 134, "ActToolXhtmlMode" },
    { 135, "ActEditConvLower" },
    { 136, "ActEditConvUpper" },
    { 137, "ActEditConvZen" },
    { 138, "ActEditConvHan" },
    { 139, "ActEditConvKana" },
    { 140, "ActEditConvHiragana" },
    { 141, "ActEditConvKatakana" },
    { 142, "ActTagJavaScript" },
    { 143, "ActTagVBScript" },
    { 144, "ActTagNoScript" },
    { 145, "ActTagPHP" },
    { 146, "ActTagASP" },
    { 147, "ActToolRelpaceSp" },
    { 148, "ActTagDiv" },
    { 149, "ActEditConvHanKata" },
    { 150, "ActEditConvAnkHan" },
    { 152, "ActTagForm" },
    { 153, "ActTagInputButton" },
    { 154, "ActTagInputImage" },
    { 155, "ActTagInputTextBox" },
    { 156, "ActTagInputTextArea" },
    { 157, "ActTagInputFile" },
    { 158, "ActTagInputCheck" },
    { 159, "ActTagInputList" },
    { 160, "ActTagInputHidden" },
    { 161, "ActTagLabel" },
    { 162, "ActTagInputOption" },
    { 164, "ActTagH1" },
    { 165, "ActTagH2" },
    { 166, "ActTagH3" },
    { 167, "ActTagH4" },
    { 168, "ActTagH5" },
    { 169, "ActTagH6" },
    { 178, "ActExtTagSelect" },
    { 179, "ActExtPrevTag" },
    { 180, "ActExtNextTag" },
    { 181, "ActToolTagModifyCom" },
    { 195, "ActToolTagRefference" },
    { 196, "ActTagInputExButton" },
    { 197, "ActTagInputFieldSet" },
    { 198, "ActTagInputLegend" },
    { 199, "ActTagSpan" },
    { 200, "ActTagFrameSet" },
    { 201, "ActTagFrame" },
    { 202, "ActTagNoFrames" },
    { 203, "ActTagIFrame" },
    { 204, "ActFileReload" },
    { 205, "ActTagABBR" },
    { 206, "ActTagACRONYM" },
    { 207, "ActTagIns" },
    { 208, "ActTagDel" },
    { 209, "ActTagQ" },
    { 210, "ActTagStyle" },
    { 211, "ActCSSLink" },
    { 212, "ActCSSInsert" },
    { 213, "ActCSSModify" },
    { 214, "ActTagScript" },
    { 215, "ActExtTagRemove" },
    { 216, "ActExtTagRemoveLR" },
    { 217, "ActExtTagRemoveComment" },
    { 218, "ActExtTagToComment" },
    { 219, "ActExtTagFromComment" },
    { 220, "ActExtTagAutoClose" },
    { 221, "ActExtTagErase" },
    { 222, "ActExtTagSelectEx" },
    { 223, "ActInsertDate1" },
    { 224, "ActInsertDate2" },
    { 225, "ActInsertDate3" },
    { 226, "ActInsertDate4" },
    { 227, "ActInsertDateTime" },
    { 228, "ActInsertDateLong" },
    { 229, "ActInsertDateShort" },
    { 230, "ActInsertTimeLong" },
    { 231, "ActInsertTimeShort" },
    { 233, "ActEditIndent" },
    { 234, "ActEditUnIndent" },
    { 235, "ActEditTabIndent" },
    { 236, "ActEditTabUnIndent" },
    { 238, "ActFileTemplateSave" },
    { 239, "ActFileComponentOpen" },
    { 240, "ActFileComponentSave" },
    { 242, "ActHelpHelp" },
    { 243, "ActHelpAuthor" },
    { 244, "ActHelpRefweb" },
    { 245, "ActViewFixedMenubar" },
    { 246, "ActFilePrint" },
    { 247, "ActFilePrintPreview" },
    { 248, "ActToolKeyMacRec" },
    { 249, "ActToolKeyMacEndRec" },
    { 250, "ActToolKeyMacExecute" },
    { 251, "ActToolKeyMacAbort" },
    { 252, "ActToolKeyMacDelete" },
    { 253, "ActToolKeyMacLoad" },
    { 254, "ActToolKeyMacSave" },
    { 256, "ActHelpShortCutList" },
    { 257, "ActTagMIMEScript" },
    { 258, "ActTagMIMEStyle" },
    { 264, "ActExtTagUpperCase" },
    { 265, "ActExtTagLowerCase" },
    { 266, "ActToolAutoComplete" },
    { 267, "ActMacroEdit" },
    { 268, "ActMacroExecAs" },
    { 271, "ActHelpMacro" },
    { 272, "ActHelpDMonkey" },
    { 273, "ActExtraBarFileExplorer" },
    { 274, "ActExtraBarLinkChecker" },
    { 275, "ActExtraBarQuickJump" },
    { 276, "ActExtraBarUserTag" },
    { 277, "ActExtraBarBookmark" },
    { 278, "ActExtraBarMacroExplorer" },
    { 279, "ActEditFindMarkClear" },
};

// Every command of the catalogue has its subsystem now.
const QList<LaterCommand> kLaterCommands = {};

// Spaces around the number are allowed. The base is fixed at 10, so "012" is 12 and "0x10" fails;
// an empty text fails too and clears ok.
int toInt(const QString& text, bool* ok)
{
    return text.trimmed().toInt(ok, 10);
}

} // namespace

// Whatever the catalogue held before is discarded, so the same object can be filled again. Bad
// lines are skipped without a report, and the rest of the text is still read.
void BuildActionCatalogue(const QStringList& lines, TActionCatalogue& catalogue)
{
    catalogue.CategoryNames.clear();
    catalogue.CategoryCommands.clear();
    // All the lists exist from the start, even for categories the text never opens, so indexing by
    // category below stays within the list.
    for (int i = 0; i < kCategoryLists; ++i)
        catalogue.CategoryCommands.append(QStringList());
    catalogue.CommandPosition.fill(0);
    // -1 means no category has been opened yet; command rows met in that state are dropped, as
    // they have no list to go to.
    int category = -1;
    int row = 0;
    for (int n = 1; n < lines.size(); ++n) {
        const QStringList items = CommaTextToList(lines[n]);
        if (items.isEmpty())
            continue;
        const QString& kind = items[0];
        if (kind == QLatin1String("C") || kind == QLatin1String("MC")) {
            // The highest category index is kCategoryLists - 1, which is 28.
            if (category + 1 >= kCategoryLists)
                continue;  // no list left for it
            catalogue.CategoryNames << items.value(1);
            ++category;
            // Rows are counted within their own category, so the count starts again with each one.
            row = 0;
        } else if ((kind == QLatin1String("I") || kind == QLatin1String("MI")) && category >= 0) {
            bool idOk = false;
            bool imageOk = false;
            // value() gives an empty text for a missing item, so a row without an id or image
            // fails the number test and is skipped. A missing caption is accepted and stays empty.
            const int id = toInt(items.value(1), &idOk);
            const int image = toInt(items.value(2), &imageOk);
            // The row limit keeps positions unambiguous: row 50 of category 0 would get position
            // 50, which already means row 0 of category 1. The id limit guards the index into
            // CommandPosition. Id 0 passes here, although CatalogueEntry does not look it up.
            if (!idOk || !imageOk || id < 0 || id >= kCommandSlots || row >= kCategoryStride)
                continue;
            QString caption = items.value(3);
            // In comma text a quote inside a quoted field is written twice, so a caption a"b is
            // stored as "a""b". Without this the field would end at the inner quote when parseRow
            // splits the row.
            caption.replace(QLatin1String("\""), QLatin1String("\"\""));
            catalogue.CategoryCommands[category]
                << QStringLiteral("\"%1\",%2,%3").arg(caption).arg(image).arg(id);
            // Category 3, row 12 gives 3 × 50 + 12 = 162. If an id is listed twice, both rows stay
            // in the lists but the position is that of the later one.
            catalogue.CommandPosition[static_cast<std::size_t>(id)] = category * kCategoryStride + row;
            // Counted only for accepted rows, so row always equals the index of the next entry in
            // the category's list. Counting a skipped line would shift every later position away
            // from its row.
            ++row;
        }
    }
    // Stays -1 when no category was found, which makes the loop in CatalogueCommands run zero
    // times.
    catalogue.LastCategory = category;
}

const TActionCatalogue& ActionCatalogue()
{
    // A function-local static is initialized once, on the first call, even if several threads
    // arrive together. The returned reference stays valid until the program ends.
    static const TActionCatalogue kCatalogue = [] {
        TActionCatalogue c;
        BuildActionCatalogue(ToolBarItemList(), c);
        return c;
    }();
    return kCatalogue;
}

namespace {

// Reads back the stored form, whose order is caption, image, id, while the catalogue text has id,
// image, caption. An empty row gives id 0, which CatalogueEntry relies on to recognize a missing
// row.
CatalogueCommand parseRow(const QString& row, int category)
{
    const QStringList items = CommaTextToList(row);
    CatalogueCommand c;
    c.caption = items.value(0);
    c.image = ImageIndex { items.value(1).toInt() };
    c.id = items.value(2).toInt();
    c.category = category;
    return c;
}

} // namespace

CatalogueCommand CatalogueEntry(int id)
{
    // Id 0 has to be refused here: an empty row also parses to id 0 and would pass the comparison
    // at the end as a match.
    if (id <= 0 || id >= kCommandSlots)
        return {};
    const TActionCatalogue& c = ActionCatalogue();
    const int position = c.CommandPosition[static_cast<std::size_t>(id)];
    // The reverse of the stored position: 162 / 50 gives category 3, and 162 % 50 gives row 12.
    const int category = position / kCategoryStride;
    // value() answers with an empty list or text where [] would need a valid index, so an empty
    // catalogue simply yields an empty row.
    const QString row = c.CategoryCommands.value(category).value(position % kCategoryStride);
    CatalogueCommand entry = parseRow(row, category);
    // Position 0 is both the very first row and the mark of an unlisted id. Comparing ids tells
    // them apart: an unlisted id reads the first row, finds another id there and gets the empty
    // entry.
    return entry.id == id ? entry : CatalogueCommand {};
}

// Parses every row anew on each call and returns a list of its own. An id that is listed twice
// appears twice here, unlike in CatalogueEntry.
QList<CatalogueCommand> CatalogueCommands()
{
    QList<CatalogueCommand> all;
    const TActionCatalogue& c = ActionCatalogue();
    for (int category = 0; category <= c.LastCategory; ++category)
        for (const QString& row : c.CategoryCommands[category])
            all << parseRow(row, category);
    return all;
}

const char* ActionNameOfId(int id)
{
    // Hashed once from kIdActions. The values are pointers to string literals, so callers may keep
    // them for the life of the program and must not free them.
    static const QHash<int, const char*> kTable = [] {
        QHash<int, const char*> t;
        for (const IdAction& row : kIdActions)
            t.insert(row.id, row.action);
        return t;
    }();
    // An unknown id gives an empty text and never null, so the result can be used as a string
    // without a null test.
    return kTable.value(id, "");
}

const QList<LaterCommand>& LaterCommands()
{
    return kLaterCommands;
}

} // namespace commands
