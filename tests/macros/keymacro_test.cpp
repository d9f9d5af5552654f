/*
 * Drives a key macro recorder with synthetic Qt events and checks what it records, what it writes
 * to and reads from a macro file, and what playback leaves in an editor. The fixture shows one
 * window with two editors, so a macro recorded in one can be played into the other. Texts are
 * compared as CP932 bytes. SetControl must give the recorder an editor before StartRecord or Play
 * does anything, and playback through a window shortcut also depends on which editor has the
 * focus.
 */
#include "macros/keymacro.h"

#include "platform/editor/editor.h"
#include "platform/text/cp932codec.h"
#include "platform/ui/messagebox.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Turns a UTF-16 literal into CP932 bytes, the form in which Text().bytes() gives an editor's
// content. 日 becomes the two bytes 93 FA.
std::string sj(const char16_t* s) { return cp932::fromUnicode(QString::fromUtf16(s)).bytes(); }

// A window with two editors and a command key (Ctrl+B puts "<b>" into the
// focused editor), driven by key events as the window system delivers them.
class KeyMacroTest : public TempFoldersTest {
protected:
    QMainWindow window;
    TEditor* first = nullptr;
    TEditor* second = nullptr;
    QAction* bold = nullptr;
    // Declared last and so destroyed first: the recorder is gone before the window takes its child
    // editors down.
    TKeyMacro macro;

    void SetUp() override
    {
        TempFoldersTest::SetUp();
        auto* central = new QWidget(&window);
        auto* layout = new QVBoxLayout(central);
        first = new TEditor(central);
        second = new TEditor(central);
        layout->addWidget(first);
        layout->addWidget(second);
        window.setCentralWidget(central);
        bold = new QAction(QStringLiteral("bold"), &window);
        bold->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
        bold->setShortcutContext(Qt::WindowShortcut);
        window.addAction(bold);
        // The text goes to whichever editor has the focus, not to the recorder's control. A test
        // that plays this shortcut has to focus the target editor first.
        QObject::connect(bold, &QAction::triggered, [] {
            if (auto* e = qobject_cast<TEditor*>(QApplication::focusWidget()))
                e->InputText(QStringLiteral("<b>"));
        });
        window.resize(600, 400);
        window.show();
        QApplication::setActiveWindow(&window);
        first->setFocus();
    }

    // Sends the press and then the release straight to e, whatever has the focus. Keys without a
    // character, such as Left or Ctrl+B, keep the empty default text.
    static void key(TEditor* e, int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(e, &press);
        QKeyEvent release(QEvent::KeyRelease, k, mods, text);
        QApplication::sendEvent(e, &release);
    }
    static void commit(TEditor* e, const QString& text)
    {
        QInputMethodEvent ev;
        ev.setCommitString(text);
        QApplication::sendEvent(e, &ev);
    }
    // Everything a user types in the test: letters with Shift, a line break,
    // a command key, a correction, an input-method commit and characters
    // typed directly that CP932 holds beyond JIS (NEC and IBM rows).
    static void typeEverything(TEditor* e)
    {
        key(e, Qt::Key_H, Qt::ShiftModifier, QStringLiteral("H"));
        key(e, Qt::Key_I, Qt::NoModifier, QStringLiteral("i"));
        key(e, Qt::Key_Apostrophe, Qt::NoModifier, QStringLiteral("'"));
        key(e, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        key(e, Qt::Key_B, Qt::ControlModifier);
        key(e, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        key(e, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        commit(e, QString::fromUtf16(u"日本語"));
        // The caret moves to before 語, so the next two characters land inside the committed word:
        // 日本語 becomes 日本①髙語.
        key(e, Qt::Key_Left);
        key(e, 0x2460, Qt::NoModifier, QString::fromUtf16(u"①"));
        key(e, 0x9AD9, Qt::NoModifier, QString::fromUtf16(u"髙"));
    }
};

TEST_F(KeyMacroTest, RecordSaveLoadPlayTypesWhatWasTyped)
{
    macro.SetControl(first);
    macro.StartRecord();
    ASSERT_EQ(macro.GetState(), TKeyMacro::Recording);
    typeEverything(first);
    macro.EndRecord();
    const std::string typed = first->Text().bytes();
    EXPECT_EQ(typed, "Hi'\r\n<b>" + sj(u"日本①髙語"));

    // One record for each double-byte character of the commit, none for the
    // character notifications that follow it.
    int imeChars = 0;
    for (const TKeyMacroData& r : macro.Records())
        imeChars += r.Msg == kWmImeChar;
    // Three from the commit 日本語 and one each for ① and 髙, which also take two bytes in CP932.
    EXPECT_EQ(imeChars, 5);

    const QString path = tempPath(QStringLiteral("typed.mac"));
    ASSERT_TRUE(macro.SaveToFile(path));
    TKeyMacro loaded;
    EXPECT_TRUE(loaded.LoadFromFile(path).Ok());
    EXPECT_EQ(loaded.GetState(), TKeyMacro::Recorded);
    EXPECT_EQ(loaded.Records(), macro.Records());

    // Playing Ctrl+B triggers the same action, which writes to the focused editor. With the focus
    // still on first, <b> would be missing from second and added to first.
    second->setFocus();
    loaded.SetControl(second);
    loaded.Play();
    EXPECT_EQ(second->Text().bytes(), typed);
    EXPECT_EQ(loaded.GetState(), TKeyMacro::Recorded);
    EXPECT_EQ(first->Text().bytes(), typed); // the recorded editor is left alone
}

TEST_F(KeyMacroTest, FileFormIsByteExact)
{
    TKeyMacroDataList records = {
        { kCnKeyDown, 0x41, 1, 128, 0, 0 },
        { kCnChar, 'A', 1, 129, 0, 0 },
        { kCnChar, '\'', 1, 0, 0, 0 },
        { kCnChar, 13, 1, 0, 0, 0 },
        { kWmImeChar, 0x93FA, 1, 0, 0, 0 },  // 日
        { kCnKeyDown, 0x42, -5, 0, 128, 128 },
    };
    macro.SetRecords(records);
    // A printable character record ends in a comment showing its character, a control code shows
    // as #13, and a key-down record has no comment. 0x93FA is 147 * 256 + 250 = 37882, and its
    // comment holds the two CP932 bytes raw.
    const QByteArray expected = QByteArray("CN_KEYDOWN: 48384, CharCode: 65, KeyData: 1, Shift: 128, Ctrl: 0, Alt: 0\r\n"
                                           "CN_CHAR: 48386, CharCode: 65, KeyData: 1, Shift: 129, Ctrl: 0, Alt: 0 // A\r\n"
                                           "CN_CHAR: 48386, CharCode: 39, KeyData: 1, Shift: 0, Ctrl: 0, Alt: 0 // '\r\n"
                                           "CN_CHAR: 48386, CharCode: 13, KeyData: 1, Shift: 0, Ctrl: 0, Alt: 0 // #13\r\n"
                                           "WM_IME_CHAR: 646, CharCode: 37882, KeyData: 1, Shift: 0, Ctrl: 0, Alt: 0 // ")
                                + QByteArray("\x93\xFA", 2)
                                + "\r\nCN_KEYDOWN: 48384, CharCode: 66, KeyData: -5, Shift: 0, Ctrl: 128, Alt: 128\r\n";
    EXPECT_EQ(macro.WriteMacro(), expected);
    TKeyMacro back;
    EXPECT_TRUE(back.ReadMacro(expected).Ok());
    EXPECT_EQ(back.Records(), records);
}

// Reading takes only the numbers of a line; a broken line or a record of a
// kind that cannot be played is left out and told, the good records stay.
TEST_F(KeyMacroTest, ReadingKeepsGoodRecordsAndReportsTheRest)
{
    struct Case {
        const char* name;
        QByteArray text;
        size_t records;
        // Line numbers counted from 1: a bad second line gives { 2 }.
        std::vector<int> skipped;
        int state;
    };
    // A line without numbers is passed over and not reported. LF, CR and CR LF each end a line,
    // and digits after the sixth number or after // are not read, so the third text gives three
    // records. Text whose lines were skipped with no record left ends as Empty, while an empty
    // text ends as Recorded with no records.
    const Case cases[] = {
        { "empty file", "", 0, {}, TKeyMacro::Recorded },
        { "blank and name-only lines", "\r\n  CN_CHAR: , \r\n", 0, {}, TKeyMacro::Recorded },
        { "hex, minus, LF breaks, comment digits unread",
          "$BD02 $41 -1 0 0 0\n48386 97 1 0 0 0 12 // 123\r48386 98 1 0 0 0", 3, {}, TKeyMacro::Recorded },
        { "last line with five numbers", "48386 97 1 0 0 0\r\n48386 98 1 0 0\r\n", 1, { 2 }, TKeyMacro::Recorded },
        { "a message of another kind", "256 97 1 0 0 0\r\n48386 98 1 0 0 0\r\n", 1, { 1 }, TKeyMacro::Recorded },
        { "nothing good", "1 2 3\r\n", 0, { 1 }, TKeyMacro::Empty },
        { "low bits only", "48386 65633 4294967295 385 0 0\r\n", 1, {}, TKeyMacro::Recorded },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Answers the message box with OK and keeps the request. A new one for each case keeps the
        // counts apart.
        ui::ScopedMessageResponder answer(QMessageBox::Ok);
        TKeyMacro m;
        m.ShowDialog = true;
        const TKeyMacroReadResult r = m.ReadMacro(c.text);
        EXPECT_EQ(m.Records().size(), c.records);
        EXPECT_EQ(r.skippedLines, c.skipped);
        EXPECT_EQ(m.GetState(), c.state);
        ASSERT_EQ(answer.requests().size(), c.skipped.empty() ? 0u : 1u);
        if (!c.skipped.empty()) {
            EXPECT_TRUE(answer.requests()[0].content.startsWith(QStringLiteral("Invalid data loaded.KeyMacro")));
        }
    }
    TKeyMacro m;
    // Each number is cut to its field's width: 65633 is 65536 + 97 and leaves 97, 4294967295 is
    // 2^32 - 1 and becomes -1, and 385 is 256 + 129 and leaves 129. $BD00 is hexadecimal for
    // 48384, the key-down message.
    m.ReadMacro("$BD00 $41 -1 0 0 0\r\n48386 65633 4294967295 385 0 0\r\n");
    EXPECT_EQ(m.Records()[0], (TKeyMacroData { kCnKeyDown, 0x41, -1, 0, 0, 0 }));
    EXPECT_EQ(m.Records()[1], (TKeyMacroData { kCnChar, 97, -1, 129, 0, 0 }));
}

TEST_F(KeyMacroTest, FileErrorsLeaveTheRecorderAsItWas)
{
    // One record to start with, so that a failed load that cleared the list or changed the state
    // would show below.
    macro.SetRecords({ { kCnChar, 'a', 1, 0, 0, 0 } });
    EXPECT_FALSE(macro.LoadFromFile(tempPath(QStringLiteral("missing.mac"))).readable);
    EXPECT_FALSE(macro.LoadFromFile(tempPath(QString())).readable); // a folder
    EXPECT_FALSE(macro.SaveToFile(tempPath(QStringLiteral("no/such/folder/x.mac"))));
    EXPECT_EQ(macro.GetState(), TKeyMacro::Recorded);
    EXPECT_EQ(macro.Records().size(), 1u);
}

TEST_F(KeyMacroTest, StatesFollowTheCommands)
{
    std::vector<int> seen;
    macro.OnChange = [&](TKeyMacro* m) { seen.push_back(m->GetState()); };
    macro.StartRecord(); // no control
    EXPECT_EQ(macro.GetState(), TKeyMacro::Empty);
    macro.SetControl(first);
    macro.StartRecord();
    key(first, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    macro.StartRecord(); // already recording: nothing
    // One letter leaves two records. A second StartRecord that began anew would have emptied the
    // list.
    EXPECT_EQ(macro.Records().size(), 2u);
    macro.AbortRecord();
    EXPECT_EQ(macro.GetState(), TKeyMacro::Empty);
    EXPECT_TRUE(macro.Records().empty());
    key(first, Qt::Key_B, Qt::NoModifier, QStringLiteral("b")); // not recorded any more
    EXPECT_TRUE(macro.Records().empty());

    macro.StartRecord();
    key(first, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
    macro.SetControl(second); // recording goes on in the new editor
    key(second, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
    key(first, Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
    macro.SetControl(nullptr); // no editor: the recording is aborted
    EXPECT_EQ(macro.GetState(), TKeyMacro::Empty);
    // A refused StartRecord and a change of editor during recording notify nothing. A start gives
    // 1, and an abort gives 2 and then 0, whether it comes from AbortRecord or from
    // SetControl(nullptr).
    EXPECT_EQ(seen, (std::vector<int> { 1, 2, 0, 1, 2, 0 }));

    macro.SetControl(second);
    macro.StartRecord();
    key(second, Qt::Key_F, Qt::NoModifier, QStringLiteral("f"));
    macro.EndRecord();
    ASSERT_EQ(macro.Records().size(), 2u);
    delete second; // the recorded editor goes away: the control is cleared
    second = nullptr;
    EXPECT_EQ(macro.Control(), nullptr);
    macro.Play(); // no control: nothing
    EXPECT_EQ(macro.GetState(), TKeyMacro::Recorded);
    macro.Clear();
    EXPECT_EQ(macro.GetState(), TKeyMacro::Empty);
}

// A command run by the macro stops, clears or retargets the recorder: the
// playback ends at that record, tells it once, and sends nothing more.
TEST_F(KeyMacroTest, PlaybackEndsWhenStoppedClearedOrRetargeted)
{
    struct Case {
        const char* name;
        std::function<void()> command;
        int state;
    };
    const Case cases[] = {
        { "stopped", [this] { macro.StopPlay(); }, TKeyMacro::Recorded },
        { "cleared", [this] { macro.Clear(); }, TKeyMacro::Empty },
        { "editor replaced", [this] { macro.SetControl(second); }, TKeyMacro::Recorded },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one window and recorder, and the commands empty the records or move the
        // control to second. Texts, records, control and focus are therefore set again for each
        // case.
        first->SetText(SjisString());
        second->SetText(SjisString());
        auto* stop = new QAction(&window);
        stop->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
        window.addAction(stop);
        QObject::connect(stop, &QAction::triggered, c.command);
        // 0x44 with Ctrl 128 is Ctrl+D, the shortcut set above. 'a' comes before it and 'b' after
        // it, so a text of just "a" shows that playback ended at the middle record.
        macro.SetRecords({ { kCnChar, 'a', 1, 0, 0, 0 }, { kCnKeyDown, 0x44, 1, 0, 128, 0 }, { kCnChar, 'b', 1, 0, 0, 0 } });
        macro.ShowDialog = true;
        macro.SetControl(first);
        first->setFocus();
        ui::ScopedMessageResponder answer(QMessageBox::Ok);
        macro.Play();
        EXPECT_EQ(first->Text().bytes(), "a");
        EXPECT_EQ(second->Text().bytes(), "");
        EXPECT_EQ(macro.GetState(), c.state);
        ASSERT_EQ(answer.requests().size(), 1u);
        EXPECT_EQ(answer.requests()[0].content, QStringLiteral("Cancel Execute KeyMacro"));
        // Two live actions with Ctrl+D in one window would make the shortcut ambiguous, and Qt
        // then triggers neither.
        delete stop;
    }
}

// The two halves arrive as separate records and have to be joined in order: 0xFA is itself a lead
// byte in CP932 and would claim the byte after it if 0x93 were not waiting.
TEST_F(KeyMacroTest, PlaysDoubleByteCharactersTypedAsTwoBytes)
{
    // An older file may hold a double-byte character as its lead and trail bytes.
    macro.SetRecords({ { kCnChar, 0x93, 1, 0, 0, 0 }, { kCnChar, 0xFA, 1, 0, 0, 0 }, { kCnChar, 9, 1, 0, 0, 0 },
                       { kCnChar, 8, 1, 0, 0, 0 }, { kCnChar, 13, 1, 0, 0, 0 } });
    macro.SetControl(first);
    macro.Play();
    // 9 is typed as a tab and 13 as a line break. 8 is not inserted and does not remove the tab
    // either.
    EXPECT_EQ(first->Text().bytes(), sj(u"日") + "\t\r\n");
}

} // namespace
