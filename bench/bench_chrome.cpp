// The window chrome's cost: one idle pass of the main window (status bar,
// command states and the rest of the idle work) with a 1,000,000-line
// document against the same pass with 1,000 lines, and the start-up from the
// program's start to a settled main window on a fresh profile, with the bars
// and with every bar list empty.
//
//   bench_chrome [--lines N] [--small N] [--passes N] [--runs N] [--callgrind] [--no-startup]
//
// --callgrind runs the idle passes once more under valgrind's callgrind (when it
// is installed) and prints the instructions of one pass for both sizes.
// Targets: one pass under 0.2 ms, the large document's pass at most 1.2 times
// the small one's (instructions), start-up to a settled window <= 0.25 s.

#include "bench/benchsupport.h"
#include "foundation/folders.h"
#include "foundation/inigt.h"
#include "frame/app/mainwindowhost.h"
#include "frame/app/mainwindowparts.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "frame/startup/formsprash.h"
#include "frame/startup/startupcontroller.h"
#include "platform/sys/sysenv.h"
#include "platform/text/cp932codec.h"
#include "platform/ui/application.h"
#include "platform/ui/idle.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Japanese HTML lines with CRLF.
SjisString makeText(int lines)
{
    const std::string line =
        cp932::fromUnicode(QStringLiteral("<p class=\"note\">日本語のテキストと漢字を含む行です。ABC 123</p>")).bytes() + "\r\n";
    std::string out;
    out.reserve(line.size() * std::size_t(lines));
    for (int i = 0; i < lines; ++i)
        out += line;
    return SjisString(std::move(out));
}

struct IdleResult {
    int lines = 0;
    double passMs = 0;     // median, the caret moved before each pass
    double settledMs = 0;  // median, nothing changed since the last pass
};

// One window with the program's parts; the document in its active tab, the
// caret in the middle, a selection; passes of the idle work measured.
IdleResult idlePasses(TFormVandrelMain& form, int lines, int passes, bool callgrind)
{
    IdleResult r;
    r.lines = lines;
    TEditor* editor = form.GetActiveEditor();
    editor->SetText(makeText(lines));
    editor->SetRowCol(lines / 2, 4);
    editor->SetSelLength(6);
    ui::IdleDispatcher& idle = ui::IdleDispatcher::Instance();
    for (int i = 0; i < 5; ++i)
        idle.RunOnce();
    std::vector<double> moved, settled;
    for (int i = 0; i < passes; ++i) {
        editor->SetRowCol(lines / 2 + (i % 2), 4 + (i % 7));
        const auto a = Clock::now();
        idle.RunOnce();
        moved.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
        const auto b = Clock::now();
        idle.RunOnce();
        settled.push_back(std::chrono::duration<double, std::milli>(Clock::now() - b).count());
    }
    r.passMs = median(moved);
    r.settledMs = median(settled);
    if (callgrind) {
        editor->SetRowCol(lines / 2 + 1, 9);
        CALLGRIND_TOGGLE_COLLECT;
        idle.RunOnce();
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(lines > 10000 ? "idle-large" : "idle-small");
    }
    return r;
}

int runIdle(int argc, char** argv, int lines, int small, int passes, bool callgrind)
{
    QApplication app(argc, argv);
    bench::TemporaryProfile profile;

    TFormVandrelMain form(nullptr, &AddMainWindowParts);
    form.resize(1000, 720);
    form.show();
    form.FormShow({});
    QApplication::processEvents();

    const IdleResult s = idlePasses(form, small, passes, callgrind);
    const IdleResult l = idlePasses(form, lines, passes, callgrind);
    if (callgrind)
        return 0;
    std::printf("idle pass (status bar, command states, idle work), median of %d:\n", passes);
    for (const IdleResult& r : {s, l})
        std::printf("  %9d lines  after a caret move %7.4f ms   nothing changed %7.4f ms\n", r.lines, r.passMs, r.settledMs);
    std::printf("  time ratio %d / %d lines: %.3f\n", lines, small, l.passMs / std::max(1e-9, s.passMs));
    std::printf("target: one pass under 0.2 ms: %s\n", std::max(s.passMs, l.passMs) < 0.2 ? "met" : "not met");
    return 0;
}

// Runs the idle passes under callgrind and reads the two parts it dumps.
void runCallgrind(const char* self, int lines, int small)
{
    std::map<std::string, double> parts = bench::RunCallgrindParts(
        QString::fromLocal8Bit(self), {QStringLiteral("--lines"), QString::number(lines), QStringLiteral("--small"),
                                       QString::number(small), QStringLiteral("--passes"), QStringLiteral("3"),
                                       QStringLiteral("--callgrind-child")});
    if (parts.size() < 2) {
        std::printf("callgrind: the run gave %zu parts, expected 2\n", parts.size());
        return;
    }
    const double ratio = parts["idle-large"] / std::max(1.0, parts["idle-small"]);
    std::printf("callgrind instructions of one idle pass: %.0f (%d lines) / %.0f (%d lines) = %.3f\n", parts["idle-large"],
                lines, parts["idle-small"], small, ratio);
    std::printf("target: large / small <= 1.2: %s\n", ratio <= 1.2 ? "met" : "not met");
}

// ---------------------------------------------------------------------------
// Start-up

constexpr const char* kStartupChild = "QC_BENCH_STARTUP_CHILD";
// The platform asked for by the caller ("" when none).
QString g_platform;

// The program's own start (as its main function does), telling the parent on
// standard output when the main window is settled: shown, exposed, the splash
// gone and the event queue empty. Then it quits as the program does.
int startupChild(int argc, char** argv)
{
    QcApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane Creator"));
    app.InstallJapaneseTranslations();
    bool told = false;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &app, [&told] {
        if (told || FormSprash)
            return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<TFormVandrelMain*>(w);
            if (form && form->isVisible() && form->windowHandle() && form->windowHandle()->isExposed()) {
                told = true;
                std::printf("settled\n");
                std::fflush(stdout);
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
                return;
            }
        }
    });
    startup::StartupController controller(startup::StartupInputs::FromSystem());
    return controller.Run(&CreateMainWindowHost);
}

// An empty list for every bar, so that no toolbar and no palette page has items.
void writeEmptyBars(const QString& profileFolder)
{
    QDir().mkpath(profileFolder);
    TIniGT ini;
    ini.SetDefaultDir(ddNone);
    ini.SetFence(fnDoubleQuote);
    ini.SetFileName(profileFolder + QStringLiteral("ToolCust.ini"));
    const QString section = QStringLiteral("Toolbar");
    ini.WriteBool(section, QStringLiteral("ToolbarDone"), true);
    for (int n = 1; n <= 16; ++n)
        ini.WriteString(section, QStringLiteral("ToolbarItems%1").arg(n), QString());
    ini.WriteString(section, QStringLiteral("TagPaletteItems"), QString());
    ini.WriteString(section, QStringLiteral("ContextMenuItems"), QString());
    for (int n = 1; n <= 10; ++n)
        ini.WriteString(section, QStringLiteral("UserMenu%1").arg(n), QString());
    ini.UpdateFile();
}

// Seconds from the start of the process to its "settled" line; negative on failure.
double startOnce(const char* self, const QString& profile, bool bars)
{
    const QString programFolder = QFileInfo(QString::fromLocal8Bit(self)).absolutePath();
    const QString profileFolder = programFolder + QStringLiteral("/Profiles/") + profile + QLatin1Char('/');
    QDir(profileFolder).removeRecursively();
    if (!bars)
        writeEmptyBars(profileFolder);
    QTemporaryDir home, runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kStartupChild), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // The child starts as the program would: on the display when there is one.
    if (g_platform.isEmpty()) {
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (!env.contains(QStringLiteral("DISPLAY")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    const auto t0 = Clock::now();
    p.start(QString::fromLocal8Bit(self), {QStringLiteral("/prof"), profile});
    double secs = -1;
    if (p.waitForStarted()) {
        QByteArray out;
        while (!out.contains("settled") && p.waitForReadyRead(10000))
            out += p.readAllStandardOutput();
        if (out.contains("settled"))
            secs = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!p.waitForFinished(10000))
            p.kill();
    }
    QDir(profileFolder).removeRecursively();
    return secs;
}

void runStartup(const char* self, int runs)
{
    const QString platform = !g_platform.isEmpty() ? g_platform
                             : qEnvironmentVariableIsSet("DISPLAY") ? QStringLiteral("xcb")
                                                                    : QStringLiteral("offscreen");
    std::printf("start-up to a settled main window, fresh profile (%s), median of %d:\n", qPrintable(platform), runs);
    double withBars = 0;
    for (bool bars : {true, false}) {
        std::vector<double> t;
        for (int r = 0; r < runs; ++r) {
            const double s = startOnce(self, QStringLiteral("BenchStart%1").arg(r), bars);
            if (s >= 0)
                t.push_back(s);
        }
        if (t.empty()) {
            std::printf("  %-22s did not settle\n", bars ? "with the bars" : "every bar list empty");
            continue;
        }
        std::printf("  %-22s %6.3f s (fastest %.3f s)\n", bars ? "with the bars" : "every bar list empty", median(t),
                    *std::min_element(t.begin(), t.end()));
        if (bars)
            withBars = median(t);
    }
    std::printf("target: start-up with the bars <= 0.25 s: %s\n", withBars > 0 && withBars <= 0.25 ? "met" : "not met");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kStartupChild))
        return startupChild(argc, argv);
    g_platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (g_platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int lines = 1000000, small = 1000, passes = 200, runs = 7;
    bool callgrind = false, child = false, startup = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--lines" && i + 1 < argc)
            lines = std::max(1, std::atoi(argv[++i]));
        else if (a == "--small" && i + 1 < argc)
            small = std::max(1, std::atoi(argv[++i]));
        else if (a == "--passes" && i + 1 < argc)
            passes = std::max(1, std::atoi(argv[++i]));
        else if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--callgrind")
            callgrind = true;
        else if (a == "--callgrind-child")
            child = true;
        else if (a == "--no-startup")
            startup = false;
    }
    if (child)
        return runIdle(argc, argv, lines, small, passes, true);
    const int rc = runIdle(argc, argv, lines, small, passes, false);
    if (callgrind)
        runCallgrind(argv[0], lines, small);
    if (startup)
        runStartup(argv[0], runs);
    return rc;
}
