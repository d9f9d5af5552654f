#include "tests/frame/mainwindow/mainwindowfixture.h"

#include "foundation/controls/dialedit.h"
#include "frame/app/mainwindowparts.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/base/filepickerfield.h"
#include "tagdialogs/links/linkdialogs.h"

#include <QImage>
#include <QTreeView>

namespace {

// The main window as the program makes it, with its parts.
class DropImageTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        window.reset();
        window = std::make_unique<TFormVandrelMain>(nullptr, &AddMainWindowParts);
        window->FormShow({});
    }
    void TearDown() override
    {
        SetDialogRunner({});
        MainWindowTest::TearDown();
    }
};

// A picture dropped on the editor opens the image dialog with its size filled.
TEST_F(DropImageTest, DroppedPictureOpensTheImageDialogWithItsSize)
{
    const QString path = homeDir() + QStringLiteral("/logo.png");
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(path));
    int width = 0, height = 0;
    QString src;
    SetDialogRunner([&](QDialog& d) {
        if (auto* img = dynamic_cast<TFormTagIMG*>(&d)) {
            width = img->EditWidth->IntValue();
            height = img->EditHeight->IntValue();
            src = img->EditSRC->Text();
        }
        return int(QDialog::Rejected);
    });
    window->DroppedFiles << path;
    window->ProcessDroppedFiles();
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 32);
    EXPECT_TRUE(src.endsWith(QStringLiteral("logo.png")));
}

} // namespace

namespace {

// The macro explorer page of the side bar shows the macro tree once chosen.
TEST_F(DropImageTest, MacroPageShowsTheMacroTree)
{
    EXPECT_EQ(window->findChild<QTreeView*>(QStringLiteral("TreeViewMacro")), nullptr);
    window->ShowExtraBarPage(6);
    QTreeView* tree = window->findChild<QTreeView*>(QStringLiteral("TreeViewMacro"));
    ASSERT_NE(tree, nullptr);
    EXPECT_NE(tree->model(), nullptr);
    window->ShowExtraBarPage(6); // a second time makes no second tree
    EXPECT_EQ(window->findChildren<QTreeView*>(QStringLiteral("TreeViewMacro")).size(), 1);
}

} // namespace
