#include "tagdialogs/base/commonparam.h"

#include "foundation/tags/tagscan.h"
#include "tagdialogs/base/dialogrunner.h"

namespace {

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
    const SjisString keep = TagName;
    *this = source;
    TagName = keep;
}

void TCommonParam::AddOther(const SjisString& name, const SjisString& value)
{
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
    if (UseStyle) {
        SjisString style = Style;
        // Double quotes inside the value would end a double-quoted attribute.
        if (!s.SingleQuote)
            style = tagscan::replaceAll(style, "\"", "'");
        out += AttributeText(s, kStyle, style, false, true);
    }
    if (UseClass)
        out += AttributeText(s, kClass, ClassAttr, false, true);
    if (UseId)
        out += AttributeText(s, kId, Id, false, true);
    if (UseTitle)
        out += AttributeText(s, kTitle, Title, false, true);
    if (UseLang)
        out += AttributeText(s, kLang, Lang, true, true);
    if (UseDir)
        out += AttributeText(s, kDir, Dir, true, true);
    if (UseAccessKey)
        out += AttributeText(s, kAccessKey, AccessKey, true, true);
    if (UseTabIndex)
        out += AttributeText(s, kTabIndex, TabIndex, false, true);
    for (std::size_t i = 0; i < OtherNames.size(); ++i) {
        const SjisString& name = OtherNames[i];
        const SjisString& value = i < OtherValues.size() ? OtherValues[i] : SjisString();
        if (tagscan::equalsNoCase(name, value))
            out += BooleanAttributeText(s, name);
        else
            out += AttributeText(s, name, value, false, true);
    }
    for (std::size_t i = 0; i < EventNames.size(); ++i)
        out += AttributeText(s, EventNames[i], i < EventCode.size() ? EventCode[i] : SjisString(), false, false);
    return out;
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
    return a.OtherNames == b.OtherNames && a.OtherValues == b.OtherValues && a.EventNames == b.EventNames
        && a.EventCode == b.EventCode && a.UseStyle == b.UseStyle && a.UseClass == b.UseClass && a.UseId == b.UseId
        && a.UseTitle == b.UseTitle && a.UseLang == b.UseLang && a.UseDir == b.UseDir
        && a.UseAccessKey == b.UseAccessKey && a.UseTabIndex == b.UseTabIndex && a.Style == b.Style
        && a.ClassAttr == b.ClassAttr && a.Id == b.Id && a.Title == b.Title && a.Lang == b.Lang && a.Dir == b.Dir
        && a.AccessKey == b.AccessKey && a.TabIndex == b.TabIndex && a.TagName == b.TagName;
}

void AddCommonAttribute(const TTagTextSettings& s, const SjisString& upperName, const SjisString& value,
                        TCommonParam& param, bool hadValue)
{
    const SjisString& name = upperName;
    if (name == SjisString("/"))
        return;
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
        if (name == *slot.name) {
            param.*slot.use = true;
            param.*slot.value = value;
            return;
        }
    }
    if (name.size() > 3 && upperByte(name[0]) == 'O' && upperByte(name[1]) == 'N') {
        SjisString event;
        if (s.XHTML) {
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
        param.AddEvent(event, hadValue ? value : SjisString());
        return;
    }
    param.AddOther(name, hadValue ? value : name);
}
