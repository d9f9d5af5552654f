// Calls from a script into the program: 1,000,000 reads of the caret row of
// the active document (Editor.row) and 1,000,000 calls of a method with
// arguments (Editor.getLine), each timed as one macro run (target 1 s).
//
//   bench_macrohost [--calls N]

#include "foundation/fakemainform.h"
#include "macros/macromanager.h"
#include "platform/editor/editor.h"

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Answers Window() with a real QMainWindow that it owns itself, so the window lives exactly as
// long as the form.
struct Main : TFakeMainForm {
    using TFakeMainForm::TFakeMainForm;
    QMainWindow window;
    QWidget* Window() override { return &window; }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    int calls = 1000000;
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--calls"))
            calls = std::atoi(argv[++i]);
    QTemporaryDir dir;
    Main main(dir.path());
    TEditor editor;
    editor.SetText(SjisString("first line\r\nsecond line\r\n"));
    main.editors.push_back(&editor);
    // The path list runs parallel to the editor list: entry 0 of both describes the one open
    // document, and activeTab = 0 selects it.
    main.documentPaths << QStringLiteral("(無題)");
    main.activeTab = 0;
    // Declared after the form and the editor, so it is destroyed first, while both still exist.
    TMacroManager manager(main);

    struct Run {
        const char* name;
        const char* body;
    };
    // %1 is replaced by the number of calls. Each script adds up what it reads and prints the sum,
    // so the output line shows that the calls really returned values.
    const Run runs[] = {
        { "Editor.row", "var e = new Editor(), s = 0; for (var i = 0; i < %1; ++i) s += e.row; println(s);" },
        { "Editor.getLine(2)", "var e = new Editor(), s = 0; for (var i = 0; i < %1; ++i) s += e.getLine(2).length; println(s);" },
    };
    for (const Run& r : runs) {
        // Emptied before each run, so the output printed below belongs to this script alone.
        manager.OutputMemo->clear();
        auto t0 = Clock::now();
        manager.RunText(QString::fromLatin1(r.body).arg(calls), QString());
        // Covers the whole of RunText, so starting the script is spread over the calls too: 0.5 s
        // for 1,000,000 calls is reported as 500 ns a call.
        const double t = seconds(t0);
        std::printf("%-18s %d calls in %.3f s (target 1 s), %.0f ns a call; output %s\n", r.name, calls, t,
                    t * 1e9 / calls, manager.OutputMemo->toPlainText().trimmed().toUtf8().constData());
    }
    return 0;
}
