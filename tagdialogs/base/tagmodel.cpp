/*
 * Holds a tag as a list of attribute fields plus a record of common attributes, and converts it to
 * and from tag text. FillFrom resets both parts and passes each parsed attribute to TakeAttribute,
 * which puts it in a field or declines it. StartTag writes the used fields in list order, then the
 * common attributes. The free functions at the end choose how the text is inserted and previewed,
 * using the end-tag marker to recognise elements without an end tag.
 */
#include "tagdialogs/base/tagmodel.h"

#include "platform/text/cp932codec.h"
#include "tagdialogs/base/reedit.h"

TTagModel::TTagModel(const char* element, bool hasEndTag)
    : Element(element)
    , HasEndTag(hasEndTag)
{
    Common.TagName = Element;
}

TAttrField& TTagModel::AddField(const char* name, TAttrField::Kind kind)
{
    return AddField(SjisString(name), kind);
}

// The reference points into the Fields vector, so a later AddField can invalidate it. Finish
// setting up a field before adding the next.
TAttrField& TTagModel::AddField(const SjisString& upperName, TAttrField::Kind kind)
{
    TAttrField f;
    f.name = upperName;
    f.kind = kind;
    Fields.push_back(f);
    return Fields.back();
}

TAttrField* TTagModel::Field(const SjisString& upperName)
{
    for (TAttrField& f : Fields)
        if (f.name == upperName)
            return &f;
    return nullptr;
}

const TAttrField* TTagModel::Field(const SjisString& upperName) const
{
    for (const TAttrField& f : Fields)
        if (f.name == upperName)
            return &f;
    return nullptr;
}

// For names the caller knows to exist; use Field where an attribute may be absent.
TAttrField& TTagModel::FieldOf(const char* upperName)
{
    TAttrField* f = Field(SjisString(upperName));
    Q_ASSERT(f);
    return *f;
}

SjisString TTagModel::FieldAttributes(const TTagTextSettings& s) const
{
    SjisString out;
    for (const TAttrField& f : Fields)
        out += FieldText(s, f, f.name);
    return out;
}

SjisString TTagModel::FieldText(const TTagTextSettings& s, const TAttrField& f, const SjisString& name) const
{
    SjisString out;
    if (!f.use)
        return out;
    switch (f.kind) {
    case TAttrField::Boolean:
        out += BooleanAttributeText(s, name);
        break;
    case TAttrField::Keyword:
        out += Common.ValueText(s, name, f.value, true, true);
        break;
    case TAttrField::Text:
        out += Common.ValueText(s, name, f.value, false, true);
        break;
    }
    // The ID repeats the field's value: a used NAME field holding "a" yields the NAME text
    // followed by an ID text, also with "a".
    if (f.idInXhtml && s.XHTML)
        out += Common.ValueText(s, SjisString("ID"), f.value, false, true);
    return out;
}

SjisString TTagModel::StartTag(const TTagTextSettings& s) const
{
    SjisString out("<");
    out += ApplyTagCase(s, 1, Element);
    out += FieldAttributes(s);
    out += Common.GetAttributeText(s);
    if (!HasEndTag)
        out += EmptyElementSuffix(s);
    out += '>';
    return out;
}

SjisString TTagModel::EndTag(const TTagTextSettings& s) const
{
    if (!HasEndTag)
        return NothingEndTag();
    SjisString out("</");
    out += ApplyTagCase(s, 1, Element);
    out += '>';
    return out;
}

bool TTagModel::TakeAttribute(const SjisString& upperName, const SjisString& value, bool hadValue)
{
    // ID is handled before the normal lookup, since it belongs to the field that carries it. If no
    // field has idInXhtml, it goes on like any other attribute.
    if (m_fillingXhtml && upperName == SjisString("ID")) {
        for (TAttrField& named : Fields) {
            if (named.idInXhtml) { // one text stands for both; the later wins
                named.use = true;
                named.value = hadValue ? value : SjisString();
                return true;
            }
        }
    }
    TAttrField* f = Field(upperName);
    // A repeated attribute is not the one the dialog edits: it travels in the
    // common record and is written back as it stands.
    if (!f || f->use)
        return false;
    // A Boolean field drops even a parsed value, because the output is built from the name alone.
    f->use = true;
    f->value = (f->kind == TAttrField::Boolean || !hadValue) ? SjisString() : value;
    return true;
}

void TTagModel::FillFrom(const TTagTextSettings& s, const THTMLAnalyzer& parsed)
{
    // TakeAttribute recognises repeats by the use flag, so the flags must be cleared before
    // filling.
    for (TAttrField& f : Fields)
        f.use = false;
    // The common record is rebuilt to drop attributes of an earlier tag; only the element name set
    // by the constructor survives.
    const SjisString tagName = Common.TagName;
    Common = TCommonParam();
    Common.TagName = tagName;
    // Must be set before the fill, as the callback reads it.
    m_fillingXhtml = s.XHTML;
    FillFromParsedTag(s, parsed, Common,
        [this](const SjisString& name, const SjisString& value, bool hadValue) {
            return TakeAttribute(name, value, hadValue);
        });
}

TagInsertWay DecideTagInsertWay(bool reEdit, const SjisString& endText)
{
    // Re-editing is tested first because it replaces only the start tag, even when the element has
    // an end tag.
    if (reEdit)
        return TagInsertWay::Replace;
    if (endText != NothingEndTag())
        return TagInsertWay::Wrap;
    return TagInsertWay::Single;
}

SjisString TagPreviewText(bool reEdit, const SjisString& startText, const SjisString& endText)
{
    if (reEdit || endText == NothingEndTag())
        return startText;
    return startText + Sjis(u"★") + endText;
}
