/*
 * Turns lines of text into printed or previewed pages. Print and Preview both take a
 * TPrintGeometry from the printer and run LayoutPages under a progress callback, which fills a
 * TMetaFileList with text runs at fixed pixel positions; Print then draws the pages that
 * PagesToPrint picks, while Preview hands the list on. LayoutPages wraps lines with WrapPrintLine,
 * sharing one TPrintMetrics so that measuring stays cheap. The page number is worked out both in
 * LayoutPages and in PagesToPrint, and the two formulas have to agree. The current printer, its
 * PDF fallback flag and the two replaceable window hooks are shared by the whole process.
 */
#include "printing/stringsprinter.h"

#include "foundation/controls/filedialogs/filedialogs.h"
#include "foundation/messages.h"
#include "printing/formstrpreview.h"
#include "printing/formstrprogress.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

int clampTo(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

// The paper numbers of the printers' settings with the sizes they stand for.
constexpr TStringsPrinterInfo::Paper kPapers[TStringsPrinterInfo::kPaperCount] = {
    {"レター", 215.9, 279.4},
    {"レター (小)", 215.9, 279.4},
    {"TABLOID", 279.4, 431.8},
    {"LEDGER", 431.8, 279.4},
    {"LEGAL", 215.9, 355.6},
    {"STATEMENT", 139.7, 215.9},
    {"EXECUTIVE", 184.15, 266.7},
    {"A3", 297, 420},
    {"A4", 210, 297},
    {"A4 (小)", 210, 297},
    {"A5", 148, 210},
    {"B4", 250, 354},
    {"B5", 182, 257},
    {"FOLIO", 215.9, 330.2},
    {"QUARTO", 215, 275},
    {"10X14", 254, 355.6},
    {"11X17", 279.4, 431.8},
    {"NOTE", 215.9, 279.4},
    {"ENV_9", 98.4, 225.4},
    {"ENV_10", 104.8, 241.3},
    {"ENV_11", 114.3, 263.5},
    {"ENV_12", 120.65, 279.4},
    {"ENV_14", 127, 292.1},
    {"CSHEET", 431.8, 558.8},
    {"DSHEET", 558.8, 863.6},
    {"ESHEET", 863.6, 1117.6},
    {"ENV_DL", 110, 220},
    {"ENV_C5", 162, 229},
    {"ENV_C3", 324, 458},
    {"ENV_C4", 229, 324},
    {"ENV_C6", 114, 162},
    {"ENV_C65", 114, 229},
    {"ENV_B4", 250, 353},
    {"ENV_B5", 176, 250},
    {"ENV_B6", 176, 125},
    {"ENV_ITALY", 110, 230},
    {"ENV_MONARCH", 98.4, 190.5},
    {"ENV_PERSONAL", 92.1, 165.1},
    {"FANFOLD_US", 377.8, 279.4},
    {"FANFOLD_STD_GERMAN", 215.9, 304.8},
    {"FANFOLD_LGL_GERMAN", 215.9, 330.2},
    {"ISO_B4", 250, 353},
    {"JAPANESE_POSTCARD", 100, 148},
    {"9X11", 228.6, 279.4},
    {"10X11", 254, 279.4},
    {"15X11", 381, 279.4},
    {"ENV_INVITE", 220, 220},
    {"RESERVED_48", 0, 0},
    {"RESERVED_49", 0, 0},
    {"LETTER_EXTRA", 241.3, 304.8},
    {"LEGAL_EXTRA", 241.3, 381},
    {"TABLOID_EXTRA", 296.9, 457.2},
    {"A4_EXTRA", 235.5, 322.3},
    {"LETTER_TRANSVERSE", 215.9, 279.4},
    {"A4_TRANSVERSE", 210, 297},
    {"LETTER_EXTRA_TRANSVERSE", 241.3, 304.8},
    {"A_PLUS", 227, 356},
    {"B_PLUS", 305, 487},
    {"LETTER_PLUS", 215.9, 322.3},
    {"A4_PLUS", 210, 330},
    {"A5_TRANSVERSE", 148, 210},
    {"B5_TRANSVERSE", 182, 257},
    {"A3_EXTRA", 322, 445},
    {"A5_EXTRA", 174, 235},
    {"B5_EXTRA", 201, 276},
    {"A2", 420, 594},
    {"A3_TRANSVERSE", 297, 420},
    {"A3_EXTRA_TRANSVERSE", 322, 445},
};

// The hook lives in a function-local static, so it exists from the first use on, whatever the
// order of static initialization. It starts empty, which layoutWithProgress takes as "show the
// real window".
std::function<TPrintProgress(QWidget*, const QString&)>& progressFactory()
{
    static std::function<TPrintProgress(QWidget*, const QString&)> f;
    return f;
}

std::function<void(const TMetaFileList&, const TPrintGeometry&, QWidget*)>& previewRunner()
{
    static std::function<void(const TMetaFileList&, const TPrintGeometry&, QWidget*)> f;
    return f;
}

// Counts by repeated division: 250 becomes 25, then 2, which gives 3. Anything below 10 counts as
// one digit, so an empty text still gets a number column of normal shape.
int digitsOf(int n)
{
    int d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

// Characters that take two cells (the full-width ones of CP932 text): a row
// may break before and after each of them.
bool isWide(QChar c)
{
    // A coarse test: from U+1100 up everything but the half-width kana counts as wide. That
    // includes surrogates, so a row may also break on either side of a surrogate pair.
    const char16_t u = c.unicode();
    if (u < 0x1100)
        return false;
    return !(u >= 0xFF61 && u <= 0xFF9F); // half-width kana are narrow
}

} // namespace

// ---------------------------------------------------------------------------
// Paper information

const TStringsPrinterInfo::Paper* TStringsPrinterInfo::PaperOf(int number)
{
    // Paper numbers count from 1 and the table from 0, so number 9 is kPapers[8], A4. The order of
    // the table's rows is therefore part of its meaning; a row inserted in the middle would shift
    // every paper after it.
    if (number < 1 || number > kPaperCount)
        return nullptr;
    return &kPapers[number - 1];
}

QString TStringsPrinterInfo::PrinterName(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("PDF ファイル");
    return printer.printerName();
}

int TStringsPrinterInfo::PaperNumber(const QPrinter& printer)
{
    // The number is the Windows paper number of the page size, which is what the table is ordered
    // by. A number outside the table ends as a null pointer in PaperOf, and so as an empty name
    // and a 0 x 0 size.
    return printer.pageLayout().pageSize().windowsId();
}

QString TStringsPrinterInfo::PaperName(const QPrinter& printer)
{
    const Paper* p = PaperOf(PaperNumber(printer));
    return p ? QString::fromUtf8(p->name) : QString();
}

QSizeF TStringsPrinterInfo::PaperSize(const QPrinter& printer)
{
    const Paper* p = PaperOf(PaperNumber(printer));
    // FromPrinter relies on this: a paper size of 0 x 0 makes its border differences negative, and
    // they are cut to 0, so an unknown paper is treated as having no unprintable border.
    if (!p)
        return QSizeF(0, 0);
    // The table holds upright sizes. On landscape the sides change places, as the paint
    // rectangle's do, so A4 gives 297 x 210.
    if (printer.pageLayout().orientation() == QPageLayout::Landscape)
        return QSizeF(p->height, p->width);
    return QSizeF(p->width, p->height);
}

// ---------------------------------------------------------------------------
// Geometry

int TPrintGeometry::MmToPixelsX(int mm) const { return int(std::lround(dpiX * mm / 25.4)); }
int TPrintGeometry::MmToPixelsY(int mm) const { return int(std::lround(dpiX * mm / 25.4)); }

// Describes the sheet in device pixels: page is the printable rectangle, offsets the borders
// around it that the printer cannot reach. LayoutPages needs both, because margins are measured
// from the paper's edge but drawing starts at the printable corner.
TPrintGeometry TPrintGeometry::FromPrinter(const QPrinter& printer)
{
    TPrintGeometry g;
    g.dpiX = g.dpiY = printer.resolution();
    g.page = printer.pageLayout().paintRectPixels(g.dpiX).size();
    const QSizeF mm = TStringsPrinterInfo::PaperSize(printer);
    const int paperW = int(std::lround(g.dpiX * mm.width() / 25.4));
    const int paperH = int(std::lround(g.dpiX * mm.height() / 25.4));
    // The printable area is taken to lie in the middle of the paper, and an odd pixel goes to the
    // right or bottom: paper 4961 and page 4760 wide leave 201, split into 100 and 101.
    const int left = std::max(0, (paperW - g.page.width()) / 2);
    const int top = std::max(0, (paperH - g.page.height()) / 2);
    const int right = std::max(0, paperW - g.page.width() - left);
    const int bottom = std::max(0, paperH - g.page.height() - top);
    g.offsets = QMargins(left, top, right, bottom);
    // Without a screen the structure's own default stays. The lower limit of 1 matters because
    // PrintFont divides by this value.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        g.screenDpiX = std::max(1, int(std::lround(screen->logicalDotsPerInchX())));
    return g;
}

// ---------------------------------------------------------------------------
// Properties

TStringsPrinter::TStringsPrinter() = default;

// Sets the fields directly, past the clamping setters, so values changed here must be kept within
// the setters' ranges by hand. The negative font height is a character height in screen pixels;
// PrintFont uses its absolute value.
TStringsPrinter TStringsPrinter::MainWindowDefaults()
{
    TStringsPrinter p;
    p.m_firstLineNumber = 1;
    p.m_firstPageNumber = 1;
    p.m_startLine = 1;
    p.m_startPage = 1;
    p.m_marginBottom = p.m_marginLeft = p.m_marginRight = p.m_marginTop = 20;
    p.m_fontName = QStringLiteral("ＭＳ ゴシック");
    p.m_fontHeight = -13;
    return p;
}

// The setters cut values to their range instead of refusing them: 0 columns become 1 and 5 become
// 3. LayoutPages divides by the column count and counts on its being at least 1.
void TStringsPrinter::SetColumnCount(int v) { m_columnCount = clampTo(v, 1, 3); }
void TStringsPrinter::SetColumnSpace(int v) { m_columnSpace = clampTo(v, 0, 100); }
void TStringsPrinter::SetFirstLineNumber(int v) { m_firstLineNumber = clampTo(v, 1, 999999); }
void TStringsPrinter::SetFirstPageNumber(int v) { m_firstPageNumber = clampTo(v, 1, 999999); }
// Start and end are not checked against each other. A start above the end is accepted and simply
// selects nothing.
void TStringsPrinter::SetLastLine(int v) { m_lastLine = clampTo(v, 1, 999999); }
void TStringsPrinter::SetLastPage(int v) { m_lastPage = clampTo(v, 1, 999999); }
void TStringsPrinter::SetMarginBottom(int v) { m_marginBottom = clampTo(v, 0, 100); }
void TStringsPrinter::SetMarginLeft(int v) { m_marginLeft = clampTo(v, 0, 100); }
void TStringsPrinter::SetMarginRight(int v) { m_marginRight = clampTo(v, 0, 100); }
void TStringsPrinter::SetMarginTop(int v) { m_marginTop = clampTo(v, 0, 100); }
void TStringsPrinter::SetStartLine(int v) { m_startLine = clampTo(v, 1, 999999); }
void TStringsPrinter::SetStartPage(int v) { m_startPage = clampTo(v, 1, 999999); }
void TStringsPrinter::SetTabSize(int v)
{
    if (v >= 1 && v <= 128) // other values are ignored, not cut
        m_tabSize = v;
}

// Copies every setting except Title, which stays that of this object. Saving the title before the
// copy also keeps it right when the object is assigned to itself.
void TStringsPrinter::Assign(const TStringsPrinter& other)
{
    const QString title = Title;
    *this = other;
    Title = title;
}

// ---------------------------------------------------------------------------
// Field codes

QString TStringsPrinter::ExpandFieldCodes(const QString& text, int page, const QDateTime& now) const
{
    QString out;
    // One pass from left to right; inserted text is not scanned again, so a "%" inside a file name
    // stays as it is. With the file "/a/b.txt" and page 3, "%F - %p" becomes "b.txt - 3".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'%') {
            out += c;
            continue;
        }
        if (i + 1 >= text.size())
            break; // a "%" at the very end is dropped
        const QChar code = text[++i];
        switch (code.unicode()) {
        case u'F': {
            const qsizetype slash = m_fileName.lastIndexOf(u'/');
            out += slash >= 0 ? m_fileName.mid(slash + 1) : m_fileName;
            break;
        }
        case u'f': out += m_fileName; break;
        case u'p': out += QString::number(page); break;
        case u'y': out += QString::number(now.date().year()); break;
        case u'm': out += QString::number(now.date().month()); break;
        case u'd': out += QString::number(now.date().day()); break;
        case u't': out += QLocale::system().toString(now.time(), QLocale::ShortFormat); break;
        // An unknown code loses its "%" and keeps its letter, so "%x" gives "x". The same path
        // makes "%%" a single "%".
        default: out += code; break;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Layout

QFont TStringsPrinter::PrintFont(const TPrintGeometry& g) const
{
    QFont font(m_fontName.isEmpty() ? QStringLiteral("monospace") : m_fontName);
    // The stored height is in screen pixels (negative: the character height);
    // on the printer the same physical size takes dpi / screen dpi times as many.
    const int screenPixels = std::max(1, std::abs(m_fontHeight));
    // For example, a stored height of -13 at 96 dpi on the screen and 600 dpi on the printer gives
    // 13 * 600 / 96 = 81.25, so 81 pixels.
    font.setPixelSize(std::max(1, int(std::lround(double(screenPixels) * g.dpiY / std::max(1, g.screenDpiX)))));
    font.setBold(m_fontBold);
    font.setItalic(m_fontItalic);
    // WrapPrintLine adds up the widths of single characters. With kerning, a run drawn as a whole
    // could differ from that sum, and the row breaks would no longer fit.
    font.setKerning(false);
    return font;
}

// One slot for each UTF-16 unit, with -1 meaning not measured yet; a real width of 0 is thus still
// remembered. The table is large, so one object should serve a whole layout.
TPrintMetrics::TPrintMetrics(const QFont& font)
    : m_fm(font)
    , m_bmp(0x10000, -1.0)
{
}

qreal TPrintMetrics::Advance(QStringView ch)
{
    // A surrogate pair has no slot of its own and is measured anew each time.
    if (ch.size() != 1)
        return m_fm.horizontalAdvance(ch.toString());
    qreal& slot = m_bmp[ch[0].unicode()];
    if (slot < 0)
        slot = m_fm.horizontalAdvance(ch[0]);
    return slot;
}

// Builds a new width table on each call. Code that wraps many lines should hold one TPrintMetrics
// and use the other overload, as LayoutPages does.
std::vector<std::vector<TWrappedRun>> WrapPrintLine(const QString& line, const QFont& font, qreal width,
                                                    qreal tabWidth)
{
    TPrintMetrics metrics(font);
    return WrapPrintLine(line, metrics, width, tabWidth);
}

// Splits a line into rows no wider than width where it can, each row being runs with their x from
// the row's start. The loop only finds the break places; rowOf then measures the row again to
// place the runs. Both use the same advances and tab stops, and must go on doing so, or the drawn
// text would not match the breaks.
std::vector<std::vector<TWrappedRun>> WrapPrintLine(const QString& line, TPrintMetrics& metrics, qreal width,
                                                    qreal tabWidth)
{
    // A surrogate pair is stepped over as one character, so no break can fall between its halves.
    // A lone high surrogate at the line's end counts as one.
    const auto lengthAt = [&](qsizetype i) -> qsizetype {
        return (line[i].isHighSurrogate() && i + 1 < line.size()) ? 2 : 1;
    };
    // Moves to the next stop strictly to the right: with stops every 80, x = 30 goes to 80 and x =
    // 80 to 160. A tab width of 0 or less leaves x where it is.
    const auto tabStop = [&](qreal x) { return tabWidth > 0 ? (std::floor(x / tabWidth) + 1) * tabWidth : x; };
    // The runs of line[from, to): a new run after each tab.
    const auto rowOf = [&](qsizetype from, qsizetype to) {
        while (to > from && line[to - 1] == u' ') // blanks at a row's end are not drawn
            --to;
        std::vector<TWrappedRun> row;
        qreal x = 0;
        QString run;
        qreal runX = 0;
        for (qsizetype i = from; i < to;) {
            const qsizetype n = lengthAt(i);
            if (line[i] == u'\t') {
                // Tabs themselves are never put into a run; they show only as the gap before the
                // next run's x. Several tabs in a row therefore add no empty runs.
                if (!run.isEmpty())
                    row.push_back({runX, run});
                run.clear();
                x = tabStop(x);
                ++i;
                continue;
            }
            const QStringView ch = QStringView(line).mid(i, n);
            if (run.isEmpty())
                runX = x;
            run += ch;
            x += metrics.Advance(ch);
            i += n;
        }
        if (!run.isEmpty())
            row.push_back({runX, run});
        return row;
    };

    std::vector<std::vector<TWrappedRun>> rows;
    qsizetype rowStart = 0;
    qsizetype breakAt = -1; // the last place in this row where it may break
    qreal x = 0;
    qsizetype i = 0;
    while (i < line.size()) {
        const QChar c = line[i];
        const qsizetype n = lengthAt(i);
        const qreal next = c == u'\t' ? tabStop(x) : x + metrics.Advance(QStringView(line).mid(i, n));
        // Blanks never cause a break; they may hang over the edge, and rowOf trims them. The test
        // i > rowStart puts at least one character in each row, without which a character wider
        // than the box would loop forever.
        if (next > width && i > rowStart && c != u' ') {
            // Break at the last opportunity; a word wider than the box breaks here.
            const qsizetype end = (breakAt > rowStart) ? breakAt : i;
            // Scanning goes back to the break, so the characters after it are measured again for
            // the new row. With width 50 and 10 per character, "abc defg" overflows at "e"; the
            // last break place is 4, so the first row is "abc" and the scan restarts at "d".
            rows.push_back(rowOf(rowStart, end));
            i = end;
            while (i < line.size() && line[i] == u' ') // the blanks at the break are swallowed
                ++i;
            rowStart = i;
            breakAt = -1;
            x = 0;
            continue;
        }
        if (isWide(c) && i > rowStart)
            breakAt = i; // before a double-width character
        x = next;
        i += n;
        // Here i has already moved past the character, so the break place lies behind it; the
        // similar test above marks the place in front of it.
        if (c == u' ' || c == u'\t' || isWide(c))
            breakAt = i; // after a blank or a double-width character
    }
    // An empty line yields one empty row, so the result always holds at least one row.
    if (rowStart < line.size() || rows.empty())
        rows.push_back(rowOf(rowStart, line.size()));
    return rows;
}

// Fills pages from the top down, column by column, with coordinates relative to the printable
// area. All pages are laid out, even those outside the page range, since the range counts finished
// pages; PagesToPrint sorts them out later. On a cancel it returns false and pages keeps what was
// laid out so far.
bool TStringsPrinter::LayoutPages(const QStringList& lines, const TPrintGeometry& g, TMetaFileList& pages,
                                  const TPrintProgress& progress, const QDateTime& now) const
{
    pages.pages.clear();
    pages.font = PrintFont(g);
    pages.page = g.page;
    pages.offsets = g.offsets;
    const int pageW = g.page.width();
    const int pageH = g.page.height();

    // 1. The text area in page coordinates.
    const int left = std::max(0, g.MmToPixelsX(m_marginLeft) - g.offsets.left());
    const int top = std::max(0, g.MmToPixelsY(m_marginTop) - g.offsets.top());
    // A margin counts from the paper's edge. With a page 4761 wide, borders of 100 and margins of
    // 472, the text runs from 372 to 4761 + 100 - 472 = 4389. A margin smaller than the border
    // ends at the printable edge.
    const int right = std::min(pageW, pageW + g.offsets.right() - g.MmToPixelsX(m_marginRight));
    const int bottom = std::min(pageH, pageH + g.offsets.bottom() - g.MmToPixelsY(m_marginBottom));

    // 2. The measuring font.
    TPrintMetrics metrics(pages.font);
    const QFontMetricsF& fm = metrics.Metrics();
    const int lineH = std::max(1, int(std::lround(fm.height())) + int(std::lround(fm.leading())));
    const qreal ascent = fm.ascent();
    const qreal charW = fm.averageCharWidth();

    // 3. Header and footer boxes.
    const bool hasHeader = m_headerAlign != haNone && !m_header.isEmpty();
    const bool hasFooter = m_footerAlign != haNone && !m_footer.isEmpty();
    // A header or footer takes one and a half line heights, the half being the gap to the text.
    // Without one the text gets the full height.
    const int headerBottom = top + (hasHeader ? lineH * 3 / 2 : 0);
    const int footerTop = bottom - (hasFooter ? lineH * 3 / 2 : 0);

    // 4. Columns.
    const int columnSpace = g.MmToPixelsX(m_columnSpace);
    // The number column is as wide as the digits of the line count plus two average characters,
    // for the colon and some space: 250 lines give 3 + 2 = 5 character widths.
    const int numW = m_lineNumber ? int(std::lround((digitsOf(int(lines.size())) + 2) * charW)) : 0;
    const int textLeft = left + numW;
    // Each column has its own number column. From 0 to 3000 with three columns, numW 100 and a
    // space of 50, the text width is (3000 - 100 - 150 * 2) / 3 = 866, and the second column
    // starts 1016 further right.
    const int textW = std::max(1, (right - textLeft - (columnSpace + numW) * (m_columnCount - 1)) / m_columnCount);
    const auto columnOffset = [&](int col) { return col * (columnSpace + numW + textW); };

    // 5. Counters.
    int lineCounter = m_firstLineNumber - 1;
    // With a limited page range the first printed page is to bear m_firstPageNumber, so counting
    // starts lower: first number 1 and start page 3 number the pages -1, 0, 1. PagesToPrint has to
    // use the same rule.
    int pageNumber = m_rangeOption == roLimited ? m_firstPageNumber - m_startPage + 1 : m_firstPageNumber;

    // Reads pageNumber by reference at the time of the call, so a band shows the number that is
    // current then. The time comes from now, which is the same for every page.
    const auto drawBand = [&](TPrintPage& page, const QString& text, TStringsPrinterHeaderAlign align, int boxTop) {
        const QString expanded = ExpandFieldCodes(text, pageNumber, now);
        const qreal w = fm.horizontalAdvance(expanded);
        qreal x = left;
        if (align == haCenter)
            x = left + (right - left - w) / 2;
        else if (align == haRight)
            x = right - w;
        page.runs.push_back({QPointF(x, boxTop + ascent), expanded});
    };

    // 6. The first page.
    pages.pages.emplace_back();
    if (hasHeader)
        drawBand(pages.pages.back(), m_header, m_headerAlign, top);
    int column = 0;
    int currentTop = headerBottom;
    const int last = int(lines.size()) - 1;

    // Progress is reported for skipped lines too, so the count runs through to the last line even
    // with a limited line range.
    for (int i = 0; i < int(lines.size()); ++i) {
        // 7. Progress first; a cancel ends the layout.
        if (progress && !progress(i, last, QString()))
            return false;
        if (m_lineRangeOption == roLimited && (i + 1 < m_startLine || i + 1 > m_lastLine))
            continue;
        // Counts after the range test, so the first line that is printed bears m_firstLineNumber,
        // wherever it stands in the text.
        ++lineCounter;
        const QString& line = lines[i];
        std::vector<std::vector<TWrappedRun>> rows;
        if (!line.isEmpty())
            rows = WrapPrintLine(line, metrics, textW, m_tabSize * charW);
        // An empty line has no rows but still takes up the height of one.
        const int height = std::max<int>(1, int(rows.size())) * lineH;
        // A line that does not fit moves on to the next column or page; one
        // taller than a whole column is drawn where a column starts, unsplit.
        if (currentTop + height > footerTop && currentTop > headerBottom) {
            if (column + 1 < m_columnCount) {
                ++column;
            } else {
                // The footer must be drawn before the new page is added and the number raised;
                // later it would land on the next page with the next page's number.
                if (hasFooter)
                    drawBand(pages.pages.back(), m_footer, m_footerAlign, footerTop);
                pages.pages.emplace_back();
                ++pageNumber;
                if (hasHeader)
                    drawBand(pages.pages.back(), m_header, m_headerAlign, top);
                column = 0;
            }
            currentTop = headerBottom;
        }
        // Fetched after a possible page change, so that it refers to the page the line really goes
        // to.
        TPrintPage& page = pages.pages.back();
        const int x0 = columnOffset(column);
        if (m_lineNumber) {
            const QString number = QString::number(lineCounter) + u':';
            // The number ends where the text begins, aligned to the right, and stands beside the
            // first row of a wrapped line only.
            page.runs.push_back({QPointF(left + x0 + numW - fm.horizontalAdvance(number), currentTop + ascent), number});
        }
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (const TWrappedRun& run : rows[r])
                page.runs.push_back({QPointF(textLeft + x0 + run.x, currentTop + int(r) * lineH + ascent), run.text});
        }
        currentTop += std::max(lineH, height);
    }
    // 8. The last page's footer.
    if (hasFooter)
        drawBand(pages.pages.back(), m_footer, m_footerAlign, footerTop);
    return true;
}

// Returns indexes into the laid-out pages. Odd and even go by the printed number, not by position:
// with a limited range, first number 5, start page 3 and last page 4, the indexes 2 and 3 bear 5
// and 6, so poOdd keeps just index 2.
std::vector<int> TStringsPrinter::PagesToPrint(int pageCount) const
{
    std::vector<int> out;
    for (int i = 0; i < pageCount; ++i) {
        const int n = m_rangeOption == roLimited ? i + m_firstPageNumber - m_startPage + 1 : i + m_firstPageNumber;
        if (m_rangeOption == roLimited && (i + 1 < m_startPage || i + 1 > m_lastPage))
            continue;
        if (n <= 0)
            continue;
        if ((m_pageOption == poOdd && n % 2 == 0) || (m_pageOption == poEven && n % 2 != 0))
            continue;
        out.push_back(i);
    }
    return out;
}

// Run positions are baseline points, as drawText expects, which is why the layout adds the ascent.
// An index out of range draws nothing, and the painter gets its own font and pen back.
void TMetaFileList::DrawPage(QPainter& painter, int index) const
{
    if (index < 0 || index >= int(pages.size()))
        return;
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (const TPrintRun& run : pages[std::size_t(index)].runs)
        painter.drawText(run.pos, run.text);
    painter.restore();
}

// ---------------------------------------------------------------------------
// Printing and preview

namespace {

// Runs a layout under the progress window (or the tests' stand-in).
bool layoutWithProgress(const TStringsPrinter& p, const QStringList& lines, const TPrintGeometry& g,
                        TMetaFileList& pages, QWidget* owner, const QString& text)
{
    // A factory that is set replaces the window completely; its callback decides whether the
    // layout goes on.
    if (progressFactory()) {
        const TPrintProgress progress = progressFactory()(owner, text);
        return p.LayoutPages(lines, g, pages, progress);
    }
    TFormStrProgress window(owner);
    window.SetText(text);
    window.show();
    const bool ok = p.LayoutPages(lines, g, pages, [&](int index, int last, const QString&) {
        return window.Update(index, last);
    });
    window.close();
    return ok;
}

} // namespace

// The layout comes first because the page count, and so the choice of pages, is known only
// afterwards. False stands for a cancelled layout or file dialog as well as for no pages to print
// or a failed start.
bool TStringsPrinter::Print(const QStringList& lines, QPrinter& printer, QWidget* owner)
{
    const TPrintGeometry g = TPrintGeometry::FromPrinter(printer);
    TMetaFileList pages;
    if (!layoutWithProgress(*this, lines, g, pages, owner, QStringLiteral("印刷中")))
        return false;
    const std::vector<int> chosen = PagesToPrint(int(pages.pages.size()));
    if (chosen.empty()) { // no empty job: the range holds none of the pages
        TaskShowMessage(owner, QStringLiteral("印刷するページがありません。"));
        return false;
    }
    // CurrentPrinter() has to be called before the flag is looked at, since its first call is what
    // sets the flag. Any other printer object passed in is used without asking for a file.
    if (&printer == &CurrentPrinter() && isPdfFallback()) {
        // Without an installed printer every print asks for the PDF file it writes.
        TCoolSaveDialog dialog(owner);
        dialog.Title = QStringLiteral("PDF ファイルに印刷");
        dialog.Filter = QStringLiteral("PDF ファイル (*.pdf)|*.pdf");
        dialog.DefaultExt = QStringLiteral("pdf");
        const QString base = m_fileName.section(u'/', -1);
        // Proposes the file name up to its first dot: "/a/notes.v2.txt" gives "notes.pdf". An
        // unnamed text gets a fixed name.
        dialog.FileName = (base.isEmpty() || base == QStringLiteral("(無題)") ? QStringLiteral("無題") : base.section(u'.', 0, 0))
            + QStringLiteral(".pdf");
        if (m_fileName.contains(u'/'))
            dialog.InitialDir = m_fileName.section(u'/', 0, -2);
        if (!dialog.Execute())
            return false;
        printer.setOutputFileName(dialog.FileName);
    }
    // The document name, like the output file above, has to be set before begin(); QPrinter
    // refuses to change them while a job is active.
    printer.setDocName(Title);
    QPainter painter;
    if (!painter.begin(&printer)) {
        TaskShowMessage(owner, QStringLiteral("印刷を開始できませんでした。"));
        return false;
    }
    bool first = true;
    for (int index : chosen) {
        // begin() has already opened the first page, so newPage() is called only between pages;
        // calling it for the first one too would put out a blank sheet.
        if (!first && !printer.newPage())
            break;
        first = false;
        pages.DrawPage(painter, index);
    }
    return painter.end();
}

// Uses the same geometry and layout as Print, so line and page breaks agree with the printout.
// PagesToPrint is not applied here; all laid-out pages are passed on. True means that the preview
// was shown, not that something was printed.
bool TStringsPrinter::Preview(const QStringList& lines, QPrinter& printer, QWidget* owner)
{
    const TPrintGeometry g = TPrintGeometry::FromPrinter(printer);
    TMetaFileList pages;
    if (!layoutWithProgress(*this, lines, g, pages, owner, QStringLiteral("プレビューを作成中")))
        return false;
    if (previewRunner()) {
        previewRunner()(pages, g, owner);
        return true;
    }
    TFormStrPreview preview(pages, g, owner);
    preview.exec();
    return true;
}

namespace {
// Set at most once, when CurrentPrinter() creates the printer, and never cleared; isPdfFallback()
// therefore also looks at the present output format.
bool g_pdfFallback = false;
}

bool TStringsPrinter::isPdfFallback()
{
    // The printer setup dialog may have chosen a real printer since.
    return g_pdfFallback && CurrentPrinter().outputFormat() == QPrinter::PdfFormat;
}

QPrinter& TStringsPrinter::CurrentPrinter()
{
    // Created on the first call and never deleted, so the reference stays valid until the process
    // ends and no QPrinter is destroyed after the application object. Whether printers are
    // installed is checked at this one moment only.
    static QPrinter* printer = [] {
        auto* p = new QPrinter(QPrinter::HighResolution);
        // Without an installed printer the job goes to a PDF file.
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            p->setOutputFormat(QPrinter::PdfFormat);
            g_pdfFallback = true;
        }
        return p;
    }();
    return *printer;
}

// Affects every later layout in the process. Passing an empty function brings the normal progress
// window back.
void TStringsPrinter::SetProgressFactory(std::function<TPrintProgress(QWidget*, const QString&)> f)
{
    progressFactory() = std::move(f);
}

// Passing an empty function brings the normal preview window back.
void TStringsPrinter::SetPreviewRunner(std::function<void(const TMetaFileList&, const TPrintGeometry&, QWidget*)> f)
{
    previewRunner() = std::move(f);
}
