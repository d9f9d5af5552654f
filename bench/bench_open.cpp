// Opening a large document through the program's own open road: the main
// window opens a 100 MB file (read, detect, convert, load into the editor) and
// paints its first screen. Shift-JIS and UTF-8 without a byte-order mark.
//
//   bench_open [--mb N] [--runs N]

#include "bench/benchsupport.h"
#include "foundation/editoropts/editoroptions.h"
#include "foundation/folders.h"
#include "frame/app/mainwindowparts.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "platform/sys/sysenv.h"
#include "platform/text/cp932codec.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Japanese HTML lines with CRLF, about targetBytes of Shift-JIS.
std::string makeSjis(std::size_t targetBytes)
{
    // The line is converted once and its bytes are then repeated, which is much cheaper than
    // converting the whole document.
    const std::string line = cp932::fromUnicode(QStringLiteral(
        "<p class=\"note\">日本語のテキストと漢字、ひらがな、カタカナ（全角）を含む行です。ｶﾞ ABC 123</p>"))
                                 .bytes()
        + "\r\n";
    std::string out;
    out.reserve(targetBytes + line.size());
    // Only whole lines are added, so the text never ends inside a double-byte character. It may
    // pass the target by less than one line, which the reserve above allows for.
    while (out.size() < targetBytes)
        out += line;
    return out;
}

void writeFile(const QString& path, const std::string& bytes)
{
    QFile f(path);
    // A short write counts as a failure just as a failed open does.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Opens the file in a fresh tab and paints the editor once; seconds.
double openAndPaint(TFormVandrelMain& form, const QString& path)
{
    const auto t0 = Clock::now();
    form.OpenFile(path, false);
    TEditor* editor = form.GetActiveEditor();
    QImage image(editor->viewport()->size(), QImage::Format_RGB32);
    // render() draws into the image at once, without waiting for the event loop to deliver a paint
    // event, so the first screen falls inside the measured time.
    editor->viewport()->render(&image);
    const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
    // Closed after the time is taken, so the cost of closing is not measured and the large
    // documents do not pile up from run to run.
    form.RemoveDocumentTab(form.ActiveTabIndex());
    return secs;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int mb = 100;
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--mb" && i + 1 < argc)
            mb = std::max(1, std::atoi(argv[++i]));
        else if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
    }
    QApplication app(argc, argv);
    // Declared before the form and so destroyed after it. Its folder also holds the two test
    // files.
    bench::TemporaryProfile profile;
    const QDir root(profile.Path());

    // Megabytes are decimal here, as in the division by 1e6 when printing: 100 means 100,000,000
    // bytes.
    const std::string sjis = makeSjis(std::size_t(mb) * 1000 * 1000);
    // The same text in UTF-8 is larger, since kana and kanji take three bytes there instead of
    // two. The speed is therefore worked out from each file's own size.
    const std::string utf8 = cp932::toUtf8(sjis);
    const QString sjisPath = root.path() + QStringLiteral("/sjis.html");
    const QString utf8Path = root.path() + QStringLiteral("/utf8n.html");
    writeFile(sjisPath, sjis);
    writeFile(utf8Path, utf8);

    TFormVandrelMain form(nullptr, &AddMainWindowParts);
    form.resize(1000, 720);
    form.show();
    form.NewEditorTab(kUntitled, false);
    // Handles the events of showing the window before any timing starts, so they do not count
    // against the first file.
    QApplication::processEvents();

    std::printf("open road, %d MB, best of %d (read + detect + convert + load + first paint)\n", mb, runs);
    struct Case {
        const char* name;
        QString path;
        std::size_t bytes;
    } cases[] = { { "Shift-JIS", sjisPath, sjis.size() }, { "UTF-8N", utf8Path, utf8.size() } };
    bool met = true;
    for (const Case& c : cases) {
        double best = 1e30;
        for (int r = 0; r < runs; ++r)
            best = std::min(best, openAndPaint(form, c.path));
        // For example, 100 MB opened in 0.4 s is printed as 250 MB/s.
        std::printf("  %-10s %7.1f MB  %6.3f s  %7.1f MB/s\n", c.name, c.bytes / 1e6, best, c.bytes / 1e6 / best);
        // One encoding above 0.5 s is enough to miss the target. With another size nothing is
        // judged, and the exit code is 0 in either case.
        if (mb == 100 && best > 0.5)
            met = false;
    }
    if (mb == 100)
        std::printf("target: open to first paint <= 0.5 s: %s\n", met ? "met" : "not met");
    return 0;
}
