/*
 * Saves documents to real files and loads them again, comparing both the bytes on disk and the
 * text in memory. In memory a converted text is Shift-JIS with CRLF; the flags remember which code
 * and line end the file had, and a save uses them to go back. The tests cover the combinations of
 * code and line end, characters that exist only in some codes, and the load options that change
 * what is recorded. The rest deals with loss: what a load could not keep, what a save could not
 * write, and the questions shown for both.
 */
#include "foundation/codes/docflags.h"
#include "foundation/codes/documentio.h"
#include "foundation/codes/textfile.h"
#include "tests/foundation/codes/codes_testutil.h"
#include "tests/support/testenv.h"
#include "platform/ui/messagebox.h"

namespace {

// Passes the length explicitly because fixtures may contain 00 bytes, at which a conversion from a
// C string would stop.
QByteArray qb(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

// The editor text of the fixture: "a漢字" CRLF "b" CRLF (漢字 decides EUC on reading).
const std::string kEditorText = hx("'a' 8A BF 8E 9A 0D 0A 'b' 0D 0A");

// The fixture's body bytes in each code, with B standing for the line break.
std::string fileBytes(int code, int lineEnd)
{
    const bool wide = code == dcUtf16LE;
    // In UTF-16LE a break character takes two bytes like any other, low byte first, so CRLF is 0D
    // 00 0A 00.
    const std::string br = lineEnd == deCrLf ? (wide ? hx("0D 00 0A 00") : hx("0D 0A"))
        : lineEnd == deCr                    ? (wide ? hx("0D 00") : hx("0D"))
                                             : (wide ? hx("0A 00") : hx("0A"));
    switch (code) {
    case dcShiftJis:
        return hx("'a' 8A BF 8E 9A") + br + "b" + br;
    case dcJis:
        return hx("'a' 1B '$B' 34 41 3B 7A 1B '(J'") + br + "b" + br;
    case dcEuc:
        return hx("'a' B4 C1 BB FA") + br + "b" + br;
    case dcUtf8:
        return hx("EF BB BF 'a' E6 BC A2 E5 AD 97") + br + "b" + br;
    case dcUtf8N:
        return hx("'a' E6 BC A2 E5 AD 97") + br + "b" + br;
    // The remaining case is UTF-16LE: the mark FF FE, then 'a', U+6F22 and U+5B57, each with its
    // low byte first.
    default:
        return hx("FF FE 'a' 00 22 6F 57 5B") + br + hx("'b' 00") + br;
    }
}

struct RoundTripCase {
    int code;
    int lineEnd;
};
void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << CharCodeName(c.code).toStdString() << " / " << LineEndName(c.lineEnd).toStdString();
}

// Uses WithParamInterface and not TestWithParam because TempFoldersTest already brings in the
// GoogleTest base class, which may be inherited only once.
class RoundTrip : public TempFoldersTest, public ::testing::WithParamInterface<RoundTripCase> {};

// Comparing the file with fixed bytes comes before loading, because a save and a load that were
// wrong in matching ways would still give the same text back.
TEST_P(RoundTrip, SavesThePrescribedBytesAndReadsThemBack)
{
    const RoundTripCase& c = GetParam();
    const QString path = tempPath(QStringLiteral("doc.html"));
    const int flags = SetCharCode(c.code, 0) | SetLineEndCode(c.lineEnd, 0);

    SaveDocumentFile(path, SjisString(kEditorText), flags);
    EXPECT_BYTES(readAll(path).toStdString(), fileBytes(c.code, c.lineEnd));

    // Default options are used, so the code and line end must be recovered from the file alone and
    // not from the flags it was saved with.
    const LoadedDocument doc = LoadDocumentFile(path, TextCodeOptions {});
    EXPECT_BYTES(doc.Text.bytes(), kEditorText);
    EXPECT_EQ(GetCharCode(doc.Flags), c.code);
    EXPECT_EQ(GetLineEndCode(doc.Flags), c.lineEnd);
    EXPECT_FALSE(doc.lossy());

    // Saved again with the flags it was read with: the same bytes.
    SaveDocumentFile(path, doc.Text, doc.Flags);
    EXPECT_BYTES(readAll(path).toStdString(), fileBytes(c.code, c.lineEnd));
}

// Builds the full product of codes and line ends from the two counts, so a larger count adds cases
// without a change here.
std::vector<RoundTripCase> everyCodeAndLineEnd()
{
    std::vector<RoundTripCase> all;
    for (int code = 0; code < kDocCharCodeCount; ++code)
        for (int lineEnd = 0; lineEnd < kDocLineEndCount; ++lineEnd)
            all.push_back({ code, lineEnd });
    return all;
}

std::string roundTripName(const ::testing::TestParamInfo<RoundTripCase>& info)
{
    // Both arrays are indexed by the constants and must keep their order and cover both counts; a
    // new code needs an entry here and a case in fileBytes. CharCodeName is no substitute, since
    // GoogleTest names may hold only letters, digits and underscores.
    static const char* const codes[] = { "ShiftJis", "Jis", "Euc", "Utf8", "Utf8N", "Utf16LE" };
    static const char* const ends[] = { "CrLf", "Cr", "Lf" };
    return std::string(codes[info.param.code]) + "_" + ends[info.param.lineEnd];
}

INSTANTIATE_TEST_SUITE_P(EveryCode, RoundTrip, ::testing::ValuesIn(everyCodeAndLineEnd()), roundTripName);

class DocumentFiles : public TempFoldersTest {};

// An empty document reads back empty in the code it was saved in: the file of
// a mark alone keeps the mark for the next save (an empty UTF-8N file is an
// empty file, read as Shift-JIS).
TEST_F(DocumentFiles, EmptyDocumentReadsBackEmptyInItsCode)
{
    // Each pair is the code saved and the code expected on reading; they differ only for UTF-8N,
    // which leaves nothing in the file to recognise.
    const std::pair<int, int> cases[] = { { dcUtf8, dcUtf8 }, { dcUtf16LE, dcUtf16LE }, { dcUtf8N, dcShiftJis } };
    for (const auto& [code, readAs] : cases) {
        SCOPED_TRACE(CharCodeName(code).toStdString());
        const QString path = tempPath(QStringLiteral("empty.html"));
        SaveDocumentFile(path, SjisString(), SetCharCode(code, 0));
        const LoadedDocument doc = LoadDocumentFile(path, TextCodeOptions {});
        EXPECT_BYTES(doc.Text.bytes(), "");
        EXPECT_FALSE(doc.lossy());
        EXPECT_EQ(GetCharCode(doc.Flags), readAs);
        // Taken after the first save, so the comparison shows that saving with the loaded flags
        // neither drops a mark nor adds one.
        const QByteArray before = readAll(path);
        SaveDocumentFile(path, doc.Text, doc.Flags);
        EXPECT_EQ(readAll(path), before);
    }
}

// Shift-JIS files that begin with a CP932 extension or user-defined character
// open as Shift-JIS, unchanged, and save back byte for byte.
TEST_F(DocumentFiles, ShiftJisBeginningWithHighLeadsOpensAsShiftJis)
{
    // FB FC is followed by 8B, which settles Shift-JIS; F0 40 and FC 4B are settled by trails that
    // EUC does not have. FA B1 stays undecided and reaches Shift-JIS as the fallback.
    const std::string files[] = { hx("FB FC 8B B4 0D 0A"), hx("FA B1 'a'"), hx("F0 40 0D 0A"),
        hx("'<p>' FC 4B 8A BF") };
    const QString path = tempPath(QStringLiteral("high.html"));
    for (const std::string& bytes : files) {
        SCOPED_TRACE(hexOf(bytes));
        writeAll(path, QByteArray::fromStdString(bytes));
        const LoadedDocument doc = LoadDocumentFile(path, TextCodeOptions {});
        EXPECT_EQ(GetCharCode(doc.Flags), dcShiftJis);
        EXPECT_BYTES(doc.Text.bytes(), bytes);
        SaveDocumentFile(path, doc.Text, doc.Flags);
        EXPECT_BYTES(readAll(path).toStdString(), bytes);
    }
}

TEST_F(DocumentFiles, NecAndIbmExtensionsSurviveShiftJisLoadAndSave)
{
    // ① (NEC row 13), ∵ (NEC), 纊 (NEC-selected IBM), ⅰ and 纊 (IBM), ¬, a user-defined character.
    const std::string bytes = hx("87 40 87 9A ED 40 FA 40 FA 5C 81 CA F0 40 0D 0A");
    const QString path = tempPath(QStringLiteral("ext.txt"));
    writeAll(path, qb(bytes));
    const LoadedDocument doc = LoadDocumentFile(path, TextCodeOptions {});
    // ED 40 and FA 5C are two byte forms of one character, so a detour through Unicode could not
    // have kept them apart. Equal bytes show that Shift-JIS text is passed on directly.
    EXPECT_BYTES(doc.Text.bytes(), bytes);
    EXPECT_EQ(GetCharCode(doc.Flags), dcShiftJis);
    SaveDocumentFile(path, doc.Text, doc.Flags);
    EXPECT_BYTES(readAll(path).toStdString(), bytes);
}

TEST_F(DocumentFiles, NecRowsTravelThroughJisAndEuc)
{
    const SjisString text(hx("87 40 ED 40 0D 0A"));
    const QString path = tempPath(QStringLiteral("nec.txt"));
    for (int code : { dcJis, dcEuc }) {
        // These rows still fit the 94 rows of JIS: lead 87 maps to 2D and lead ED to 79, both
        // below the limit of 7E. Nothing is counted as lost and the text returns unchanged.
        EXPECT_EQ(CountUncarriable(text, SetCharCode(code, 0)), 0);
        SaveDocumentFile(path, text, SetCharCode(code, 0));
        const LoadedDocument doc = LoadDocumentFile(path, TextCodeOptions {});
        EXPECT_BYTES(doc.Text.bytes(), text.bytes()) << code;
    }
}

TEST_F(DocumentFiles, ExtensionsAndUserDefinedCharactersSurviveUtf8)
{
    // ① (NEC), ⅰ (IBM) and a user-defined character travel through Unicode unchanged.
    const SjisString text(hx("87 40 FA 40 F0 40 F9 FC 0D 0A"));
    const QString path = tempPath(QStringLiteral("ext8.txt"));
    for (int code : { dcUtf8, dcUtf8N, dcUtf16LE }) {
        // The three Unicode forms differ in mark and unit size but share the character mapping, so
        // the same bytes must return from each of them.
        SaveDocumentFile(path, text, SetCharCode(code, 0));
        const LoadedDocument doc = LoadDocumentFile(path, TextCodeOptions {});
        EXPECT_BYTES(doc.Text.bytes(), text.bytes()) << code;
        EXPECT_FALSE(doc.lossy());
    }
}

TEST_F(DocumentFiles, HalfWidthKanaKeepTheirWidthExceptInJis)
{
    // ｶﾞ beside 字 (which makes the EUC file decide as EUC).
    const SjisString text(hx("B6 DE 8E 9A 0D 0A"));
    const QString path = tempPath(QStringLiteral("kana.txt"));
    // JIS is left out of the loop because it is the one code that changes this text; it is checked
    // separately below.
    for (int code : { dcShiftJis, dcEuc, dcUtf8, dcUtf8N, dcUtf16LE }) {
        SaveDocumentFile(path, text, SetCharCode(code, 0));
        const LoadedDocument doc = LoadDocumentFile(path, TextCodeOptions {});
        EXPECT_BYTES(doc.Text.bytes(), text.bytes()) << code;
        EXPECT_EQ(GetCharCode(doc.Flags), code);
    }
    // PrepareSave yields the bytes without touching the disk. Each kana gets its 8E prefix and 8E
    // 9A becomes BB FA, the pair that lets detection settle on EUC.
    EXPECT_BYTES(PrepareSave(text, SetCharCode(dcEuc, 0)).Text, hx("8E B6 8E DE BB FA 0D 0A"));
    // JIS has no half-width kana: they are written as their full-width forms.
    SaveDocumentFile(path, text, SetCharCode(dcJis, 0));
    EXPECT_BYTES(readAll(path).toStdString(), hx("1B '$B' 25 2C 3B 7A 1B '(J' 0D 0A"));
    // Reading back gives the full-width 83 4B, one character in place of kana and mark, so a save
    // as JIS is not reversible for such text.
    EXPECT_BYTES(LoadDocumentFile(path, TextCodeOptions {}).Text.bytes(), hx("83 4B 8E 9A 0D 0A"));
}

TEST_F(DocumentFiles, MixedBreaksAreReadAsCrlfAndSavedInTheFirstKind)
{
    const QString path = tempPath(QStringLiteral("mixed.txt"));
    // Holds LF, CRLF, CR and LF again. The first one sets the recorded kind, and the save then
    // writes that kind throughout, so the original mixture is not restored.
    writeAll(path, "a\nb\r\nc\rd\n");
    const LoadedDocument doc = LoadDocumentFile(path, TextCodeOptions {});
    EXPECT_EQ(doc.Text.bytes(), "a\r\nb\r\nc\r\nd\r\n");
    EXPECT_EQ(GetLineEndCode(doc.Flags), deLf);
    SaveDocumentFile(path, doc.Text, doc.Flags);
    EXPECT_EQ(readAll(path), "a\nb\nc\nd\n");
}

TEST_F(DocumentFiles, LoadCodeEucRecordsEucAndSavesEuc)
{
    const QString path = tempPath(QStringLiteral("sjis.txt"));
    writeAll(path, qb(hx("8A BF 8E 9A 0D 0A")));
    TextCodeOptions o;
    // 3 is dcEuc plus one. The option changes what is recorded, not how the bytes are read: 8A BF
    // 8E 9A stays as it is in memory and turns into B4 C1 BB FA only on saving.
    o.ConvKindLoad = 3;
    const LoadedDocument doc = LoadDocumentFile(path, o);
    EXPECT_BYTES(doc.Text.bytes(), hx("8A BF 8E 9A 0D 0A"));
    EXPECT_EQ(GetCharCode(doc.Flags), dcEuc);
    SaveDocumentFile(path, doc.Text, doc.Flags);
    EXPECT_BYTES(readAll(path).toStdString(), hx("B4 C1 BB FA 0D 0A"));
}

TEST_F(DocumentFiles, ConversionOffKeepsJisBytesAndWritesThemBack)
{
    const std::string jis = hx("1B '$B' 34 41 1B '(J' 0D 0A");
    const QString path = tempPath(QStringLiteral("jis.txt"));
    writeAll(path, qb(jis));
    TextCodeOptions o;
    // With conversion off the escapes stay in the text as ordinary bytes. The file is recorded as
    // Shift-JIS, the code that is written without conversion, which is why the same bytes come out
    // again.
    o.LoadToConv = false;
    const LoadedDocument doc = LoadDocumentFile(path, o);
    EXPECT_BYTES(doc.Text.bytes(), jis);
    EXPECT_EQ(GetCharCode(doc.Flags), dcShiftJis);
    SaveDocumentFile(path, doc.Text, doc.Flags);
    EXPECT_BYTES(readAll(path).toStdString(), jis);
}

TEST_F(DocumentFiles, NulFileLoadsUnconvertedWithZeroFlagsAndIsLossy)
{
    const QString path = tempPath(QStringLiteral("nul.bin"));
    writeAll(path, qb(hx("B4 C1 00 0A")));
    TextCodeOptions o;
    // Set to show that it has no effect: a file with a NUL keeps zero flags even when a load code
    // asks for EUC.
    o.ConvKindLoad = 3;
    const LoadedDocument doc = LoadDocumentFile(path, o);
    // The NUL becomes a space and counts as one loss. B4 C1 stays unconverted and the LF is not
    // widened to CRLF.
    EXPECT_BYTES(doc.Text.bytes(), hx("B4 C1 20 0A"));
    EXPECT_EQ(doc.Flags, 0);
    EXPECT_EQ(doc.Lost, 1);
    EXPECT_TRUE(LossyLoadMessage(path, doc).contains(QStringLiteral("NUL")));
}

TEST_F(DocumentFiles, LossyLoadMessageTellsCountAndLine)
{
    const QString path = tempPath(QStringLiteral("euro.txt"));
    // A plain UTF-8 text with two euro signs, which Shift-JIS cannot hold. Both stand on the
    // second line, so the count and the line number in the message are both 2.
    writeAll(path, "x\r\n\xE2\x82\xAC y \xE2\x82\xAC\r\n");
    const LoadedDocument doc = LoadDocumentFile(path, TextCodeOptions {});
    EXPECT_EQ(doc.Lost, 2);
    const QString message = LossyLoadMessage(path, doc);
    EXPECT_TRUE(message.contains(QStringLiteral("2 個"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("2 行目"))) << message.toStdString();
    EXPECT_TRUE(message.contains(path));
    EXPECT_EQ(LossyLoadMessage(path, LoadedDocument {}), QString());

    // Saving it over the file asks first; saving elsewhere does not.
    EXPECT_TRUE(CheckBeforeSave(doc.Text, doc.Flags, doc.lossy(), true, path).Ask);
    // The fourth argument says whether the save replaces the file that was loaded. Replacing it
    // would make the loss permanent, whereas a save elsewhere leaves the original on disk.
    EXPECT_FALSE(CheckBeforeSave(doc.Text, doc.Flags, doc.lossy(), false, path).Ask);
}

TEST_F(DocumentFiles, LossyLoadShowsOneMessageAndSaveAsksThroughTheHelper)
{
    const QString path = tempPath(QStringLiteral("euro.txt"));
    writeAll(path, "\xE2\x82\xAC");
    const LoadedDocument doc = LoadDocumentFile(path, TextCodeOptions {});
    {
        // Answers message boxes while it is in scope and records them, so no real dialog blocks
        // the test. Each answer gets its own block, which also gives each its own list of
        // requests.
        ui::ScopedMessageResponder answer(QMessageBox::Ok);
        ShowLossyLoadMessage(nullptr, path, doc);
        ShowLossyLoadMessage(nullptr, path, LoadedDocument {}); // nothing lost: nothing shown
        // Asserted, not merely expected, because the next checks index the first request.
        ASSERT_EQ(answer.requests().size(), 1u);
        EXPECT_EQ(answer.requests()[0].content, LossyLoadMessage(path, doc));
        EXPECT_EQ(answer.requests()[0].icon, QMessageBox::Warning);
    }
    // The text itself could be written without loss in its own code; it is the loss at load time,
    // passed as doc.lossy(), that raises the question.
    const SaveQuestion q = CheckBeforeSave(doc.Text, doc.Flags, doc.lossy(), true, path);
    {
        ui::ScopedMessageResponder answer(QMessageBox::No);
        EXPECT_FALSE(ConfirmSave(nullptr, q));
        ASSERT_EQ(answer.requests().size(), 1u);
        EXPECT_EQ(answer.requests()[0].content, q.Message);
    }
    {
        ui::ScopedMessageResponder answer(QMessageBox::Yes);
        EXPECT_TRUE(ConfirmSave(nullptr, q));
        // A default question has nothing to ask, so ConfirmSave must answer true at once;
        // otherwise a normal save would be refused or interrupted.
        EXPECT_TRUE(ConfirmSave(nullptr, SaveQuestion {}));
        EXPECT_EQ(answer.requests().size(), 1u); // nothing asked when there is nothing to ask
    }
    EXPECT_EQ(FileOpenErrorMessage(QStringLiteral("/a/b.html")), QStringLiteral("ファイル /a/b.html はオープンできませんでした。"));
}

TEST_F(DocumentFiles, InsertedFileIsConvertedAndItsCodeIgnored)
{
    const QString path = tempPath(QStringLiteral("part.txt"));
    writeAll(path, qb(hx("B4 C1 BB FA 0A")));
    const LoadedDocument doc = LoadFileForInsert(path, TextCodeOptions {});
    EXPECT_BYTES(doc.Text.bytes(), hx("8A BF 8E 9A 0D 0A"));
    // The bytes are detected as EUC with LF, yet the flags stay 0, so inserting a file cannot
    // change the code of the document that receives it.
    EXPECT_EQ(doc.Flags, 0);
}

struct UncarriableCase {
    const char* name;
    std::string text;
    int code;
    int count;
};
void PrintTo(const UncarriableCase& c, std::ostream* os) { *os << c.name; }

class Uncarriable : public ::testing::TestWithParam<UncarriableCase> {};

TEST_P(Uncarriable, CountsWhatTheCodeCannotHold)
{
    const UncarriableCase& c = GetParam();
    const int flags = SetCharCode(c.code, 0);
    EXPECT_EQ(CountUncarriable(SjisString(c.text), flags), c.count);
    // The lossy argument is false, so the question depends only on what the target code cannot
    // hold and Ask must agree with the count.
    const SaveQuestion q = CheckBeforeSave(SjisString(c.text), flags, false, true, QStringLiteral("/tmp/x.html"));
    EXPECT_EQ(q.Ask, c.count > 0);
    EXPECT_EQ(q.Uncarriable, c.count);
}

// Pairs count once and half-width kana count by byte: B6 DE and A1 make 3 in JIS, although the
// first two would be written as one character. F0 40 counts for JIS because lead F0 would need row
// 7F, one past the last row 7E. In euc_stray_bytes 80, A0 and FD count singly, while the 7E in 88
// 7E belongs to a valid pair and is not looked at alone. A lead without its trail is one loss in
// UTF-16.
INSTANTIATE_TEST_SUITE_P(Table, Uncarriable,
    ::testing::Values(UncarriableCase { "jis_plain_kanji", hx("8A BF 'a'"), dcJis, 0 },
        UncarriableCase { "jis_halfwidth_kana", hx("8A BF B6 DE 'a' A1"), dcJis, 3 },
        UncarriableCase { "euc_halfwidth_kana_fine", hx("B6 DE A1"), dcEuc, 0 },
        UncarriableCase { "jis_user_defined", hx("F0 40 8A BF F9 FC"), dcJis, 2 },
        UncarriableCase { "euc_ibm_extension", hx("FA 40 FC 4B"), dcEuc, 2 },
        UncarriableCase { "euc_stray_bytes", hx("80 'a' A0 FD"), dcEuc, 3 },
        UncarriableCase { "euc_trail_7e_not_a_stray", hx("88 7E"), dcEuc, 0 },
        UncarriableCase { "sjis_holds_everything", hx("F0 40 FA 40 80"), dcShiftJis, 0 },
        UncarriableCase { "utf8_ibm_extension_fine", hx("FA 40 87 40"), dcUtf8, 0 },
        UncarriableCase { "utf8n_user_defined_fine", hx("F0 40 F9 FC"), dcUtf8N, 0 },
        UncarriableCase { "utf16_lone_lead", hx("'a' 8A"), dcUtf16LE, 1 }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
