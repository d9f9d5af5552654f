/*
 * Checks how TTextfileManager tells UTF-8 from other bytes, loads files into Text and writes them
 * back. The load tests write bytes to a temporary file, load it, and compare the return code,
 * Text, Lost and FirstLostLine. The save tests run the other way: they set Text, save, and look at
 * the bytes, mode or owner on disk. Two tests change process-wide state, the umask and the file
 * size limit, and put it back before they check the outcome.
 */
#include "foundation/codes/textfile.h"
#include "tests/foundation/codes/codes_testutil.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The size is passed along because some test files hold NUL bytes, where a C string would end.
QByteArray qb(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

// ------------------------------------------------------------- UTF-8 check

struct Utf8CheckCase {
    const char* name;
    std::string bytes;
    bool utf8;
};
void PrintTo(const Utf8CheckCase& c, std::ostream* os) { *os << c.name; }

class Utf8Check : public ::testing::TestWithParam<Utf8CheckCase> {};

TEST_P(Utf8Check, NeedsOneSequenceAndNoCutEnd)
{
    EXPECT_EQ(TTextfileManager::IsUtf8Bytes(GetParam().bytes), GetParam().utf8);
}

// True needs at least one whole multi-byte sequence and no bad one. In cut_at_end, E6 announces
// three bytes but only BC follows, so the text is refused; in long_ascii_then_utf8 one two-byte
// character among 113 ASCII bytes is enough.
INSTANTIATE_TEST_SUITE_P(Table, Utf8Check,
    ::testing::Values(Utf8CheckCase { "empty", "", false }, Utf8CheckCase { "pure_ascii_never_utf8", "plain text\r\n", false },
        Utf8CheckCase { "two_byte", "caf\u00e9", true }, Utf8CheckCase { "three_byte", "漢字", true },
        Utf8CheckCase { "four_byte", "😀", true }, Utf8CheckCase { "cut_at_end", hx("'a' E6 BC"), false },
        Utf8CheckCase { "stray_trail", hx("'a' 80"), false }, Utf8CheckCase { "lead_then_ascii", hx("E6 'A' 'B'"), false },
        Utf8CheckCase { "sjis_text", hx("8A BF 8E 9A"), false }, Utf8CheckCase { "euc_text", hx("B4 C1 BB FA"), false },
        // Only well-formed UTF-8 counts: no overlong form, surrogate or value past U+10FFFF.
        Utf8CheckCase { "overlong_c0", hx("C0 AF"), false },
        Utf8CheckCase { "overlong_c1", hx("C1 81"), false },
        Utf8CheckCase { "overlong_three_byte", hx("E0 86 81 66"), false },
        Utf8CheckCase { "overlong_four_byte", hx("F0 8F BF BF"), false },
        Utf8CheckCase { "surrogate", hx("ED A0 80 'abc'"), false },
        Utf8CheckCase { "past_10ffff", hx("F4 90 80 80"), false },
        Utf8CheckCase { "lead_f5", hx("F5 80 80 80"), false },
        Utf8CheckCase { "lowest_three_byte", hx("E0 A0 80"), true },
        Utf8CheckCase { "last_before_surrogates", hx("ED 9F BF"), true },
        Utf8CheckCase { "highest_code_point", hx("F4 8F BF BF"), true },
        Utf8CheckCase { "long_ascii_then_utf8", std::string(100, 'x') + "é" + std::string(13, 'y'), true }),
    [](const auto& info) { return std::string(info.param.name); });

// The check by Qt's own strict decoder, for comparison: valid UTF-8 with at
// least one byte from 80 up.
bool referenceUtf8Check(std::string_view s)
{
    // Stateless makes a sequence cut off at the end count as an error. A decoder with state would
    // hold E6 BC back and wait for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder does its work only when the result is turned into a QString, so this must come
    // before hasError is read, although the text itself is not used.
    const QString text = utf8.decode(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
    const bool multiByte = std::any_of(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; });
    // The error flag is used, not a search for U+FFFD in the text, because EF BF BD among the
    // pieces below is a genuine, well-formed U+FFFD.
    return !utf8.hasError() && multiByte;
}

TEST(Utf8CheckAgreement, FastCheckAnswersLikeAStrictDecoder)
{
    // Random texts built from pieces that hit every branch: ASCII runs, whole
    // and cut sequences of each length, stray trails.
    const std::string pieces[] = { "abcdefgh", "x", "\xC3\xA9", "\xE6\xBC\xA2", "\xF0\x9F\x98\x80", "\xE6\xBC",
        "\x80", "\xC0\xAF", "\xF8\x80\x80\x80", "\r\n", "\xE0\x86\x81", "\xED\xA0\x80", "\xF4\x90\x80\x80",
        "\xEF\xBF\xBD" };
    std::uint32_t seed = 7;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // One to twelve pieces, taken from the seed as the round before left it. In the first
        // round 7 >> 4 is 0, so the count is 1.
        const int count = 1 + static_cast<int>((seed >> 4) % 12);
        for (int k = 0; k < count; ++k) {
            seed = seed * 1103515245u + 12345u;
            // A one-byte piece such as the stray 80 is kept as drawn. A longer one is kept when
            // bits 8 and 9 of the seed are zero and otherwise gives way to one of the first five
            // pieces, which are all well formed, so their place in the array matters.
            const auto& piece = pieces[(seed >> 16) % std::size(pieces)];
            // Mostly whole sequences, so that many texts are UTF-8.
            text += (seed >> 8) % 4 == 0 || piece.size() < 2 ? piece : std::string(pieces[(seed >> 20) % 5]);
        }
        ASSERT_EQ(TTextfileManager::IsUtf8Bytes(text), referenceUtf8Check(text)) << hexOf(text);
    }
}

// Tries both ends of each byte range. The class depends on the lone byte and does not vouch for a
// sequence: C0 gets class 2 although C0 AF is refused above.
TEST(Utf8ByteClassTest, ClassesEveryRange)
{
    EXPECT_EQ(Utf8ByteClass(0x00), 8);
    EXPECT_EQ(Utf8ByteClass(0x7F), 8);
    EXPECT_EQ(Utf8ByteClass(0x80), 9);
    EXPECT_EQ(Utf8ByteClass(0xBF), 9);
    EXPECT_EQ(Utf8ByteClass(0xC0), 2);
    EXPECT_EQ(Utf8ByteClass(0xDF), 2);
    EXPECT_EQ(Utf8ByteClass(0xE0), 3);
    EXPECT_EQ(Utf8ByteClass(0xEF), 3);
    EXPECT_EQ(Utf8ByteClass(0xF0), 5);
    EXPECT_EQ(Utf8ByteClass(0xFF), 5);
}

// ------------------------------------------------------------------ loading

struct LoadCase {
    const char* name;
    std::string file;
    bool loadToConvUtf;
    int result;
    std::string text;
    int lost;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadFromFile : public TempFoldersTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadFromFile, RecognisesMarksAndUtf8AndCountsWhatWasLost)
{
    const LoadCase& c = GetParam();
    const QString path = tempPath(QStringLiteral("in.txt"));
    writeAll(path, qb(c.file));
    TextCodeOptions options;
    options.LoadToConvUTF = c.loadToConvUtf;
    TTextfileManager file(options);
    EXPECT_EQ(file.LoadFromFile(path), c.result);
    EXPECT_BYTES(file.Text, c.text);
    EXPECT_EQ(file.Lost, c.lost);
    EXPECT_EQ(file.FirstLostLine, c.lost > 0 ? 1 : 0);
}

// Converted texts are Shift_JIS. In utf16 the pair 22 6F is U+6F22, low byte first, and becomes 8A
// BF. In utf16_odd_length_loses_last_byte the final 'B' has no partner, so it is dropped and
// counted. A mark settles the code even if malformed bytes follow, whereas unmarked malformed
// UTF-8 stays plain with nothing lost.
INSTANTIATE_TEST_SUITE_P(Table, LoadFromFile,
    ::testing::Values(
        LoadCase { "empty_file", "", true, tlPlain, "", 0 },
        // A file of the mark alone is an empty text in the mark's code.
        LoadCase { "only_utf16_mark", hx("FF FE"), true, tlUtf16Bom, "", 0 },
        LoadCase { "only_utf8_mark", hx("EF BB BF"), true, tlUtf8Bom, "", 0 },
        LoadCase { "only_utf8_mark_check_off", hx("EF BB BF"), false, tlUtf8Bom, "", 0 },
        LoadCase { "overlong_utf8_is_plain", hx("E0 86 81 66"), true, tlPlain, hx("E0 86 81 66"), 0 },
        LoadCase { "utf16", hx("FF FE 'A' 00 22 6F 57 5B"), true, tlUtf16Bom, hx("'A' 8A BF 8E 9A"), 0 },
        LoadCase { "utf16_odd_length_loses_last_byte", hx("FF FE 'A' 00 'B'"), true, tlUtf16Bom, "A", 1 },
        LoadCase { "utf16_unmappable", hx("FF FE AC 20 'x' 00"), true, tlUtf16Bom, "?x", 1 },
        LoadCase { "utf8_bom", hx("EF BB BF 'a' E6 BC A2"), true, tlUtf8Bom, hx("'a' 8A BF"), 0 },
        // Malformed UTF-8 after a mark: bad bytes become the default character.
        LoadCase { "utf8_bom_malformed_lenient", hx("EF BB BF 'a' E6 'A' E5 AD 97"), true, tlUtf8Bom,
            hx("'a?A' 8E 9A"), 1 },
        LoadCase { "utf8n", "漢字", true, tlUtf8, hx("8A BF 8E 9A"), 0 },
        LoadCase { "utf8n_unmappable", "€", true, tlUtf8, "?", 1 },
        LoadCase { "utf8n_check_off", "漢", false, tlPlain, hx("E6 BC A2"), 0 },
        LoadCase { "pure_ascii_is_plain", "<html>", true, tlPlain, "<html>", 0 },
        LoadCase { "utf8_cut_at_end_is_plain", hx("E6 BC A2 E5 AD"), true, tlPlain, hx("E6 BC A2 E5 AD"), 0 },
        LoadCase { "sjis_plain", hx("8A BF 0D 0A"), true, tlPlain, hx("8A BF 0D 0A"), 0 },
        LoadCase { "nul_bytes_become_blanks", hx("'a' 00 'b' 00"), true, tlNulReplaced, "a b ", 2 }),
    [](const auto& info) { return std::string(info.param.name); });

class TextFileIo : public TempFoldersTest {};

TEST_F(TextFileIo, LossyLoadTellsHowManyAndTheFirstLine)
{
    const QString path = tempPath(QStringLiteral("lossy.txt"));
    writeAll(path, QByteArray("first\r\nsecond \xE2\x82\xAC\nthird\r\xE2\x82\xAC \xF0\x9F\x98\x80"));
    TTextfileManager file(TextCodeOptions {});
    EXPECT_EQ(file.LoadFromFile(path), tlUtf8);
    EXPECT_EQ(file.Lost, 3);
    EXPECT_EQ(file.FirstLostLine, 2);
    EXPECT_EQ(file.Text, "first\r\nsecond ?\nthird\r? ?");

    // The length is given because the literal holds a NUL and would otherwise end after four
    // bytes. The same object loads again, and Lost must go from 3 to 1, so counts start afresh.
    writeAll(path, QByteArray("a\nb\n\0c", 6));
    EXPECT_EQ(file.LoadFromFile(path), tlNulReplaced);
    EXPECT_EQ(file.Lost, 1);
    EXPECT_EQ(file.FirstLostLine, 3);
}

TEST_F(TextFileIo, SaveKindsWriteMarksAndConvertedText)
{
    const QString path = tempPath(QStringLiteral("out.txt"));
    TTextfileManager file(TextCodeOptions {});
    file.Text = hx("'A' 8A BF 0D 0A");
    const std::pair<int, std::string> kinds[] = {
        { twPlain, hx("'A' 8A BF 0D 0A") },
        { twUtf16Bom, hx("FF FE 'A' 00 22 6F 0D 00 0A 00") },
        { twUtf8Bom, hx("EF BB BF 'A' E6 BC A2 0D 0A") },
        { twUtf8, hx("'A' E6 BC A2 0D 0A") },
        { 9, hx("'A' 8A BF 0D 0A") },
    };
    for (const auto& [kind, bytes] : kinds) {
        // Each round reuses the path and Text, so a save must neither alter Text nor leave the
        // tail of a longer old file: the last four go from 10 bytes to 9, 6 and 5.
        file.SaveToFile(path, kind);
        EXPECT_BYTES(readAll(path).toStdString(), bytes) << kind;
    }
    file.SaveToFileRaw(path);
    EXPECT_BYTES(readAll(path).toStdString(), file.Text);
    TTextfileManager raw(TextCodeOptions {});
    raw.LoadFromFileRaw(path);
    EXPECT_BYTES(raw.Text, file.Text);
}

TEST_F(TextFileIo, MissingFileRaisesWithItsName)
{
    const QString path = tempPath(QStringLiteral("missing.txt"));
    TTextfileManager file(TextCodeOptions {});
    try {
        file.LoadFromFile(path);
        FAIL() << "no exception";
    } catch (const TextFileError& e) {
        EXPECT_EQ(e.fileName(), path);
    }
    EXPECT_THROW(file.SaveToFile(tempPath(QStringLiteral("no/such/folder/x.txt")), twPlain), TextFileError);
}

TEST_F(TextFileIo, OnlyRegularFilesAreOpened)
{
    // Opening a FIFO normally waits for the other end. Nobody opens that here, so code that simply
    // opened the path would hang the test.
    const QString fifo = tempPath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    TTextfileManager file(TextCodeOptions {});
    EXPECT_THROW(file.LoadFromFile(fifo), TextFileError); // refused, not blocked on
    EXPECT_THROW(file.SaveToFileRaw(fifo), TextFileError);
    EXPECT_THROW(file.LoadFromFile(tempPath(QString())), TextFileError); // a folder
}

TEST_F(TextFileIo, SaveFollowsSymlinksAndKeepsPermissions)
{
    const QString target = tempPath(QStringLiteral("real.html"));
    const QString link = tempPath(QStringLiteral("link.html"));
    writeAll(target, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(target, link));
    TTextfileManager file(TextCodeOptions {});
    file.Text = "new text";
    file.SaveToFile(link, twPlain);
    // Replacing the path by name would turn the link into a regular file and leave the target with
    // its old text.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(target), "new text");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(TextFileIo, NewFileGetsTheUsualMode)
{
    // The umask belongs to the whole process. A known value gives 0666 & ~022 = 0644, and the old
    // one is put back before an ASSERT can leave the test early.
    const mode_t mask = ::umask(022);
    const QString path = tempPath(QStringLiteral("fresh.html"));
    TTextfileManager file(TextCodeOptions {});
    file.Text = "x";
    file.SaveToFileRaw(path);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(TextFileIo, SaveKeepsTheOwnerWhereAllowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only a privileged user can hand a file to another owner";
    const QString path = tempPath(QStringLiteral("owned.html"));
    writeAll(path, "old");
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chown(name.constData(), 12345, 12346), 0);
    TTextfileManager file(TextCodeOptions {});
    file.Text = "new";
    file.SaveToFileRaw(path);
    struct stat st {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 12345u);
    EXPECT_EQ(st.st_gid, 12346u);
    EXPECT_EQ(readAll(path), "new");
}

TEST_F(TextFileIo, FailedWriteLeavesTheOldFileIntact)
{
    const QString path = tempPath(QStringLiteral("keep.txt"));
    writeAll(path, "the old contents");
    // Files may grow to 4 KiB only: the write of 64 KiB fails half-way.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going past the limit raises SIGXFSZ, which by default ends the process. While it is ignored,
    // the write fails with an error that SaveToFileRaw must turn into an exception.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The copied hard limit stays as it was, so an ordinary user
    // may raise the soft one again.
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    TTextfileManager file(TextCodeOptions {});
    file.Text.assign(65536, 'x');
    bool threw = false;
    try {
        file.SaveToFileRaw(path);
    } catch (const TextFileError&) {
        threw = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Comes after the limit is restored; the other way round, a large write in between could end
    // the process.
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(threw);
    EXPECT_EQ(readAll(path), "the old contents");
}

} // namespace
