// Replace-all benchmark: a regular expression replaced everywhere in a large
// Shift-JIS document (about 100 MB, one hit a line, 1,000,000 hits) through
// the main window's replace window and its progress window, with the undo
// kept, against `sed -E` (LC_ALL=C) on the same bytes in the same run.
//   bench_replace [--mb N]
// Reported: the time of each, the peak memory of the program while replacing,
// above what it held before the text was made (against three times the text), the longest
// pause between two updates of the progress count, and whether both results
// are the same bytes.

#include "bench/benchsupport.h"
#include "foundation/controls/historycombobox.h"
#include "frame/app/mainwindowparts.h"
#include "frame/find/formsearch.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "platform/text/cp932codec.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

std::string sj(const char16_t* s) { return cp932::fromUnicode(QStringView(s)).bytes(); }

// Peak resident memory of this process (kB), from /proc.
long peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Lines of about 100 bytes, each with one hit of "名前は(まだ|もう)無い".
std::string makeText(std::size_t lines)
{
    const std::string a = sj(u"<p class=\"cat\">吾輩は猫である。名前は");
    const std::string b1 = sj(u"まだ");
    const std::string b2 = sj(u"もう");
    const std::string c = sj(u"無い。どこで生れたか見当がつかぬ。</p><!-- ");
    std::string out;
    out.reserve(lines * 104);
    for (std::size_t n = 0; n < lines; ++n) {
        out += a;
        out += n % 3 ? b1 : b2;
        out += c;
        out += std::to_string(n);
        out += " -->\r\n";
    }
    return out;
}

bool writeFile(const QString& path, std::string_view bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

} // namespace

int main(int argc, char** argv)
{
    int mb = 100;
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--mb"))
            mb = std::max(1, std::atoi(argv[++i]));
    QApplication app(argc, argv);
    bench::TemporaryProfile profile;
    const QString dir = profile.Path();

    TFormVandrelMain form(nullptr, &AddMainWindowParts);
    form.resize(1000, 720);
    form.show();
    form.NewEditorTab(kUntitled, false);
    QApplication::processEvents();
    const long baseKb = peakKb();

    const std::size_t lines = std::size_t(mb) * 10000;
    std::size_t textBytes = 0;
    const QString input = dir + QStringLiteral("/in.html");
    {
        std::string text = makeText(lines);
        textBytes = text.size();
        writeFile(input, text);
        TVellEditorEx* editor = form.GetActiveEditor();
        editor->LoadText(SjisString(std::move(text)));
        editor->SetSelStart(ed::DocOffset(0));
    }
    QApplication::processEvents();

    // sed on the same bytes, the script in the same code.
    const QString script = dir + QStringLiteral("/replace.sed");
    writeFile(script, "s/" + sj(u"名前は(まだ|もう)無い") + "/" + sj(u"名前が無い") + "/g\n");
    const QString sedOut = dir + QStringLiteral("/sed.html");
    QProcess sed;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    sed.setProcessEnvironment(env);
    sed.setStandardOutputFile(sedOut);
    const auto s0 = Clock::now();
    sed.start(QStringLiteral("sed"), {QStringLiteral("-E"), QStringLiteral("-f"), script, input});
    const bool sedRan = sed.waitForStarted() && sed.waitForFinished(-1) && sed.exitCode() == 0;
    const double sedMs = std::chrono::duration<double, std::milli>(Clock::now() - s0).count();

    // The replace window as the user fills it.
    TFormReplace* w = TFormReplace::Of(form);
    w->CheckBoxRegExp->setChecked(true);
    w->RadioDown->setChecked(true);
    w->ComboBoxSearch->setEditText(QStringLiteral("名前は(まだ|もう)無い"));
    w->ComboBoxReplace->setEditText(QStringLiteral("名前が無い"));

    // The progress count, looked at by a timer: a long pause between two
    // changes is a window that does not answer.
    QElapsedTimer sinceChange;
    double longestPause = 0;
    QString lastCount;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* label = form.findChild<QLabel*>(QStringLiteral("Label2"));
        if (!label)
            return;
        if (!sinceChange.isValid() || label->text() != lastCount) {
            if (sinceChange.isValid())
                longestPause = std::max(longestPause, double(sinceChange.elapsed()));
            lastCount = label->text();
            sinceChange.start();
        }
    });
    watch.start();
    // The peak of the replace itself, not of making and loading the text.
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
    }
    const auto r0 = Clock::now();
    w->ButtonReplaceAllClick();
    const double replaceMs = std::chrono::duration<double, std::milli>(Clock::now() - r0).count();
    watch.stop();
    const long peak = peakKb() - baseKb;

    TVellEditorEx* editor = form.GetActiveEditor();
    bool same = false;
    if (sedRan) {
        QFile f(sedOut);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray expected = f.readAll();
            const SjisString got = editor->Text();
            same = got.size() == std::size_t(expected.size())
                   && std::memcmp(got.data(), expected.constData(), got.size()) == 0;
        }
    }
    std::printf("replace-all, %.1f MB, %zu hits (regular expression, undo kept)\n", textBytes / 1e6, lines);
    std::printf("  editor      %8.0f ms\n", replaceMs);
    if (sedRan)
        std::printf("  sed -E      %8.0f ms   (%.2fx)\n", sedMs, replaceMs / sedMs);
    else
        std::printf("  sed -E      did not run\n");
    std::printf("  peak memory %8.1f MB above the start (%.2fx the text)\n", peak / 1024.0, peak * 1024.0 / textBytes);
    std::printf("  longest pause of the progress count %.0f ms\n", longestPause);
    std::printf("  same bytes as sed: %s, undo steps %d\n", same ? "yes" : "NO", editor->Core().model().undoGroupCount());
    const bool met = sedRan && replaceMs <= 2 * sedMs && peak * 1024.0 <= 3.0 * textBytes && longestPause <= 100 && same;
    std::printf("target (within 2x of sed, memory <= 3x the text, progress every 100 ms, same bytes): %s\n",
                met ? "met" : "NOT met");
    return 0;
}
