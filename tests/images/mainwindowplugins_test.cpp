#include "foundation/controls/filedialogs/filedialogs.h"
#include "frame/app/mainwindowparts.h"
#include "frame/chrome/statusbar.h"
#include "tests/frame/mainwindow/mainwindowfixture.h"
#include "tests/images/spitestutil.h"

#include <QCoreApplication>

namespace {

// The window as the program starts it, over a program folder with the GIF
// plug-in and a file that is no plug-in.
class MainWindowPluginsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        window.reset();
        ASSERT_TRUE(QFile::copy(gifPlugin(), programDir() + QStringLiteral("/ifgif.spi")));
        writeAll(programDir() + QStringLiteral("/broken.spi"), "no shared object");
        window = std::make_unique<TFormVandrelMain>(nullptr, &AddMainWindowParts);
        window->FormShow({});
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        EXPECT_EQ(TSPIs::Instance(), nullptr);
        EXPECT_EQ(GraphicClassForFile(QStringLiteral("a.gif")), nullptr);
    }
};

TEST_F(MainWindowPluginsTest, StartUpKeepsTheGifPluginAndTellsTheOneThatFailed)
{
    TSPIs* spis = window->findChild<TSPIs*>(QStringLiteral("SusiePlugin"));
    ASSERT_NE(spis, nullptr);
    ASSERT_EQ(spis->Count(), 1);
    EXPECT_EQ(spis->Items(0)->FileName(), QStringLiteral("ifgif.spi"));
    EXPECT_EQ(spis->SearchOptions, TSPISearchOptions(spsAppDir));
    EXPECT_FALSE(spis->GraphicPreview);

    TStatusBarMain* bar = TStatusBarMain::Of(window.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->PanelText(TStatusBarMain::pnMessage), QStringLiteral("broken.spi:Susie Pluginがロードできませんでした"));

    // The picture open dialog offers the plug-in's format under its description.
    EXPECT_TRUE(window->OpenPictureDialogPublic->Filter.contains(QStringLiteral("GIF ファイル (*.gif)|*.gif")));
}

TEST_F(MainWindowPluginsTest, ThePictureDialogsPreviewReadsThroughThePlugin)
{
    // A GIF behind a MacBinary header: only the plug-in reads it.
    QFile f(fixture("rose.gif"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString path = tempPath(QStringLiteral("mac.gif"));
    writeAll(path, QByteArray(128, '\0') + f.readAll());
    TCOPDCustomArea area;
    area.LoadFile(path);
    ASSERT_FALSE(area.Picture().isNull());
    EXPECT_TRUE(SameColours(area.Picture().toImage(), QtReads(fixture("rose.gif"))));
    EXPECT_EQ(area.LabelText(), QStringLiteral("mac.gif  /  70 × 46"));
}

} // namespace
