/*
 * Tests the picture viewer window: what it shows, how it zooms and sizes itself, which files it
 * refuses, and how the image and input dialogs work together with it. The fixture installs a main
 * form, the viewer and a message responder as program-wide hooks and takes them out again after
 * each test. Viewers are found by looking through the top-level windows, after pending deletions
 * have been carried out. Where a modal dialog would block, a test puts in a dialog runner that
 * inspects the dialog and returns at once.
 */
#include "foundation/controls/filedialogs/getfilepath.h"
#include "foundation/fakemainform.h"
#include "foundation/tags/browser.h"
#include "images/formpictureview.h"
#include "platform/ui/messagebox.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/base/filepickerfield.h"
#include "tagdialogs/base/tagdialogregistry.h"
#include "tagdialogs/forms/inputdialog.h"
#include "tagdialogs/links/linkdialogs.h"
#include "tests/images/spitestutil.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// The main window the viewer belongs to.
class FakeMain : public TFakeMainForm {
public:
    using TFakeMainForm::TFakeMainForm;
    QWidget* Window() override { return &window; }
    // Real widget that acts as the parent of the viewers and dialogs, so it has to outlive them.
    QWidget window;
};

// Holds the hooks a viewer depends on and the helpers to open one. The hooks are global, so a test
// that sets up more, such as dialog registrations or a launcher, has to undo that itself.
class PictureViewerTest : public SpiTest {
protected:
    void SetUp() override
    {
        SpiTest::SetUp();
        managerWith({gifPlugin()});
        main = std::make_unique<FakeMain>(profileDir());
        // Registers the bare pointer while main keeps the ownership, so it has to be withdrawn
        // before main is reset.
        SetMainForm(main.get());
        InstallPictureViewer();
        // Answers each message with OK and records its text, so no message box waits for a user
        // during the tests.
        m_responder = std::make_unique<ui::ScopedMessageResponder>([this](const ui::MessageRequest& r) {
            messages << r.content;
            return QMessageBox::Ok;
        });
    }
    void TearDown() override
    {
        // Viewers go first, while their parent window and the plug-ins still exist. The loop runs
        // over a list of its own, so deleting windows does not disturb it.
        for (TFormPictureview* v : viewers())
            delete v;
        // The runners set by tests capture local variables by reference, so none may stay
        // installed after the test has ended.
        SetDialogRunner({});
        SetPictureViewerOpener({});
        m_responder.reset();
        SetMainForm(nullptr);
        main.reset();
        SpiTest::TearDown();
    }

    // The viewers open now (deleted ones gone).
    static QList<TFormPictureview*> viewers()
    {
        // A closed viewer is deleted later through the event queue. Without this call it would
        // still be among the top-level windows and be counted as open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<TFormPictureview*> list;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<TFormPictureview*>(w))
                list << v;
        return list;
    }

    // The free-standing viewer of a file, shown as the explorer shows it.
    TFormPictureview* show(const QString& path)
    {
        ShowPictureViewer(path, false);
        const QList<TFormPictureview*> open = viewers();
        // Gives null unless exactly one viewer is open, so this helper serves for the first viewer
        // of a test only.
        return open.size() == 1 ? open.first() : nullptr;
    }

    QString picture(const QString& name, QSize size, QColor colour = Qt::red)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = tempPath(name);
        // Has to be EXPECT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(image.save(path));
        return path;
    }

    std::unique_ptr<FakeMain> main;
    QStringList messages;

private:
    std::unique_ptr<ui::ScopedMessageResponder> m_responder;
};

// The steps are 10, 20, 50, 80, 100, 150, 200, 300 and 400 percent, with index 4 as the full size.
// Sizes are cut down to whole pixels: a height of 46 at 80% is 36.8 and becomes 36.
TEST_F(PictureViewerTest, ShowsAPictureWithItsNameAndSizeAtTheNineZoomSteps)
{
    const QString path = fixture("rose.gif");
    TFormPictureview* viewer = show(path);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->parentWidget(), &main->window);
    EXPECT_TRUE(viewer->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(viewer->isModal());
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("イメージ ビューア - ") + path);
    EXPECT_EQ(viewer->TBXLabelFilename->text(), QStringLiteral("rose.gif"));
    EXPECT_TRUE(viewer->TBXLabelFilename->font().bold());
    EXPECT_EQ(viewer->TBXLabelInfo->text(), QStringLiteral(" - 70 × 46"));
    EXPECT_EQ(viewer->ImageMain->toolTip(), QStringLiteral("rose.gif - 70 × 46"));
    EXPECT_EQ(viewer->ZoomIndex(), 4);
    EXPECT_EQ(viewer->ImageMain->size(), QSize(70, 46));
    // The picture came through the plug-in, pixel for pixel.
    EXPECT_TRUE(SameColours(viewer->ImageMain->Picture(), QtReads(path)));

    // Zoom out to 10%, then in to 400%, one step at a time.
    struct Step {
        int index;
        QSize image;
    };
    const Step down[] = {{3, {56, 36}}, {2, {35, 23}}, {1, {14, 9}}, {0, {7, 4}}};
    for (const Step& s : down) {
        viewer->ActZoomOut->trigger();
        EXPECT_EQ(viewer->ZoomIndex(), s.index);
        EXPECT_EQ(viewer->ImageMain->size(), s.image) << s.index;
    }
    EXPECT_FALSE(viewer->ActZoomOut->isEnabled());
    EXPECT_TRUE(viewer->ActZoomIn->isEnabled());
    // Triggering a disabled action does nothing, so the index stays at 0 and does not go below it.
    viewer->ActZoomOut->trigger();
    EXPECT_EQ(viewer->ZoomIndex(), 0);
    const Step up[] = {{1, {14, 9}},   {2, {35, 23}},   {3, {56, 36}},   {4, {70, 46}},
                       {5, {105, 69}}, {6, {140, 92}}, {7, {210, 138}}, {8, {280, 184}}};
    for (const Step& s : up) {
        viewer->ActZoomIn->trigger();
        EXPECT_EQ(viewer->ZoomIndex(), s.index);
        EXPECT_EQ(viewer->ImageMain->size(), s.image) << s.index;
        // At the small steps the picture is far smaller than the window may be, so the window has
        // to stop shrinking before the picture does.
        EXPECT_GE(viewer->width(), TFormPictureview::kMinWidth);
        EXPECT_GE(viewer->height(), TFormPictureview::kMinHeight);
    }
    EXPECT_FALSE(viewer->ActZoomIn->isEnabled());

    // The zoom list applies the step chosen in it.
    QTest::keyClick(viewer->ComboBoxZoom, Qt::Key_Up);
    // Index 8 was the last entry, so one step up in the list is index 7, 300 percent.
    EXPECT_EQ(viewer->ZoomIndex(), 7);
    EXPECT_EQ(viewer->ImageMain->size(), QSize(210, 138));
}

TEST_F(PictureViewerTest, EachZoomStepIsDrawnFromThePicture)
{
    // A picture of four coloured quarters.
    QImage quarters(4, 2, QImage::Format_RGB32);
    // Gives each of the eight pixels a colour of its own, for instance (180, 200, 100) at x 3, y
    // 1, so a pixel drawn in the wrong place is noticed.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            quarters.setPixel(x, y, qRgb(x * 60, y * 200, 100));
    const QString path = tempPath(QStringLiteral("q.png"));
    ASSERT_TRUE(quarters.save(path));
    TFormPictureview* viewer = show(path);
    ASSERT_NE(viewer, nullptr);
    viewer->ApplyZoom(8);  // 400%
    const QImage drawn = viewer->ImageMain->grab().toImage();
    ASSERT_EQ(drawn.size(), QSize(16, 8));
    // At 400% each source pixel becomes a block of 4 by 4 with no blending. The drawn pixel at 13,
    // 6 has to match the source pixel at 3, 1. The mask leaves out the alpha byte.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(drawn.pixel(x, y) & 0xFFFFFF, quarters.pixel(x / 4, y / 4) & 0xFFFFFF) << x << "," << y;
    // The viewer keeps the picture at its own size only.
    EXPECT_EQ(viewer->ImageMain->Picture().size(), QSize(4, 2));
}

TEST_F(PictureViewerTest, ATinyPictureLiesInTheMiddleOfTheSmallestWindow)
{
    TFormPictureview* viewer = show(picture(QStringLiteral("tiny.png"), {10, 10}));
    ASSERT_NE(viewer, nullptr);
    // 10 percent of 10 pixels is a single pixel, the smallest picture this test can reach.
    viewer->ApplyZoom(0);
    // Lets the pending resize and layout events run, since the position is read below.
    QCoreApplication::processEvents();
    EXPECT_EQ(viewer->ImageMain->size(), QSize(1, 1));
    EXPECT_EQ(viewer->size(), QSize(TFormPictureview::kMinWidth, TFormPictureview::kMinHeight));
    const QWidget* port = viewer->ScrollBoxMain->viewport();
    const QPoint at = viewer->ImageMain->pos();
    // Compares the space on both sides of the one-pixel picture. An even width cannot be split
    // equally: with 200 pixels the gaps are 99 and 100, hence the allowed difference of 1.
    EXPECT_LE(std::abs(at.x() - (port->width() - 1 - at.x())), 1) << at.x();
    EXPECT_LE(std::abs(at.y() - (port->height() - 1 - at.y())), 1) << at.y();
}

TEST_F(PictureViewerTest, AWidePictureFillsTheScreenFromTheWindowsLeftEdgeWithAScrollBar)
{
    TFormPictureview* viewer = show(picture(QStringLiteral("wide.png"), {3000, 40}));
    ASSERT_NE(viewer, nullptr);
    // Moved before the zoom is applied, because the window's width depends on where its left edge
    // is.
    viewer->move(100, 50);
    viewer->ApplyZoom(4);
    QCoreApplication::processEvents();
    const QRect screen = viewer->screen()->geometry();
    // The frame counts as part of the window, so the comparison is made with the frame geometry
    // and not with the inner size.
    EXPECT_EQ(viewer->frameGeometry().right(), screen.right());
    EXPECT_EQ(viewer->ImageMain->width(), 3000);
    EXPECT_TRUE(viewer->ScrollBoxMain->horizontalScrollBar()->isVisible());
}

// Covers three kinds of failure: content that no reader understands, a file that is not there, and
// a picture too large to show. Each gives its own message.
TEST_F(PictureViewerTest, AFileThatCannotBeShownIsToldAndNoViewerStays)
{
    const QString unknown = file(QStringLiteral("bad.png"), "no picture at all");
    // Has the signature of a GIF but ends right after it, so the file is recognised by its start
    // and still cannot be read.
    const QString brokenGif = file(QStringLiteral("bad.gif"), "GIF89a\x10");
    const QString missing = tempPath(QStringLiteral("missing.gif"));
    // One bit per pixel keeps these 81 million pixels at about 10 MB of memory, and a single
    // colour makes the saved file small.
    QImage huge(9000, 9000, QImage::Format_Mono);
    huge.fill(0);
    const QString large = tempPath(QStringLiteral("huge.png"));
    ASSERT_TRUE(huge.save(large));

    for (const QString& path : {unknown, brokenGif, missing, large}) {
        ShowPictureViewer(path, false);
        // Checked after each file, so a failed viewer must be gone before the next one is tried.
        EXPECT_TRUE(viewers().isEmpty()) << path.toStdString();
    }
    EXPECT_EQ(messages, (QStringList {QStringLiteral("ファイル ") + unknown + QStringLiteral(" は形式が不明です."),
                                      QStringLiteral("ファイル ") + brokenGif + QStringLiteral(" は形式が不明です."),
                                      QStringLiteral("ファイル ") + missing + QStringLiteral(" は開けません."),
                                      QStringLiteral("ファイル ") + large
                                          + QStringLiteral(" は大きすぎて表示できません (9000 × 9000).")}));
}

TEST_F(PictureViewerTest, TheImageDialogsViewerButtonShowsItModalWithoutTheInsertCommand)
{
    // The registry is global. The two dialogs used here are taken out again at the end of the
    // test, because another test relies on there being no image dialog.
    RegisterLinkTagDialogs();
    std::unique_ptr<QDialog> dialog = CreateTagDialog("TFormTagIMG", &main->window);
    auto* img = dynamic_cast<TFormTagIMG*>(dialog.get());
    ASSERT_NE(img, nullptr);
    TGetFilePath request;
    request.FileName = fixture("rose.gif");
    request.LinkPath = QStringLiteral("rose.gif");
    img->LoadImage(img->EditSRC, request);
    // The dialog read the picture through the picture class.
    EXPECT_EQ(img->LabelSRCInfo->text(), QStringLiteral("情報 : 70 × 46 (3728 バイト)"));
    ASSERT_TRUE(img->ButtonViewerSRC->isEnabled());

    bool ran = false;
    // Runs in place of the modal loop, while the viewer exists. It is freed afterwards, so all
    // checks on it have to be made in here.
    SetDialogRunner([&](QDialog& d) {
        auto* viewer = qobject_cast<TFormPictureview*>(&d);
        EXPECT_NE(viewer, nullptr);
        if (viewer) {
            ran = true;
            EXPECT_EQ(viewer->FileName(), fixture("rose.gif"));
            EXPECT_EQ(viewer->windowModality(), Qt::ApplicationModal);
            EXPECT_FALSE(viewer->windowFlags() & Qt::WindowStaysOnTopHint);
            // The image dialog is registered at this point, so the command is off because the
            // viewer was opened from a dialog and not because there is nothing to open.
            EXPECT_FALSE(viewer->ActImg->isEnabled());
            EXPECT_EQ(viewer->ImageMain->size(), QSize(70, 46));
        }
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(img->ButtonViewerSRC, Qt::LeftButton);
    // Without this the test would pass even if the button opened nothing, as the checks in the
    // runner would not have run.
    EXPECT_TRUE(ran);
    EXPECT_TRUE(viewers().isEmpty());  // freed when it closed
    // The dialog is destroyed before its registration is taken back.
    dialog.reset();
    RegisterTagDialog("TFormTagIMG", {});
    RegisterTagDialog("TFormTagAHref", {});
}

TEST_F(PictureViewerTest, TheInputDialogsViewerButtonsShowTheirPictures)
{
    TFormTagInput input(&main->window);
    input.EnableRefresh();
    // With no picture loaded there is nothing to view, so the button starts disabled.
    EXPECT_FALSE(input.ButtonSrcViewer->isEnabled());
    input.LoadImage(fixture("rose.gif"), true);
    // The second argument picks the field: true fills the one behind ButtonSrcViewer, false the
    // one behind ButtonLowSrcViewer. Two different pictures make it plain if they are mixed up.
    input.LoadImage(fixture("offset.gif"), false);
    ASSERT_TRUE(input.ButtonSrcViewer->isEnabled());
    ASSERT_TRUE(input.ButtonLowSrcViewer->isEnabled());
    QStringList shown;
    SetDialogRunner([&](QDialog& d) {
        if (auto* viewer = qobject_cast<TFormPictureview*>(&d))
            shown << QFileInfo(viewer->FileName()).fileName() + u' ' + viewer->TBXLabelInfo->text();
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(input.ButtonSrcViewer, Qt::LeftButton);
    QTest::mouseClick(input.ButtonLowSrcViewer, Qt::LeftButton);
    EXPECT_EQ(shown, (QStringList {QStringLiteral("rose.gif  - 70 × 46"), QStringLiteral("offset.gif  - 60 × 50")}));
}

TEST_F(PictureViewerTest, InsertOpensTheImageDialogWithThePictureOverTheViewer)
{
    TFormPictureview* viewer = show(fixture("rose.gif"));
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(viewer->ActImg->isEnabled());  // no image dialog yet

    RegisterLinkTagDialogs();
    // Opened directly, since the show helper returns null when a second viewer is open. This
    // viewer is created after the registration, so its insert command is enabled.
    TFormPictureview* second = TFormPictureview::Execute(fixture("rose.gif"), false);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->ActImg->isEnabled());
    int shown = 0;
    SetDialogRunner([&](QDialog& d) {
        auto* img = dynamic_cast<TFormTagIMG*>(&d);
        EXPECT_NE(img, nullptr);
        if (img) {
            ++shown;
            // The dialog belongs to the viewer and not to the main window. The viewer stays on top
            // of other windows and would otherwise cover it.
            EXPECT_EQ(img->parentWidget(), second);
            EXPECT_EQ(img->SrcFile, fixture("rose.gif"));
            // Compared in lower case, so a difference in the case of the file name does not
            // matter.
            EXPECT_EQ(img->EditSRC->Text().toLower(), QStringLiteral("rose.gif"));
            EXPECT_EQ(img->LabelSRCInfo->text(), QStringLiteral("情報 : 70 × 46 (3728 バイト)"));
        }
        return int(QDialog::Rejected);
    });
    second->ActImg->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(viewers().size(), 2);  // several viewers may be open
    RegisterTagDialog("TFormTagIMG", {});
    RegisterTagDialog("TFormTagAHref", {});
}

TEST_F(PictureViewerTest, OpenHandsTheFileToTheDesktopAndADoubleClickCloses)
{
    TFormPictureview* viewer = show(fixture("rose.gif"));
    ASSERT_NE(viewer, nullptr);
    QList<TLaunch> launched;
    // Takes the place of the real launcher, so no program is started, and keeps the old one, which
    // is put back right after the command.
    const TLauncher before = SetLauncher([&](const TLaunch& l) {
        launched << l;
        return true;
    });
    viewer->ActOpen->trigger();
    SetLauncher(before);
    ASSERT_EQ(launched.size(), 1);
    EXPECT_EQ(launched[0].kind, TLaunch::Desktop);
    // The file is handed over as a file URL and not as a plain path.
    EXPECT_EQ(launched[0].url, QUrl::fromLocalFile(fixture("rose.gif")));

    QTest::mouseDClick(viewer->ImageMain, Qt::LeftButton, {}, QPoint(5, 5));
    // The helper carries out the pending deletion first, so an empty list means that the double
    // click closed the viewer and freed it too.
    EXPECT_TRUE(viewers().isEmpty());
}

} // namespace
