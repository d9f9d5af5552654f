#include "frame/startup/lifecycle.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(Lifecycle, CreationRunsInOrderWithTheSplashMessagesBetween)
{
    QStringList log;
    auto step = [&](const char* name) { return [&log, name] { log << QString::fromLatin1(name); }; };
    startup::CreationSteps s;
    s.startState = step("start");
    s.macroManager = step("macros");
    s.userTags = step("usertags");
    s.options = step("options");
    s.applyOptions = step("apply");
    s.shortcuts = step("shortcuts");
    s.bookmarks = step("bookmarks");
    s.syntaxColors = step("colors");
    s.recentFiles = step("recent");
    startup::RunCreationSteps(s, [&](const QString& m) { log << QStringLiteral("splash:") + m; });
    EXPECT_EQ(log, (QStringList{"start", "splash:ツールバーを作成中です...", "macros", "usertags",
                                "splash:基本設定をロード中です...", "options", "apply", "shortcuts",
                                "splash:ユーザー設定をロード中です...", "bookmarks",
                                "splash:エディタ設定をロード中です...", "colors", "recent",
                                "splash:起動しています..."}));
}

TEST(Lifecycle, DestructionSavesBeforeItFrees)
{
    QStringList log;
    auto step = [&](const char* name) { return [&log, name] { log << QString::fromLatin1(name); }; };
    startup::DestructionSteps s;
    s.dockBars = step("dock");
    s.previewFile = step("temp");
    s.freeLists = step("free");
    s.windowState = step("layout");
    s.quitState = step("quitstate");
    s.recentFiles = step("recent");
    startup::RunDestructionSteps(s);
    EXPECT_EQ(log, (QStringList{"recent", "quitstate", "layout", "free", "temp", "dock"}));
}

class PreviewFileTest : public TempFoldersTest {};

TEST_F(PreviewFileTest, DeletesTheFileButNotWhatALinkPointsTo)
{
    EXPECT_TRUE(startup::DeletePreviewFile(profileDir()));
    writeAll(profileDir() + "/Temp.html", "<html>");
    EXPECT_TRUE(startup::DeletePreviewFile(profileDir() + "/"));
    EXPECT_FALSE(QFileInfo::exists(profileDir() + "/Temp.html"));

    writeAll(tempPath("keep.html"), "mine");
    ASSERT_TRUE(QFile::link(tempPath("keep.html"), profileDir() + "/Temp.html"));
    EXPECT_TRUE(startup::DeletePreviewFile(profileDir()));
    EXPECT_FALSE(QFileInfo(profileDir() + "/Temp.html").isSymLink());
    EXPECT_EQ(readAll(tempPath("keep.html")), QByteArray("mine"));

    ASSERT_TRUE(QDir().mkpath(profileDir() + "/Temp.html"));
    EXPECT_FALSE(startup::DeletePreviewFile(profileDir()));
    EXPECT_TRUE(QFileInfo(profileDir() + "/Temp.html").isDir());
}

} // namespace
