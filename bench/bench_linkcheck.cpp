// Link checker and quick-jump benchmark: the link list of a document with
// 10,000 links (half to local files that exist, a quarter missing, a quarter
// web addresses), and the quick-jump list of a 1,000,000-line document.
// Targets: each list complete in at most 0.5 s.
//   bench_linkcheck

#include "frame/linkcheck/linkmodel.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    std::string links = "<html><body>\r\n";
    for (int i = 0; i < 10000; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 4) {
        case 0:
        case 1: {
            QFile f(dir.path() + QStringLiteral("/p%1.html").arg(i));
            if (!f.open(QIODevice::WriteOnly))
                return 1;
            links += "<a href=\"p" + n + ".html\">page</a>\r\n";
            break;
        }
        case 2:
            links += "<a href=\"gone" + n + ".html\">gone</a>\r\n";
            break;
        default:
            links += "<a href=\"https://example.jp/" + n + "\">web</a>\r\n";
        }
    }
    auto start = Clock::now();
    const std::vector<TLinkRow> rows = CheckDocumentLinks(SjisString(links), lcAll, dir.path());
    const double linkTime = seconds(Clock::now() - start);
    int ok = 0;
    for (const TLinkRow& r : rows)
        ok += r.state == QLatin1String("OK");
    std::printf("link check: %zu rows (%d OK) in %.3f s (target <= 0.5 s) %s\n", rows.size(), ok, linkTime,
                linkTime <= 0.5 ? "met" : "MISSED");

    std::string lines;
    lines.reserve(40'000'000);
    for (int i = 0; i < 1'000'000; ++i) {
        if (i % 100 == 0)
            lines += "<h2>Section " + std::to_string(i) + "</h2>\r\n";
        else if (i % 100 == 50)
            lines += "<!-- note " + std::to_string(i) + " -->\r\n";
        else
            lines += "<p>text of the line <b>bold</b></p>\r\n";
    }
    start = Clock::now();
    const std::vector<TJumpLine> jumps = ListQuickJump(SjisString(std::move(lines)), qjAll);
    const double jumpTime = seconds(Clock::now() - start);
    std::printf("quick jump: %zu lines in %.3f s (target <= 0.5 s) %s\n", jumps.size(), jumpTime,
                jumpTime <= 0.5 ? "met" : "MISSED");
    return 0;
}
