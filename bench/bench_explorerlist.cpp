// A folder of 100,000 files in the explorer page's lists: the time from the
// folder message to the first painted screen of the file list, the longest
// time the user-interface thread is held while the folder list and the file
// list of one group switch to that folder and back (what a typist in the
// editor would wait), and a change of the file-type mask over the kept items.
//
//   bench_explorerlist [--files N] [--runs N]

#include "bench/benchsupport.h"
#include "explorer/shexplorerlists.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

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

// Runs the event loop until done holds, with a timer that fires as often as
// the loop lets it; answers the longest gap between two of its firings in
// seconds (how long an event such as a key press could have waited). start
// runs from inside the loop, as a command would.
double longestStall(const std::function<void()>& start, const std::function<bool()>& done)
{
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer beat;
    beat.setInterval(0);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        if (done())
            loop.quit();
    });
    QTimer::singleShot(0, [&] {
        clock.start();
        last = 0;
        beat.start();
        start();
    });
    loop.exec();
    return double(longest) / 1e9;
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

    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* folders = new TShFolderListBox(&page);
    auto* list = new TShFileListBox(&page);
    folders->SetGroupIndex(1);
    list->SetGroupIndex(1);
    layout->addWidget(folders);
    layout->addWidget(list);
    page.resize(200, 800);
    page.show();
    auto loaded = [&] { return !folders->Loading() && !list->Loading(); };
    auto settle = [&] {
        while (!loaded())
            app.processEvents(QEventLoop::AllEvents, 10);
        app.processEvents();
    };

    double best = 1e9;
    double whole = 1e9;
    for (int r = 0; r < runs; ++r) {
        folders->SetFolder(root.path());  // away and back
        settle();
        const auto t0 = Clock::now();
        folders->SetFolder(dir);
        while (list->Count() == 0)
            app.processEvents(QEventLoop::AllEvents, 1);
        paint(list->viewport());
        best = std::min(best, since(t0));
        settle();
        whole = std::min(whole, since(t0));
    }
    std::printf("  first screen of the list:  %.3f s (target <= 0.5 s)%s\n", best, best <= 0.5 ? "" : "  MISSED");
    std::printf("  every item in the list:    %.3f s\n", whole);

    double stall = 0;
    for (int r = 0; r < runs; ++r) {
        stall = std::max(stall, longestStall([&] { folders->SetFolder(root.path()); }, loaded));
        stall = std::max(stall, longestStall([&] { folders->SetFolder(dir); }, loaded));
    }
    std::printf("  longest hold of the user-interface thread while switching: %.1f ms (aim: well under 50 ms)\n",
                stall * 1000);

    const auto t1 = Clock::now();
    list->SetMask(QStringLiteral("*.html"));
    paint(list->viewport());
    const double mask = since(t1);
    std::printf("  a new mask over the items: %.3f s (%d shown)\n", mask, list->Count());
    return best <= 0.5 ? 0 : 1;
}
