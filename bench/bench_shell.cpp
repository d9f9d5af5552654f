// A folder of 100,000 files in the shell list: the time from choosing the
// folder to its first painted screen, and what the list's watcher does when a
// file is added: the time until the new row is shown (the watcher merges
// changes for its quiet time first) and the refresh of the list itself.
//
//   bench_shell [--files N] [--runs N]

#include "bench/benchsupport.h"
#include "explorer/shelllistview.h"
#include "platform/shell/shellfolder.h"
#include "platform/sys/sysenv.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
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

bool listed(TShellListView& list, const QString& name)
{
    for (int r = list.Model()->RowCountNow() - 1; r >= 0; --r) {
        if (list.Model()->Row(r)->SortName() == name)
            return true;
    }
    return false;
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
    const QString dir = bench::MakeFolderOfFiles(root, files, [](int) { return ".html"; });
    const QByteArray base = QFile::encodeName(dir);
    std::printf("bench_shell: a folder of %d files\n", files);

    TShellListView list;
    list.resize(800, 600);
    list.show();
    const shell::ItemIDList folder = shell::IDListOfPath(dir);

    double best = 1e9;
    for (int r = 0; r < runs; ++r) {
        list.SetFolder(shell::IDListOfPath(root.path()));  // away and back
        app.processEvents();
        const auto t0 = Clock::now();
        list.SetFolder(folder);
        paint(list.viewport());
        best = std::min(best, since(t0));
    }
    std::printf("  first screen of the list:       %.3f s (target <= 0.5 s)%s\n", best, best <= 0.5 ? "" : "  MISSED");

    // The watcher: a new file appears after the quiet time and the refresh.
    QElapsedTimer wait;
    wait.start();
    app.processEvents();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        app.processEvents(QEventLoop::AllEvents, 20);
    const auto t1 = Clock::now();
    bench::TouchFile(base + "/zzz-new.html");
    while (!listed(list, QStringLiteral("zzz-new.html")) && since(t1) < 10)
        app.processEvents(QEventLoop::AllEvents, 5);
    const double shown = since(t1);
    const double quiet = 2.0;
    const double pickup = shown - quiet;
    std::printf("  new file shown after:           %.3f s (the watcher's quiet time %.1f s included)\n", shown, quiet);
    std::printf("  picked up after the quiet time: %.3f s (target <= 0.5 s)%s\n", pickup, pickup <= 0.5 ? "" : "  MISSED");

    // The refresh alone, as the watcher's report runs it.
    bench::TouchFile(base + "/zzz-second.html");
    const auto t2 = Clock::now();
    list.NamesChanged(dir);
    paint(list.viewport());
    const double refresh = since(t2);
    std::printf("  refresh of the list on a report: %.3f s (target <= 0.5 s)%s\n", refresh,
                refresh <= 0.5 ? "" : "  MISSED");
    return (best <= 0.5 && pickup <= 0.5 && refresh <= 0.5) ? 0 : 1;
}
