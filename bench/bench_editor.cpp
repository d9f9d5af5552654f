// Editor control benchmark: loads a large CP932 text into TEditor and paints the
// first screen, types in the middle and scrolls by pages, then does the same
// work on a small text for the ratio.
//   bench_editor [--lines N] [--small N] [--keys K] [--pages P] [--html] [--callgrind] [--no-compare]
// When built with QScintilla (Qt 6), the large text, converted to UTF-8, is also
// loaded into a QsciScintilla widget and its load and first paint is compared
// with ours (best of 3 each); --no-compare leaves that out.
// --callgrind runs the same work once more under valgrind's callgrind (when it
// is installed) and prints the instructions of one keystroke and one page
// scroll at both sizes, which are steadier than times.

#include "bench/benchsupport.h"
#include "platform/editor/editor.h"
#include "platform/editor/highlight/highlighter.h"
#include "platform/text/cp932codec.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#ifdef QC_HAVE_QSCINTILLA
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Instructions retired in user space by this process, when the kernel lets us count.
class InstructionCounter {
public:
    InstructionCounter()
    {
        perf_event_attr a;
        std::memset(&a, 0, sizeof a);
        a.type = PERF_TYPE_HARDWARE;
        a.size = sizeof a;
        a.config = PERF_COUNT_HW_INSTRUCTIONS;
        a.disabled = 1;
        a.exclude_kernel = 1;
        a.exclude_hv = 1;
        m_fd = static_cast<int>(syscall(SYS_perf_event_open, &a, 0, -1, -1, 0));
        if (m_fd >= 0)
            ioctl(m_fd, PERF_EVENT_IOC_ENABLE, 0);
    }
    ~InstructionCounter()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool available() const { return m_fd >= 0; }
    long long read() const
    {
        long long v = 0;
        if (m_fd < 0 || ::read(m_fd, &v, sizeof v) != sizeof v)
            return -1;
        return v;
    }

private:
    int m_fd = -1;
};

long statusKb(const char* key)
{
    std::ifstream f("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(key);
    while (std::getline(f, line))
        if (line.compare(0, n, key) == 0)
            return std::atol(line.c_str() + n + 1);
    return -1;
}

// A deterministic HTML-like CP932 text of `lines` lines averaging about 100 bytes.
std::string makeText(int lines)
{
    const std::string jp[] = { Sjis(u"吾輩は猫である。").bytes(), Sjis(u"名前はまだ無い。").bytes(),
        Sjis(u"どこで生れたかとんと見当がつかぬ。").bytes(), Sjis(u"日本語の文書").bytes(),
        Sjis(u"ｶﾀｶﾅ").bytes(), Sjis(u"　全角の空白").bytes() };
    const char* tags[] = { "<p>", "<div class=\"section\">", "<a href=\"http://example.jp/page.html\">", "<li>",
        "<span style=\"color: red\">", "\t<td>" };
    const char* ends[] = { "</p>", "</div>", "</a>", "</li>", "</span>", "</td>" };
    std::string out;
    out.reserve(static_cast<std::size_t>(lines) * 101 + 65536);
    std::uint32_t seed = 12345;
    auto rnd = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int i = 0; i < lines; ++i) {
        const std::size_t start = out.size();
        const unsigned t = rnd() % 6;
        out += tags[t];
        const unsigned target = 50 + rnd() % 70; // 50..119 bytes of content
        while (out.size() - start < target) {
            if (rnd() % 3 == 0)
                out += " text ";
            else
                out += jp[rnd() % 6];
        }
        out += ends[t];
        if (i + 1 < lines)
            out += "\r\n";
    }
    return out;
}

struct Result {
    int lines = 0;
    double mb = 0;
    double loadMs = 0;        // SetText + first paint
    double firstPaintMs = 0;  // first paint alone
    double modelRatio = 0;    // model bytes / text bytes
    long rssAfterLoadKb = 0;
    double keyMs = 0;         // median: one character typed + repaint
    double keyMinMs = 0;      // fastest of them
    double pageMs = 0;        // median: one page down + repaint
    double pageMinMs = 0;
    long long keyInstr = -1;  // median instructions
    long long pageInstr = -1;
    double wrapMs = 0;        // word wrap on + repaint
    double wrapKeyMs = 0;     // median keystroke with word wrap on
    double enterMs = 0;       // median line break typed in the middle
};

template <typename T>
T median(std::vector<T> v)
{
    if (v.empty())
        return T();
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void paint(TEditor& ed, QImage& img)
{
    QPainter p(&img);
    ed.viewport()->render(&p);
}

Result run(int lines, int keys, int pages, bool html, const InstructionCounter& ic)
{
    Result r;
    r.lines = lines;
    std::string text = makeText(lines);
    const std::size_t size = text.size();
    r.mb = size / 1e6;

    TEditor ed;
    ed.resize(1000, 720);
    ed.show();
    if (html)
        ed.SetHighlighter(hl::CreateHighlighter(0));
    QImage img(ed.viewport()->size(), QImage::Format_RGB32);
    paint(ed, img); // the empty editor, so that fonts and caches exist

    CALLGRIND_TOGGLE_COLLECT;
    const auto t0 = Clock::now();
    ed.SetText(SjisString(std::move(text)));
    const auto t1 = Clock::now();
    paint(ed, img);
    const auto t2 = Clock::now();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(lines > 10000 ? "load-large" : "load-small");
    r.loadMs = ms(t2 - t0);

    r.firstPaintMs = ms(t2 - t1);
    r.modelRatio = static_cast<double>(ed.Core().model().memoryUsage()) / static_cast<double>(size);
    r.rssAfterLoadKb = statusKb("VmRSS:");

    // Typing in the middle of the text.
    ed.SetCaretPos(ed::TextPos(lines / 2, 12));
    ed.ScrollCaret();
    paint(ed, img);
    // Each step timed alone (and counted in instructions where the counter
    // is there); the instructions only of the steps themselves under callgrind.
    std::vector<double> times;
    std::vector<long long> instr;
    const auto timeSteps = [&](int count, const auto& step) {
        times.clear();
        instr.clear();
        for (int k = 0; k < count; ++k) {
            const long long i0 = ic.read();
            CALLGRIND_TOGGLE_COLLECT;
            const auto a = Clock::now();
            step(k);
            paint(ed, img);
            const auto b = Clock::now();
            CALLGRIND_TOGGLE_COLLECT;
            const long long i1 = ic.read();
            times.push_back(ms(b - a));
            if (i0 >= 0 && i1 >= 0)
                instr.push_back(i1 - i0);
        }
    };
    const SjisString ch("a");
    timeSteps(keys, [&](int) { ed.InputChar(ch); });
    CALLGRIND_DUMP_STATS_AT(lines > 10000 ? "keys-large" : "keys-small");
    r.keyMs = median(times);
    r.keyMinMs = *std::min_element(times.begin(), times.end());
    r.keyInstr = instr.empty() ? -1 : median(instr);

    // Page scrolls from the middle (pages that stay inside the text).
    ed.SetCaretPos(ed::TextPos(lines / 4, 0));
    ed.ScrollCaret();
    paint(ed, img);
    timeSteps(pages, [&](int k) { ed.KeyDown(k % 2 ? Qt::Key_PageUp : Qt::Key_PageDown, Qt::NoModifier); });
    CALLGRIND_DUMP_STATS_AT(lines > 10000 ? "pages-large" : "pages-small");
    r.pageMs = median(times);
    r.pageMinMs = *std::min_element(times.begin(), times.end());
    r.pageInstr = instr.empty() ? -1 : median(instr);

    // A line break typed in the middle: the line table moves (not part of the ratio).
    ed.SetCaretPos(ed::TextPos(lines / 2, 5));
    ed.ScrollCaret();
    paint(ed, img);
    times.clear();
    for (int k = 0; k < 20; ++k) {
        const auto a = Clock::now();
        ed.InputChar(SjisString("\r"));
        paint(ed, img);
        times.push_back(ms(Clock::now() - a));
    }
    r.enterMs = median(times);

    // Word wrap switched on: the row counts of every line are computed once.
    const auto w0 = Clock::now();
    ed.SetWordWrap(true);
    paint(ed, img);
    r.wrapMs = ms(Clock::now() - w0);
    // Typing with word wrap on: the line is wrapped again, the rows after it follow.
    times.clear();
    for (int k = 0; k < 50; ++k) {
        const auto a = Clock::now();
        ed.InputChar(ch);
        paint(ed, img);
        times.push_back(ms(Clock::now() - a));
    }
    r.wrapKeyMs = median(times);
    return r;
}

// Read from a file, set into a new editor and paint: the whole load of a document.
double fileLoad(int lines)
{
    const std::string path = "/tmp/bench_editor_" + std::to_string(getpid()) + ".txt";
    {
        const std::string text = makeText(lines);
        std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    TEditor ed;
    ed.resize(1000, 720);
    ed.show();
    QImage img(ed.viewport()->size(), QImage::Format_RGB32);
    paint(ed, img);
    const auto t0 = Clock::now();
    std::ifstream in(path, std::ios::binary);
    in.seekg(0, std::ios::end);
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ed.SetText(SjisString(std::move(bytes)));
    paint(ed, img);
    const double t = ms(Clock::now() - t0);
    std::remove(path.c_str());
    return t;
}

void print(const Result& r)
{
    std::printf("%9d lines %8.1f MB  load+first paint %8.1f ms (paint %5.1f ms)  model %.2fx text  RSS %7.1f MB\n", r.lines, r.mb,
        r.loadMs, r.firstPaintMs, r.modelRatio, r.rssAfterLoadKb / 1024.0);
    std::printf("%9s keystroke %7.3f ms (fastest %.3f)", "", r.keyMs, r.keyMinMs);
    if (r.keyInstr >= 0)
        std::printf(" (%lld instructions)", r.keyInstr);
    std::printf("   page scroll %7.3f ms (fastest %.3f)", r.pageMs, r.pageMinMs);
    if (r.pageInstr >= 0)
        std::printf(" (%lld instructions)", r.pageInstr);
    std::printf("   word wrap on %7.1f ms\n", r.wrapMs);
    std::printf("%9s line break typed %7.3f ms   keystroke with word wrap on %7.3f ms\n", "", r.enterMs, r.wrapKeyMs);
}


// Runs this program under callgrind with the same sizes and reads the parts it dumps.
void runCallgrind(const char* self, int lines, int small, bool html)
{
    const int keys = 10, pages = 10;
    QStringList args { QStringLiteral("--lines"), QString::number(lines), QStringLiteral("--small"), QString::number(small),
        QStringLiteral("--keys"), QString::number(keys), QStringLiteral("--pages"), QString::number(pages),
        QStringLiteral("--no-compare") };
    if (html)
        args << QStringLiteral("--html");
    std::map<std::string, double> parts = bench::RunCallgrindParts(QString::fromLocal8Bit(self), args);
    if (parts.size() < 6) {
        std::printf("callgrind: the run gave %zu parts, expected 6\n", parts.size());
        return;
    }
    const double ks = parts["keys-small"] / keys, kl = parts["keys-large"] / keys;
    const double ps = parts["pages-small"] / pages, pl = parts["pages-large"] / pages;
    std::printf("callgrind instructions: load+first paint %.0f (%d lines) / %.0f (%d lines)\n", parts["load-large"], lines,
        parts["load-small"], small);
    std::printf("callgrind instructions: keystroke %.0f / %.0f = %.3f   page scroll %.0f / %.0f = %.3f\n", kl, ks, kl / ks, pl, ps,
        pl / ps);
}

// Load of the large text and first paint in a widget of the same size and font
// as run()'s, each widget fresh and shown with its events processed before the
// clock starts; the first paint is a render of the viewport, as in run().
#ifdef QC_HAVE_QSCINTILLA
constexpr int kCompareTrials = 3;

double ourLoad(const std::string& text, bool html)
{
    TEditor ed;
    ed.resize(1000, 720);
    if (html)
        ed.SetHighlighter(hl::CreateHighlighter(0));
    ed.show();
    QApplication::processEvents();
    QImage img(ed.viewport()->size(), QImage::Format_RGB32);
    paint(ed, img);
    SjisString copy { std::string(text) }; // the copy is not part of the load
    const auto t0 = Clock::now();
    ed.SetText(std::move(copy));
    paint(ed, img);
    return ms(Clock::now() - t0);
}

// The text goes in through SCI_SETTEXT as UTF-8 bytes with undo collection off:
// no UTF-16 round trip as setText(QString) makes, and no undo record of the whole
// text (our SetText keeps none either).
double qsciLoad(const std::string& utf8, bool html)
{
    // The font our widget paints with, by the name of the family it resolved to
    // (our font's name is mapped by a substitution).
    const QFont ours = TEditor().EditorFont();
    QFont font(QFontInfo(ours).family());
    font.setPointSizeF(ours.pointSizeF());
    QsciScintilla sci;
    sci.resize(1000, 720);
    sci.setUtf8(true);
    sci.setFont(font);
    if (html) {
        auto* lexer = new QsciLexerHTML(&sci);
        sci.setLexer(lexer);
        lexer->setFont(font);
    }
    // Line numbers five digits wide, as our left bar shows them.
    sci.setMarginsFont(font);
    sci.setMarginType(0, QsciScintilla::NumberMargin);
    sci.setMarginLineNumbers(0, true);
    sci.setMarginWidth(0, QStringLiteral("000000"));
    sci.show();
    QApplication::processEvents();
    QImage img(sci.viewport()->size(), QImage::Format_RGB32);
    {
        QPainter p(&img);
        sci.viewport()->render(&p);
    }
    const auto t0 = Clock::now();
    sci.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    sci.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, utf8.c_str());
    sci.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
    {
        QPainter p(&img);
        sci.viewport()->render(&p);
    }
    return ms(Clock::now() - t0);
}
#endif

void compareWithQScintilla(int lines, bool html)
{
#ifdef QC_HAVE_QSCINTILLA
    const std::string text = makeText(lines);
    const std::string utf8 = cp932::toUtf8(text);
    std::vector<double> ours, theirs;
    for (int k = 0; k < kCompareTrials; ++k) { // alternated, so that drift in the machine's load hits both
        ours.push_back(ourLoad(text, html));
        theirs.push_back(qsciLoad(utf8, html));
    }
    const double a = *std::min_element(ours.begin(), ours.end());
    const double b = *std::min_element(theirs.begin(), theirs.end());
    std::printf("QScintilla %s: %d lines, load+first paint best of %d: ours %.1f ms (%.1f MB CP932), QScintilla %.1f ms "
                "(%.1f MB UTF-8, SCI_SETTEXT)\n",
        QSCINTILLA_VERSION_STR, lines, kCompareTrials, a, text.size() / 1e6, b, utf8.size() / 1e6);
    std::printf("ratio ours / QScintilla %.2f: ours %s\n", b > 0 ? a / b : 0.0,
        a <= b ? "not slower (holds)" : "SLOWER (does not hold)");
#else
    (void)lines;
    (void)html;
    std::printf("QScintilla comparison skipped: built without QScintilla for Qt 6\n");
#endif
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int lines = 1000000, small = 1000, keys = 200, pages = 60;
    bool html = false, callgrind = false, compare = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--lines" && i + 1 < argc)
            lines = std::atoi(argv[++i]);
        else if (a == "--small" && i + 1 < argc)
            small = std::atoi(argv[++i]);
        else if (a == "--keys" && i + 1 < argc)
            keys = std::atoi(argv[++i]);
        else if (a == "--pages" && i + 1 < argc)
            pages = std::atoi(argv[++i]);
        else if (a == "--html")
            html = true;
        else if (a == "--callgrind")
            callgrind = true;
        else if (a == "--no-compare")
            compare = false;
    }
    QApplication app(argc, argv);
    const InstructionCounter ic;
    std::printf("editor benchmark%s; instruction counter %s\n", html ? " (HTML highlighter)" : "",
        ic.available() ? "on" : "not available (use callgrind)");

    const Result s = run(small, keys, pages, html, ic);
    print(s);
    const Result l = run(lines, keys, pages, html, ic);
    print(l);
    std::printf("peak RSS %.1f MB\n", statusKb("VmHWM:") / 1024.0);
    std::printf("%d lines read from a file, set and painted: %.1f ms\n", lines, fileLoad(lines));
    // Ratios of the fastest runs: other load on the machine only ever adds time.
    std::printf("ratio %d : %d lines   keystroke time %.2f", lines, small, s.keyMinMs > 0 ? l.keyMinMs / s.keyMinMs : 0.0);
    if (s.keyInstr > 0 && l.keyInstr > 0)
        std::printf(" instructions %.3f", static_cast<double>(l.keyInstr) / static_cast<double>(s.keyInstr));
    std::printf("   page scroll time %.2f", s.pageMinMs > 0 ? l.pageMinMs / s.pageMinMs : 0.0);
    if (s.pageInstr > 0 && l.pageInstr > 0)
        std::printf(" instructions %.3f", static_cast<double>(l.pageInstr) / static_cast<double>(s.pageInstr));
    std::printf("\n");
    if (compare)
        compareWithQScintilla(lines, html);
    std::printf("targets: load+first paint <= 300 ms and not slower than QScintilla, model <= 1.5x text, keystroke and page ratios <= 1.2\n");
    std::fflush(stdout);
    if (callgrind)
        runCallgrind(argv[0], lines, small, html);
    return 0;
}
