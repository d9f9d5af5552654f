// The tag completion popup's cost at the end of a large HTML document: from
// the idle step that takes the request to the popup shown, for the first
// popup of a run (the dictionary read from Datas/TagComplete/Default.ini and
// parsed) and for later ones (the dictionary kept), in element mode after a
// typed "<" and in attribute mode after Ctrl+Space inside a start tag (the
// request at the caret included).
//
//   bench_completion [--lines N] [--runs N]
//
// Targets with 1,000,000 lines: a later popup <= 20 ms, the first <= 50 ms.

#include "bench/benchsupport.h"
#include "foundation/folders.h"
#include "foundation/tags/completionrequest.h"
#include "frame/app/mainwindowparts.h"
#include "frame/chrome/idlework.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/completion/completiondictionary.h"
#include "tagdialogs/completion/formautocomplete.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Japanese HTML lines with CRLF, then an unfinished start tag.
SjisString makeText(int lines, const char* tail)
{
    const std::string line =
        cp932::fromUnicode(QStringLiteral("<p class=\"note\">日本語のテキストと漢字を含む行です。ABC 123</p>")).bytes() + "\r\n";
    std::string out;
    out.reserve(line.size() * std::size_t(lines) + 16);
    for (int i = 0; i < lines; ++i)
        out += line;
    out += tail;
    return SjisString(std::move(out));
}

// The popup the idle step opened, closed again with Esc (nothing inserted).
void closePopup(TFormVandrelMain& form)
{
    if (auto* popup = form.findChild<TFormAutoComplete*>()) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(popup->EditComplete, &esc);
    }
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One completion at the end of the document: the request (Ctrl+Space for
// attributes, a typed "<" for elements) and the idle step that pops it up.
double popupOnce(TFormVandrelMain& form, bool attributes, bool firstOfRun)
{
    TEditor* editor = form.GetActiveEditor();
    // Elements after the final "<"; attributes with the caret before the "x"
    // of the final tag, after a blank (so nothing is put in).
    editor->SetSelStart(ed::DocOffset(editor->TextLength().value - (attributes ? 2 : 0)));
    if (firstOfRun)
        CompletionDictionary.clear();
    const auto t0 = Clock::now();
    if (attributes)
        RequestCompletionAtCaret(*editor, false);
    else {
        CompletionMode = 0;
        CompletionPending = true;
    }
    TIdleWork::Of(form).ApplicationEventsIdle();
    const double ms = msSince(t0);
    if (!form.findChild<TFormAutoComplete*>())
        std::printf("  (no popup opened)\n");
    closePopup(form);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    int lines = 1000000;
    int runs = 9;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--lines"))
            lines = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--runs"))
            runs = std::atoi(argv[++i]);
    }
    QApplication app(argc, argv);
    const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/Datas/TagComplete/Default.ini");
    bench::TemporaryProfile profile;
    const QString data = GetExeFolder() + QStringLiteral("/Datas/TagComplete");
    QDir().mkpath(data);
    if (!QFile::copy(shipped, data + QStringLiteral("/Default.ini"))) {
        std::printf("the dictionary %s is missing\n", qPrintable(shipped));
        return 1;
    }

    TFormVandrelMain form(nullptr, &AddMainWindowParts);
    form.resize(1000, 720);
    form.show();
    form.FormShow({});
    QApplication::processEvents();
    TEditor* editor = form.GetActiveEditor();

    std::printf("completion popup at the end of %d lines, median of %d:\n", lines, runs);
    bool met = true;
    for (bool attributes : {false, true}) {
        editor->SetText(makeText(lines, attributes ? "<table border=\"1\" x>" : "<"));
        std::vector<double> first, later;
        for (int r = 0; r < runs; ++r) {
            first.push_back(popupOnce(form, attributes, true));
            for (int k = 0; k < 3; ++k)
                later.push_back(popupOnce(form, attributes, false));
        }
        const double f = median(first);
        const double l = median(later);
        std::printf("  %-10s first of the run %7.2f ms (target 50)   later %7.2f ms (target 20)\n",
            attributes ? "attributes" : "elements", f, l);
        met = met && f <= 50 && l <= 20;
    }
    std::printf("%s\n", met ? "targets met" : "TARGET MISSED");
    return met ? 0 : 2;
}
