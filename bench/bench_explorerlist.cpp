// A folder of 100,000 files in the explorer page's file list: the time from
// the folder message to the first painted screen of the list, and a change
// of the file-type mask over the kept items.
//
//   bench_explorerlist [--files N] [--runs N]

#include "bench/benchsupport.h"
#include "explorer/shexplorerlists.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void paint(QWidget* w)
{
    QImage image(w->size(), QImage::Format_RGB32);
    w->render(&image);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int files = 100000;
    int runs = 3;
    bench::ReadFilesAndRuns(argc, argv, files, runs);

    QTemporaryDir root;
    const QString dir = bench::MakeFolderOfFiles(root, files, [](int i) { return i % 2 ? ".html" : ".txt"; });
    std::printf("bench_explorerlist: a folder of %d files\n", files);

    TShFileListBox list;
    list.resize(200, 600);
    list.show();

    double best = 1e9;
    for (int r = 0; r < runs; ++r) {
        list.ShSetFolder(root.path());  // away and back
        app.processEvents();
        const auto t0 = Clock::now();
        list.ShSetFolder(dir);
        paint(list.viewport());
        best = std::min(best, since(t0));
    }
    std::printf("  first screen of the list:  %.3f s (target <= 0.5 s)%s\n", best, best <= 0.5 ? "" : "  MISSED");

    const auto t1 = Clock::now();
    list.SetMask(QStringLiteral("*.html"));
    paint(list.viewport());
    const double mask = since(t1);
    std::printf("  a new mask over the items: %.3f s (%d shown)\n", mask, list.Count());
    return best <= 0.5 ? 0 : 1;
}
