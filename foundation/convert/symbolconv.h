#pragma once

// Special characters and their HTML or JavaScript escapes: thirteen rules, each
// with a forward and a reverse replacement, applied in a fixed order so that
// nothing is escaped twice.

#include "platform/text/sjisstring.h"

#include <QString>
#include <array>

constexpr int kSymbolRuleCount = 13;

// Rule numbers, in the list's order.
enum TSymbolRule : int {
    srLt = 0,          // <  ⇔ &lt;
    srGt = 1,          // >  ⇔ &gt;
    srAmp = 2,         // &  ⇔ &amp;
    srQuot = 3,        // "  ⇔ &quot;
    srApos = 4,        // '  ⇔ &apos;
    srNbsp = 5,        // blank ⇔ &nbsp;
    srBrUpper = 6,     // CRLF ⇔ <BR>CRLF
    srBrLower = 7,     // CRLF ⇔ <br>CRLF
    srBrCapital = 8,   // CRLF ⇔ <Br>CRLF
    srBrXhtml = 9,     // CRLF ⇔ <br />CRLF
    srBackslash = 10,  // \  ⇔ two backslashes
    srSlash = 11,      // /  ⇔ \/
    srJsQuot = 12,     // "  ⇔ \"
};

using TSymbolRuleSet = std::array<bool, kSymbolRuleCount>;

// The list caption of a rule: the text replaced, " → " and its replacement, a
// blank shown as "[半角スペース]" and a line break as "改行" ("< → &lt;";
// reversed "&lt; → <").
QString SymbolRuleCaption(int rule, bool reverse);

// Applies every rule that is on, each once and replacing all its occurrences
// without regard to letter case (matched at character starts only), in the
// order forward 2, 0, 1, 3-12 or reverse 4-9, 11, 12, 10, 0, 1, 3, 2.
SjisString ConvertSymbols(const SjisString& text, const TSymbolRuleSet& rules, bool reverse);

// The presets of the dialog. HTML: rules 0-5 and the line-break rule of the
// document (9 in XHTML mode, else 6, 7 or 8 for element-name case 0 upper,
// 1 lower, 2 capitalised). JavaScript: rules 10-12.
TSymbolRuleSet SymbolHtmlPreset(bool xhtml, int elementCase);
TSymbolRuleSet SymbolJavaPreset();
