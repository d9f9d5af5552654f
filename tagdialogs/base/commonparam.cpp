/*
 * Turns the attributes of one tag into a record a dialog can edit, and that record back into
 * attribute text. AddCommonAttribute files one parsed attribute per call into a flagged field, the
 * other pairs or the event pairs. GetAttributeText writes them back grouped in that order,
 * whatever order they arrived in. Before a value is formatted, sourceText looks in Sources for the
 * same name and value, so that an unedited value keeps its original bytes. Nothing here fills
 * Sources; while it is empty, values are formatted anew.
 */
#include "tagdialogs/base/commonparam.h"

#include "foundation/tags/tagscan.h"
#include "tagdialogs/base/dialogrunner.h"

#include <optional>

namespace {

// These must stay in upper case: AddCommonAttribute compares them byte for byte with names that
// arrive in upper case.
const SjisString kStyle("STYLE");
const SjisString kClass("CLASS");
const SjisString kId("ID");
const SjisString kTitle("TITLE");
const SjisString kLang("LANG");
const SjisString kDir("DIR");
const SjisString kAccessKey("ACCESSKEY");
const SjisString kTabIndex("TABINDEX");

// ASCII letter case of a single byte, leaving everything else as it is.
std::uint8_t upperByte(std::uint8_t b) { return (b >= 'a' && b <= 'z') ? static_cast<std::uint8_t>(b - 32) : b; }

} // namespace

void TCommonParam::Assign(const TCommonParam& source)
{
    // The assignment below copies the whole record, so the tag name is saved first and put back. A
    // member added to the class is copied without a change here.
    const SjisString keep = TagName;
    *this = source;
    TagName = keep;
}

void TCommonParam::AddOther(const SjisString& name, const SjisString& value)
{
    // Repeated names are not merged: each call adds a pair, and each pair is written out.
    OtherNames.push_back(name);
    OtherValues.push_back(value);
}

void TCommonParam::AddEvent(const SjisString& name, const SjisString& code)
{
    EventNames.push_back(name);
    EventCode.push_back(code);
}

SjisString TCommonParam::GetAttributeText(const TTagTextSettings& s) const
{
    SjisString out;
    // The flag alone decides whether a field is written; an empty string under a set flag still
    // goes to the writer.
    if (UseStyle) {
        SjisString style = Style;
        // Double quotes inside the value would end a double-quoted attribute.
        if (!s.SingleQuote)
            style = tagscan::replaceAll(style, "\"", "'");
        // The lookup takes the untouched Style, because the copy with replaced quotes would no
        // longer equal the value stored in Sources. The copy is used only when the lookup finds
        // nothing.
        out += sourceText(s, kStyle, Style, true).value_or(AttributeText(s, kStyle, style, false, true));
    }
    if (UseClass)
        out += ValueText(s, kClass, ClassAttr, false, true);
    if (UseId)
        out += ValueText(s, kId, Id, false, true);
    if (UseTitle)
        out += ValueText(s, kTitle, Title, false, true);
    if (UseLang)
        out += ValueText(s, kLang, Lang, true, true);
    if (UseDir)
        out += ValueText(s, kDir, Dir, true, true);
    if (UseAccessKey)
        out += ValueText(s, kAccessKey, AccessKey, true, true);
    if (UseTabIndex)
        out += ValueText(s, kTabIndex, TabIndex, false, true);
    for (std::size_t i = 0; i < OtherNames.size(); ++i) {
        const SjisString& name = OtherNames[i];
        // A missing value reads as empty instead of running past the shorter list. The const
        // reference keeps the temporary alive for the rest of the pass.
        const SjisString& value = i < OtherValues.size() ? OtherValues[i] : SjisString();
        // An attribute without a value is stored with its own name as value, so NOWRAP/NOWRAP
        // takes the boolean form. A tag that spelled out nowrap="nowrap" lands here too, and
        // Sources is not consulted for it.
        if (tagscan::equalsNoCase(name, value))
            out += BooleanAttributeText(s, name);
        else
            out += ValueText(s, name, value, false, true);
    }
    // Event names got their letter case when they were filed, so caseName is false and onClick is
    // written as it stands.
    for (std::size_t i = 0; i < EventNames.size(); ++i)
        out += ValueText(s, EventNames[i], i < EventCode.size() ? EventCode[i] : SjisString(), false, false);
    return out;
}

std::optional<SjisString> TCommonParam::sourceText(const TTagTextSettings& s, const SjisString& name,
                                                   const SjisString& value, bool caseName) const
{
    // Names in Sources are in upper case, so an event stored as onClick finds its entry as
    // ONCLICK.
    const SjisString upperName = tagscan::upper(name);
    for (const TSourceAttr& source : Sources) {
        // Name and value must both match. With CLASS given as "a" and then "b", each value finds
        // its own bytes; an edited value matches neither.
        if (source.name != upperName || source.value != value)
            continue;
        // The tag's bytes go between the quote the options ask for, or the
        // other one when the bytes hold that quote (they came from a value
        // quoted the other way).
        char q = GetQuoteChar(s);
        // A plain byte search is enough: in Shift JIS neither quote can be the trail byte of a
        // double-byte character.
        if (source.raw.view().find(q) != std::string_view::npos)
            q = q == '"' ? '\'' : '"';
        // Bytes holding both kinds of quote fit between neither, so the caller has to format the
        // value itself.
        if (source.raw.view().find(q) != std::string_view::npos)
            return std::nullopt;
        SjisString out(" ");
        out += caseName ? ApplyTagCase(s, 2, name) : name;
        out += '=';
        out += q;
        out += source.raw;
        out += q;
        return out;
    }
    return std::nullopt;
}

SjisString TCommonParam::ValueText(const TTagTextSettings& s, const SjisString& name, const SjisString& value,
                                   bool caseValue, bool caseName) const
{
    if (std::optional<SjisString> kept = sourceText(s, name, value, caseName))
        return *kept;
    return AttributeText(s, name, value, caseValue, caseName);
}

SjisString TCommonParam::GetAttributeText() const
{
    return GetAttributeText(CurrentTagTextSettings());
}

bool TCommonParam::Edit()
{
    return EditCommonParam(*this);
}

bool operator==(const TCommonParam& a, const TCommonParam& b)
{
    // TagName and Sources count as well, so two records that would write the same text can still
    // compare unequal.
    return a.OtherNames == b.OtherNames && a.OtherValues == b.OtherValues && a.EventNames == b.EventNames
        && a.EventCode == b.EventCode && a.UseStyle == b.UseStyle && a.UseClass == b.UseClass && a.UseId == b.UseId
        && a.UseTitle == b.UseTitle && a.UseLang == b.UseLang && a.UseDir == b.UseDir
        && a.UseAccessKey == b.UseAccessKey && a.UseTabIndex == b.UseTabIndex && a.Style == b.Style
        && a.ClassAttr == b.ClassAttr && a.Id == b.Id && a.Title == b.Title && a.Lang == b.Lang && a.Dir == b.Dir
        && a.AccessKey == b.AccessKey && a.TabIndex == b.TabIndex && a.TagName == b.TagName
        && a.Sources == b.Sources;
}

void AddCommonAttribute(const TTagTextSettings& s, const SjisString& upperName, const SjisString& value,
                        TCommonParam& param, bool hadValue)
{
    const SjisString& name = upperName;
    if (name == SjisString("/"))
        return;
    // Ties an attribute name to its flag and value through member pointers, so that one loop
    // serves all the common attributes.
    struct Slot {
        const SjisString* name;
        bool TCommonParam::*use;
        SjisString TCommonParam::*value;
    };
    static const Slot commonSlots[] = {
        { &kStyle, &TCommonParam::UseStyle, &TCommonParam::Style },
        { &kClass, &TCommonParam::UseClass, &TCommonParam::ClassAttr },
        { &kId, &TCommonParam::UseId, &TCommonParam::Id },
        { &kTitle, &TCommonParam::UseTitle, &TCommonParam::Title },
        { &kLang, &TCommonParam::UseLang, &TCommonParam::Lang },
        { &kDir, &TCommonParam::UseDir, &TCommonParam::Dir },
        { &kAccessKey, &TCommonParam::UseAccessKey, &TCommonParam::AccessKey },
        { &kTabIndex, &TCommonParam::UseTabIndex, &TCommonParam::TabIndex },
    };
    for (const Slot& slot : commonSlots) {
        if (name != *slot.name)
            continue;
        // This leaves only the loop. No common name starts with ON, so the repeat passes the event
        // test and ends in AddOther.
        if (param.*slot.use)
            break; // a repeat: written back as it stands, after the first
        param.*slot.use = true;
        param.*slot.value = value;
        return;
    }
    // The length test keeps the indexing in range and demands more than one byte after ON: ONE
    // becomes an other attribute, ONCLICK an event.
    if (name.size() > 3 && upperByte(name[0]) == 'O' && upperByte(name[1]) == 'N') {
        SjisString event;
        if (s.XHTML) {
            // ONMOUSEOVER becomes onmouseover here and onMouseover in the other branch.
            event = tagscan::lower(name);
        } else {
            // The third character upper case, the rest lower; a double-byte
            // third character stays whole (its trail byte may look like a letter).
            const std::size_t third = tagscan::charLen(name.view(), 2);
            event = SjisString("on");
            if (third == 1)
                event.appendByte(upperByte(name[2]));
            else
                event += name.mid(2, third);
            event += tagscan::lower(name.mid(2 + third));
        }
        // An event without a value gets empty code, not its own name as other attributes do, so it
        // is never written in the boolean form.
        param.AddEvent(event, hadValue ? value : SjisString());
        return;
    }
    param.AddOther(name, hadValue ? value : name);
}
