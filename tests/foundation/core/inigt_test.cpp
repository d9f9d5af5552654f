/*
 * Exercises TIniGT, which works on top of an in-memory INI file and adds fences around values,
 * colours in hexadecimal, a default folder and a saved flag. A typical test writes through an
 * object in an inner scope, lets its destruction put the file on disk, and then looks at the raw
 * bytes or reads with a second object. The second object matters, because a value read from the
 * first could come from memory. Tables of cases cover fences, stored lines, colours and
 * hexadecimal values; single tests cover lifetime, encodings and failed writes.
 */
#include "foundation/inigt.h"
#include "platform/sys/sysenv.h"
#include "platform/text/cp932codec.h"
#include "tests/support/testenv.h"
#include "tests/foundation/core/casename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <ostream>

namespace {

const QString S = QStringLiteral("S");

class IniGTTest : public TempFoldersTest {
protected:
    QString iniPath() const { return tempPath(QStringLiteral("test.ini")); }

    // Gives an object bound to test.ini, which need not exist yet. Ownership goes to the caller,
    // and the moment it lets go matters: unsaved changes are written when the object is destroyed.
    std::unique_ptr<TIniGT> make(TIniGTFence fence = fnDoubleQuote) const
    {
        auto ini = std::make_unique<TIniGT>();
        ini->SetFence(fence);
        ini->SetDefaultDir(ddNone);
        ini->SetFileName(iniPath());
        return ini;
    }
};

// ---- fences ---------------------------------------------------------------

struct FenceCase {
    const char* name;
    // Writing and reading have separate fences so that a file written in one style can be read in
    // another.
    TIniGTFence writeFence;
    TIniGTFence readFence;
    QString value;
    QString expectedOnDisk;  // the value part of the key line
    QString expectedRead;
};

void PrintTo(const FenceCase& c, std::ostream* os) { *os << c.name; }

class FenceRoundTrip : public IniGTTest, public ::testing::WithParamInterface<FenceCase> {};

TEST_P(FenceRoundTrip, WritesTheFenceAndReadsItBack)
{
    const FenceCase& c = GetParam();
    {
        auto ini = make(c.writeFence);
        ini->WriteString(S, QStringLiteral("K"), c.value);
        ASSERT_TRUE(ini->UpdateFile());
    }
    const QString disk = QString::fromUtf8(readAll(iniPath()));
    // The line break at the end makes the match reach the end of the line, so anything after the
    // closing fence fails the test.
    EXPECT_TRUE(disk.contains(QStringLiteral("K=") + c.expectedOnDisk + QLatin1Char('\n'))) << disk.toStdString();
    auto reader = make(c.readFence);
    // No case expects "dflt", so a key that is not found cannot pass for a good result.
    EXPECT_EQ(reader->ReadString(S, QStringLiteral("K"), QStringLiteral("dflt")), c.expectedRead);
}

// The halfwidth corner brackets, given by code point because they are easily confused with the
// fullwidth ones.
const QString kOpen = QString(QChar(0xFF62));
const QString kClose = QString(QChar(0xFF63));

// Reading takes off one pair of fences: "%1" with its own quotes is stored with two on each side
// and comes back with one. A reader leaves fences of another style in the value, except that
// fnVer11Mode accepts both quotes and corner brackets. When writing, that mode uses the corner
// brackets.
INSTANTIATE_TEST_SUITE_P(
    Fences, FenceRoundTrip,
    ::testing::Values(
        FenceCase{"DoubleQuote", fnDoubleQuote, fnDoubleQuote, QStringLiteral("*.doc,*.txt"), QStringLiteral("\"*.doc,*.txt\""), QStringLiteral("*.doc,*.txt")},
        FenceCase{"DoubleQuoteKeepsBlanks", fnDoubleQuote, fnDoubleQuote, QStringLiteral("  a b  "), QStringLiteral("\"  a b  \""), QStringLiteral("  a b  ")},
        FenceCase{"DoubleQuoteEmpty", fnDoubleQuote, fnDoubleQuote, QString(), QStringLiteral("\"\""), QString()},
        FenceCase{"QuotedValueInQuotes", fnDoubleQuote, fnDoubleQuote, QStringLiteral("\"%1\""), QStringLiteral("\"\"%1\"\""), QStringLiteral("\"%1\"")},
        FenceCase{"QuoteWrittenReadBare", fnDoubleQuote, fnNone, QStringLiteral("x"), QStringLiteral("\"x\""), QStringLiteral("\"x\"")},
        FenceCase{"Parenthesis", fnParenthesis, fnParenthesis, QStringLiteral("表示"), kOpen + QStringLiteral("表示") + kClose, QStringLiteral("表示")},
        FenceCase{"Ver11ReadsCorners", fnParenthesis, fnVer11Mode, QStringLiteral("v"), kOpen + QStringLiteral("v") + kClose, QStringLiteral("v")},
        FenceCase{"Ver11ReadsQuotes", fnDoubleQuote, fnVer11Mode, QStringLiteral("v"), QStringLiteral("\"v\""), QStringLiteral("v")},
        FenceCase{"Ver11WritesCorners", fnVer11Mode, fnVer11Mode, QStringLiteral("w"), kOpen + QStringLiteral("w") + kClose, QStringLiteral("w")},
        FenceCase{"QuotesNotTakenByParenthesis", fnDoubleQuote, fnParenthesis, QStringLiteral("q"), QStringLiteral("\"q\""), QStringLiteral("\"q\"")},
        FenceCase{"NoneBare", fnNone, fnNone, QStringLiteral("a=b"), QStringLiteral("a=b"), QStringLiteral("a=b")}), CaseName());

struct StoredCase {
    const char* name;
    QByteArray line;  // the key line as found on disk
    TIniGTFence fence;
    QString expected;
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class FencedRead : public IniGTTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(FencedRead, TakesApartWhatIsStored)
{
    const StoredCase& c = GetParam();
    // Written as raw bytes, which allows lines that WriteString would not produce, such as one
    // with an opening quote alone.
    writeAll(iniPath(), "[S]\n" + c.line + "\n");
    EXPECT_EQ(make(c.fence)->ReadString(S, QStringLiteral("K"), QStringLiteral("dflt")), c.expected);
}

// Quotes come off as a pair or not at all. A single quote character is not its own partner and
// stays, and so does the quote in "abc with no closing one, while two quotes with nothing between
// them give an empty string and not the default.
INSTANTIATE_TEST_SUITE_P(
    Stored, FencedRead,
    ::testing::Values(StoredCase{"BareValueUnchanged", "K=plain", fnDoubleQuote, QStringLiteral("plain")},
                      StoredCase{"SingleQuoteCharUnchanged", "K=\"", fnDoubleQuote, QStringLiteral("\"")},
                      StoredCase{"OpenQuoteOnly", "K=\"abc", fnDoubleQuote, QStringLiteral("\"abc")},
                      StoredCase{"TwoQuotesAreEmpty", "K=\"\"", fnDoubleQuote, QString()},
                      StoredCase{"EverythingAfterFirstEquals", "K=\"a=b\"", fnDoubleQuote, QStringLiteral("a=b")},
                      StoredCase{"MissingKeyGivesDefault", "Other=1", fnDoubleQuote, QStringLiteral("dflt")},
                      StoredCase{"KeyCaseIgnored", "k=\"v\"", fnDoubleQuote, QStringLiteral("v")}), CaseName());

// ---- colours and hexadecimal integers ------------------------------------

struct ColorCase {
    const char* name;
    TColor color;
    const char* onDisk;
};

void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }

class ColorRoundTrip : public IniGTTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(ColorRoundTrip, SurvivesTheFile)
{
    const ColorCase& c = GetParam();
    {
        auto ini = make();
        ini->WriteColor(S, QStringLiteral("C"), c.color);
    }  // written when freed
    // On disk a colour is "0x" and eight upper-case digits, padded with zeros: clRed is
    // 0x000000FF.
    EXPECT_TRUE(readAll(iniPath()).contains(QByteArray("C=") + c.onDisk + "\n"));
    // Black is not among the cases, so falling back to the default would be noticed.
    EXPECT_EQ(make()->ReadColor(S, QStringLiteral("C"), clBlack), c.color);
}

// Several values have the top bit set, such as 0x80000005, and must come back without being
// clipped to the positive range of int.
INSTANTIATE_TEST_SUITE_P(Colors, ColorRoundTrip,
                         ::testing::Values(ColorCase{"Red", clRed, "0x000000FF"},
                                           ColorCase{"SystemWindow", clWindow, "0x80000005"},
                                           ColorCase{"SystemBtnFace", clBtnFace, "0x8000000F"},
                                           ColorCase{"None", clNone, "0x1FFFFFFF"},
                                           ColorCase{"White", clWhite, "0x00FFFFFF"},
                                           ColorCase{"AllBits", MakeTColor(0xFFFFFFFFu), "0xFFFFFFFF"}), CaseName());

struct HexCase {
    const char* name;
    QByteArray stored;
    // A plain int: 0x80000005 is expected as the negative number with the same bits.
    int expected;
};

void PrintTo(const HexCase& c, std::ostream* os) { *os << c.name; }

class HexRead : public IniGTTest, public ::testing::WithParamInterface<HexCase> {};

TEST_P(HexRead, TakesCharactersThreeToTen)
{
    const HexCase& c = GetParam();
    writeAll(iniPath(), "[S]\nC=" + c.stored + "\n");
    // 12345 is the default, so a case that expects it is one where the stored text is refused.
    EXPECT_EQ(make()->ReadHexInteger(S, QStringLiteral("C"), 12345), c.expected);
}

// The first two characters are skipped and at most eight are read: 0x123456789 gives 0x12345678
// and the last 9 is ignored. "FF" has nothing left after the first two, so it gives the default.
INSTANTIATE_TEST_SUITE_P(Hex, HexRead,
                         ::testing::Values(HexCase{"ShortForm", "0xFF", 255},
                                           HexCase{"LowerCase", "0x0000abcd", 0xABCD},
                                           HexCase{"SystemColour", "0x80000005", int(0x80000005u)},
                                           HexCase{"NoPrefixTooShort", "FF", 12345},
                                           HexCase{"NotHex", "0xZZ", 12345},
                                           HexCase{"Empty", "", 12345},
                                           HexCase{"LongerValueTakesEightDigits", "0x123456789", 0x12345678}), CaseName());

TEST_F(IniGTTest, MissingHexKeyGivesDefaultIncludingSystemColours)
{
    auto ini = make();
    // The default must come back bit for bit, including the top bit that marks clBtnFace
    // (0x8000000F).
    EXPECT_EQ(ini->ReadColor(S, QStringLiteral("Missing"), clBtnFace), clBtnFace);
    EXPECT_EQ(ini->ReadColor(S, QStringLiteral("Missing"), clNone), clNone);
}

TEST_F(IniGTTest, BoolsAndIntegersAsTheFileHoldsThem)
{
    writeAll(iniPath(), "[S]\nB1=1\nB0=0\nBx=yes\nI=-42\nIx=12abc\n");
    auto ini = make();
    EXPECT_TRUE(ini->ReadBool(S, QStringLiteral("B1"), false));
    EXPECT_FALSE(ini->ReadBool(S, QStringLiteral("B0"), true));
    // "yes" is not a number, so the default decides.
    EXPECT_TRUE(ini->ReadBool(S, QStringLiteral("Bx"), true));
    EXPECT_EQ(ini->ReadInteger(S, QStringLiteral("I"), 0), -42);
    // A number with letters behind it is refused as a whole and gives 7, not the 12 at its start.
    EXPECT_EQ(ini->ReadInteger(S, QStringLiteral("Ix"), 7), 7);
    ini->WriteBool(S, QStringLiteral("W"), true);
    ini->WriteInteger(S, QStringLiteral("N"), -3);
    // Nothing has been updated yet: reads see written values at once, from memory.
    EXPECT_EQ(ini->ReadRawString(S, QStringLiteral("W"), QString()), QStringLiteral("1"));
    EXPECT_EQ(ini->ReadRawString(S, QStringLiteral("N"), QString()), QStringLiteral("-3"));
}

// ---- saved flag and lifetime ----------------------------------------------

TEST_F(IniGTTest, NewComponentState)
{
    TIniGT ini;
    EXPECT_TRUE(ini.FileName().isEmpty());
    EXPECT_EQ(ini.DefaultDir(), ddApplication);
    EXPECT_EQ(ini.Fence(), fnNone);
    EXPECT_TRUE(ini.Saved());
    // Fence() returns fnNone both before and after it is set, so FenceUnset is what tells "not
    // chosen" from "chosen as none".
    EXPECT_TRUE(ini.FenceUnset());
    ini.SetFence(fnNone);
    EXPECT_FALSE(ini.FenceUnset());
}

TEST_F(IniGTTest, WritesClearSavedUntilUpdate)
{
    auto ini = make();
    EXPECT_TRUE(ini->Saved());
    // Both keys are missing. Returning a default must not store it, or a mere read would count as
    // a change and cause a write.
    ini->ReadString(S, QStringLiteral("K"), QString());
    ini->ReadColor(S, QStringLiteral("C"), clRed);
    EXPECT_TRUE(ini->Saved());
    ini->WriteRawString(S, QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_FALSE(ini->Saved());
    ASSERT_TRUE(ini->UpdateFile());
    EXPECT_TRUE(ini->Saved());
    ini->EraseSection(S);
    EXPECT_FALSE(ini->Saved());
}

TEST_F(IniGTTest, FreeingAfterReadsOnlyLeavesTheFileUntouched)
{
    // The CRLF line ends are the probe: a rewrite would produce bare LF, as other tests here show,
    // so equal bytes mean that the file was not written.
    const QByteArray original = "[S]\r\nK=\"v\"\r\n";
    writeAll(iniPath(), original);
    {
        auto ini = make();
        EXPECT_EQ(ini->ReadString(S, QStringLiteral("K"), QString()), QStringLiteral("v"));
    }
    EXPECT_EQ(readAll(iniPath()), original);
}

TEST_F(IniGTTest, FreeingAfterAWriteCreatesTheFile)
{
    ASSERT_FALSE(QFileInfo::exists(iniPath()));
    {
        auto ini = make();
        ini->WriteString(S, QStringLiteral("K"), QStringLiteral("v"));
    }
    EXPECT_EQ(readAll(iniPath()), QByteArray("[S]\nK=\"v\"\n"));
}

TEST_F(IniGTTest, RebindingDropsUnsavedChangesOfThePreviousFile)
{
    auto ini = make();
    ini->WriteString(S, QStringLiteral("K"), QStringLiteral("lost"));
    ini->SetFileName(tempPath(QStringLiteral("other.ini")));
    // The change is gone, not waiting: the object counts as saved, the first file was not created,
    // and the key cannot be found under the new name. Call UpdateFile before binding to another
    // file if the changes matter.
    EXPECT_TRUE(ini->Saved());
    EXPECT_FALSE(QFileInfo::exists(iniPath()));
    EXPECT_EQ(ini->ReadString(S, QStringLiteral("K"), QStringLiteral("none")), QStringLiteral("none"));
}

TEST_F(IniGTTest, UnboundComponentWritesNothing)
{
    TIniGT ini;
    ini.WriteString(S, QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_EQ(ini.ReadString(S, QStringLiteral("K"), QString()), QStringLiteral("v"));
    // With no file name there is nothing to write, and that counts as success. The values live in
    // memory until the object is destroyed.
    EXPECT_TRUE(ini.UpdateFile());
}

TEST_F(IniGTTest, DefaultDirApplicationPutsTheProgramFolderInFront)
{
    sys::Environment env;
    env.programFolder = programDir();
    // The replaced environment is tied to the lifetime of this object, so it must outlive the
    // checks below.
    sys::ScopedEnvironment scoped(env);
    TIniGT ini;
    ini.SetFileName(QStringLiteral("Vandrel.ini"));
    EXPECT_EQ(ini.FullPath(), programDir() + QStringLiteral("/Vandrel.ini"));
    ini.SetDefaultDir(ddNone);
    EXPECT_EQ(ini.FullPath(), QStringLiteral("Vandrel.ini"));
    // An absolute path stays as it is even with ddApplication; the program folder goes in front of
    // relative names.
    ini.SetFileName(profileDir() + QStringLiteral("/Vandrel.ini"));
    ini.SetDefaultDir(ddApplication);
    EXPECT_EQ(ini.FullPath(), profileDir() + QStringLiteral("/Vandrel.ini"));
}

// ---- encodings and bad files ------------------------------------------------

TEST_F(IniGTTest, ReadsACp932File)
{
    // 表 is 95 5C: its trail byte is a backslash.
    const SjisString text = Sjis(u"[General]\r\nDlgFolder=\"C:\\表示\\ソース\"\r\nHistoryNum=12\r\n");
    // The size is passed on explicitly, so the bytes are copied as they are and not measured by a
    // search for a zero.
    writeAll(iniPath(), QByteArray(text.data(), qsizetype(text.size())));
    auto ini = make();
    EXPECT_TRUE(ini->IniFile().LoadedAsCp932());
    // ソ ends in the byte 5C too (83 5C), so the path mixes real backslashes with trail bytes that
    // look like them.
    EXPECT_EQ(ini->ReadString(QStringLiteral("General"), QStringLiteral("DlgFolder"), QString()),
              QStringLiteral("C:\\表示\\ソース"));
    EXPECT_EQ(ini->ReadInteger(QStringLiteral("General"), QStringLiteral("HistoryNum"), 0), 12);
}

TEST_F(IniGTTest, WritesUtf8AndReadsItBack)
{
    {
        auto ini = make();
        // The euro sign has no place in CP932, so this value survives only if the file is written
        // in UTF-8.
        ini->WriteString(S, QStringLiteral("K"), QStringLiteral("表示 ｱ €"));
    }
    const QByteArray bytes = readAll(iniPath());
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains(QStringLiteral("\"表示 ｱ €\"").toUtf8()));
    auto reader = make();
    // Without a mark in the file, the reader has to recognise UTF-8 from the bytes themselves.
    EXPECT_FALSE(reader->IniFile().LoadedAsCp932());
    EXPECT_EQ(reader->ReadString(S, QStringLiteral("K"), QString()), QStringLiteral("表示 ｱ €"));
}

TEST_F(IniGTTest, Utf8ByteOrderMarkIsSkipped)
{
    writeAll(iniPath(), "\xEF\xBB\xBF[S]\nK=\"v\"\n");
    // If the mark stayed in the text, the first line would not begin with "[" and section S would
    // not be found.
    EXPECT_EQ(make()->ReadString(S, QStringLiteral("K"), QString()), QStringLiteral("v"));
}

TEST_F(IniGTTest, ALineBreakInAValueCannotAddKeys)
{
    {
        // Without a fence nothing surrounds the value, so a raw line break would turn its
        // remainder into a section header and a key.
        auto ini = make(fnNone);
        ini->WriteString(S, QStringLiteral("K"), QStringLiteral("a\n[Evil]\nX=1"));
    }
    auto reader = make(fnNone);
    EXPECT_FALSE(reader->SectionExists(QStringLiteral("Evil")));
    EXPECT_EQ(reader->ReadSection(S), QStringList{QStringLiteral("K")});
}

TEST_F(IniGTTest, AFailedWriteKeepsTheOldFileAndStaysUnsaved)
{
    // The target is a folder: the write fails and nothing is replaced.
    const QString folderPath = tempPath(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir().mkpath(folderPath));
    auto ini = std::make_unique<TIniGT>();
    ini->SetDefaultDir(ddNone);
    ini->SetFileName(folderPath);
    ini->WriteRawString(S, QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_FALSE(ini->UpdateFile());
    // A failed update leaves the flag down, so the change still counts as pending and is not taken
    // for stored.
    EXPECT_FALSE(ini->Saved());
    EXPECT_TRUE(QFileInfo(folderPath).isDir());
}

} // namespace

namespace {

TEST_F(IniGTTest, LoadedBindsTheProgramNameInTheProgramFolder)
{
    sys::Environment env;
    env.programFolder = programDir();
    sys::ScopedEnvironment scoped(env);
    TIniGT ini;
    ini.Loaded();
    // The test program is "test_foundation".
    EXPECT_EQ(ini.FileName(), QStringLiteral("Test_foundation.ini"));
    EXPECT_EQ(ini.FullPath(), programDir() + QStringLiteral("/Test_foundation.ini"));
    ini.SetFileName(QStringLiteral("Kept.ini"));
    // Loaded fills in a name only where none is set, so calling it again keeps "Kept.ini".
    ini.Loaded();
    EXPECT_EQ(ini.FileName(), QStringLiteral("Kept.ini"));
}

} // namespace
