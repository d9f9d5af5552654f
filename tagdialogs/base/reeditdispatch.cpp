/*
 * Chooses where a parsed tag is edited, and moves its attributes into a record and back into tag
 * text. DispatchReEdit tries the table, then the headings, then falls back to the common
 * attributes. FillFromParsedTag also parses the tag text a second time to keep each value's
 * written bytes in the record's Sources. CommonTagText then joins element name, attribute text and
 * end mark into a start tag.
 */
#include "tagdialogs/base/reedit.h"

#include "tagdialogs/base/commonparam.h"

#include <algorithm>

namespace {

struct Row {
    const char* element;
    const char* handler;
    const char* dialog;
};

// In the order the names are tried.
const Row kTable[] = {
    { "FONT", "ModifyFont", "TFormTagFont" },
    { "A", "ModifyAnchor", "" }, // the dialog depends on NAME
    { "HR", "ModifyHR", "TFormTagHR" },
    { "IMG", "ModifyImage", "TFormTagIMG" },
    { "BR", "ModifyBR", "TFormTagBRClear" },
    { "TABLE", "ModifyTable", "TFormTagTable" },
    { "TR", "ModifyTableRow", "TFormTagTR" },
    { "TD", "ModifyTableCell", "TFormTagTD" },
    { "TH", "ModifyTableCell", "TFormTagTD" },
    { "CAPTION", "ModifyCaption", "TFormTagCaption" },
    { "DIV", "ModifyAlign", "TFormTagAlign" },
    { "P", "ModifyAlign", "TFormTagAlign" },
    { "UL", "ModifyUL", "TFormTagListUL" },
    { "OL", "ModifyOL", "TFormTagListOL" },
    { "BODY", "ModifyBody", "TFormTagBodyOnly" },
    { "FORM", "ModifyForm", "TFormTagForm" },
    { "INPUT", "ModifyInput", "TFormTagInput" },
    { "TEXTAREA", "ModifyTextArea", "TFormTagInput" },
    { "BUTTON", "ModifyButton", "TFormTagInput" },
    { "SELECT", "ModifySelect", "TFormTagInput" },
    { "LABEL", "ModifyLabel", "TFormTagLabel" },
    { "FIELDSET", "ModifyFieldSet", "TFormTagFieldSet" },
    { "LEGEND", "ModifyLegend", "TFormTagLegend" },
    { "OPTION", "ModifyOption", "TFormTagOption" },
    { "FRAMESET", "ModifyFrameSet", "TFormTagFrameSet" },
    { "FRAME", "ModifyFrame", "TFormTagFrame" },
    { "IFRAME", "ModifyIFrame", "TFormTagIFrame" },
    { "SCRIPT", "ModifyScript", "TFormTagScript" },
};

} // namespace

ReEditTarget DispatchReEdit(const THTMLAnalyzer& parsed)
{
    ReEditTarget t;
    if (parsed.AttrCount < 0 || parsed.Names.empty() || parsed.Names[0].empty())
        return t;
    const SjisString& name = parsed.Names[0];
    const std::uint8_t first = name[0];
    if (first == '/' || first == '!' || first == '?' || first == '%')
        return t;
    // Set for the Handler and Common kinds alike, since the common-attributes path needs the
    // element name whichever kind was chosen.
    t.element = name;
    for (const Row& row : kTable) {
        if (name.view() != row.element)
            continue;
        t.kind = ReEditTarget::Handler;
        t.handler = row.handler;
        t.dialog = row.dialog;
        // Index 0 holds the element name, so an attribute is found only at 1 or above. An A tag
        // with both NAME and HREF goes to TFormTagAName, because HREF is not looked at.
        if (name == SjisString("A"))
            t.dialog = parsed.IndexOfName(SjisString("NAME")) > 0 ? "TFormTagAName" : "TFormTagAHref";
        return t;
    }
    // H3 gives level 3 ('3' - '0'); H7 fails the range test and ends as Common.
    if (name.size() == 2 && name[0] == 'H' && name[1] >= '1' && name[1] <= '6') {
        t.kind = ReEditTarget::Handler;
        t.handler = "ModifyHeading";
        t.dialog = "TFormTagH";
        t.level = name[1] - '0';
        return t;
    }
    t.kind = ReEditTarget::Common;
    t.handler = "ModifyCommonAttributes";
    t.dialog = "TFormCommonOption";
    return t;
}

void FillFromParsedTag(const TTagTextSettings& s, const THTMLAnalyzer& parsed, TCommonParam& common,
                       const AttributeTaker& take, SjisString* endMark)
{
    // Names holds the element at index 0, so its last attribute is at size - 1. With AttrCount 3
    // but only 3 names, count becomes 2 and the loop stays within Names.
    const int count = std::min<int>(parsed.AttrCount, static_cast<int>(parsed.Names.size()) - 1);
    // The values as they stand in the tag, before unescaping: what the user
    // leaves alone is written back with these bytes.
    THTMLAnalyzer written(parsed.Text);
    written.Parse(true, false, -1);
    // The two parses are matched by index, so written bytes are recorded only when names and value
    // counts agree; otherwise Sources stays empty.
    const bool sameShape = written.Names == parsed.Names && written.Values.size() == parsed.Values.size();
    common.Sources.clear();
    for (int i = 1; i <= count; ++i) {
        const SjisString& name = parsed.Names[i];
        SjisString value = i < static_cast<int>(parsed.Values.size()) ? parsed.Values[i] : SjisString();
        // The marker tells an attribute without a value from one with an empty value. Both reach
        // take as an empty string, and hadValue keeps them apart.
        const bool hadValue = value.view() != kNothingMarker;
        if (!hadValue)
            value.clear();
        else if (sameShape)
            common.Sources.push_back({ name, value, written.Values[static_cast<std::size_t>(i)] });
        // A "/" never becomes an attribute: the last one sets the end mark, an earlier one is
        // dropped.
        if (name == SjisString("/")) {
            if (i == count && endMark)
                *endMark = SjisString(" /");
            continue;
        }
        if (take && take(name, value, hadValue))
            continue;
        AddCommonAttribute(s, name, value, common, hadValue);
    }
}

SjisString CommonTagText(const TTagTextSettings& s, const SjisString& elementName, const TCommonParam& param,
                         const SjisString& endMark)
{
    // No space is added between the parts. BR with empty attribute text and the end mark " /"
    // gives "<BR />" when the case setting leaves the name in capitals.
    SjisString out("<");
    out += ApplyTagCase(s, 1, elementName);
    out += param.GetAttributeText(s);
    out += endMark;
    out += '>';
    return out;
}

