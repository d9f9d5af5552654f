// Link checker and quick-jump benchmark: the link list of a document with
// 10,000 links (half to local files that exist, a quarter missing, a quarter
// web addresses), checked by the link checker's command in the main window
// from the command to the last state shown (the rows appear at once, their
// files are looked up behind them); and the quick-jump list of a
// 1,000,000-line document.
// Targets: each list complete in at most 0.5 s.
//   bench_linkcheck

#include "bench/benchsupport.h"
#include "frame/app/mainwindowparts.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/linkcheck/linkcheckpages.h"
#include "frame/linkcheck/linklistmodel.h"
#include "frame/linkcheck/linklistview.h"
#include "frame/linkcheck/linkmodel.h"
#include "frame/mainwindow/formvandrelmain.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::TemporaryProfile profile;
    QTemporaryDir dir;
    std::string links = "<html><body>\r\n";
    for (int i = 0; i < 10000; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 4) {
        case 0:
        case 1:
            bench::TouchFile(QFile::encodeName(dir.path() + QStringLiteral("/p%1.html").arg(i)));
            links += "<a href=\"p" + n + ".html\">page</a>\r\n";
            break;
        case 2:
            links += "<a href=\"gone" + n + ".html\">gone</a>\r\n";
            break;
        default:
            links += "<a href=\"https://example.jp/" + n + "\">web</a>\r\n";
        }
    }
    const QString page = dir.path() + QStringLiteral("/index.html");
    {
        QFile f(page);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(links.data(), qint64(links.size()));
    }

    TFormVandrelMain form(nullptr, &AddMainWindowParts);
    form.resize(1000, 720);
    form.show();
    form.FormShow({});
    if (!form.OpenFile(page, false))
        return 1;
    form.ShowExtraBarPage(2);
    QApplication::processEvents();
    TLinkListModel* model = LinkCheckList(form)->Model();
    QAction* check = TCommandCatalogue::Of(&form)->Action(QStringLiteral("ActLinkCheck"));

    QEventLoop loop;
    QObject::connect(model, &TLinkListModel::CheckFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    const auto start = Clock::now();
    check->trigger();
    const double shownTime = seconds(Clock::now() - start);
    if (model->Checking())
        loop.exec();
    const double linkTime = seconds(Clock::now() - start);
    int ok = 0;
    int pending = 0;
    for (const TLinkRow& r : model->Rows()) {
        ok += r.state == QLatin1String("OK");
        pending += r.pending;
    }
    const bool linkMet = linkTime <= 0.5 && pending == 0;
    std::printf("link check: %d rows shown in %.3f s; complete (%d OK, %d pending) in %.3f s (target <= 0.5 s) %s\n",
                model->rowCount(), shownTime, ok, pending, linkTime, linkMet ? "met" : "MISSED");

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
    const auto jumpStart = Clock::now();
    const std::vector<TJumpLine> jumps = ListQuickJump(SjisString(std::move(lines)), qjAll);
    const double jumpTime = seconds(Clock::now() - jumpStart);
    std::printf("quick jump: %zu lines in %.3f s (target <= 0.5 s) %s\n", jumps.size(), jumpTime,
                jumpTime <= 0.5 ? "met" : "MISSED");
    return linkMet && jumpTime <= 0.5 ? 0 : 2;
}
