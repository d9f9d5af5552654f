/*
 * Gathers the current options and the active document's path into one settings value, built afresh
 * on each call, so a caller can use the same values throughout an operation.
 */
#include "foundation/tags/tagtext.h"

#include "foundation/codes/docflags.h"
#include "foundation/mainform.h"
#include "foundation/options.h"

TTagTextSettings CurrentTagTextSettings()
{
    const TLumoOption& o = LumoOption;
    TTagTextSettings s;
    s.TagCase1 = o.TagCase[1];
    s.TagCase2 = o.TagCase[2];
    s.TagCase3 = o.TagCase[3];
    s.SingleQuote = o.SingleQuote;
    s.AutoMeta = o.AutoMeta;
    s.TagIndent = o.TagIndent;
    s.TagIndentCnt = o.TagIndentCnt;
    s.EndLI = o.EndLI;
    s.EndDT = o.EndDT;
    s.EndOPTION = o.EndOPTION;
    s.AutoRelative = o.AutoRelative;
    s.AutoLower = o.AutoLower;
    s.ColorName = o.ColorName;
    s.XHTML = IsXHTMLMode();
    // Without a main form, DocumentPath keeps its default.
    if (IMainForm* form = MainForm())
        s.DocumentPath = form->ActiveDocumentPath();
    return s;
}
