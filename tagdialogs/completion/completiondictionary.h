#pragma once

// The completion dictionary (Datas/TagComplete/Default.ini) and the candidates
// the completion popup offers from it, without a window: the element list,
// the attribute entries of one element's block with its shared SUB blocks,
// the value lists and their macros, and the text that choosing a candidate
// inserts. The popup only shows these and types them into the document.
//
// The file is a line file: "ELEMENTS" and one element per line up to a line
// beginning "END"; "TAG <element>" and "SUB <name>" blocks of records (comma
// text: kind, attribute name, value list) up to an END record.

#include "foundation/tags/tagtext.h"
#include "platform/text/sjisstring.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <vector>

// The lines of the dictionary, read at the first popup of the run and kept;
// the single line "*" when the file is missing or empty.
extern std::vector<SjisString> CompletionDictionary;

// Reads Default.ini into CompletionDictionary when it is still empty.
void LoadCompletionDictionary();
// The lines of a dictionary text (CRLF, CR or LF); "*" for an empty text.
std::vector<SjisString> SplitDictionaryLines(const SjisString& text);
// The dictionary stands for a missing file.
bool IsMissingDictionary(const std::vector<SjisString>& lines);

// The entries of mode 0: the dictionary's ELEMENTS list in the element-name
// case and sorted, or without one the comment entry and the built-in element
// names in their order.
std::vector<SjisString> ElementCandidates(const std::vector<SjisString>& lines, const TTagTextSettings& s);

// What the candidates of modes 1 and 2 depend on besides the dictionary.
struct TCompletionContext {
    int Mode = 1;                        // 1 attribute names, 2 values of CaretAttribute
    SjisString ElementName;              // as written
    SjisString CaretAttribute;           // upper case
    std::vector<SjisString> AttrNames;   // item 0 the element, then the tag's attributes (upper case)
    TTagTextSettings Settings;
    std::function<SjisString()> DocumentSelectors; // the document's selectors (for %CLASS and %ID)
    QStringList FontLists;               // for %FONTFACE
    QDateTime Now;                       // for %DATETIME
};

// The candidates of modes 1 and 2, sorted (letter case ignored), and for
// mode 1 each entry's record kind, parallel to them.
struct TCompletionEntries {
    std::vector<SjisString> Entries;
    std::vector<SjisString> Kinds;
};

class TCompletionCollector {
public:
    TCompletionCollector(const std::vector<SjisString>& lines, const TCompletionContext& context);

    // The block "TAG " + element with its CALLs, sorted.
    TCompletionEntries CollectEntries();
    // Reads the block whose header line is header, and the blocks it calls.
    void ReadTagBlock(const SjisString& header);
    // Files one record: name upper case, the record's items, the entry of mode 1.
    void AddEntry(const SjisString& name, const std::vector<SjisString>& record, const SjisString& entry);
    // The candidates of a value item (a comma list or a macro), case-converted
    // up to the first "#".
    std::vector<SjisString> ExpandValueMacro(const SjisString& item) const;

    // Nested CALLs are followed at most this deep.
    static constexpr int kMaxCallDepth = 16;

private:
    int findHeader(const SjisString& header) const;
    SjisString entryOf(const SjisString& kind, const std::vector<SjisString>& record) const;

    const std::vector<SjisString>& m_lines;
    const TCompletionContext& m_context;
    std::vector<int> m_reading; // header lines of the blocks being read (CALL chain)
    std::vector<std::pair<SjisString, SjisString>> m_found; // entry, kind
};

// The caret mark of an entry: the text before it goes before the caret.
inline constexpr char kCaretMark = '|';

// The entries that open a picker in place of being inserted.
inline constexpr const char* kPickColor = "<<カラーを参照>>";
inline constexpr const char* kPickFont = "<<フォントを参照>>";
inline constexpr const char* kPickFile = "<<ファイルを参照>>";
inline constexpr const char* kPickImage = "<<画像を参照>>";
SjisString PickerEntry(const char* utf8);

// The candidate whose beginning equals typed (letter case ignored; in mode 0
// a leading "/" is not part of the match); -1 when none.
int MatchCandidate(const std::vector<SjisString>& candidates, int mode, const SjisString& typed);

// What choosing in the popup puts into the document.
struct TCompletionChoice {
    SjisString Text;          // inserted before the caret
    SjisString ClosingText;   // inserted after the caret
    bool ReEditAfter = false; // the tag then opens in its dialog
    bool ContinueAfter = false; // the next attribute completion follows
};

// The edit's text, the selected candidate (-1 none; 0 in mode 0 the comment
// entry) and the key that accepted ("" Enter, double-click, F2; " " Space).
TCompletionChoice AcceptCompletion(int mode, const SjisString& edit, const std::vector<SjisString>& candidates,
    int selected, const SjisString& keyText, bool reEdit, const TTagTextSettings& s, bool tagAutoClose);
