/*
 * Checks that DeletePreviewFile removes Temp.html from a profile folder, with or without a
 * trailing slash, and spares a link's target and a folder of that name.
 */
#include "frame/startup/lifecycle.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class PreviewFileTest : public TempFoldersTest {};

TEST_F(PreviewFileTest, DeletesTheFileButNotWhatALinkPointsTo)
{
    // No file has been written yet: having nothing to delete counts as success.
    EXPECT_TRUE(startup::DeletePreviewFile(profileDir()));
    writeAll(profileDir() + "/Temp.html", "<html>");
    EXPECT_TRUE(startup::DeletePreviewFile(profileDir() + "/"));
    EXPECT_FALSE(QFileInfo::exists(profileDir() + "/Temp.html"));

    writeAll(tempPath("keep.html"), "mine");
    ASSERT_TRUE(QFile::link(tempPath("keep.html"), profileDir() + "/Temp.html"));
    EXPECT_TRUE(startup::DeletePreviewFile(profileDir()));
    EXPECT_FALSE(QFileInfo(profileDir() + "/Temp.html").isSymLink());
    EXPECT_EQ(readAll(tempPath("keep.html")), QByteArray("mine"));

    // The link is gone by now, so a folder can take the name.
    ASSERT_TRUE(QDir().mkpath(profileDir() + "/Temp.html"));
    EXPECT_FALSE(startup::DeletePreviewFile(profileDir()));
    EXPECT_TRUE(QFileInfo(profileDir() + "/Temp.html").isDir());
}

} // namespace
