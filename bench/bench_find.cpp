// Find benchmark: all matches of a regular expression over a large CP932 text
// (an HTML-like document of about 100 MB), against grep on the same bytes in
// the same run.
//   bench_find [--mb N] [--pattern REGEX] [--ignore-case] [--threads T] [--no-editor]
// Reported: the find-all of the document editor's search (every logical line as
// the find marks and find next see it, on T threads, 0 = one per core), the
// same on one thread, the line-by-line search through a loaded TVellEditorEx
// (what find next walks; skipped with --no-editor), and `grep -c -P` and
// `grep -c -E` (LC_ALL=C) on the file of the same bytes. The matching lines
// counted by each road are compared with grep's count.

#include "frame/editor/velleditorex.h"
#include "platform/editor/regex/findmatch.h"
#include "platform/text/cp932codec.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string sj(const char16_t* s) { return Sjis(QStringView(s)).bytes(); }

// About `megabytes` MB of CP932 HTML with CR LF line ends: paragraphs, links,
// tables and comments with Japanese text, numbered so that lines differ.
std::string makeText(int megabytes)
{
    const std::string p1 = sj(u"<p class=\"note\">吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。</p>");
    const std::string a1 = sj(u"<li><a href=\"http://example.jp/page");
    const std::string a2 = sj(u".html\">表示の確認（ソース）</a></li>");
    const std::string td = sj(u"<tr><td>ﾊﾝｶｸｶﾀｶﾅ</td><td>ＡＢＣ１２３</td><td>");
    const std::string cm = sj(u"<!-- 更新履歴：予定表を見直す -->");
    const std::size_t want = static_cast<std::size_t>(megabytes) << 20;
    std::string out;
    out.reserve(want + 256);
    for (unsigned n = 0; out.size() < want; ++n) {
        switch (n % 5) {
        case 0: out += p1; break;
        case 1: out += a1 + std::to_string(n) + a2; break;
        case 2: out += td + std::to_string(n * 7) + "</td></tr>"; break;
        case 3: out += cm; break;
        default: out += "\t<img src=\"images/pic" + std::to_string(n % 1000) + ".png\" alt=\"\">"; break;
        }
        out += "\r\n";
    }
    return out;
}

// The number of lines that hold at least one match (what grep -c counts).
std::size_t matchingLines(std::string_view text, const std::vector<rx::TTextMatch>& all)
{
    std::size_t lines = 0, lastLineStart = std::string::npos, scan = 0, lineStart = 0;
    for (const rx::TTextMatch& m : all) {
        while (scan < m.Offset) {
            if (text[scan] == '\n')
                lineStart = scan + 1;
            ++scan;
        }
        if (lineStart != lastLineStart) {
            ++lines;
            lastLineStart = lineStart;
        }
    }
    return lines;
}

struct GrepResult {
    bool ran = false;
    double ms = 0;
    long count = -1;
    QString error;
};

// The pattern goes in a file of its CP932 bytes (-f), so that grep sees the
// same bytes as the text, whatever the locale of the arguments.
GrepResult runGrep(const QString& flag, bool ignoreCase, const QString& patternFile, const QString& file)
{
    GrepResult r;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    QStringList args { QStringLiteral("-c"), QStringLiteral("-a"), flag };
    if (ignoreCase)
        args << QStringLiteral("-i");
    args << QStringLiteral("-f") << patternFile << file;
    const auto t0 = Clock::now();
    p.start(QStringLiteral("grep"), args);
    if (!p.waitForStarted(10000)) {
        r.error = QStringLiteral("grep did not start");
        return r;
    }
    p.waitForFinished(-1);
    r.ms = ms(Clock::now() - t0);
    const QByteArray out = p.readAllStandardOutput().trimmed();
    bool ok = false;
    r.count = out.toLong(&ok);
    r.ran = ok;
    if (!ok)
        r.error = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    int megabytes = 100;
    unsigned threads = 0;
    bool ignoreCase = false, editor = true;
    // Links to numbered pages: a literal start, a class and a repeat.
    QString pattern = QStringLiteral("href=\"http://[a-z.]+/page[0-9]+\\.html\"");
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--mb" && i + 1 < argc)
            megabytes = std::max(1, std::atoi(argv[++i]));
        else if (a == "--pattern" && i + 1 < argc)
            pattern = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--threads" && i + 1 < argc)
            threads = static_cast<unsigned>(std::max(0, std::atoi(argv[++i])));
        else if (a == "--ignore-case")
            ignoreCase = true;
        else if (a == "--no-editor")
            editor = false;
        else {
            std::fprintf(stderr, "usage: bench_find [--mb N] [--pattern REGEX] [--ignore-case] [--threads T] [--no-editor]\n");
            return 2;
        }
    }

    const std::string text = makeText(megabytes);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("find.html"));
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    const SjisString findString = cp932::fromUnicode(pattern);
    const rx::TExSearchOptions options = rx::soRegexp | (ignoreCase ? 0u : rx::soMatchCase);
    std::printf("text: %.1f MB CP932, pattern %s%s\n", text.size() / 1048576.0, qPrintable(pattern),
                ignoreCase ? " (ignoring case)" : "");

    const QString patternFile = dir.filePath(QStringLiteral("pattern.txt"));
    {
        QFile f(patternFile);
        if (!f.open(QIODevice::WriteOnly) || f.write(findString.data(), static_cast<qint64>(findString.size())) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(patternFile));
            return 1;
        }
    }
    // Warm the page cache for grep and ourselves alike.
    (void)runGrep(QStringLiteral("-F"), false, patternFile, file);

    auto t0 = Clock::now();
    const std::vector<rx::TTextMatch> all = rx::FindAllInText(text, findString.view(), options, threads);
    const double tAll = ms(Clock::now() - t0);
    const std::size_t lines = matchingLines(text, all);

    t0 = Clock::now();
    const std::vector<rx::TTextMatch> one = rx::FindAllInText(text, findString.view(), options, 1);
    const double tOne = ms(Clock::now() - t0);

    double tLoad = 0, tEditor = 0;
    std::size_t editorMatches = 0, editorLines = 0;
    if (editor) {
        TVellEditorEx ed;
        t0 = Clock::now();
        ed.LoadText(SjisString(text));
        tLoad = ms(Clock::now() - t0);
        ed.SetFindString(findString);
        ed.SetExSearchOptions(options);
        t0 = Clock::now();
        const int n = ed.LineCount();
        for (int line = 0; line < n; ++line) {
            const int k = ed.FindMatches(ed.LineRow(line));
            editorMatches += static_cast<std::size_t>(k);
            editorLines += k > 0;
        }
        tEditor = ms(Clock::now() - t0);
    }

    const GrepResult gp = runGrep(QStringLiteral("-P"), ignoreCase, patternFile, file);
    const GrepResult ge = runGrep(QStringLiteral("-E"), ignoreCase, patternFile, file);

    std::printf("find-all, %u threads:        %9.1f ms  %zu matches on %zu lines\n",
                threads ? threads : std::max(1u, std::thread::hardware_concurrency()), tAll, all.size(), lines);
    std::printf("find-all, 1 thread:          %9.1f ms  %zu matches%s\n", tOne, one.size(),
                one == all ? "" : "  (DIFFERENT from the threaded run)");
    if (editor) {
        std::printf("editor load:                 %9.1f ms\n", tLoad);
        std::printf("editor line by line:         %9.1f ms  %zu matches on %zu lines\n", tEditor, editorMatches, editorLines);
    }
    auto report = [&](const char* name, const GrepResult& g) {
        if (!g.ran) {
            std::printf("%-28s not run: %s\n", name, qPrintable(g.error));
            return;
        }
        std::printf("%-28s %9.1f ms  %ld lines%s   find-all/grep %.2fx\n", name, g.ms, g.count,
                    static_cast<std::size_t>(g.count) == lines ? "" : "  (line count DIFFERS)", tAll / g.ms);
    };
    report("grep -c -P:", gp);
    report("grep -c -E:", ge);
    const bool within = gp.ran ? tAll <= 2 * gp.ms : (ge.ran && tAll <= 2 * ge.ms);
    std::printf("target (within 2x of grep -c -P): %s\n", within ? "met" : "NOT met");
    return 0;
}
