/*
 * Lays out numbered text lines on a made-up A4 page, prints them to PDF files, and checks page
 * choice, stored settings and the two windows. The layout tests call LayoutPages and read the text
 * runs it leaves in a TMetaFileList, while the print tests go through Print and look at the file
 * produced. The settings tests send a TStringsPrinter through its stream form and an ini file and
 * compare what comes back. The progress factory and the dialog runner are static, so a test that
 * sets one puts it back to empty, or later tests would run with it.
 */
#include "foundation/controls/dialedit.h"
#include "foundation/inifile.h"
#include "printing/formstringsprint.h"
#include "printing/formstrpreview.h"
#include "printing/formstrprogress.h"
#include "printing/printersettings.h"
#include "printing/stringsprinter.h"
#include "platform/ui/messagebox.h"
#include "tests/support/testenv.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <set>

namespace {

// A 600 dpi A4 page with 5 mm unprintable at each edge.
TPrintGeometry a4()
{
    TPrintGeometry g;
    g.dpiX = g.dpiY = 600;
    // The resolution must be set before this, because MmToPixelsX converts with it: 5 mm at 600
    // dpi is about 118 pixels.
    const int off = g.MmToPixelsX(5);
    // The size is the printable area only; the whole paper is this plus the offsets, which is how
    // the preview test adds it up again. The X conversion also serves for the height, as both
    // resolutions are equal.
    g.page = QSize(g.MmToPixelsX(210) - 2 * off, g.MmToPixelsX(297) - 2 * off);
    g.offsets = QMargins(off, off, off, off);
    g.screenDpiX = 96;
    return g;
}

QStringList numbered(int count, const QString& prefix = QStringLiteral("行"))
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << prefix + QString::number(i);
    return lines;
}

// The texts of a page's runs that match a pattern.
QStringList runsMatching(const TPrintPage& page, const QString& pattern)
{
    QStringList out;
    // The match is unanchored, so callers put ^ or $ in the pattern to tell line numbers, line
    // texts and headers apart.
    const QRegularExpression re(pattern);
    for (const TPrintRun& r : page.runs) {
        if (re.match(r.text).hasMatch())
            out << r.text;
    }
    return out;
}

// Month, day, hour and minute are single digits on purpose for the table below: "2026/3/7" shows
// that date codes are not padded with zeros.
const QDateTime kNow(QDate(2026, 3, 7), QTime(9, 5));

} // namespace

// ---------------------------------------------------------------------------
// Field codes

struct FieldCase {
    // Both strings are UTF-8 and go through QString::fromUtf8 in the test, since the file path
    // holds Japanese characters.
    const char* text;
    const char* expected;
};

class FieldCodes : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldCodes, ExpandForAPage)
{
    TStringsPrinter p;
    p.SetFileName(QStringLiteral("/home/u/サイト/index.html"));
    // The page number 12 and the time are passed in, so the expected texts depend on neither a
    // layout nor the clock.
    EXPECT_EQ(p.ExpandFieldCodes(QString::fromUtf8(GetParam().text), 12, kNow), QString::fromUtf8(GetParam().expected));
}

// The last three rows fix the edge cases: a doubled percent sign gives one and its "p" stays plain
// text, a percent sign at the end vanishes, and an unknown code such as "%q" leaves just its
// letter.
INSTANTIATE_TEST_SUITE_P(Table, FieldCodes, ::testing::Values(
    FieldCase{"%F - %p", "index.html - 12"},
    FieldCase{"%f", "/home/u/サイト/index.html"},
    FieldCase{"%y/%m/%d", "2026/3/7"},
    FieldCase{"%%p", "%p"},
    FieldCase{"100%", "100"},
    FieldCase{"%q%", "q"}));

// ---------------------------------------------------------------------------
// Properties

TEST(StringsPrinterProperties, SettersKeepTheirRanges)
{
    TStringsPrinter p;
    // Out-of-range values are cut to the nearest limit: 5 columns become 3 and 0 become 1. The tab
    // size differs, as a bad value there leaves the old one in place.
    p.SetColumnCount(5);
    EXPECT_EQ(p.ColumnCount(), 3);
    p.SetColumnCount(0);
    EXPECT_EQ(p.ColumnCount(), 1);
    p.SetMarginLeft(-3);
    EXPECT_EQ(p.MarginLeft(), 0);
    p.SetMarginTop(250);
    EXPECT_EQ(p.MarginTop(), 100);
    p.SetStartPage(0);
    EXPECT_EQ(p.StartPage(), 1);
    p.SetLastLine(2000000);
    EXPECT_EQ(p.LastLine(), 999999);
    p.SetTabSize(4);
    p.SetTabSize(200); // ignored, not cut
    p.SetTabSize(0);
    // Both 200 and 0 were refused, so the 4 set first is still there.
    EXPECT_EQ(p.TabSize(), 4);

    TStringsPrinter q;
    q.Title = QStringLiteral("job");
    // Assign copies the print settings but not Title, so q keeps its own job name.
    q.Assign(p);
    EXPECT_EQ(q.Title, QStringLiteral("job"));
    EXPECT_EQ(q.ColumnCount(), 1);
    EXPECT_EQ(q.TabSize(), 4);
}

// ---------------------------------------------------------------------------
// Layout

TEST(StringsPrinterLayout, OneLineGivesOnePageAndTheProgressShowsFull)
{
    TStringsPrinter p = TStringsPrinter::MainWindowDefaults();
    TMetaFileList pages;
    std::vector<std::pair<int, int>> calls;
    // The progress callback gets the zero-based index of the line and the index of the last line;
    // returning true lets the layout go on.
    ASSERT_TRUE(p.LayoutPages({QStringLiteral("一行だけ")}, a4(), pages, [&](int i, int last, const QString&) {
        calls.push_back({i, last});
        return true;
    }));
    EXPECT_EQ(pages.pages.size(), 1u);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(0, 0));

    TFormStrProgress window;
    // With a single line the last index is 0, so there is no ratio to take; the window has to show
    // 100 and not divide by it.
    EXPECT_TRUE(window.Update(0, 0));
    EXPECT_EQ(window.Position(), 100);
}

TEST(StringsPrinterLayout, ThreeColumnsWithNumbersContinueAcrossColumnsAndPages)
{
    TStringsPrinter p = TStringsPrinter::MainWindowDefaults();
    p.SetColumnCount(3);
    p.SetLineNumber(true);
    const QStringList lines = numbered(400);
    TMetaFileList pages;
    // An empty progress function is allowed and means the layout runs to its end without
    // reporting.
    ASSERT_TRUE(p.LayoutPages(lines, a4(), pages, {}));
    ASSERT_GE(pages.pages.size(), 2u);

    // Every number once, in order, across the pages.
    QStringList numbers;
    std::set<int> numberColumnsOfPage1;
    for (std::size_t k = 0; k < pages.pages.size(); ++k) {
        for (const TPrintRun& r : pages.pages[k].runs) {
            // Line texts look like "行12" and never end in a colon, so this picks out the line
            // number runs alone.
            if (r.text.endsWith(u':')) {
                numbers << r.text;
                // The right edge is start plus text width. Numbers in one column begin at
                // different places ("9:" and "10:") but end at the same edge, so the set holds one
                // entry per column.
                if (k == 0)
                    numberColumnsOfPage1.insert(int(r.pos.x() + QFontMetricsF(pages.font).horizontalAdvance(r.text)));
            }
        }
    }
    ASSERT_EQ(numbers.size(), 400);
    for (int i = 0; i < 400; ++i)
        EXPECT_EQ(numbers[i], QString::number(i + 1) + u':');
    // Each column has its own number box (the numbers are right-aligned in it).
    EXPECT_EQ(numberColumnsOfPage1.size(), 3u);
}

TEST(StringsPrinterLayout, LimitedLineRangeSkipsLinesUncounted)
{
    TStringsPrinter p = TStringsPrinter::MainWindowDefaults();
    p.SetLineNumber(true);
    p.SetLineRangeOption(roLimited);
    // The range counts from 1 and includes both ends, so 3 to 5 prints three lines. Their printed
    // numbers still begin at 1, as skipped lines do not use up numbers.
    p.SetStartLine(3);
    p.SetLastLine(5);
    TMetaFileList pages;
    ASSERT_TRUE(p.LayoutPages(numbered(10), a4(), pages, {}));
    ASSERT_EQ(pages.pages.size(), 1u);
    EXPECT_EQ(runsMatching(pages.pages[0], QStringLiteral(":$")), (QStringList{"1:", "2:", "3:"}));
    EXPECT_EQ(runsMatching(pages.pages[0], QStringLiteral("^行")), (QStringList{"行3", "行4", "行5"}));
}

TEST(StringsPrinterLayout, HeaderAndFooterCarryThePageNumberFromTheStartPage)
{
    TStringsPrinter p = TStringsPrinter::MainWindowDefaults();
    p.SetHeaderAlign(haRight);
    p.SetHeader(QStringLiteral("頁 %p"));
    p.SetFooterAlign(haCenter);
    p.SetFooter(QStringLiteral("- %p -"));
    // The range does not shorten the layout: page 1 is still laid out and gets a number, and
    // PagesToPrint leaves it out later. The number is 5 + (page - 2), which gives 4 for page 1 and
    // 5 for page 2.
    p.SetRangeOption(roLimited);
    p.SetStartPage(2);
    p.SetFirstPageNumber(5);
    TMetaFileList pages;
    ASSERT_TRUE(p.LayoutPages(numbered(150), a4(), pages, {}, kNow));
    ASSERT_GE(pages.pages.size(), 2u);
    // Page 2 carries the first page number, so page 1 carries one less.
    EXPECT_EQ(runsMatching(pages.pages[0], QStringLiteral("^頁")), QStringList{"頁 4"});
    EXPECT_EQ(runsMatching(pages.pages[1], QStringLiteral("^頁")), QStringList{"頁 5"});
    EXPECT_EQ(runsMatching(pages.pages[1], QStringLiteral("^- ")), QStringList{"- 5 -"});
}

TEST(StringsPrinterLayout, CancelledProgressEndsTheLayout)
{
    TStringsPrinter p;
    TMetaFileList pages;
    int calls = 0;
    EXPECT_FALSE(p.LayoutPages(numbered(100), a4(), pages, [&](int i, int, const QString&) {
        ++calls;
        // Indexes 0 to 9 go on and index 10 stops, which makes eleven calls; one more would mean
        // the layout ran on after the refusal.
        return i < 10;
    }));
    EXPECT_EQ(calls, 11);
}

TEST(StringsPrinterLayout, LongLinesWrapInsideTheColumnAndTabsExpand)
{
    TStringsPrinter p = TStringsPrinter::MainWindowDefaults();
    p.SetColumnCount(2);
    const TPrintGeometry g = a4();
    const QFont font = p.PrintFont(g);
    const QFontMetricsF fm(font);
    const QString japanese = QString(120, QChar(u'あ'));
    // The extra pixel keeps rounding from pushing the thirtieth character to the next row. The 120
    // characters have no blanks, so they must break between characters into 4 rows of 30.
    const qreal width = fm.horizontalAdvance(QString(30, QChar(u'あ'))) + 1;
    const auto rows = WrapPrintLine(japanese, font, width, 8 * fm.averageCharWidth());
    ASSERT_EQ(rows.size(), 4u);
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 1u);
        EXPECT_EQ(row[0].text.size(), 30);
    }
    // A word is not split while a blank before it can break the row.
    const QString words = QStringLiteral("alpha beta gamma");
    // The width ends in the middle of "gamma", so the break goes back to the blank before it. That
    // blank belongs to neither row: the first ends in "beta" and the second starts with "gamma".
    const auto wordRows = WrapPrintLine(words, font, fm.horizontalAdvance(QStringLiteral("alpha beta ga")), 80);
    ASSERT_EQ(wordRows.size(), 2u);
    EXPECT_EQ(wordRows[0].back().text, QStringLiteral("alpha beta"));
    EXPECT_EQ(wordRows[1][0].text, QStringLiteral("gamma"));
    // A tab moves to the next stop of TabSize average widths.
    const qreal tab = 8 * fm.averageCharWidth();
    // The tab itself makes no run; it ends the run "a" and starts "b" at the next stop. As "a" is
    // narrower than one stop, that is the first one, exactly tab from the left.
    const auto tabRows = WrapPrintLine(QStringLiteral("a\tb"), font, 10000, tab);
    ASSERT_EQ(tabRows.size(), 1u);
    ASSERT_EQ(tabRows[0].size(), 2u);
    EXPECT_DOUBLE_EQ(tabRows[0][1].x, tab);
}

// ---------------------------------------------------------------------------
// Which pages are printed

struct PagesCase {
    // Also becomes part of the test's name through the lambda at the end of the table, so it must
    // be unique and hold no blanks or punctuation.
    const char* name;
    TStringsPrinterPageOption option;
    TStringsPrinterRangeOption range;
    int startPage, lastPage, firstPageNumber;
    // Zero-based page indexes, whereas startPage and lastPage count from 1.
    std::vector<int> expected;
};
// GoogleTest finds this overload by argument lookup and shows the case name in failure messages;
// without it the parameter would appear as raw bytes.
void PrintTo(const PagesCase& c, std::ostream* os) { *os << c.name; }

class PagesToPrint : public ::testing::TestWithParam<PagesCase> {};

TEST_P(PagesToPrint, ChoosesByRangeAndParity)
{
    const PagesCase& c = GetParam();
    TStringsPrinter p = TStringsPrinter::MainWindowDefaults();
    p.SetPageOption(c.option);
    p.SetRangeOption(c.range);
    p.SetStartPage(c.startPage);
    p.SetLastPage(c.lastPage);
    p.SetFirstPageNumber(c.firstPageNumber);
    // The document is taken to have four pages; nothing is laid out here.
    EXPECT_EQ(p.PagesToPrint(4), c.expected);
}

// Odd and even go by the printed page number, not by the position. In the range 2 to 4 numbered
// from 1, pages 2, 3 and 4 carry 1, 2 and 3, so the odd ones are indexes 1 and 3. With a first
// number of 2 the four pages carry 2 to 5, and again indexes 1 and 3 are odd.
INSTANTIATE_TEST_SUITE_P(Table, PagesToPrint, ::testing::Values(
    PagesCase{"All", poBoth, roWhole, 1, 999999, 1, {0, 1, 2, 3}},
    PagesCase{"Odd", poOdd, roWhole, 1, 999999, 1, {0, 2}},
    PagesCase{"Even", poEven, roWhole, 1, 999999, 1, {1, 3}},
    PagesCase{"Range", poBoth, roLimited, 2, 3, 1, {1, 2}},
    PagesCase{"OddOfRangeNumberedFromItsStart", poOdd, roLimited, 2, 4, 1, {1, 3}},
    PagesCase{"OddWithFirstNumberTwo", poOdd, roWhole, 1, 999999, 2, {1, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StringsPrinterPrint, OddPagesOnlyGoOnTwoSheets)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    TStringsPrinter p = TStringsPrinter::MainWindowDefaults();
    TMetaFileList pages;
    // Find a line count that gives four pages on this printer.
    const TPrintGeometry g = TPrintGeometry::FromPrinter(printer);
    // The layout depends on the printer's own geometry and fonts, so the count is searched for:
    // 50, 70, 90 and so on. The assertion on the size ends the loop with a failure if a step jumps
    // past four pages.
    int count = 50;
    while (true) {
        ASSERT_TRUE(p.LayoutPages(numbered(count), g, pages, {}));
        if (pages.pages.size() == 4)
            break;
        ASSERT_LT(pages.pages.size(), 4u);
        count += 20;
    }
    p.SetPageOption(poOdd);
    printer.setOutputFileName(dir.filePath(QStringLiteral("odd.pdf")));
    // Print takes its progress function from this factory; an empty one lets it run with no
    // progress window in the test.
    TStringsPrinter::SetProgressFactory([](QWidget*, const QString&) { return TPrintProgress(); });
    ASSERT_TRUE(p.Print(numbered(count), printer));
    TStringsPrinter::SetProgressFactory({});
    QFile file(printer.outputFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    // The character after "Page" must not be "s", or the /Pages node that heads the page tree
    // would be counted as well. Of four pages the first and third are odd, hence 2.
    const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    EXPECT_EQ(QString::fromLatin1(pdf).count(page), 2);
}

namespace {

// The caller owns the printer; the tests below hold it in a unique_ptr.
QPrinter* pdfPrinter(const QString& path)
{
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

} // namespace

// The text of the printed PDF holds the Japanese lines, the headers and the
// page numbers in order.
TEST(StringsPrinterPrint, PdfTextHoldsTheLinesAndHeadersInOrder)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "needs pdftotext (poppler-utils)";
    // Declared before the printer so that it is destroyed after it, and the folder outlives the
    // printer that writes into it.
    QTemporaryDir dir;
    std::unique_ptr<QPrinter> printer(pdfPrinter(dir.filePath(QStringLiteral("doc.pdf"))));
    TStringsPrinter p = TStringsPrinter::MainWindowDefaults();
    p.SetHeaderAlign(haLeft);
    p.SetHeader(QStringLiteral("見出し %p 頁"));
    p.SetLineNumber(true);
    TStringsPrinter::SetProgressFactory([](QWidget*, const QString&) { return TPrintProgress(); });
    ASSERT_TRUE(p.Print(numbered(120, QStringLiteral("日本語の行")), *printer));
    TStringsPrinter::SetProgressFactory({});
    QProcess run;
    // The -layout option keeps the text placed as on the page, so a number stays on the same row
    // as its line; the final "-" sends the result to standard output.
    run.start(pdftotext, {QStringLiteral("-layout"), printer->outputFileName(), QStringLiteral("-")});
    ASSERT_TRUE(run.waitForFinished(20000));
    const QString text = QString::fromUtf8(run.readAllStandardOutput());
    qsizetype at = 0;
    for (int i = 1; i <= 120; ++i) {
        const qsizetype found = text.indexOf(QStringLiteral("%1:日本語の行%1").arg(i), at);
        ASSERT_GE(found, at) << "line " << i;
        at = found;
    }
    // Headers are searched from the start of the text, because at already stands at the last line
    // by now.
    const qsizetype first = text.indexOf(QStringLiteral("見出し 1 頁"));
    const qsizetype second = text.indexOf(QStringLiteral("見出し 2 頁"));
    EXPECT_GE(first, 0);
    EXPECT_GT(second, first);
}

TEST(StringsPrinterPrint, ARangeWithoutPagesPrintsNothingAndSaysSo)
{
    QTemporaryDir dir;
    std::unique_ptr<QPrinter> printer(pdfPrinter(dir.filePath(QStringLiteral("none.pdf"))));
    TStringsPrinter p = TStringsPrinter::MainWindowDefaults();
    // Three lines fill one page, so a range of pages 5 to 9 holds none of them.
    p.SetRangeOption(roLimited);
    p.SetStartPage(5);
    p.SetLastPage(9);
    TStringsPrinter::SetProgressFactory([](QWidget*, const QString&) { return TPrintProgress(); });
    // Answers the message box with OK in place of a user, so Print does not wait, and records the
    // request for the checks below.
    ui::ScopedMessageResponder answer(QMessageBox::Ok);
    EXPECT_FALSE(p.Print(numbered(3), *printer));
    TStringsPrinter::SetProgressFactory({});
    ASSERT_EQ(answer.requests().size(), 1u);
    EXPECT_EQ(answer.requests()[0].content, QStringLiteral("印刷するページがありません。"));
    // The missing file shows that Print gave up before it started the print job.
    EXPECT_FALSE(QFile::exists(printer->outputFileName()));
}

// ---------------------------------------------------------------------------
// Stored settings

class PrinterSettingsTest : public TempFoldersTest {};

TEST_F(PrinterSettingsTest, EveryPropertyGoesThroughTheStoredForm)
{
    TStringsPrinter p;
    p.SetColumnCount(2);
    p.SetColumnSpace(7);
    p.SetFileName(QStringLiteral("/tmp/ページ.html"));
    p.SetFirstLineNumber(300);
    // 70000 does not fit in 16 bits, so this property needs a wider integer form in the stream
    // than the small values around it.
    p.SetFirstPageNumber(70000);
    p.SetFontName(QStringLiteral("ＭＳ 明朝"));
    p.SetFontHeight(-16);
    p.SetFontBold(true);
    p.SetFooter(QStringLiteral("%p"));
    p.SetFooterAlign(haCenter);
    p.SetHeader(QStringLiteral("%F 😀")); // not in CP932: stored as UTF-8
    p.SetHeaderAlign(haRight);
    p.SetLastLine(9);
    p.SetLastPage(12);
    p.SetLineNumber(true);
    p.SetLineRangeOption(roLimited);
    p.SetMarginBottom(11);
    p.SetMarginLeft(12);
    p.SetMarginRight(13);
    p.SetMarginTop(14);
    p.SetPageOption(poEven);
    p.SetRangeOption(roLimited);
    p.SetStartLine(2);
    p.SetStartPage(3);
    p.SetTabSize(4);

    const QByteArray stream = WritePrinterStream(p);
    // "TPF0" is the signature of Delphi's binary component streams; in that format the two zero
    // bytes at the end close the property list and the list of child components.
    EXPECT_TRUE(stream.startsWith("TPF0"));
    EXPECT_TRUE(stream.endsWith(QByteArray("\0\0", 2)));
    TStringsPrinter q;
    ASSERT_TRUE(ReadPrinterStream(stream, q));
    // Writing q again and comparing the bytes checks all stored properties in one step; the lines
    // after it confirm a few values by their getters.
    EXPECT_EQ(WritePrinterStream(q), stream);
    EXPECT_EQ(q.Header(), p.Header());
    EXPECT_EQ(q.FileName(), p.FileName());
    EXPECT_EQ(q.FirstPageNumber(), 70000);
    EXPECT_TRUE(q.FontBold());
    EXPECT_EQ(q.PageOption(), poEven);
}

TEST_F(PrinterSettingsTest, ShorterStreamDeletesTheSurplusLines)
{
    TMemIniFile ini(tempPath(QStringLiteral("Misc.ini")));
    TStringsPrinter p;
    // The long header makes the stream spread over more ini values than the second write needs,
    // which leaves surplus ones to delete.
    p.SetHeader(QString(60, QChar(u'x')));
    ASSERT_TRUE(WritePrinterSettings(p, ini, QStringLiteral("Printer"), QStringLiteral("Property")));
    const int longCount = ini.ReadInteger(QStringLiteral("Printer"), QStringLiteral("Property_c"), 0);
    ASSERT_GE(longCount, 3);
    p.SetHeader(QString());
    ASSERT_TRUE(WritePrinterSettings(p, ini, QStringLiteral("Printer"), QStringLiteral("Property")));
    const int shortCount = ini.ReadInteger(QStringLiteral("Printer"), QStringLiteral("Property_c"), 0);
    ASSERT_LT(shortCount, longCount);
    const QStringList keys = ini.ReadSection(QStringLiteral("Printer"));
    // One key per piece of the stream plus the count key. Pieces are numbered from 0, so the last
    // of the longer stream was longCount - 1 and must be gone.
    EXPECT_EQ(keys.size(), shortCount + 1);
    EXPECT_FALSE(keys.contains(QStringLiteral("Property_d%1").arg(longCount - 1)));
    for (const QString& k : keys) {
        if (k != QStringLiteral("Property_c")) {
            // Two hexadecimal digits stand for one byte, so a value of 64 characters holds at most
            // 32 bytes of the stream.
            EXPECT_LE(ini.ReadString(QStringLiteral("Printer"), k, QString()).size(), 64);
        }
    }
    // Read back in another copy of the file.
    TMemIniFile again(tempPath(QStringLiteral("Misc.ini")));
    TStringsPrinter q;
    q.SetHeader(QStringLiteral("kept?"));
    ReadPrinterSettings(q, again, QStringLiteral("Printer"), QStringLiteral("Property"));
    EXPECT_EQ(q.Header(), QStringLiteral("kept?")); // an empty string is not stored, so the old value stays
    EXPECT_EQ(q.ColumnCount(), p.ColumnCount());
}

TEST_F(PrinterSettingsTest, MalformedStoredSettingsKeepTheCurrentValues)
{
    TMemIniFile ini(tempPath(QStringLiteral("Misc.ini")));
    TStringsPrinter q = TStringsPrinter::MainWindowDefaults();
    // The count is not a number, so there is no stream to read and q must keep the left margin of
    // 20 from MainWindowDefaults.
    ini.WriteString(QStringLiteral("Printer"), QStringLiteral("Property_c"), QStringLiteral("x"));
    ini.WriteString(QStringLiteral("Printer"), QStringLiteral("Property_d0"), QStringLiteral("54504630"));
    ReadPrinterSettings(q, ini, QStringLiteral("Printer"), QStringLiteral("Property"));
    EXPECT_EQ(q.MarginLeft(), 20);

    // A stream broken off after its first property keeps that property.
    TStringsPrinter p;
    p.SetColumnCount(3);
    const QByteArray cut = WritePrinterStream(p).left(4 + 16 + 15 + 12 + 2 + 3); // into the second property
    TStringsPrinter r = TStringsPrinter::MainWindowDefaults();
    // Properties are set as they are read and not undone on failure: the result is false, yet the
    // column count of 3 has already arrived, while the top margin keeps its default of 20.
    EXPECT_FALSE(ReadPrinterStream(cut, r));
    EXPECT_EQ(r.ColumnCount(), 3);
    EXPECT_EQ(r.MarginTop(), 20);
    // Values outside their ranges are cut to them.
    TStringsPrinter wide;
    wide.SetMarginLeft(100);
    QByteArray stream = WritePrinterStream(wide);
    // The 10 is the length of the name "MarginLeft", which puts at on the type byte behind it,
    // with the value in the next byte.
    const qsizetype at = stream.indexOf("MarginLeft") + 10;
    ASSERT_EQ(stream[at], char(2)); // a one-byte integer
    // 120 still fits in a signed byte, so changing one byte is enough and the stream stays well
    // formed; only the range limit brings it down to 100.
    stream[at + 1] = char(120);
    TStringsPrinter cut2;
    ASSERT_TRUE(ReadPrinterStream(stream, cut2));
    EXPECT_EQ(cut2.MarginLeft(), 100);
    // Pairs that are no hexadecimal numbers become 0 bytes: the stream is not one.
    ini.WriteString(QStringLiteral("Printer"), QStringLiteral("Property_c"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("Printer"), QStringLiteral("Property_d0"), QStringLiteral("ZZ504630"));
    ReadPrinterSettings(r, ini, QStringLiteral("Printer"), QStringLiteral("Property"));
    // The 3 is what r took from the broken stream above, so it shows that this read changed
    // nothing.
    EXPECT_EQ(r.ColumnCount(), 3);
}

// ---------------------------------------------------------------------------
// The settings dialog and the preview

TEST(FormStringsPrint, ApplyCopiesTheSettingsBackAndCancelDoesNot)
{
    TStringsPrinter p = TStringsPrinter::MainWindowDefaults();
    // The runner takes the place of the modal loop: it gets the open dialog, acts as the user and
    // returns the dialog's result, which decides what Execute answers.
    TFormStringsPrint::SetRunner([](TFormStringsPrint& d) {
        d.DialMarginLeft->setText(QStringLiteral("33"));
        d.GroupHeader->button(haCenter)->click();
        d.EditHeader->insert(QStringLiteral("題 "));
        // The first item stands for the page number code; added behind the inserted "題 " it gives
        // the header "題 %p".
        d.AppendFieldCode(d.EditHeader, TFormStringsPrint::FieldCodeItems()[0]);
        d.CheckLineNumber->click();
        d.ButtonApply->click();
        return d.result();
    });
    ASSERT_TRUE(TFormStringsPrint::Execute(p, {QStringLiteral("a")}, QStringLiteral("t")));
    EXPECT_EQ(p.MarginLeft(), 33);
    EXPECT_EQ(p.HeaderAlign(), haCenter);
    EXPECT_EQ(p.Header(), QStringLiteral("題 %p"));
    EXPECT_TRUE(p.LineNumber());

    TFormStringsPrint::SetRunner([](TFormStringsPrint& d) {
        // The 5 goes into the dialog only; after Cancel the printer still has the 33 applied
        // before.
        d.DialMarginLeft->setText(QStringLiteral("5"));
        d.ButtonCancel->click();
        return d.result();
    });
    EXPECT_FALSE(TFormStringsPrint::Execute(p, {QStringLiteral("a")}, QStringLiteral("t")));
    EXPECT_EQ(p.MarginLeft(), 33);
    TFormStringsPrint::SetRunner({});
}

TEST(FormStringsPrint, NoneDisablesTheTextAndNoLinesDisablePrinting)
{
    TStringsPrinter p = TStringsPrinter::MainWindowDefaults();
    // The empty list means there is nothing to print, which disables the print and preview buttons
    // below.
    TFormStringsPrint d(p, {});
    EXPECT_FALSE(d.EditHeader->isEnabled());
    EXPECT_FALSE(d.ButtonFooterCodes->isEnabled());
    d.GroupFooter->button(haLeft)->click();
    EXPECT_TRUE(d.EditFooter->isEnabled());
    EXPECT_FALSE(d.ButtonPrint->isEnabled());
    EXPECT_FALSE(d.ButtonPreview->isEnabled());
    EXPECT_FALSE(d.ButtonPrinterSetup->isEnabled());
    // A dial that does not hold a number reads as 0.
    d.DialMarginTop->setText(QString());
    // The test raises the change signal itself, so the dialog reads the emptied dial now. The
    // value lands in StringsPrinter1, the dialog's own copy, not in p.
    emit d.DialMarginTop->OnChange();
    EXPECT_EQ(d.StringsPrinter1.MarginTop(), 0);

    QPrinter& printer = TStringsPrinter::CurrentPrinter();
    printer.setPageOrientation(QPageLayout::Portrait);
    // The printer is changed behind the dialog's back, so its labels have to be refreshed by hand.
    d.RefreshPrinterInfo();
    EXPECT_EQ(d.LabelOrientation->text(), QStringLiteral("縦方向"));
}

TEST(FormStrPreview, PagesAndZoom)
{
    TStringsPrinter p = TStringsPrinter::MainWindowDefaults();
    TMetaFileList pages;
    const TPrintGeometry g = a4();
    ASSERT_TRUE(p.LayoutPages(numbered(200), g, pages, {}));
    // Three pages or more let the first and last page differ from one in the middle.
    ASSERT_GE(pages.pages.size(), 3u);
    TFormStrPreview preview(pages, g);
    preview.resize(700, 600);
    preview.show();
    // The label counts from 1 and pads the total to three places, as in "  1 /   3", while
    // CurrentPage counts from 0.
    EXPECT_EQ(preview.PageLabel(), QString::asprintf("  1 / %3d", int(pages.pages.size())));
    EXPECT_FALSE(preview.ActPrev->isEnabled());
    EXPECT_TRUE(preview.ActNext->isEnabled());
    preview.ActLast->trigger();
    EXPECT_EQ(preview.CurrentPage(), int(pages.pages.size()) - 1);
    EXPECT_FALSE(preview.ActNext->isEnabled());
    // Actual size: the paper at the screen's resolution.
    EXPECT_EQ(preview.PageImage().width(), qRound((g.page.width() + g.offsets.left() + g.offsets.right()) * 96.0 / 600));
    // At actual size the 210 mm page is 794 pixels wide, more than the 700 of the window. Fitting
    // must shrink it below that, but leave less than 100 pixels unused.
    preview.ActFitWidth->trigger();
    EXPECT_LT(preview.PageImage().width(), 700);
    EXPECT_GT(preview.PageImage().width(), 600);
    // Something is drawn: the page is not blank.
    const QImage img = preview.PageImage();
    bool ink = false;
    // Looks at every second pixel both ways and stops at the first that is not white.
    for (int y = 0; y < img.height() && !ink; y += 2)
        for (int x = 0; x < img.width() && !ink; x += 2)
            ink = img.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(ink);
}
