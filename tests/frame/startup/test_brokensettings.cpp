#include "foundation/inifile.h"
#include "foundation/options.h"
#include "frame/app/mainwindowhost.h"
#include "platform/sys/beep.h"
#include "platform/ui/messagebox.h"
#include "tests/frame/startup/startupfixture.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The program started and quit the way main() does it, on the profile "alice"
// under the temporary program folder, with its messages answered and kept.
class BrokenSettingsStartTest : public StartupFoldersTest {
protected:
    void SetUp() override
    {
        StartupFoldersTest::SetUp();
        TMemIniFile::ForgetShared();
        sys::SetBeepMuted(true);
        m_responder = std::make_unique<ui::ScopedMessageResponder>([this](const ui::MessageRequest& r) {
            messages << r.content;
            return QMessageBox::Ok;
        });
    }
    void TearDown() override
    {
        m_responder.reset();
        TMemIniFile::ForgetShared();
        StartupFoldersTest::TearDown();
    }

    QString profileFile(const QString& name) const { return programDir() + QStringLiteral("/Profiles/alice/") + name; }

    // Starts the program; what runs while it is up; then quits it.
    void runProgram(const std::function<void()>& whileRunning = {})
    {
        // A start of its own, as a new process would make it.
        TMemIniFile::ForgetShared();
        ForgetSettingsFileProblems();
        messages.clear();
        startup::StartupController program(startupInputs({}, tempPath(QStringLiteral("qc.sock"))));
        ASSERT_TRUE(program.RunGuard());
        program.ChooseProfileAndSplash();
        ASSERT_NE(program.CreateMainWindow(CreateMainWindowHost), nullptr);
        if (whileRunning)
            whileRunning();
        program.Shutdown();
    }

    // The messages that name the file.
    int messagesNaming(const QString& path) const
    {
        int n = 0;
        for (const QString& m : messages)
            n += m.contains(QDir::toNativeSeparators(path)) ? 1 : 0;
        return n;
    }

    ScopedLumoOption m_options;
    QStringList messages;

private:
    std::unique_ptr<ui::ScopedMessageResponder> m_responder;
};

QByteArray utf16le(const QByteArray& latin, bool mark)
{
    QByteArray out = mark ? QByteArray("\xFF\xFE") : QByteArray();
    for (const char c : latin) {
        out.append(c);
        out.append('\0');
    }
    return out;
}

struct BrokenFile {
    const char* file;  // in the profile folder
    QByteArray bytes;  // empty: a folder in the place of the file
};

// Each settings file of the start that cannot be taken as it stands is left
// as it was by the whole run and named once in a message at start.
TEST_F(BrokenSettingsStartTest, BrokenSettingsFilesAreUnchangedAfterTheProgramQuits)
{
    const QByteArray settings("[General]\r\nHistoryNum=3\r\n[Special]\r\nBootSprash=0\r\n");
    const BrokenFile cases[] = {
        {"Vandrel.ini", utf16le(settings, false)},
        {"Vandrel.ini", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10", 20)},
        {"Vandrel.ini", QByteArray()},
        {"Bookmark.ini", QByteArray("\x85\x40[Bookmark]\r\nCount=1\r\n")},
        {"Misc.ini", QByteArray("\0\x01\x02\x03 binary", 11)},
        {"ToolCust.ini", utf16le("[ToolCust]\r\nToolbarDone=1\r\n", false)},
        {"Editor/Color.ini", QByteArray()},
    };
    for (const BrokenFile& c : cases) {
        const QString path = profileFile(QString::fromLatin1(c.file));
        SCOPED_TRACE(c.file + std::string(c.bytes.isEmpty() ? " as a folder" : " broken"));
        QDir(programDir() + QStringLiteral("/Profiles")).removeRecursively();
        QDir().mkpath(c.bytes.isEmpty() ? path : QFileInfo(path).absolutePath());
        if (!c.bytes.isEmpty())
            writeAll(path, c.bytes);

        runProgram();

        if (c.bytes.isEmpty()) {
            EXPECT_TRUE(QFileInfo(path).isDir());
            EXPECT_TRUE(QDir(path).isEmpty());
        } else {
            EXPECT_EQ(readAll(path), c.bytes);
        }
        EXPECT_EQ(messagesNaming(path), 1) << messages.join(QLatin1Char('|')).toStdString();
        // The files that were fine are written as usual.
        if (QString::fromLatin1(c.file) != QStringLiteral("Vandrel.ini")) {
            EXPECT_TRUE(QFileInfo(profileFile(QStringLiteral("Vandrel.ini"))).isFile());
        }
    }
}

// A main settings file in UTF-16 with its byte-order mark is read: its options
// hold for the run and are all still there after the program quit.
TEST_F(BrokenSettingsStartTest, Utf16SettingsWithAMarkAreReadAndKept)
{
    const QString path = profileFile(QStringLiteral("Vandrel.ini"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeAll(path, utf16le("[General]\r\nHistoryNum=3\r\nDlgFilter=\"*.man\"\r\n[Special]\r\nBootSprash=0\r\nTabPos=2\r\n", true));

    runProgram([] {
        EXPECT_EQ(LumoOption.HistoryNum, 3);
        EXPECT_EQ(LumoOption.DlgFilter, QStringLiteral("*.man"));
        EXPECT_EQ(LumoOption.TabPos, 2);
    });

    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    const TMemIniFile after(path);
    EXPECT_EQ(after.ReadInteger(QStringLiteral("General"), QStringLiteral("HistoryNum"), 0), 3);
    EXPECT_EQ(after.ReadString(QStringLiteral("General"), QStringLiteral("DlgFilter"), QString()), QStringLiteral("\"*.man\""));
    EXPECT_EQ(after.ReadInteger(QStringLiteral("Special"), QStringLiteral("BootSprash"), 1), 0);
    EXPECT_EQ(after.ReadInteger(QStringLiteral("Special"), QStringLiteral("TabPos"), 0), 2);
}

} // namespace
