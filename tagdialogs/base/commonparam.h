#pragma once

#include "foundation/tags/tagtext.h"
#include "platform/text/sjisstring.h"

#include <optional>
#include <vector>

// One attribute as the re-edited tag wrote it: its name in upper case, its
// value as the dialog sees it (unescaped) and the value's bytes as they stood
// between the quotes. A value written back unchanged takes those bytes again.
struct TSourceAttr {
    SjisString name;
    SjisString value;
    SjisString raw;
    friend bool operator==(const TSourceAttr&, const TSourceAttr&) = default;
};

// The attributes every element may carry, plus any other attributes and the
// event handlers of one tag. One record per open tag dialog or common-attributes
// edit.
class TCommonParam {
public:
    std::vector<SjisString> OtherNames;
    std::vector<SjisString> OtherValues;
    std::vector<SjisString> EventNames;
    std::vector<SjisString> EventCode;

    bool UseStyle = false;
    bool UseClass = false;
    bool UseId = false;
    bool UseTitle = false;
    bool UseLang = false;
    bool UseDir = false;
    bool UseAccessKey = false;
    bool UseTabIndex = false;

    SjisString Style;
    SjisString ClassAttr;
    SjisString Id;
    SjisString Title;
    SjisString Lang;
    SjisString Dir;
    SjisString AccessKey;
    SjisString TabIndex;

    // Element name in upper case; chooses the style history and the selector lists.
    SjisString TagName;

    // The attributes of the re-edited tag, in tag order (empty for a new tag).
    std::vector<TSourceAttr> Sources;

    // Copies everything but TagName.
    void Assign(const TCommonParam& source);

    // The attribute text, each attribute led by one blank; empty when nothing is set.
    SjisString GetAttributeText(const TTagTextSettings& s) const;
    SjisString GetAttributeText() const;

    // Opens the common-attributes dialog on this record; true when confirmed,
    // and only then the record holds the edited values.
    bool Edit();

    // " name=<q>value<q>" as AttributeText writes it; but a value equal to the
    // one the re-edited tag gave this name is written with the tag's own bytes
    // (no letter case, no escaping, no quote rule applied to what was not edited).
    SjisString ValueText(const TTagTextSettings& s, const SjisString& name, const SjisString& value, bool caseValue,
                         bool caseName) const;

    // Appends an other attribute or an event (the pairs stay index for index).
    void AddOther(const SjisString& name, const SjisString& value);
    void AddEvent(const SjisString& name, const SjisString& code);

    friend bool operator==(const TCommonParam& a, const TCommonParam& b);

private:
    std::optional<SjisString> sourceText(const TTagTextSettings& s, const SjisString& name, const SjisString& value,
                                         bool caseName) const;
};

// Files one parsed attribute (name in upper case) into a record: the eight
// common attributes set their flag, "ON…" names become events, anything else an
// other attribute (its own name as value when it had none). "/" is ignored. A
// common attribute the record already holds is kept as an other attribute, so
// a repeated attribute is never dropped (the first is the one edited).
void AddCommonAttribute(const TTagTextSettings& s, const SjisString& upperName, const SjisString& value,
                        TCommonParam& param, bool hadValue);
