#pragma once

// The text printer: lays a list of text lines out into pages (margins, up to
// three columns, line numbers, a header and a footer with field codes, word
// wrap and tab expansion), prints them on the current printer or shows them in
// the preview window. The pages are kept as display lists in printer pixels, so
// that the same page is drawn on the printer and, scaled, in the preview.

#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QMargins>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;

enum TStringsPrinterHeaderAlign { haNone = 0, haLeft = 1, haCenter = 2, haRight = 3 };
enum TStringsPrinterRangeOption { roWhole = 0, roLimited = 1 };
enum TStringsPrinterPageOption { poBoth = 0, poOdd = 1, poEven = 2 };

// The paper table of the printer information: the paper numbers 1 to 68 of
// the printers' settings (the same numbers QPageSize calls Windows ids).
class TStringsPrinterInfo {
public:
    struct Paper {
        const char* name;  // UTF-8
        double width;      // millimetres, portrait
        double height;
    };
    static constexpr int kPaperCount = 68;
    // The entry of a paper number; none outside 1..68.
    static const Paper* PaperOf(int number);

    // The current printer's name, its paper's number, name and size in
    // millimetres (swapped in landscape); an unknown paper gives "" and 0 x 0.
    static QString PrinterName(const QPrinter& printer);
    static int PaperNumber(const QPrinter& printer);
    static QString PaperName(const QPrinter& printer);
    static QSizeF PaperSize(const QPrinter& printer);
};

// What the layout needs of a printer: its resolution, the printable page in
// printer pixels, the unprintable offsets around it, and the screen's
// resolution (for the font size).
struct TPrintGeometry {
    int dpiX = 600;
    int dpiY = 600;
    QSize page;          // the printable area
    QMargins offsets;    // left, top, right, bottom unprintable parts of the paper
    int screenDpiX = 96;

    // From a printer (the paper size from the information table, as the
    // offsets are computed from it).
    static TPrintGeometry FromPrinter(const QPrinter& printer);
    int MmToPixelsX(int mm) const;
    int MmToPixelsY(int mm) const;
};

// One laid-out page: text runs at their baseline positions in page pixels.
struct TPrintRun {
    QPointF pos;
    QString text;
};
struct TPrintPage {
    std::vector<TPrintRun> runs;
};
// The pages of one layout, with the font they are drawn in.
struct TMetaFileList {
    QFont font;
    QSize page;
    QMargins offsets;
    std::vector<TPrintPage> pages;
    // Draws page index on a painter whose coordinates are page pixels.
    void DrawPage(QPainter& painter, int index) const;
};

// The progress of a layout: (done, count - 1, text); answers false to cancel.
using TPrintProgress = std::function<bool(int index, int last, const QString& text)>;

class TStringsPrinter {
public:
    TStringsPrinter();
    // The settings of the main window's printer (as it is created there).
    static TStringsPrinter MainWindowDefaults();

    // ---- published properties, with the ranges their setters keep ----------
    int ColumnCount() const { return m_columnCount; }
    void SetColumnCount(int v);
    int ColumnSpace() const { return m_columnSpace; }
    void SetColumnSpace(int v);
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& v) { m_fileName = v; }
    int FirstLineNumber() const { return m_firstLineNumber; }
    void SetFirstLineNumber(int v);
    int FirstPageNumber() const { return m_firstPageNumber; }
    void SetFirstPageNumber(int v);
    // The printing font: a family and a height (negative: character height in
    // screen pixels, as the stored settings hold it).
    QString FontName() const { return m_fontName; }
    void SetFontName(const QString& v) { m_fontName = v; }
    int FontHeight() const { return m_fontHeight; }
    void SetFontHeight(int v) { m_fontHeight = v; }
    bool FontBold() const { return m_fontBold; }
    void SetFontBold(bool on) { m_fontBold = on; }
    bool FontItalic() const { return m_fontItalic; }
    void SetFontItalic(bool on) { m_fontItalic = on; }
    QString Footer() const { return m_footer; }
    void SetFooter(const QString& v) { m_footer = v; }
    TStringsPrinterHeaderAlign FooterAlign() const { return m_footerAlign; }
    void SetFooterAlign(TStringsPrinterHeaderAlign v) { m_footerAlign = v; }
    QString Header() const { return m_header; }
    void SetHeader(const QString& v) { m_header = v; }
    TStringsPrinterHeaderAlign HeaderAlign() const { return m_headerAlign; }
    void SetHeaderAlign(TStringsPrinterHeaderAlign v) { m_headerAlign = v; }
    int LastLine() const { return m_lastLine; }
    void SetLastLine(int v);
    int LastPage() const { return m_lastPage; }
    void SetLastPage(int v);
    bool LineNumber() const { return m_lineNumber; }
    void SetLineNumber(bool on) { m_lineNumber = on; }
    TStringsPrinterRangeOption LineRangeOption() const { return m_lineRangeOption; }
    void SetLineRangeOption(TStringsPrinterRangeOption v) { m_lineRangeOption = v; }
    int MarginBottom() const { return m_marginBottom; }
    void SetMarginBottom(int v);
    int MarginLeft() const { return m_marginLeft; }
    void SetMarginLeft(int v);
    int MarginRight() const { return m_marginRight; }
    void SetMarginRight(int v);
    int MarginTop() const { return m_marginTop; }
    void SetMarginTop(int v);
    TStringsPrinterPageOption PageOption() const { return m_pageOption; }
    void SetPageOption(TStringsPrinterPageOption v) { m_pageOption = v; }
    TStringsPrinterRangeOption RangeOption() const { return m_rangeOption; }
    void SetRangeOption(TStringsPrinterRangeOption v) { m_rangeOption = v; }
    int StartLine() const { return m_startLine; }
    void SetStartLine(int v);
    int StartPage() const { return m_startPage; }
    void SetStartPage(int v);
    int TabSize() const { return m_tabSize; }
    void SetTabSize(int v);

    // ---- not published -------------------------------------------------
    QString Title;  // the print job's name
    // Copies every published property (not the title).
    void Assign(const TStringsPrinter& other);

    // The header or footer text with its field codes expanded for a page.
    QString ExpandFieldCodes(const QString& text, int page, const QDateTime& now) const;
    // The font of a layout on a printer of this geometry.
    QFont PrintFont(const TPrintGeometry& g) const;

    // Lays the lines out; false when the progress answered cancel.
    bool LayoutPages(const QStringList& lines, const TPrintGeometry& g, TMetaFileList& pages,
                     const TPrintProgress& progress, const QDateTime& now = QDateTime::currentDateTime()) const;
    // The page indexes (0-based) that printing puts on paper, in order.
    std::vector<int> PagesToPrint(int pageCount) const;

    // Lays out under the progress window ("印刷中") and prints on the printer;
    // false when the layout was cancelled or printing failed.
    bool Print(const QStringList& lines, QPrinter& printer, QWidget* owner = nullptr);
    // Lays out ("プレビューを作成中") and shows the preview window modally.
    bool Preview(const QStringList& lines, QPrinter& printer, QWidget* owner = nullptr);

    // The program's current printer (chosen in the printer setup dialog).
    static QPrinter& CurrentPrinter();
    // Tests replace the progress window and the modal preview.
    static void SetProgressFactory(std::function<TPrintProgress(QWidget* owner, const QString& text)> f);
    static void SetPreviewRunner(std::function<void(const TMetaFileList&, const TPrintGeometry&, QWidget*)> f);

private:
    static bool isPdfFallback();
    int m_columnCount = 1;
    int m_columnSpace = 4;
    QString m_fileName;
    int m_firstLineNumber = 0;
    int m_firstPageNumber = 0;
    QString m_fontName;
    int m_fontHeight = -13;
    bool m_fontBold = false;
    bool m_fontItalic = false;
    QString m_footer;
    TStringsPrinterHeaderAlign m_footerAlign = haNone;
    QString m_header;
    TStringsPrinterHeaderAlign m_headerAlign = haNone;
    int m_lastLine = 0;
    int m_lastPage = 999999;
    bool m_lineNumber = false;
    TStringsPrinterRangeOption m_lineRangeOption = roWhole;
    int m_marginBottom = 0;
    int m_marginLeft = 0;
    int m_marginRight = 0;
    int m_marginTop = 0;
    TStringsPrinterPageOption m_pageOption = poBoth;
    TStringsPrinterRangeOption m_rangeOption = roWhole;
    int m_startLine = 0;
    int m_startPage = 0;
    int m_tabSize = 8;
};

// Splits one line into the rows word wrap gives in a box of width pixels,
// with tabs expanded to stops every tabWidth pixels: each row as text runs at
// x offsets. Breaks after blanks, before and after double-width characters,
// and inside a word only when it alone is wider than the box.
struct TWrappedRun {
    qreal x;
    QString text;
};
// The advances of a font's characters, measured once each.
class TPrintMetrics {
public:
    explicit TPrintMetrics(const QFont& font);
    qreal Advance(QStringView ch);
    const QFontMetricsF& Metrics() const { return m_fm; }
private:
    QFontMetricsF m_fm;
    std::vector<qreal> m_bmp; // by UTF-16 unit; negative until measured
};
std::vector<std::vector<TWrappedRun>> WrapPrintLine(const QString& line, TPrintMetrics& metrics, qreal width,
                                                    qreal tabWidth);
std::vector<std::vector<TWrappedRun>> WrapPrintLine(const QString& line, const QFont& font, qreal width,
                                                    qreal tabWidth);
