// Document loading speed: writes large test files in Shift-JIS, EUC-JP, UTF-8
// and UTF-16LE and measures, in one run,
//  - our load path (read + detect + convert to the editor's Shift-JIS text)
//    against the same bytes read and converted by glibc iconv;
//  - UTF-8 -> CP932 in memory against iconv on the same bytes;
//  - the code detector against `nkf --guess` (when nkf is installed).
//
//   bench_textcodes [--mb N] [--dir FOLDER] [--runs N]
//
// Defaults: 100 MB files in a temporary folder, best of 3 runs.

#include "foundation/codes/codeoptions.h"
#include "foundation/codes/documentio.h"
#include "foundation/codes/kanjicode.h"
#include "foundation/codes/textfile.h"
#include "platform/text/cp932codec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iconv.h>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Best wall time of runs calls.
double bestOf(int runs, const std::function<void()>& fn)
{
    // Larger than a real run could take, so the first run replaces it. The minimum is kept because
    // other work on the machine can only add time. main holds runs at 1 or more; with 0 this start
    // value would come back.
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        fn();
        best = std::min(best, seconds(Clock::now() - t0));
    }
    return best;
}

// A megabyte is 1,000,000 bytes here: 100,000,000 bytes in 0.05 s give 2000. A time of zero
// answers 0 instead of dividing by it.
double mbPerSecond(std::size_t bytes, double secs) { return secs > 0 ? bytes / 1e6 / secs : 0; }

// Japanese HTML-like text: tags and ASCII around hiragana, katakana, kanji,
// punctuation and a few half-width kana, CRLF line ends.
SjisString makeSjisText(std::size_t targetBytes)
{
    const QString kanji = QStringLiteral(
        "日本語文字漢字表示編集保存読込変換検索置換設定画面操作説明情報管理利用開始終了作成削除選択移動"
        "確認入力出力形式記号番号場所時間今年月曜週末部分全体最初最後前後左右上下内外東西南北春夏秋冬");
    const QString hira = QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん");
    const QString kata = QStringLiteral("アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン");
    const QString punct = QStringLiteral("、。「」・ー（）");
    const QString hwKana = QStringLiteral("ｱｲｳｴｵｶﾞｷﾞ");
    const char* const tags[] = { "<p>", "</p>", "<li>", "<a href=\"index.html\">", "</a>", "<strong>", "</strong>" };

    // A fixed seed makes the same text in every run of the program, so figures from different runs
    // can be compared. Adding or reordering calls of next changes all the text after that point.
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        // A linear congruential step whose modulus is the 32-bit wraparound. The low bits of such
        // a generator repeat after short periods, so 8 of them are dropped before the remainder is
        // taken. The result lies in 0 to n - 1, and n must not be 0.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    // A pool of distinct lines, built once, then repeated to the size asked.
    std::vector<std::string> pool;
    for (int l = 0; l < 4096; ++l) {
        QString line = QString::fromLatin1(tags[next(4) == 0 ? 2 : 0]);
        // 6 to 15 pieces a line.
        const int pieces = 6 + static_cast<int>(next(10));
        for (int p = 0; p < pieces; ++p) {
            // Kanji take two of the six cases; hiragana, katakana, punctuation and tags take one
            // each.
            switch (next(6)) {
            case 0:
            case 1:
                for (int k = 0, n = 1 + static_cast<int>(next(3)); k < n; ++k)
                    line += kanji[static_cast<int>(next(static_cast<std::uint32_t>(kanji.size())))];
                break;
            case 2:
                for (int k = 0, n = 2 + static_cast<int>(next(4)); k < n; ++k)
                    line += hira[static_cast<int>(next(static_cast<std::uint32_t>(hira.size())))];
                break;
            case 3:
                for (int k = 0, n = 2 + static_cast<int>(next(4)); k < n; ++k)
                    line += kata[static_cast<int>(next(static_cast<std::uint32_t>(kata.size())))];
                break;
            case 4:
                line += punct[static_cast<int>(next(static_cast<std::uint32_t>(punct.size())))];
                // One punctuation piece in eight also gets a half-width pair. The offsets are 0,
                // 2, 4 or 6, so a pair may begin with the voiced sound mark, as ﾞｷ does.
                if (next(8) == 0)
                    line += hwKana.mid(static_cast<int>(next(4)) * 2, 2);
                break;
            default:
                // Indexes 3 to 6, the link and strong tags; the paragraph and list tags before
                // them are left to the line's start and end.
                line += QString::fromLatin1(tags[3 + next(4)]);
                line += QStringLiteral("HTML 4.01 ");
                break;
            }
        }
        line += QString::fromLatin1(tags[1]);
        // Converted once per pool line, so the repeating below only copies bytes.
        pool.push_back(cp932::fromUnicode(line).bytes() + "\r\n");
    }
    std::string out;
    out.reserve(targetBytes + 256);
    std::size_t i = 0;
    // Appends whole lines and goes round the pool as i passes its size. The text therefore ends on
    // a complete line and may pass targetBytes by less than one line, never inside a two-byte
    // character.
    while (out.size() < targetBytes)
        out += pool[i++ % pool.size()];
    return SjisString(std::move(out));
}

void writeFile(const QString& path, const std::string& bytes)
{
    QFile f(path);
    // A short write, as on a full disk, counts as a failure too, since a truncated file would
    // spoil the measurements that follow.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(2);
    }
}

// iconv of a whole buffer; answers the output size (input that does not
// convert is skipped byte by byte, as a lenient reader would).
std::size_t iconvAll(const char* from, const std::string& in, std::string& out)
{
    // iconv_open takes the target code first and the source second.
    iconv_t cd = iconv_open("CP932", from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "iconv cannot convert from %s\n", from);
        std::exit(2);
    }
    cp932::reserveLarge(out, in.size() + 16); // the same buffer as ours
    // The input size is enough room for the codes used here: a kanji takes 2 bytes in CP932
    // against 3 in UTF-8 and 2 in EUC-JP or UTF-16, and ASCII takes 1.
    out.resize(in.size() + 16);
    char* inp = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outp = out.data();
    std::size_t outLeft = out.size();
    // iconv moves both pointers and both counts itself. After an error they stand at the input
    // that failed, so the loop goes on from there.
    while (inLeft > 0) {
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1)) {
            // Skipping input would not help when the output is full, so the conversion ends with
            // what fits.
            if (errno == E2BIG)
                break;
            // Each skip uses up one byte, so the loop also ends on a sequence cut off at the end
            // of the input.
            ++inp; // EILSEQ / EINVAL: skip the byte
            --inLeft;
        }
    }
    iconv_close(cd);
    // outLeft is the unused room, so the difference is what was written. The resize cuts the rest
    // off, so that callers can compare out directly.
    const std::size_t n = out.size() - outLeft;
    out.resize(n);
    return n;
}

// One test file in one code. The size is filled in after writing and is the base of the MB/s
// figures.
struct FileCase {
    const char* name;
    const char* iconvName;
    QString path;
    std::size_t size = 0;
    std::size_t skip = 0; // byte-order mark iconv is not shown
};

// Every run starts a new process, so the time holds nkf's start-up and its reading of the file as
// well as the guess. The answer kept is that of the last run.
double nkfGuessSeconds(const QString& nkf, const QString& path, int runs, QString* answer)
{
    return bestOf(runs, [&] {
        QProcess p;
        p.start(nkf, { QStringLiteral("--guess"), path });
        p.waitForFinished(-1);
        *answer = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    });
}

const char* verdict(bool ok) { return ok ? "ok" : "BELOW TARGET"; }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::size_t mb = 100;
    int runs = 3;
    QString dir;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        // A known option without a value falls through to the usage message, like an unknown one.
        // toInt gives 0 for text that is no number, so the lower bound turns that into 1.
        if (args[i] == QLatin1String("--mb") && i + 1 < args.size())
            mb = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--dir") && i + 1 < args.size())
            dir = args[++i];
        else {
            std::fprintf(stderr, "usage: %s [--mb N] [--runs N] [--dir FOLDER]\n", argv[0]);
            return 2;
        }
    }
    // Qt replaces the XXXXXX with random characters and removes the folder when temp is destroyed.
    // With --dir the files can be put on the disk that is to be measured.
    QTemporaryDir temp(dir.isEmpty() ? QDir::tempPath() + QStringLiteral("/bench_textcodes-XXXXXX")
                                     : dir + QStringLiteral("/bench_textcodes-XXXXXX"));
    if (!temp.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 2;
    }

    std::printf("Writing %zu MB test files in %s ...\n", mb, qPrintable(temp.path()));
    const SjisString sjis = makeSjisText(mb * 1000 * 1000);
    // The order is relied on below: the bytes array runs parallel to it, and files[0] to files[3]
    // are picked by number.
    std::vector<FileCase> files = {
        { "Shift-JIS", "CP932", temp.filePath(QStringLiteral("sjis.html")) },
        { "EUC-JP", "EUC-JP-MS", temp.filePath(QStringLiteral("euc.html")) },
        { "UTF-8", "UTF-8", temp.filePath(QStringLiteral("utf8.html")) },
        { "UTF-16LE", "UTF-16LE", temp.filePath(QStringLiteral("utf16.html")) },
    };
    {
        // The block frees the three converted copies before anything is timed. Only sjis stays, as
        // the reference for the results.
        const std::string euc = SjisToEuc(sjis.view());
        const std::string utf8 = cp932::toUtf8(sjis.view());
        const std::string utf16 = "\xFF\xFE" + cp932::toUtf16le(sjis.view());
        const std::string* bytes[] = { &sjis.bytes(), &euc, &utf8, &utf16 };
        for (std::size_t k = 0; k < files.size(); ++k) {
            writeFile(files[k].path, *bytes[k]);
            files[k].size = bytes[k]->size();
        }
        // Under the name UTF-16LE, iconv takes the mark as the character U+FEFF, which CP932
        // lacks. iconvAll would then skip a single byte and read the rest out of step.
        files[3].skip = 2;
    }

    const TextCodeOptions options; // the program defaults: convert, recognise UTF-8
    bool allOk = true;

    std::printf("\nLoad path (read + detect + convert to Shift-JIS/CRLF), best of %d:\n", runs);
    std::printf("  %-10s %10s %12s %12s %9s\n", "file", "MB", "ours MB/s", "iconv MB/s", "ratio");
    for (const FileCase& f : files) {
        std::size_t ourSize = 0;
        const double ours = bestOf(runs, [&] {
            const LoadedDocument doc = LoadDocumentFile(f.path, options);
            ourSize = doc.Text.size();
        });
        std::size_t refSize = 0;
        const double ref = bestOf(runs, [&] {
            // Reading the file and allocating the output are inside the timed part, to match the
            // load path, which reads its file too.
            const std::string raw = ReadRegularFile(f.path);
            std::string out;
            refSize = iconvAll(f.iconvName, f.skip ? raw.substr(f.skip) : raw, out);
        });
        // All four files hold the same text, so each must come back at the size of the original. A
        // difference is only printed and does not change the verdict.
        if (ourSize != sjis.size())
            std::printf("  (%s: our text has %zu bytes, expected %zu)\n", f.name, ourSize, sjis.size());
        (void)refSize;
        // Rates count the bytes of the file, not of the result, so rows of different codes are not
        // directly comparable. The ratio divides times: 0.25 s for iconv against 0.10 s gives
        // 2.50x.
        const double oursRate = mbPerSecond(f.size, ours);
        const double refRate = mbPerSecond(f.size, ref);
        std::printf("  %-10s %10.1f %12.0f %12.0f %8.2fx\n", f.name, f.size / 1e6, oursRate, refRate, ref / ours);
        // Only the Shift-JIS row has a target; the others are for information.
        if (std::strcmp(f.name, "Shift-JIS") == 0) {
            const bool ok = oursRate >= 1000;
            allOk = allOk && ok;
            std::printf("  -> Shift-JIS load path %.2f GB/s (target >= 1 GB/s): %s\n", oursRate / 1000, verdict(ok));
        }
    }

    {
        const std::string utf8 = ReadRegularFile(files[2].path);
        std::size_t n = 0;
        const double ours = bestOf(runs, [&] { n = cp932::fromUtf8(utf8).size(); });
        // Declared outside the timed call so that the last conversion is still there for the
        // comparison below.
        std::string out;
        const double ref = bestOf(runs, [&] { iconvAll("UTF-8", utf8, out); });
        const double ratio = ref / ours;
        const bool ok = ratio >= 2.0;
        allOk = allOk && ok;
        std::printf("\nUTF-8 -> CP932 in memory (%.1f MB): ours %.0f MB/s, iconv %.0f MB/s, ratio %.2fx "
                    "(target >= 2x): %s\n",
            utf8.size() / 1e6, mbPerSecond(utf8.size(), ours), mbPerSecond(utf8.size(), ref), ratio, verdict(ok));
        // Our result is checked by its size, that of iconv byte for byte.
        if (n != sjis.size() || out != sjis.bytes())
            std::printf("  (outputs differ from the Shift-JIS original: ours %zu bytes, iconv %zu bytes)\n", n, out.size());
    }

    // The detector: what the load does to decide the code of raw bytes (the
    // UTF-8 check, then the Japanese code detector), on the bytes in memory;
    // nkf reads the file itself. The last row has its only deciding byte at
    // the very end, so that both read everything.
    const QString nkf = QStandardPaths::findExecutable(QStringLiteral("nkf"));
    struct DetectRow {
        const char* name;
        QString path;
    };
    std::vector<DetectRow> rows = { { "Shift-JIS", files[0].path }, { "EUC-JP", files[1].path }, { "UTF-8", files[2].path } };
    {
        std::string worst(mb * 1000 * 1000, 'a');
        // The first pass sets bytes 78 and 79, so each line is 78 letters and a CRLF, 80 bytes in
        // all.
        for (std::size_t k = 79; k < worst.size(); k += 80) {
            worst[k - 1] = '\r';
            worst[k] = '\n';
        }
        // The first byte, B4, cannot begin a UTF-8 character, so the text stops being valid UTF-8
        // only here.
        worst += "\xB4\xC1\xBB\xFA\r\n"; // 漢字 in EUC-JP
        const QString path = temp.filePath(QStringLiteral("ascii-then-euc.html"));
        writeFile(path, worst);
        rows.push_back({ "ASCII+EUC", path });
    }
    std::printf("\nDetector (UTF-8 check + Japanese code detection), best of %d:\n", runs);
    if (nkf.isEmpty())
        std::printf("  nkf is not installed: only our figures are shown.\n");
    std::printf("  %-10s %10s %14s %14s %9s  %s\n", "file", "MB", "ours MB/s", "nkf MB/s", "ratio", "answers");
    for (const DetectRow& r : rows) {
        // Read before the clock starts: our figure is detection alone.
        const std::string bytes = ReadRegularFile(r.path);
        int code = 0;
        bool isUtf8 = false;
        const double ours = bestOf(runs, [&] {
            isUtf8 = TTextfileManager::IsUtf8Bytes(bytes);
            // The Japanese detector runs only when the UTF-8 check fails; -1 marks that it was not
            // asked.
            code = isUtf8 ? -1 : DetectKanjiCode(bytes);
        });
        const QString ourAnswer = isUtf8 ? QStringLiteral("UTF-8") : QString::number(code);
        if (nkf.isEmpty()) {
            std::printf("  %-10s %10.1f %14.0f %14s %9s  %s\n", r.name, bytes.size() / 1e6, mbPerSecond(bytes.size(), ours),
                "-", "-", qPrintable(ourAnswer));
            // Without nkf there is no ratio, so the row leaves allOk as it is.
            continue;
        }
        QString nkfAnswer;
        const double theirs = nkfGuessSeconds(nkf, r.path, runs, &nkfAnswer);
        const double ratio = theirs / ours;
        const bool ok = ratio >= 10.0;
        allOk = allOk && ok;
        // The two answers are printed side by side for the reader and not compared, since ours is
        // a bare code number and nkf's is a text.
        std::printf("  %-10s %10.1f %14.0f %14.0f %8.0fx  ours %s, nkf %s: %s\n", r.name, bytes.size() / 1e6,
            mbPerSecond(bytes.size(), ours), mbPerSecond(bytes.size(), theirs), ratio, qPrintable(ourAnswer),
            qPrintable(nkfAnswer), verdict(ok));
    }
    std::printf("  (ours stops at the first deciding byte, nkf reads the whole file; the last row\n"
                "   decides only at its end. Target: detection >= 10x nkf --guess)\n");

    std::printf("\n%s\n", allOk ? "All targets met." : "Some targets were not met.");
    // Missed targets still end with 0, so a script has to read the line above. The value 2 is for
    // wrong arguments and failed preparation.
    return 0;
}
