/*
 * Supplies the candidates for completing tags, attributes and values, and turns the chosen one
 * into text. The dictionary is a list of lines read once; ElementCandidates takes element names
 * from it, while TCompletionCollector walks the block of one element, follows its CALL records and
 * gathers attribute entries or values according to the mode. MatchCandidate finds the candidate
 * for typed text, and AcceptCompletion splits the result into Text and ClosingText. Mode 0
 * completes an element name, mode 1 an attribute, and the remaining case a value.
 */
#include "tagdialogs/completion/completiondictionary.h"

#include "foundation/folders.h"
#include "foundation/lumocnst.h"
#include "foundation/tags/htmlcutter.h"
#include "foundation/tags/tagscan.h"
#include "foundation/utils.h"
#include "platform/text/cp932codec.h"

#include <algorithm>

// Shared by the whole program and filled by LoadCompletionDictionary.
std::vector<SjisString> CompletionDictionary;

namespace {

// Stands for an empty dictionary text. SplitDictionaryLines produces it and IsMissingDictionary
// tests for it, so both must use the same mark.
const SjisString kMissing("*");

// Compares the upper-case bytes, so the order is that of the byte codes, not a language's
// alphabetical order.
bool lessNoCase(const SjisString& a, const SjisString& b)
{
    return tagscan::upper(a).bytes() < tagscan::upper(b).bytes();
}

// The size test comes first so that a shorter text cannot match. An empty prefix matches every
// text.
bool startsWithNoCase(const SjisString& text, const SjisString& prefix)
{
    return text.size() >= prefix.size() && tagscan::equalsNoCase(text.mid(0, prefix.size()), prefix);
}

// A line that begins a block or the element list: a block that lacks its END
// record stops there instead of reading the next block as its own.
bool isHeaderLine(const SjisString& line)
{
    return startsWithNoCase(line, SjisString("TAG ")) || startsWithNoCase(line, SjisString("SUB "))
        || tagscan::equalsNoCase(line, SjisString("ELEMENTS"));
}

// The items of a plain value list ("left,center,right"); empty items are no candidates.
std::vector<SjisString> listItems(const SjisString& list)
{
    std::vector<SjisString> items;
    for (SjisString& item : tagscan::splitCommaText(list))
        if (!item.empty())
            items.push_back(std::move(item));
    return items;
}

// SplitDictionaryLines answers "*" for an empty list, so that mark is dropped here; otherwise a
// document without selectors would offer "*" as a name.
std::vector<SjisString> lineItems(const SjisString& lines)
{
    std::vector<SjisString> items;
    for (SjisString& line : SplitDictionaryLines(lines))
        if (!line.empty() && line != kMissing)
            items.push_back(std::move(line));
    return items;
}

struct NamedList {
    const char* name;
    const char* values;
};

// Macro names are compared as whole words, so "@ALIGN" and "@ALIGNRECT" do not collide and the
// order of the rows is free.
const NamedList kValueMacros[] = {
    { "@LINKTARGET", "#,_blank,_top,_parent,_self" },
    { "@ALIGNRECT", "TOP,ABSMIDDLE,MIDDLE,BASELINE,ABSBOTTOM,BOTTOM,LEFT,RIGHT" },
    { "@ALIGNBLOCK", "LEFT,CENTER,RIGHT,JUSTIFY,CHAR" },
    { "@ALIGNLINE", "LEFT,CENTER,RIGHT,JUSTIFY" },
    { "@ALIGN", "LEFT,CENTER,RIGHT" },
    { "@BOOLEAN", "TRUE,FALSE" },
    { "@FONTSIZE", "1,2,3,4,5,6,7,-1,-2,-3,-4,-5,-6,+1,+2,+3,+4,+5,+6" },
};

} // namespace

SjisString PickerEntry(const char* utf8) { return cp932::fromUtf8(utf8); }

// Ends a line at CR, LF or the pair CR LF, and keeps empty lines between others. The text "a", CR
// LF, CR LF, "b" gives "a", "" and "b". A final line break adds no empty line. The result is never
// empty: a text without lines gives "*".
std::vector<SjisString> SplitDictionaryLines(const SjisString& text)
{
    std::vector<SjisString> lines;
    const std::string_view s = text.view();
    std::size_t start = 0;
    // Going byte by byte is possible because the second byte of a Shift_JIS character is never CR
    // or LF.
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\r' && s[i] != '\n')
            continue;
        lines.emplace_back(s.substr(start, i - start));
        // Skips the LF of a pair, which would otherwise count as another, empty line.
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < s.size())
        lines.emplace_back(s.substr(start));
    if (lines.empty())
        lines.push_back(kMissing);
    return lines;
}

bool IsMissingDictionary(const std::vector<SjisString>& lines)
{
    return lines.size() == 1 && lines[0] == kMissing;
}

void LoadCompletionDictionary()
{
    // Even an empty text leaves one line in the list, so later calls do not read the file again.
    if (CompletionDictionary.empty())
        CompletionDictionary = SplitDictionaryLines(ReadDataText(QStringLiteral("TagComplete/Default.ini")));
}

// Uses the ELEMENTS block of the dictionary if there is one, and the built-in element names
// otherwise. Both ways apply the element-name case of the settings, so the candidates can be
// inserted as they are.
std::vector<SjisString> ElementCandidates(const std::vector<SjisString>& lines, const TTagTextSettings& s)
{
    std::vector<SjisString> elements;
    const SjisString header("ELEMENTS");
    // The search starts at the second line, as in findHeader; the condition keeps the start
    // iterator within an empty list.
    auto it = std::find_if(lines.begin() + (lines.empty() ? 0 : 1), lines.end(),
        [&](const SjisString& l) { return tagscan::equalsNoCase(l, header); });
    if (!lines.empty() && it != lines.end()) {
        for (++it; it != lines.end(); ++it) {
            const SjisString name = tagscan::trim(*it);
            // The prefix test ends the list at any line that starts with END, whatever follows the
            // word.
            if (startsWithNoCase(name, SjisString("END")))
                break;
            if (!name.empty())
                elements.push_back(ApplyTagCase(s, 1, name));
        }
        std::stable_sort(elements.begin(), elements.end(), lessNoCase);
        return elements;
    }
    // The comment entry must come first, because AcceptCompletion treats position 0 in mode 0 as
    // the comment.
    elements.push_back(SjisString("!--  --"));
    for (const char* name : HTMLElementNames)
        elements.push_back(ApplyTagCase(s, 1, SjisString(name)));
    return elements;
}

// ---- attribute entries ---------------------------------------------------------

TCompletionCollector::TCompletionCollector(const std::vector<SjisString>& lines, const TCompletionContext& context)
    : m_lines(lines)
    , m_context(context)
{
}

// Clears the results and the call chain first, so the collector can be used repeatedly. Entry and
// kind are sorted as pairs and only then separated, so Entries[i] and Kinds[i] still belong
// together.
TCompletionEntries TCompletionCollector::CollectEntries()
{
    m_found.clear();
    m_reading.clear();
    ReadTagBlock(SjisString("TAG ") + m_context.ElementName);
    std::stable_sort(m_found.begin(), m_found.end(),
        [](const auto& a, const auto& b) { return lessNoCase(a.first, b.first); });
    TCompletionEntries result;
    for (auto& [entry, kind] : m_found) {
        result.Entries.push_back(entry);
        result.Kinds.push_back(kind);
    }
    return result;
}

int TCompletionCollector::findHeader(const SjisString& header) const
{
    for (std::size_t i = 1; i < m_lines.size(); ++i)
        if (tagscan::equalsNoCase(m_lines[i], header))
            return static_cast<int>(i);
    return -1;
}

// Collects the records of one block up to its END record, the next header or the end of the list.
// A CALL record reads the named SUB block at that point and then goes on with the next line, so
// shared attributes need to be listed only once. An unknown block adds nothing.
void TCompletionCollector::ReadTagBlock(const SjisString& header)
{
    const int at = findHeader(header);
    // A block already being read (a CALL of itself, directly or through
    // others) is not read again, and the chain has a bound.
    if (at < 0 || std::find(m_reading.begin(), m_reading.end(), at) != m_reading.end()
        || static_cast<int>(m_reading.size()) >= kMaxCallDepth)
        return;
    m_reading.push_back(at);
    for (std::size_t i = std::size_t(at) + 1; i < m_lines.size(); ++i) {
        const SjisString& line = m_lines[i];
        if (isHeaderLine(line))
            break;
        const std::vector<SjisString> record = tagscan::splitCommaText(line);
        // A record without a second field has no attribute or block name to work with.
        if (record.size() < 2)
            continue;
        const SjisString kind = tagscan::upper(record[0]);
        if (kind == SjisString("END"))
            break;
        if (kind == SjisString("CALL")) {
            ReadTagBlock(SjisString("SUB ") + record[1]);
            continue;
        }
        const SjisString entry = entryOf(kind, record);
        if (!entry.empty())
            AddEntry(tagscan::upper(record[1]), record, entry);
    }
    // m_reading holds only the blocks on the current call chain. Removing this one lets a later
    // CALL elsewhere read it again; the early return above happens before the push, so the two
    // stay balanced.
    m_reading.pop_back();
}

// Builds the text offered for one record, by kind, with the settings' letter case and quote
// character. Most kinds put the caret mark between the quotes, where AcceptCompletion later splits
// the entry. ATTRF has its value given in the third field, and an unknown kind gives an empty
// text, which ReadTagBlock drops.
SjisString TCompletionCollector::entryOf(const SjisString& kind, const std::vector<SjisString>& record) const
{
    const TTagTextSettings& s = m_context.Settings;
    const SjisString q(1, GetQuoteChar(s));
    const SjisString& name = record[1];
    const SjisString marked = SjisString("=") + q + SjisString(1, kCaretMark) + q;
    if (kind == SjisString("ATTR") || kind == SjisString("ATTRI") || kind == SjisString("ATTRN"))
        return ApplyTagCase(s, 2, name) + marked;
    if (kind == SjisString("ATTRE"))
        return EventNameCase(s, name) + marked;
    if (kind == SjisString("ATTRF")) {
        const SjisString value = record.size() > 2 ? record[2] : SjisString();
        return EventNameCase(s, name) + SjisString("=") + q + ApplyTagCase(s, 3, value) + q;
    }
    // An attribute without a value: CHECKED gives the name alone, or in XHTML mode the name again
    // as its quoted value.
    if (kind == SjisString("ATTRS")) {
        const SjisString bare = ApplyTagCase(s, 2, name);
        return s.XHTML ? bare + SjisString("=") + q + bare + q : bare;
    }
    return {};
}

// In mode 1 this keeps the attribute entry itself; otherwise it keeps the values of the attribute
// at the caret and ignores the entry. The name arrives in upper case, so AttrNames and
// CaretAttribute must be upper case to match.
void TCompletionCollector::AddEntry(const SjisString& name, const std::vector<SjisString>& record, const SjisString& entry)
{
    if (m_context.Mode == 1) {
        const auto& present = m_context.AttrNames;
        // Attributes already in the tag are not offered again. The comparison starts at the second
        // element of AttrNames, so the first never hides an entry.
        if (present.size() > 1 && std::find(present.begin() + 1, present.end(), name) != present.end())
            return;
        m_found.emplace_back(entry, tagscan::upper(record[0]));
        return;
    }
    if (name != m_context.CaretAttribute || record.size() < 3)
        return;
    // Values have no kind; the empty one keeps the pairs uniform for CollectEntries.
    for (SjisString& value : ExpandValueMacro(record[2]))
        m_found.emplace_back(std::move(value), SjisString());
}

// Turns the value field of a record into candidates. A word starting with "@" names a fixed list,
// one starting with "%" asks for pickers or data from the context, and anything else is read as a
// comma list. An unknown "%" word gives no candidates.
std::vector<SjisString> TCompletionCollector::ExpandValueMacro(const SjisString& item) const
{
    std::vector<SjisString> raw;
    const SjisString word = tagscan::upper(item);
    if (!item.empty() && item[0] == '@') {
        auto it = std::find_if(std::begin(kValueMacros), std::end(kValueMacros),
            [&](const NamedList& m) { return word == SjisString(m.name); });
        // An "@" word missing from the table stands for itself: "@foo" gives the single value
        // "FOO", which then takes the value case.
        raw = it != std::end(kValueMacros) ? listItems(SjisString(it->values)) : std::vector<SjisString>{word.mid(1)};
    } else if (!item.empty() && item[0] == '%') {
        const SjisString hash("#");
        // Gathers selector names for the current element, with kind 0 for classes and 1 for IDs.
        // The leading "#" keeps their spelling, as changed letters might no longer match the style
        // sheet. The document's selectors are requested only when such a macro is met.
        auto selectorNames = [&](int kind) {
            raw.push_back(hash);
            const SjisString selectors = m_context.DocumentSelectors ? m_context.DocumentSelectors() : SjisString();
            for (SjisString& name : lineItems(ListSelectorNames(tagscan::upper(m_context.ElementName), selectors, kind)))
                raw.push_back(std::move(name));
        };
        if (word == SjisString("%CLASS"))
            selectorNames(0);
        else if (word == SjisString("%ID"))
            selectorNames(1);
        else if (word == SjisString("%COLOR"))
            raw = {hash, PickerEntry(kPickColor)};
        else if (word == SjisString("%URL"))
            raw = {hash, PickerEntry(kPickFile)};
        else if (word == SjisString("%IMAGEURL"))
            raw = {hash, PickerEntry(kPickImage)};
        else if (word == SjisString("%FONTFACE")) {
            raw = {hash, PickerEntry(kPickFont)};
            for (const QString& list : m_context.FontLists)
                raw.push_back(cp932::fromUnicode(list));
        } else if (word == SjisString("%DATETIME")) {
            // A valid Now in the context takes the place of the clock, which makes the result
            // repeatable.
            const QDateTime now = m_context.Now.isValid() ? m_context.Now : QDateTime::currentDateTime();
            raw = {hash, SjisString(now.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss+09:00")).toStdString())};
        }
    } else {
        raw = listItems(item);
    }
    // Up to the first "#" the values take the attribute-value case; "##" is a "#".
    std::vector<SjisString> values;
    // For "left,#,Foo,##" the first value takes the value case, the "#" disappears and switches
    // conversion off, "Foo" stays as written and "##" becomes a literal "#".
    bool convert = true;
    for (SjisString& value : raw) {
        if (value == SjisString("#")) {
            convert = false;
            continue;
        }
        if (value == SjisString("##"))
            values.emplace_back("#");
        else
            values.push_back(convert ? ApplyTagCase(m_context.Settings, 3, value) : std::move(value));
    }
    return values;
}

// ---- choosing ----------------------------------------------------------------------

int MatchCandidate(const std::vector<SjisString>& candidates, int mode, const SjisString& typed)
{
    // The slash of an end tag is not part of the name: in mode 0 "/di" looks for "di" and finds
    // "div". Empty text selects the first candidate, and -1 means that nothing matches.
    SjisString prefix = typed;
    if (mode == 0 && !prefix.empty() && prefix[0] == '/')
        prefix = prefix.mid(1);
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (startsWithNoCase(candidates[i], prefix))
            return static_cast<int>(i);
    return -1;
}

// Builds the insertion from the typed text, the selected candidate and the key that ended the
// choice. An index outside the list counts as no choice, and then the typed text and the key are
// kept as they are.
TCompletionChoice AcceptCompletion(int mode, const SjisString& edit, const std::vector<SjisString>& candidates,
    int selected, const SjisString& keyText, bool reEdit, const TTagTextSettings& s, bool tagAutoClose)
{
    TCompletionChoice choice;
    choice.ReEditAfter = reEdit;
    const bool hasChoice = selected >= 0 && selected < static_cast<int>(candidates.size());
    const SjisString space(" ");
    if (mode == 0) {
        SjisString text = edit;
        SjisString mark;
        if (!text.empty() && text[0] == '/') {
            if (hasChoice && selected > 0)
                text = SjisString("/") + candidates[std::size_t(selected)];
            // The slash is held apart so that the name can be looked up and completed without it.
            mark = SjisString("/");
            text = text.mid(1);
        }
        if (!hasChoice) {
            choice.Text = mark + text + keyText;
            return choice;
        }
        // Position 0 is the comment entry. It has a fixed text on both sides, so the key and a
        // typed slash play no part.
        if (selected == 0) {
            choice.Text = SjisString("!-- ");
            choice.ClosingText = SjisString(" -->");
            return choice;
        }
        const SjisString& name = candidates[std::size_t(selected)];
        SjisString suffix;
        SjisString endTag;
        // Only a start tag gets a suffix or an automatic end tag. An element whose end tag is
        // omitted takes the empty-element suffix instead of an end tag.
        if (mark.empty()) {
            if (EndTagOmitted(s, name))
                suffix = EmptyElementSuffix(s);
            else if (tagAutoClose)
                endTag = SjisString("</") + name + SjisString(">");
        }
        // Space means that attributes follow: for "div" Text becomes "div " and the closing
        // bracket moves to ClosingText, along with any suffix and end tag. With another key Text
        // is already complete as "div>", and ClosingText holds just the end tag, if there is one.
        // The key itself is not added in that case.
        if (keyText == space) {
            choice.Text = mark + name + space;
            choice.ClosingText = suffix + SjisString(">") + endTag;
            choice.ContinueAfter = true;
        } else {
            choice.Text = mark + name + suffix + SjisString(">");
            choice.ClosingText = endTag;
        }
        return choice;
    }
    if (!hasChoice) {
        choice.Text = edit + keyText;
        return choice;
    }
    const SjisString& entry = candidates[std::size_t(selected)];
    // An entry with a caret mark is cut there and the mark is dropped, so an attribute's opening
    // quote ends Text and its closing quote starts ClosingText.
    const std::size_t bar = entry.view().find(kCaretMark);
    if (bar != std::string_view::npos) {
        choice.Text = entry.mid(0, bar);
        choice.ClosingText = entry.mid(bar + 1);
    } else {
        choice.Text = entry;
        // Without a mark the entry is complete, so the typed space is kept to separate it from the
        // next attribute. Other keys are not added to a chosen entry.
        if (mode == 1 && keyText == space)
            choice.Text.append(space);
    }
    // A space after an attribute asks for another completion; choosing a value does not.
    choice.ContinueAfter = mode == 1 && keyText == space;
    return choice;
}
