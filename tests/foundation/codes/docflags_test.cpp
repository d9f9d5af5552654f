/*
 * Checks how a document's character code, line-end kind and two mode bits are packed into one int,
 * and which values are chosen when a document is loaded, created or scanned for an XML
 * declaration. The functions that take and return plain flags come first, with tables where there
 * are many inputs. The last test turns to the overloads that find the flags themselves: they work
 * on the active editor's tag until an access pair is registered, which then takes over. That
 * registration outlasts the call that makes it, so the test has to clear it again.
 */
#include "foundation/codes/docflags.h"
#include "foundation/codes/kanjicode.h"
#include "foundation/codes/textfile.h"
#include "tests/foundation/codes/codes_testutil.h"
#include "foundation/fakemainform.h"
#include "platform/editor/editor.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

namespace {

TEST(DocumentFlags, SettersReplaceOnlyTheirBits)
{
    int flags = kFlagForcedFreeCaret | kFlagXHTML;
    flags = SetCharCode(dcUtf16LE, flags);
    flags = SetLineEndCode(deLf, flags);
    // The mode bits are the low two, the line end starts at bit 2 and the character code at bit 4.
    // With deLf as 2 and dcUtf16LE as 5 this is 0x03 + 0x08 + 0x50 = 0x5B.
    EXPECT_EQ(flags, 0x01 | 0x02 | (2 << 2) | (5 << 4));
    EXPECT_EQ(GetCharCode(flags), dcUtf16LE);
    EXPECT_EQ(GetLineEndCode(flags), deLf);
    flags = SetLineEndCode(deCr, flags); // the XHTML bit stays
    EXPECT_TRUE(IsXHTMLMode(flags));
    EXPECT_TRUE(IsForcedFreeCaret(flags));
    EXPECT_EQ(GetCharCode(flags), dcUtf16LE);
    flags = SetXHTMLMode(false, flags);
    EXPECT_FALSE(IsXHTMLMode(flags));
    EXPECT_EQ(GetLineEndCode(flags), deCr);
    // Bits above the low byte are left alone.
    EXPECT_EQ(SetCharCode(dcJis, 0x300) & 0x300, 0x300);
}

struct DetectDocCase {
    const char* name;
    std::string text;
    // -1 leaves the choice to detection and -2 marks text that must not be converted, which gives
    // zero flags. Another value is taken as the code itself, unless a load code overrides it.
    int knownCode;
    // Zero means no override; otherwise the value is the code plus one, so 1 is dcShiftJis (0) and
    // 3 is dcEuc (2). convRetKindLoad is shifted the same way: 3 is deLf (2).
    int convKindLoad;
    int convRetKindLoad;
    bool loadToConv;
    int code;
    int lineEnd;
};
// GoogleTest finds this overload by argument lookup and prints the case name on failure instead of
// the raw bytes of the struct.
void PrintTo(const DetectDocCase& c, std::ostream* os) { *os << c.name; }

class DetectDocument : public ::testing::TestWithParam<DetectDocCase> {};

TEST_P(DetectDocument, GivesCodeAndLineEnd)
{
    const DetectDocCase& c = GetParam();
    TextCodeOptions o;
    o.ConvKindLoad = c.convKindLoad;
    o.ConvRetKindLoad = c.convRetKindLoad;
    o.LoadToConv = c.loadToConv;
    const int flags = DetectDocumentCode(c.text, c.knownCode, o);
    EXPECT_EQ(GetCharCode(flags), c.code);
    EXPECT_EQ(GetLineEndCode(flags), c.lineEnd);
    // Detection fills in only the code and the line end; the two mode bits must come out clear.
    EXPECT_EQ(flags & 0x03, 0);
}

// Where nothing decides, the answer falls back to Shift-JIS and CRLF, both of which are 0. The
// order of precedence shows in the later rows: a known code beats the bytes, a load code beats the
// known code, and -2 beats even load codes of 3 and 3.
INSTANTIATE_TEST_SUITE_P(Table, DetectDocument,
    ::testing::Values(
        DetectDocCase { "empty", "", -1, 0, 0, true, dcShiftJis, deCrLf },
        DetectDocCase { "sjis_crlf", hx("8A BF 0D 0A"), -1, 0, 0, true, dcShiftJis, deCrLf },
        DetectDocCase { "jis_lf", hx("1B '$B' 34 41 1B '(J' 0A"), -1, 0, 0, true, dcJis, deLf },
        DetectDocCase { "old_jis", hx("1B '$@' 34 41 1B '(J'"), -1, 0, 0, true, dcJis, deCrLf },
        DetectDocCase { "euc_cr", hx("B4 C1 BB FA 0D 'x'"), -1, 0, 0, true, dcEuc, deCr },
        DetectDocCase { "undecided_is_sjis", hx("A4 A2 A4 A4"), -1, 0, 0, true, dcShiftJis, deCrLf },
        DetectDocCase { "binary_is_sjis", hx("00 01"), -1, 0, 0, true, dcShiftJis, deCrLf },
        DetectDocCase { "euc_with_conversion_off", hx("B4 C1 BB FA"), -1, 0, 0, false, dcShiftJis, deCrLf },
        DetectDocCase { "known_code_wins_over_detection", hx("B4 C1 BB FA 0A"), dcUtf16LE, 0, 0, true, dcUtf16LE, deLf },
        // A Shift-JIS file recorded as EUC when the load code says so.
        DetectDocCase { "load_code_euc", hx("8A BF 0D 0A"), -1, 3, 0, true, dcEuc, deCrLf },
        DetectDocCase { "load_code_beats_known_code", "x", dcUtf8, 1, 0, true, dcShiftJis, deCrLf },
        DetectDocCase { "load_line_end_lf", "a\r\nb", -1, 0, 3, true, dcShiftJis, deLf },
        DetectDocCase { "no_conversion_is_zero", hx("B4 C1 0A"), -2, 3, 3, true, dcShiftJis, deCrLf }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KnownCode, FromTheLoadResult)
{
    // These results are what DetectDocumentCode takes as knownCode: plain text still needs
    // detection, while a decoded Unicode file has already named its code.
    EXPECT_EQ(KnownCodeForLoadResult(tlPlain), -1);
    EXPECT_EQ(KnownCodeForLoadResult(tlUtf16Bom), dcUtf16LE);
    EXPECT_EQ(KnownCodeForLoadResult(tlUtf8Bom), dcUtf8);
    EXPECT_EQ(KnownCodeForLoadResult(tlUtf8), dcUtf8N);
    EXPECT_EQ(KnownCodeForLoadResult(tlNulReplaced), -2);
}

struct LoadedTextCase {
    const char* name;
    std::string text;
    int loadResult;
    bool loadToConv;
    std::string expected;
};
void PrintTo(const LoadedTextCase& c, std::ostream* os) { *os << c.name; }

class LoadedText : public ::testing::TestWithParam<LoadedTextCase> {};

TEST_P(LoadedText, BecomesShiftJisWithCrlf)
{
    const LoadedTextCase& c = GetParam();
    TextCodeOptions o;
    o.LoadToConv = c.loadToConv;
    // The load result matters as much as the bytes: after a Unicode decode the text is already
    // Shift-JIS, so only its line breaks may still change.
    EXPECT_BYTES(ConvertLoadedText(c.text, o, c.loadResult).bytes(), c.expected);
}

// In euc_lf the pairs B4 C1 and BB FA become 8A BF and 8E 9A, and each 0A grows to 0D 0A. With
// conversion off even the lone 0A stays, so the switch covers line breaks as well as characters.
INSTANTIATE_TEST_SUITE_P(Table, LoadedText,
    ::testing::Values(
        LoadedTextCase { "euc_lf", hx("B4 C1 0A BB FA 0A"), tlPlain, true, hx("8A BF 0D 0A 8E 9A 0D 0A") },
        LoadedTextCase { "jis_cr", hx("1B '$B' 34 41 1B '(J' 0D 'a'"), tlPlain, true, hx("8A BF 0D 0A 'a'") },
        // Mixed breaks all become CRLF (no blank lines added).
        LoadedTextCase { "mixed_breaks", "a\nb\r\nc\rd", tlPlain, true, "a\r\nb\r\nc\r\nd" },
        // Shift-JIS from a Unicode decode is not detected again: the IBM
        // extension FA40 would pass for EUC and be garbled.
        LoadedTextCase { "unicode_decoded_not_redetected", hx("FA 40 8A BF 0A"), tlUtf8, true, hx("FA 40 8A BF 0D 0A") },
        LoadedTextCase { "raw_ibm_extension_is_detected_as_euc", hx("FA 40"), tlPlain, true, hx("FA 40") },
        LoadedTextCase { "conversion_off_unchanged", hx("B4 C1 0A"), tlPlain, false, hx("B4 C1 0A") }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NewDocument, FlagsFromTheNewDocumentOptions)
{
    TextCodeOptions o;
    o.ConvKind = dcEuc; // not shifted by one like the load code
    o.ConvRetKind = deLf;
    o.DefaultXHTML = true;
    const int flags = NewDocumentFlags(o);
    EXPECT_EQ(GetCharCode(flags), dcEuc);
    EXPECT_EQ(GetLineEndCode(flags), deLf);
    EXPECT_TRUE(IsXHTMLMode(flags));
    EXPECT_FALSE(IsForcedFreeCaret(flags));
}

TEST(XhtmlDetection, OnlyAnExactLowerCaseDeclaration)
{
    TextCodeOptions on;
    TextCodeOptions off;
    off.AutoXHTML = false;
    const int base = SetCharCode(dcUtf8, 0);
    EXPECT_TRUE(IsXHTMLMode(DetectXHTMLMode("<?xml version=\"1.0\"?>", base, on)));
    // The XHTML bit is set beforehand so that a failed match is seen to clear it, not merely to
    // leave it unset. A text shorter than the declaration, as in the next check, clears it too.
    EXPECT_FALSE(IsXHTMLMode(DetectXHTMLMode("<?XML version=\"1.0\"?>", base | kFlagXHTML, on)));
    EXPECT_FALSE(IsXHTMLMode(DetectXHTMLMode("<?x", base | kFlagXHTML, on)));
    // With AutoXHTML off the flags come back as they went in, even though the text has no
    // declaration.
    EXPECT_EQ(DetectXHTMLMode("<html>", base | kFlagXHTML, off), base | kFlagXHTML);
    EXPECT_EQ(GetCharCode(DetectXHTMLMode("<?xml", base, on)), dcUtf8);

}

class ActiveDocumentFlags : public TempFoldersTest {};

TEST_F(ActiveDocumentFlags, XhtmlModeOfTheActiveEditorLivesInItsTag)
{
    // Without an active document the getter answers false and the setter must simply return.
    EXPECT_FALSE(IsXHTMLMode()); // no main window: no active document
    SetXHTMLMode(true);

    TFakeMainForm form(tempPath(QString()));
    TEditor first;
    TEditor second;
    form.editors = { &first, &second };
    form.documentPaths = { QStringLiteral("(無題)"), QStringLiteral("(無題)") };
    // Tab 1 selects the second editor, so the first serves as a control whose tag must never
    // change.
    form.activeTab = 1;
    const int base = SetCharCode(dcEuc, 0) | SetLineEndCode(deCr, 0) | kFlagForcedFreeCaret;
    first.SetTag(base);
    second.SetTag(base);

    second.SetText(SjisString("<?xml version=\"1.0\"?>\r\n<html>"));
    TextCodeOptions on;
    DetectXHTMLMode(on);
    EXPECT_TRUE(IsXHTMLMode());
    EXPECT_EQ(second.Tag(), base | kFlagXHTML);
    EXPECT_EQ(first.Tag(), base);
    SetXHTMLMode(false);
    EXPECT_EQ(second.Tag(), base);

    // The tag starts with the XHTML bit on, so the upper-case declaration has to switch it off. In
    // the step after it the text does match, and only AutoXHTML being off keeps the bit clear.
    second.SetText(SjisString("<?XML?>"));
    second.SetTag(base | kFlagXHTML);
    DetectXHTMLMode(second, on);
    EXPECT_FALSE(IsXHTMLMode(second));
    TextCodeOptions off;
    off.AutoXHTML = false;
    second.SetText(SjisString("<?xml?>"));
    DetectXHTMLMode(off);
    EXPECT_FALSE(IsXHTMLMode());

    // The editor overloads rewrite the code and line-end fields inside the tag; the caret bit set
    // through base has to survive both calls.
    SetCharCode(second, dcUtf8N);
    SetLineEndCode(second, deLf);
    EXPECT_EQ(GetCharCode(second), dcUtf8N);
    EXPECT_EQ(GetLineEndCode(second), deLf);
    EXPECT_TRUE(IsForcedFreeCaret(second.Tag()));

    // A registered access wins over the active editor.
    int registered = base;
    // Both functions capture a local by reference, so they must be unregistered before this test
    // returns.
    SetActiveDocumentFlagsAccess([&] { return registered; }, [&](int f) { registered = f; });
    DetectXHTMLMode("<?xml?>", on);
    EXPECT_TRUE(IsXHTMLMode());
    EXPECT_EQ(registered, base | kFlagXHTML);
    // The editor's bit was already clear, which shows that detection wrote to the registered flags
    // alone.
    EXPECT_FALSE(IsXHTMLMode(second));
    SetXHTMLMode(false);
    EXPECT_EQ(registered, base);
    // Passing empty functions hands control back to the active editor, as the following set and
    // check confirm.
    SetActiveDocumentFlagsAccess({}, {});
    SetXHTMLMode(true);
    EXPECT_TRUE(IsXHTMLMode(second));
}

} // namespace
