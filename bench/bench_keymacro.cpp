// Playing a key macro: 10,000 keystrokes (letters with Shift, line breaks,
// cursor keys and Japanese characters from the input method) into a shown
// editor; the editor is to paint once, at the end (target 1 s).
//
//   bench_keymacro [--keys N] [--runs N]

#include "macros/keymacro.h"
#include "platform/editor/editor.h"

#include <QApplication>
#include <QEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Counts the paint events of the object it is installed on. The base class answer is false, so
// each event still goes on to its receiver and the widget paints as usual.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(o, e);
    }
};

TKeyMacroDataList keystrokes(int count)
{
    TKeyMacroDataList records;
    // These are the double-byte CP932 codes of the characters, each passed as one value in a
    // single input-method record.
    const std::uint16_t kana[] = { 0x82A0, 0x82A2, 0x93FA, 0x967B }; // あ い 日 本
    // The count is of keystrokes, not records: a letter or a line break adds two records, key down
    // and then character, while the others add one. The first matching test wins: i = 16 gives the
    // first kana, i = 60 a line break and i = 96 a cursor key.
    for (int i = 0; i < count; ++i) {
        if (i % 61 == 60) {
            records.push_back({ kCnKeyDown, 0x0D, 1, 0, 0, 0 });
            records.push_back({ kCnChar, 13, 1, 0, 0, 0 });
        } else if (i % 17 == 16) {
            records.push_back({ kWmImeChar, kana[i % 4], 1, 0, 0, 0 });
        } else if (i % 97 == 96) {
            records.push_back({ kCnKeyDown, 0x25, 1, 0, 0, 0 }); // left
        } else {
            // Every fifth index is shifted. The key code stays the same for both cases and only
            // the character differs: i = 0 gives 0x41 with 'A', i = 1 gives 0x42 with 'b'.
            const std::uint8_t shift = i % 5 == 0 ? 0x80 : 0;
            const int letter = i % 26;
            records.push_back({ kCnKeyDown, static_cast<std::uint16_t>(0x41 + letter), 1, shift, 0, 0 });
            records.push_back({ kCnChar, static_cast<std::uint16_t>((shift ? 'A' : 'a') + letter), 1, shift, 0, 0 });
        }
    }
    return records;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is constructed, so the variable
    // must be set before that. A value already in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    int keys = 10000;
    int runs = 3;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--keys"))
            keys = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--runs"))
            runs = std::atoi(argv[++i]);
    }
    std::vector<double> times;
    int paintsDuring = 0, paintsAfter = 0;
    std::int64_t length = 0;
    for (int r = 0; r < runs; ++r) {
        TEditor editor;
        editor.resize(800, 600);
        editor.show();
        // Lets the paint caused by show() happen now, before the counter is installed, so that it
        // is not counted as part of the playback.
        QApplication::processEvents();
        PaintCounter counter;
        editor.viewport()->installEventFilter(&counter);
        TKeyMacro macro;
        macro.SetRecords(keystrokes(keys));
        macro.SetControl(&editor);
        auto t0 = Clock::now();
        macro.Play();
        times.push_back(seconds(t0));
        // Read before the event loop runs again. Repaints that were merely requested during Play
        // are delivered by the processEvents below, so they show up in paintsAfter.
        paintsDuring = counter.paints;
        QApplication::processEvents();
        paintsAfter = counter.paints - paintsDuring;
        length = editor.TextLength().value;
    }
    // After sorting, the front is the fastest run. The paint counts and the text length printed
    // below come from the last run.
    std::sort(times.begin(), times.end());
    std::printf("key macro: %d keystrokes played in %.3f s (best of %d; target 1 s), %lld bytes typed\n", keys,
                times.front(), runs, static_cast<long long>(length));
    std::printf("paints: %d during the playback, %d after it (target 0 and 1)\n", paintsDuring, paintsAfter);
    return 0;
}
