// Reading a large settings file: 50,000 keys in one section, read the way the
// main window binds its settings files (TIniGT::SetFileName), then every key
// looked up once.
//
//   bench_ini [--keys N] [--runs N]

#include "foundation/inigt.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

} // namespace

int main(int argc, char** argv)
{
    int keys = 50000;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--keys" && i + 1 < argc)
            keys = std::max(1, std::atoi(argv[++i]));
        else if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    const QString path = root.path() + QStringLiteral("/Big.ini");
    {
        // Keys as the history and bookmark sections hold them, with Japanese values.
        QByteArray text = "[General]\nVersion=\"x\"\n[Big]\n";
        // One argument fills both %1 marks, so k = 7 gives Item7="C:/作業/ページ7.html". The names
        // differ by their number, so no key repeats, and the text goes to the file as UTF-8.
        for (int k = 0; k < keys; ++k)
            text += QStringLiteral("Item%1=\"C:/作業/ページ%1.html\"\n").arg(k).toUtf8();
        // A further section closes the file, so the last of the many keys is followed by a section
        // header and not by the end of the file.
        text += "[Last]\nK=1\n";
        // The QFile lives only in this block. Its destructor closes the file and flushes what is
        // still buffered, which has to happen before SetFileName reads the path.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("settings file: %d keys in one section, %.1f MB\n", keys, text.size() / 1e6);
    }

    double bestRead = 1e30;
    double bestLookup = 1e30;
    int found = 0;
    // Each run binds a new TIniGT, so no run can profit from what an earlier object has already
    // read.
    for (int r = 0; r < runs; ++r) {
        TIniGT ini;
        ini.SetDefaultDir(ddNone);
        ini.SetFence(fnDoubleQuote);
        const auto t0 = Clock::now();
        ini.SetFileName(path);
        bestRead = std::min(bestRead, msSince(t0));
        const auto t1 = Clock::now();
        found = 0;
        // The file holds Big and Item0, but the look-ups ask for big and item0, so found reaches
        // keys only if names match regardless of case. Building each key string is part of the
        // measured time.
        for (int k = 0; k < keys; ++k)
            found += ini.ValueExists(QStringLiteral("big"), QStringLiteral("item%1").arg(k)) ? 1 : 0;
        bestLookup = std::min(bestLookup, msSince(t1));
    }
    std::printf("best of %d: read %.1f ms, %d look-ups %.1f ms (%d found)\n", runs, bestRead, keys, bestLookup, found);
    // The target is stated for 50,000 keys, so other sizes print no verdict. A fast read that
    // loses keys does not meet it.
    if (keys == 50000) {
        const bool met = bestRead <= 50 && found == keys;
        std::printf("target: 50,000 keys in one section read <= 50 ms: %s\n", met ? "met" : "not met");
    }
    return 0;
}
