// Printing a large document: the layout of 100,000 lines of Japanese text in
// two columns with line numbers on an A4 page at 600 dpi, and the preview's
// first page drawn from it.
//
//   bench_print [--lines N] [--runs N]

#include "printing/formstrpreview.h"
#include "printing/stringsprinter.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed wall time since t0. The clock is steady, so a change of the system time during a run
// cannot bend the figure.
double seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

} // namespace

int main(int argc, char** argv)
{
    // The platform has to be in the environment before QApplication is constructed, because Qt
    // picks its platform plugin there. An empty value counts as unset and becomes offscreen.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    int lineCount = 100000;
    int runs = 3;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--lines"))
            lineCount = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--runs"))
            runs = std::atoi(argv[++i]);
    }
    QStringList lines;
    lines.reserve(lineCount);
    for (int i = 0; i < lineCount; ++i) {
        // Indexes 6, 13, 20 and so on give empty lines. The others carry a tab and their own
        // index.
        if (i % 7 == 6)
            lines << QString();
        else
            lines << QStringLiteral("<p>日本語のテキストと漢字、ひらがな、カタカナを含む行です。\tABC %1 長い行は段の幅で折り返されます。</p>").arg(i);
    }
    TPrintGeometry g;
    g.dpiX = g.dpiY = 600;
    // An A4 sheet of 210 x 297 mm less 5 mm on each side. The horizontal conversion also serves
    // the height, which holds only while both resolutions are equal.
    g.page = QSize(g.MmToPixelsX(200), g.MmToPixelsX(287));
    g.offsets = QMargins(g.MmToPixelsX(5), g.MmToPixelsX(5), g.MmToPixelsX(5), g.MmToPixelsX(5));
    TStringsPrinter p = TStringsPrinter::MainWindowDefaults();
    p.SetColumnCount(2);
    p.SetLineNumber(true);
    p.SetHeaderAlign(haCenter);
    p.SetHeader(QStringLiteral("%F - %p"));

    std::vector<double> layout, preview;
    std::size_t pageCount = 0;
    for (int r = 0; r < runs; ++r) {
        // A fresh list for each run, declared before the window so that it outlives it.
        TMetaFileList pages;
        auto t0 = Clock::now();
        p.LayoutPages(lines, g, pages, [](int, int, const QString&) { return true; });
        layout.push_back(seconds(t0));
        pageCount = pages.pages.size();
        // The clock restarts here, so the preview figure leaves out the layout.
        t0 = Clock::now();
        TFormStrPreview window(pages, g);
        window.resize(900, 760);
        window.ShowPage(0);
        preview.push_back(seconds(t0));
    }
    std::sort(layout.begin(), layout.end());
    std::sort(preview.begin(), preview.end());
    std::printf("lines %d, pages %zu\n", lineCount, pageCount);
    // After sorting, the middle element is the median: index 1 of 3 runs, and for 4 runs index 2,
    // the upper of the middle pair.
    std::printf("layout:        median %.3f s (target <= 2 s)\n", layout[layout.size() / 2]);
    std::printf("preview page 1: median %.3f s (target <= 0.5 s)\n", preview[preview.size() / 2]);
    return 0;
}
