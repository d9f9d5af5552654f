/*
 * Exercises a CSV table class on code page 932 text, where the second byte of a character may
 * equal an ASCII character such as the backslash. Expected values are written in UTF-8 and
 * converted by S or toSjis before they are compared. Parsing is checked directly through
 * ParseText, while the writing tests feed SaveToText back into LoadFromText, so writer and reader
 * have to agree. The file tests go through temporary files and look at LastLoad for lost
 * characters. Cells are addressed column first, then row, both counted from zero.
 */
#include "foundation/codes/kanjicode.h"
#include "foundation/codes/textfile.h"
#include "foundation/table/csvdb.h"
#include "platform/text/cp932codec.h"
#include "tests/foundation/table/tabletestutil.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Records = std::vector<std::vector<std::string>>; // UTF-8

std::vector<TCsvCells> toSjis(const Records& records)
{
    std::vector<TCsvCells> out;
    for (const auto& r : records) {
        TCsvCells cells;
        for (const auto& f : r)
            cells.push_back(S(f.c_str()));
        out.push_back(std::move(cells));
    }
    return out;
}

// Each row is read out to the width of the widest one, and GetCell answers an empty string past a
// row's end. Rows of 3 and 2 cells both come out with 3, so comparing two results cannot tell a
// missing cell from an empty one.
std::vector<TCsvCells> cellsOf(const TCsvDbBase& db)
{
    std::vector<TCsvCells> out;
    for (int r = 0; r < db.GetRowCount(); ++r) {
        TCsvCells cells;
        for (int c = 0; c < db.GetMaxColCount(); ++c)
            cells.push_back(db.GetCell(c, r));
        out.push_back(std::move(cells));
    }
    return out;
}

// ---------------------------------------------------------------------------
// Reading: records and fields.

struct ReadCase {
    const char* name;
    const char* input; // UTF-8, converted to code page 932
    Records expected;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case name on
// failure; without it the struct would be dumped as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class CsvReadTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CsvReadTable, ReadsTheRecords)
{
    const ReadCase& c = GetParam();
    EXPECT_EQ(TCsvDbBase::ParseText(S(c.input)), toSjis(c.expected));
}

// Empty lines yield no record, but a line of spaces does: it is trimmed to one empty field.
// Trimming applies outside quotes only and leaves the double-byte blank alone. Inside quotes a
// lone LF becomes CR LF. A quote followed by an ordinary character does not close the field, which
// is why the stray quote case still reads as one field. An opening quote without a partner stays
// in the text with all that follows. The case names become test names, so they may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Read, CsvReadTable,
    ::testing::Values(
        ReadCase { "quoted_comma_and_doubled_quote", "a,\"b,c\",\"d\"\"e\"", { { "a", "b,c", "d\"e" } } },
        ReadCase { "empty_lines_between_records_are_skipped", "a\r\n\r\n\r\nb\r\n\n\n", { { "a" }, { "b" } } },
        ReadCase { "leading_empty_lines_are_skipped", "\r\n\r\na", { { "a" } } },
        ReadCase { "line_of_blanks_is_one_empty_field", "a\r\n   \r\nb", { { "a" }, { "" }, { "b" } } },
        ReadCase { "final_line_without_break", "a,b\r\nc,d", { { "a", "b" }, { "c", "d" } } },
        ReadCase { "cr_and_lf_end_records", "a\nb\rc\r\nd", { { "a" }, { "b" }, { "c" }, { "d" } } },
        ReadCase { "quoted_line_breaks_belong_to_the_field", "\"x\r\ny\",z\r\n\"p\nq\"",
            { { "x\r\ny", "z" }, { "p\r\nq" } } },
        ReadCase { "unquoted_fields_are_trimmed", "  a  ,\tb\t, c\x01", { { "a", "b", "c" } } },
        ReadCase { "blanks_inside_quotes_stay", "  \" a \" , \"\tb \"", { { " a ", "\tb " } } },
        ReadCase { "empty_fields", "a,,b\r\n,,\r\n,", { { "a", "", "b" }, { "", "", "" }, { "", "" } } },
        ReadCase { "trailing_comma_gives_an_empty_last_field", "a,b,\r\nc", { { "a", "b", "" }, { "c" } } },
        ReadCase { "empty_quoted_field", "\"\",x,\"\"", { { "", "x", "" } } },
        ReadCase { "doubled_quote_outside_quotes", "a\"\"b,c", { { "a\"b", "c" } } },
        ReadCase { "field_of_one_quote", "\"\"\"\",x", { { "\"", "x" } } },
        ReadCase { "field_in_quotes_of_its_own", "\"\"\"abc\"\"\"", { { "\"abc\"" } } },
        ReadCase { "blanks_after_the_closing_quote", "\"a\"  ,b\r\n\"c\" \r\nd", { { "a", "b" }, { "c" }, { "d" } } },
        ReadCase { "stray_quote_inside_quotes_is_a_character", "\"a\"b,c\"", { { "a\"b,c" } } },
        ReadCase { "unterminated_quote_keeps_the_rest", "x,\"abc\r\ndef", { { "x", "\"abc\r\ndef" } } },
        ReadCase { "trail_byte_5c", "表,ソ,\"能\"\"十\",予", { { "表", "ソ", "能\"十", "予" } } },
        ReadCase { "trail_bytes_like_markup", "～,\"ー～\"\r\n”表”", { { "～", "ー～" }, { "”表”" } } },
        ReadCase { "double_byte_blank_is_content", "　a　,b", { { "　a　", "b" } } }),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(CsvRead, LeadByteBeforeAQuoteDoesNotSwallowTheQuote)
{
    // A lead byte whose next byte cannot be a trail byte is a character of
    // its own: the comma and the quote after it still count.
    const SjisString text(std::string("\x95,\"x\x81\",y"));
    // Trail bytes start at 0x40, while a comma is 0x2C and a quote 0x22, so neither can complete
    // the lead bytes 0x95 and 0x81. Each of these stays a single-byte character, and the record
    // still has three fields.
    const std::vector<TCsvCells> expected { { SjisString(std::string("\x95")), SjisString(std::string("x\x81")),
        SjisString("y") } };
    EXPECT_EQ(TCsvDbBase::ParseText(text), expected);
}

// ---------------------------------------------------------------------------
// Writing: quoting of single fields and whole tables, and reading back.

struct QuoteCase {
    const char* name;
    const char* field;
    const char* written;
};

void PrintTo(const QuoteCase& c, std::ostream* os) { *os << c.name; }

class CsvQuoteTable : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(CsvQuoteTable, QuotesWhereReadingWouldChangeTheField)
{
    const QuoteCase& c = GetParam();
    EXPECT_EQ(TCsvDbBase::QuoteField(S(c.field)), S(c.written));

    TCsvDb db;
    db.SetCell(0, 0, S(c.field));
    // The second cell turns an empty field into the line ",z"; a row holding just one empty cell
    // would be written as a pair of quotes instead. It also shows that the separator after a
    // quoted field is found.
    db.SetCell(1, 0, SjisString("z"));
    TCsvDb back;
    back.LoadFromText(db.SaveToText());
    EXPECT_EQ(back.GetCell(0, 0), S(c.field));
    EXPECT_EQ(back.GetCell(1, 0), SjisString("z"));
    EXPECT_EQ(back.GetRowCount(), 1);
}

// Without quotes the reader would split a field at a comma or line break and trim blanks or tabs
// at its ends. The exact text ID is quoted too, although id and IDs are not. Inner quotes are
// doubled, so a field of one quote is written as four: two around it and two for the character.
INSTANTIATE_TEST_SUITE_P(Write, CsvQuoteTable,
    ::testing::Values(
        QuoteCase { "plain", "abc", "abc" },
        QuoteCase { "exactly_ID", "ID", "\"ID\"" },
        QuoteCase { "id_in_other_case", "id", "id" },
        QuoteCase { "ID_with_more", "IDs", "IDs" },
        QuoteCase { "comma", "b,c", "\"b,c\"" },
        QuoteCase { "quote", "d\"e", "\"d\"\"e\"" },
        QuoteCase { "line_break", "x\r\ny", "\"x\r\ny\"" },
        QuoteCase { "quotes_at_both_ends", "\"q\"", "\"\"\"q\"\"\"" },
        QuoteCase { "one_quote", "\"", "\"\"\"\"" },
        QuoteCase { "leading_blank", " a", "\" a\"" },
        QuoteCase { "trailing_tab", "a\t", "\"a\t\"" },
        QuoteCase { "empty", "", "" },
        QuoteCase { "trail_byte_5c", "表示", "表示" },
        QuoteCase { "double_byte_with_comma", "表,ソ", "\"表,ソ\"" }),
    [](const ::testing::TestParamInfo<QuoteCase>& info) { return std::string(info.param.name); });

TEST(CsvWrite, RowsAreLinesEndedByCrLfAndReadBackTheSame)
{
    TCsvDb db;
    db.SetCell(0, 0, SjisString("a"));
    db.SetCell(1, 0, SjisString("b,c"));
    db.SetCell(2, 0, SjisString("d\"e"));
    db.SetCell(0, 1, SjisString("ID"));
    db.SetCell(1, 1, S("1行目\r\n2行目"));
    EXPECT_EQ(db.SaveToText(), S("a,\"b,c\",\"d\"\"e\"\r\n\"ID\",\"1行目\r\n2行目\"\r\n"));

    TCsvDb back;
    back.LoadFromText(db.SaveToText());
    EXPECT_EQ(cellsOf(back), cellsOf(db));
}

// The reader skips empty lines, so a row without text would vanish and move the later rows up. A
// pair of quotes holds its place. Row 3 needs none, because its comma already makes the line
// non-empty.
TEST(CsvWrite, RowsWithoutTextKeepTheirPlace)
{
    // Row 0 and 2 are never set (missing), row 1 holds one empty cell,
    // row 3 ends in an empty cell.
    TCsvDb db;
    db.SetCell(0, 1, SjisString());
    db.SetCell(0, 3, SjisString("d"));
    db.SetCell(1, 3, SjisString());
    db.SetCell(0, 4, SjisString("e"));
    EXPECT_EQ(db.SaveToText(), SjisString("\"\"\r\n\"\"\r\n\"\"\r\nd,\r\ne\r\n"));

    TCsvDb back;
    back.LoadFromText(db.SaveToText());
    EXPECT_EQ(back.GetRowCount(), 5);
    EXPECT_EQ(back.GetMaxColCount(), 2);
    EXPECT_EQ(back.GetCell(0, 3), SjisString("d"));
    EXPECT_EQ(back.GetCell(0, 4), SjisString("e"));
}

// ---------------------------------------------------------------------------
// Cells.

TEST(CsvCells, SetAddsRowsAndCellsAndGetAnswersEmptyOutside)
{
    TCsvDb db;
    EXPECT_TRUE(db.GetCell(0, 0).empty());
    // Column 2 of row 1: the table grows to 2 rows and 3 columns, and the cells to the left of the
    // new one are added empty.
    db.SetCell(2, 1, S("表"));
    EXPECT_EQ(db.GetRowCount(), 2);
    EXPECT_EQ(db.GetMaxColCount(), 3);
    EXPECT_EQ(db.GetCell(2, 1), S("表"));
    EXPECT_TRUE(db.GetCell(0, 0).empty()); // missing row
    EXPECT_TRUE(db.GetCell(1, 1).empty()); // added empty cell
    EXPECT_TRUE(db.GetCell(3, 1).empty()); // beyond the row
    EXPECT_TRUE(db.GetCell(0, 5).empty()); // beyond the table
    EXPECT_TRUE(db.GetCell(-1, 1).empty());

    // SetCell ignores a negative column or row. It does not clamp it to zero, or cell (0, 0) would
    // now hold x.
    db.SetCell(-1, 0, SjisString("x"));
    db.SetCell(0, -1, SjisString("x"));
    EXPECT_EQ(db.GetRowCount(), 2);
    EXPECT_TRUE(db.GetCell(0, 0).empty());

    db.SetCell(2, 1, SjisString("new"));
    EXPECT_EQ(db.GetCell(2, 1), SjisString("new"));
    db.Clear();
    EXPECT_EQ(db.GetRowCount(), 0);
    EXPECT_EQ(db.GetMaxColCount(), 0);
}

// ---------------------------------------------------------------------------
// Files: read in any of the document codes, written as code page 932.

class CsvFileTest : public TempFoldersTest {
protected:
    QString file(const char* name) const { return tempPath(QString::fromLatin1(name)); }

    static std::string sjis(const char* utf8) { return cp932::fromUtf8(utf8).bytes(); }

    TextCodeOptions options;
};

struct FileCase {
    const char* name;
    // A std::string carries its length, which the UTF-16 case needs: its ASCII characters have a
    // zero high byte, where a plain C string would end.
    std::string bytes;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class CsvFileCodes : public TempFoldersTest, public ::testing::WithParamInterface<FileCase> {};

const char* const kSample = "表,\"a,b\",ソ\nID,\"x\r\ny\"\r\n";

std::string utf16le(const char* utf8)
{
    const QString u = QString::fromUtf8(utf8);
    // Byte order mark first, then the low byte of each unit before the high one: a comma, U+002C,
    // becomes 2C 00.
    std::string out("\xFF\xFE", 2);
    for (QChar c : u) {
        out.push_back(static_cast<char>(c.unicode() & 0xFF));
        out.push_back(static_cast<char>(c.unicode() >> 8));
    }
    return out;
}

TEST_P(CsvFileCodes, ReadsTheCellsAsShiftJis)
{
    const QString path = tempPath(QStringLiteral("in.csv"));
    writeAll(path, QByteArray::fromStdString(GetParam().bytes));
    TCsvDb db;
    db.LoadFromFile(path, TextCodeOptions());
    // The second record has two fields in the file; its third, empty one comes from cellsOf
    // padding to the width of the first record.
    const std::vector<TCsvCells> expected = toSjis({ { "表", "a,b", "ソ" }, { "ID", "x\r\ny", "" } });
    EXPECT_EQ(cellsOf(db), expected);
    EXPECT_EQ(db.LastLoad().Lost, 0);
    EXPECT_TRUE(db.LastLoad().Text.empty());
}

INSTANTIATE_TEST_SUITE_P(Codes, CsvFileCodes,
    ::testing::Values(FileCase { "shift_jis", cp932::fromUtf8(kSample).bytes() },
        FileCase { "utf8_with_bom", std::string("\xEF\xBB\xBF") + kSample },
        FileCase { "utf8_without_bom", std::string(kSample) },
        FileCase { "utf16le", utf16le(kSample) },
        FileCase { "jis", SjisToJis(cp932::fromUtf8(kSample).view()) }),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

TEST_F(CsvFileTest, SavesShiftJisWithCrLfAndReadsItBack)
{
    TCsvDb db;
    db.SetCell(0, 0, S("表"));
    db.SetCell(1, 0, S("能,十"));
    db.SetCell(0, 1, SjisString("ID"));
    const QString path = file("out.csv");
    db.SaveToFile(path);
    EXPECT_EQ(readAll(path).toStdString(), sjis("表,\"能,十\"\r\n\"ID\"\r\n"));

    TCsvDb back;
    back.LoadFromFile(path, options);
    EXPECT_EQ(cellsOf(back), cellsOf(db));
}

TEST_F(CsvFileTest, LoadingWithoutClearingAppendsTheRecords)
{
    const QString path = file("more.csv");
    writeAll(path, "c,d\r\n");
    TCsvDb db;
    db.SetCell(0, 0, SjisString("a"));
    // False keeps the existing row and puts the file's record below it as row 1; true, used
    // further down, empties the table first.
    db.LoadFromFileEx(path, false, options);
    EXPECT_EQ(db.GetRowCount(), 2);
    EXPECT_EQ(db.GetCell(0, 0), SjisString("a"));
    EXPECT_EQ(db.GetCell(1, 1), SjisString("d"));

    db.LoadFromFileEx(path, true, options);
    EXPECT_EQ(db.GetRowCount(), 1);
    EXPECT_EQ(db.GetCell(0, 0), SjisString("c"));
}

TEST_F(CsvFileTest, UnreadableFileRaisesAndKeepsTheTable)
{
    TCsvDb db;
    db.SetCell(0, 0, SjisString("kept"));
    // Both failing loads must leave the old row in place, so the table may be emptied only once
    // the file has been read.
    EXPECT_THROW(db.LoadFromFile(file("missing.csv"), options), TextFileError);
    EXPECT_THROW(db.LoadFromFile(tempPath(QString()), options), TextFileError); // a folder
    EXPECT_EQ(db.GetRowCount(), 1);
    EXPECT_EQ(db.GetCell(0, 0), SjisString("kept"));
}

TEST_F(CsvFileTest, UnwritableFileRaises)
{
    TCsvDb db;
    db.SetCell(0, 0, SjisString("x"));
    EXPECT_THROW(db.SaveToFile(file("no such folder/out.csv")), TextFileError);
}

TEST_F(CsvFileTest, CharactersShiftJisLacksAreCountedForTheMessage)
{
    const QString path = file("lossy.csv");
    // The literal is split after the byte order mark because a hex escape takes in all hex digits
    // that follow, and the letter a would be read as part of the last one.
    writeAll(path, QByteArray("\xEF\xBB\xBF" "a,\xED\x95\x9C,b\r\n")); // U+D55C
    TCsvDb db;
    db.LoadFromFile(path, options);
    EXPECT_EQ(db.GetMaxColCount(), 3);
    EXPECT_EQ(db.GetCell(2, 0), SjisString("b"));
    // Lost counts characters, not bytes: the three UTF-8 bytes of U+D55C give 1. FirstLostLine
    // counts lines from 1.
    EXPECT_EQ(db.LastLoad().Lost, 1);
    EXPECT_EQ(db.LastLoad().FirstLostLine, 1);
    EXPECT_FALSE(LossyLoadMessage(path, db.LastLoad()).isEmpty());
}

} // namespace
