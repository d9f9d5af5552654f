/*
 * Builds the start tag of a form control from named fields and, for re-editing, fills those fields
 * from a parsed tag. The current kind steers both ways: it selects the element, the attribute
 * order in kLayouts and the prefix of the field keys. SetKind() therefore has to run before fields
 * are filled or written. FillFrom() also records which keys the tag supplied, and StartTag() uses
 * that record to avoid adding attributes the user never touched.
 */
#include "tagdialogs/forms/inputmodel.h"

#include "foundation/tags/tagscan.h"

#include <vector>

namespace {

// "*" stands for the common part.
const std::vector<std::vector<const char*>> kLayouts = {
    { "TYPE", "*", "VALUE" },
    { "TYPE", "*", "VALUE" },
    { "TYPE", "*", "SRC", "LOWSRC", "ALT", "WIDTH", "HEIGHT", "BORDER", "HSPACE", "VSPACE", "ALIGN" },
    { "TYPE", "*", "VALUE", "SIZE", "MAXLENGTH", "READONLY" },
    { "*", "WRAP", "COLS", "ROWS", "READONLY" },
    { "TYPE", "*", "SIZE" },
    { "CHECKED", "TYPE", "*", "VALUE" },
    { "*", "SIZE", "MULTIPLE" },
    { "TYPE", "*", "VALUE" },
};

// The order here is the order in which the common attributes are written.
const char* const kCommonPart[] = { "NAME", "ACCESSKEY", "TABINDEX", "DISABLED" };

// The numbers are TFormTagInput::Kind values, which also index kLayouts.
const char* elementOf(int kind)
{
    switch (kind) {
    case 1:
        return "BUTTON";
    case 4:
        return "TEXTAREA";
    case 7:
        return "SELECT";
    default:
        return "INPUT";
    }
}

// The fields without check box that a re-edited tag may lack, with the value
// their control shows until the user changes it: such a field is not added to
// a tag that did not have it.
struct Untouched {
    int kind;
    const char* name;
    const char* value;
};
const Untouched kUntouched[] = {
    { 0, "VALUE", "" },
    { 2, "SRC", "" },
    { 3, "TYPE", "TEXT" }, // an INPUT without TYPE is a text box
    { 8, "VALUE", "" },
};

bool isCommonPart(const SjisString& name)
{
    for (const char* c : kCommonPart)
        if (name.view() == c)
            return true;
    return false;
}

} // namespace

TInputModel::TInputModel()
    : TTagModel("INPUT", false)
{
    for (const char* name : kCommonPart)
        AddField(name, std::string_view(name) == "DISABLED" ? TAttrField::Boolean : TAttrField::Text);
    FieldOf("NAME").idInXhtml = true;
    FieldOf("ACCESSKEY").kind = TAttrField::Keyword;
}

// The prefix keeps equal attribute names apart: SIZE is "3:SIZE" for a text box and "7:SIZE" for a
// SELECT.
SjisString TInputModel::Key(int kind, const char* name)
{
    return SjisString(std::to_string(kind) + ":" + name);
}

void TInputModel::SetKind(int kind)
{
    Kind = kind;
    Element = SjisString(elementOf(kind));
    HasEndTag = Element != SjisString("INPUT");
    Common.TagName = Element;
}

// The element decides first, then TYPE, trimmed and in upper case: " radio " gives 6. Index 0 is
// the element's own name, so an attribute is found only above it. An unlisted or empty TYPE gives
// 0.
int TInputModel::KindOf(const THTMLAnalyzer& parsed)
{
    const SjisString element = parsed.Names.empty() ? SjisString() : parsed.Names[0];
    if (element == SjisString("BUTTON"))
        return 1;
    if (element == SjisString("TEXTAREA"))
        return 4;
    if (element == SjisString("SELECT"))
        return 7;
    const int at = parsed.IndexOfName(SjisString("TYPE"));
    if (at <= 0)
        return 3; // HTML's own default
    const SjisString type = at < int(parsed.Values.size()) ? tagscan::upper(tagscan::trim(parsed.Values[std::size_t(at)]))
                                                           : SjisString();
    const std::pair<const char*, int> kinds[] = { { "BUTTON", 0 }, { "SUBMIT", 0 }, { "RESET", 0 },
        { "IMAGE", 2 }, { "TEXT", 3 }, { "PASSWORD", 3 }, { "FILE", 5 }, { "CHECKBOX", 6 }, { "RADIO", 6 },
        { "HIDDEN", 8 } };
    for (const auto& [name, kind] : kinds)
        if (type.view() == name)
            return kind;
    return 0;
}

// Kind 6, for example, writes CHECKED, TYPE, the four common attributes and VALUE, then the
// common-attribute text. The common fields are dereferenced unchecked because the constructor adds
// them; a kind's own field that does not exist is skipped.
SjisString TInputModel::StartTag(const TTagTextSettings& s) const
{
    SjisString out("<");
    out += ApplyTagCase(s, 1, Element);
    for (const char* name : kLayouts[std::size_t(Kind)]) {
        if (std::string_view(name) == "*") {
            for (const char* c : kCommonPart)
                out += FieldText(s, *Field(SjisString(c)), SjisString(c));
            continue;
        }
        const SjisString key = Key(Kind, name);
        const TAttrField* f = Field(key);
        if (!f)
            continue;
        if (!addedUntouched(key, name, f->value))
            out += FieldText(s, *f, SjisString(name));
    }
    out += Common.GetAttributeText(s);
    if (!HasEndTag)
        out += EmptyElementSuffix(s);
    out += '>';
    return out;
}

// A re-edited INPUT without TYPE shows TEXT, so TYPE stays out; once the user picks PASSWORD the
// value differs and TYPE is written. For a new tag this is false, so nothing is held back.
bool TInputModel::addedUntouched(const SjisString& key, const char* name, const SjisString& value) const
{
    if (!m_reEdited || m_heldByTag.count(std::string(key.view())))
        return false;
    for (const Untouched& u : kUntouched)
        if (u.kind == Kind && std::string_view(u.name) == name && tagscan::equalsNoCase(value, SjisString(u.value)))
            return true;
    return false;
}

void TInputModel::FillFrom(const TTagTextSettings& s, const THTMLAnalyzer& parsed)
{
    // The kind comes first because TakeAttribute() builds its keys from it, and the held keys are
    // cleared so that none remain from an earlier tag.
    SetKind(KindOf(parsed));
    m_reEdited = true;
    m_heldByTag.clear();
    TTagModel::FillFrom(s, parsed);
    const TAttrField* multiple = Field(Key(7, "MULTIPLE"));
    const TAttrField* size = Field(Key(7, "SIZE"));
    MultipleWithoutSize = Kind == 7 && multiple && multiple->use && !(size && size->use);
}

// Common attributes and ID go on under their bare names, others under the current kind's key. Only
// a key the base accepts is recorded as held.
bool TInputModel::TakeAttribute(const SjisString& upperName, const SjisString& value, bool hadValue)
{
    if (isCommonPart(upperName) || upperName == SjisString("ID"))
        return TTagModel::TakeAttribute(upperName, value, hadValue);
    const SjisString key = Key(Kind, std::string(upperName.view()).c_str());
    if (!TTagModel::TakeAttribute(key, value, hadValue))
        return false;
    m_heldByTag.insert(std::string(key.view()));
    return true;
}
