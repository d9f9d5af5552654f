#pragma once

#include "foundation/tags/htmlcutter.h"
#include "foundation/tags/tagtext.h"
#include "tagdialogs/base/commonparam.h"

#include <vector>

// The text of a tag dialog, built without any widget: the dialog's attributes
// in their fixed order, then the common attributes, then the empty-element
// suffix. The form binds its controls to the fields; an attribute whose field is
// not in use is never written, whatever its control holds.
struct TAttrField {
    enum Kind {
        Text,     // free text and numbers: written as typed
        Keyword,  // keyword values (ALIGN, CLEAR, colours): value letter case converted
        Boolean,  // a bare attribute (name alone, or name="name" in XHTML mode)
    };
    SjisString name; // upper case
    Kind kind = Text;
    bool use = false;
    SjisString value;
    // Form controls and frames: in XHTML mode ID follows with the same value,
    // and a re-edited ID fills this field (the later of the two wins).
    bool idInXhtml = false;
};

class TTagModel {
public:
    TTagModel(const char* element, bool hasEndTag);
    virtual ~TTagModel() = default;

    SjisString Element;   // upper case
    bool HasEndTag = true;
    std::vector<TAttrField> Fields;
    TCommonParam Common;

    TAttrField& AddField(const char* name, TAttrField::Kind kind = TAttrField::Text);
    TAttrField& AddField(const SjisString& upperName, TAttrField::Kind kind = TAttrField::Text);
    TAttrField* Field(const SjisString& upperName);
    const TAttrField* Field(const SjisString& upperName) const;
    TAttrField& FieldOf(const char* upperName);

    // "<" + element + own attributes + common attributes + suffix + ">".
    virtual SjisString StartTag(const TTagTextSettings& s) const;
    // "</element>", or "<!--**nothing**-->" for an element without end tag.
    virtual SjisString EndTag(const TTagTextSettings& s) const;

    // The model's own attributes (each led by a blank), in field order.
    SjisString FieldAttributes(const TTagTextSettings& s) const;
    // One field's attribute text under the given name (its ID too, when it
    // carries one in XHTML mode); empty when the field is not in use.
    SjisString FieldText(const TTagTextSettings& s, const TAttrField& f, const SjisString& name) const;

    // Re-edit: every field starts unused; each attribute of the parsed tag fills
    // its field, or travels in Common when the dialog has no field for it.
    virtual void FillFrom(const TTagTextSettings& s, const THTMLAnalyzer& parsed);

protected:
    // A dialog with rules of its own takes an attribute here first; true when taken.
    virtual bool TakeAttribute(const SjisString& upperName, const SjisString& value, bool hadValue);
    // Whether the tag being filled is read in XHTML mode.
    bool FillingXhtml() const { return m_fillingXhtml; }

private:
    bool m_fillingXhtml = false;
};

// The end-tag answer of a dialog whose element has no end tag.
inline const SjisString& NothingEndTag()
{
    static const SjisString marker(kNothingMarker);
    return marker;
}

// How OK puts a dialog's text into the document.
enum class TagInsertWay {
    Replace, // re-edit: the start tag replaces the selected tag
    Wrap,    // start and end tag around the selection
    Single,  // the start tag alone beside the selection
};
TagInsertWay DecideTagInsertWay(bool reEdit, const SjisString& endText);

// The text the preview shows: the start tag alone, or start + "★" + end.
SjisString TagPreviewText(bool reEdit, const SjisString& startText, const SjisString& endText);
