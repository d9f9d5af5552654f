/*
 * Drives the colour gallery with simulated mouse and key input and checks the colour text it
 * answers with. The RGB, colour name and dropper pages each have a colour of their own; the web
 * colour box snaps it, and a page's OK button puts it into ResultText and closes the form. The
 * dropper reads the screen through a replaceable grabber and repaints by timer, so a test can
 * supply known pixels. PickColor is tested through the dialog runner. Runner and grabber are
 * shared hooks and have to be cleared after use.
 */
#include "foundation/controls/dialedit.h"
#include "foundation/tags/tagcolor.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/pickers/formcolor.h"
#include "tagdialogs/pickers/pickers.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Turns the Shift_JIS answer into UTF-8, so it can be compared with plain literals.
std::string U(const SjisString& s) { return cp932::toUtf8(s.view()); }

class ColorGalleryTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetDialogRunner({});
        // A grabber may hold references to a test's local variables, so it must not outlive the
        // test.
        SetScreenGrabber({});
    }
    void showForm()
    {
        form.show();
        // Simulated clicks and the visibility checks need a window that is really on screen, so
        // this waits until it is.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    TFormColor form;
};

TEST_F(ColorGalleryTest, OpensOnTheDropperPageWithFourPages)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("カラー ギャラリー"));
    ASSERT_EQ(form.PageControl->count(), 4);
    EXPECT_EQ(form.PageControl->tabText(0), QStringLiteral("Web"));
    EXPECT_EQ(form.PageControl->tabText(1), QStringLiteral("色名"));
    EXPECT_EQ(form.PageControl->tabText(2), QStringLiteral("RGB"));
    EXPECT_EQ(form.PageControl->tabText(3), QStringLiteral("スポイト"));
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabDropper);
    EXPECT_FALSE(form.CheckBoxWebColor->isChecked());
    // No colour name is chosen at first.
    EXPECT_EQ(form.ColorNameCombo->Selected(), clNone);
    EXPECT_TRUE(form.ResultText.empty());
    EXPECT_EQ(form.TrackBarR->pageStep(), 8);
    EXPECT_EQ(form.TrackBarR->tickInterval(), 16);
    EXPECT_EQ(form.TrackBarB->maximum(), 255);
    EXPECT_EQ(form.TimerDropper->interval(), 10);
    EXPECT_FALSE(form.TimerDropper->isActive());
}

TEST_F(ColorGalleryTest, SlidersAndDialsFollowEachOtherAndSnapOnDemand)
{
    showForm();
    form.PageControl->setCurrentWidget(form.TabRGB);
    form.DialEditR->SetValue(100);
    EXPECT_EQ(form.TrackBarR->value(), 100);
    // A page-step on the slider moves the dial.
    form.TrackBarG->setFocus();
    // The slider stands at 0, so one page step brings it to 8.
    QTest::keyClick(form.TrackBarG, Qt::Key_PageUp);
    EXPECT_EQ(form.TrackBarG->value(), 8);
    EXPECT_EQ(form.DialEditG->IntValue(), 8);
    // Typing in a dial moves the slider.
    form.DialEditG->setFocus();
    // Selecting the old 8 first makes the typed 30 replace it instead of being added to it.
    form.DialEditG->selectAll();
    QTest::keyClicks(form.DialEditG, QStringLiteral("30"));
    EXPECT_EQ(form.TrackBarG->value(), 30);
    form.DialEditB->SetValue(250);
    // Decimal 100, 30 and 250 are 64, 1E and FA in hexadecimal.
    EXPECT_EQ(form.PanelRGBColorName->text(), QStringLiteral("#641EFA"));

    // With snapping on: 100, 30, 250 shows and answers 102, 51, 255.
    QTest::mouseClick(form.CheckBoxWebColor, Qt::LeftButton, {}, QPoint(6, form.CheckBoxWebColor->height() / 2));
    ASSERT_TRUE(form.CheckBoxWebColor->isChecked());
    // Web-safe values are multiples of 51, and the nearest one is taken: 100 / 51 is about 1.96
    // and gives 2 × 51 = 102, 30 gives 51, and 250 gives 255.
    EXPECT_EQ(form.RGBColor(), RGBToTColor(102, 51, 255));
    EXPECT_EQ(form.PanelRGBColorName->text(), QStringLiteral("#6633FF"));
    // The dials keep the values as set.
    EXPECT_EQ(form.DialEditR->IntValue(), 100);
    QTest::mouseClick(form.ButtonRGBOK, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(U(form.ResultText), "#6633FF");
}

TEST_F(ColorGalleryTest, ColourNamesShowTheChosenColour)
{
    showForm();
    form.PageControl->setCurrentWidget(form.TabColorName);
    ASSERT_TRUE(form.ColorNameCombo->SetSelected(clTeal));
    EXPECT_EQ(form.PanelNameColorName->text(), QStringLiteral("#008080"));
    // An extra colour that is not web-safe, then snapped by the check box.
    const int cream = form.ColorNameCombo->findText(QStringLiteral("Cream"));
    ASSERT_GE(cream, 0);
    form.ColorNameCombo->setFocus();
    // The selection starts one entry above Cream, so that the Down key reaches it as a user's
    // choice would.
    form.ColorNameCombo->setCurrentIndex(cream - 1);
    QTest::keyClick(form.ColorNameCombo, Qt::Key_Down);
    EXPECT_EQ(form.PanelNameColorName->text(), QStringLiteral("#FFFBF0"));
    QTest::mouseClick(form.CheckBoxWebColor, Qt::LeftButton, {}, QPoint(6, form.CheckBoxWebColor->height() / 2));
    // Green FB is 251 and blue F0 is 240; the nearest multiple of 51 is 255 for both, so Cream
    // turns white.
    EXPECT_EQ(form.PanelNameColorName->text(), QStringLiteral("#FFFFFF"));
    QTest::mouseClick(form.ButtonColorNameOK, Qt::LeftButton);
    EXPECT_EQ(U(form.ResultText), "#FFFFFF");
}

TEST_F(ColorGalleryTest, CloseButtonCancelsWithoutAnswer)
{
    showForm();
    form.DialEditR->SetValue(10);
    // A colour was set before, so an empty answer shows that Close discards it.
    QTest::mouseClick(form.ButtonClose, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(form.ResultText.empty());
}

// A fake screen whose pixel at (x, y) has red x, green y and blue 0x40, so the
// sampled colour tells which pixel was read.
QImage fakeScreen(const QRect& r, int* grabs)
{
    ++*grabs;
    QImage image(r.size(), QImage::Format_RGB32);
    // The colour follows the position on the screen, not the one inside the grabbed piece. It
    // wraps at 256, so a pixel at x = 300 has red 44; the checks below mask their coordinates in
    // the same way.
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            image.setPixelColor(x, y, QColor((r.x() + x) & 0xFF, (r.y() + y) & 0xFF, 0x40));
    return image;
}

TEST_F(ColorGalleryTest, DropperSamplesThePixelUnderTheMouseOncePerTick)
{
    int grabs = 0;
    std::vector<QRect> asked;
    SetScreenGrabber([&](const QRect& r) {
        asked.push_back(r);
        return fakeScreen(r, &grabs);
    });
    showForm();
    QWidget* source = form.PanelDropperBegin;
    const QPoint start(source->width() / 2, source->height() / 2);
    QTest::mousePress(source, Qt::LeftButton, {}, start);
    EXPECT_TRUE(form.Dragging);
    EXPECT_TRUE(form.SavedCursor);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);

    const QPoint at = start + QPoint(7, 3);
    QTest::mouseMove(source, at);
    const QPoint global = source->mapToGlobal(at);
    ASSERT_EQ(grabs, 1);
    // The grabbed square is 32 pixels wide and starts 15 to the left of and above the mouse, so
    // the pixel under the mouse has index 15 in both directions.
    EXPECT_EQ(asked.back(), QRect(global - QPoint(15, 15), QSize(32, 32)));
    EXPECT_EQ(form.DropperColor(), RGBToTColor(global.x() & 0xFF, global.y() & 0xFF, 0x40));
    EXPECT_EQ(form.PanelDropperColorName->text(), FromSjis(ColorToText(form.DropperColor())));
    // The magnifier: black frame, the marker, and the pixel four times as large.
    EXPECT_EQ(form.DropperBitmap.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(form.DropperBitmap.pixelColor(127, 64), QColor(Qt::black));
    EXPECT_EQ(form.DropperBitmap.pixelColor(58, 58), QColor(Qt::white));
    EXPECT_EQ(form.DropperBitmap.pixelColor(57, 62), QColor(Qt::black));
    // With four points to a pixel the picture is 128 wide, and pixel 15 covers the points 60 to
    // 63.
    EXPECT_EQ(form.DropperBitmap.pixelColor(60, 60), form.DropperBitmap.pixelColor(63, 63));
    // Point 64 belongs to pixel 16, one to the right of and below the mouse, hence the + 1.
    EXPECT_EQ(form.DropperBitmap.pixelColor(64, 64), ColorToQColor(RGBToTColor((global.x() + 1) & 0xFF, (global.y() + 1) & 0xFF, 0x40)));
    EXPECT_TRUE(form.TimerDropper->isActive());
    // The move prepares the bitmap and starts the timer; the painting itself waits for the tick.
    EXPECT_EQ(form.DropperPaints(), 0);

    // While the repaint is pending, moves are not sampled.
    QTest::mouseMove(source, at + QPoint(2, 2));
    EXPECT_EQ(grabs, 1);
    // The tick paints once and stops the timer; the next move samples again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.TimerDropper->isActive(); }, 1000));
    EXPECT_EQ(form.DropperPaints(), 1);
    // QImage counts images of different formats as unequal, so both sides are brought to one
    // format first.
    EXPECT_EQ(form.PictureDropper->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
        form.DropperBitmap.convertToFormat(QImage::Format_RGB32));
    QTest::mouseMove(source, at + QPoint(4, 4));
    EXPECT_EQ(grabs, 2);

    // Snapping applies to the dropper's colour.
    form.CheckBoxWebColor->setChecked(true);
    // The previous move left a repaint pending, and a move made before the tick would not be
    // sampled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.TimerDropper->isActive(); }, 1000));
    QTest::mouseMove(source, at + QPoint(5, 5));
    // Snapping a colour that is already web-safe changes nothing, so equality means the colour was
    // snapped.
    EXPECT_EQ(form.DropperColor(), SnapWebSafeColor(form.DropperColor()));

    QTest::mouseRelease(source, Qt::LeftButton, {}, at + QPoint(5, 5));
    EXPECT_FALSE(form.Dragging);
    EXPECT_FALSE(form.SavedCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    const int before = grabs;
    // Waiting for the pending tick makes sure that the missing grab comes from the end of the drag
    // and not from the timer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.TimerDropper->isActive(); }, 1000));
    QTest::mouseMove(source, at);
    EXPECT_EQ(grabs, before); // not dragging any more

    QTest::mouseClick(form.ButtonDropperOK, Qt::LeftButton);
    EXPECT_EQ(cp932::toUnicode(form.ResultText), form.PanelDropperColorName->text());
}

TEST_F(ColorGalleryTest, ScreenThatCannotBeReadIsToldAndTheRestWorks)
{
    // An empty image stands for a screen that cannot be read.
    SetScreenGrabber([](const QRect&) { return QImage(); });
    showForm();
    EXPECT_FALSE(form.LabelDropperNote->isVisible());
    QWidget* source = form.PanelDropperBegin;
    QTest::mousePress(source, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(source, QPoint(9, 9));
    QTest::mouseRelease(source, Qt::LeftButton, {}, QPoint(9, 9));
    // The failure shows as a note on the form. No repaint is started, the dropper's colour is
    // black and the cursor is restored.
    EXPECT_TRUE(form.LabelDropperNote->isVisible());
    EXPECT_FALSE(form.TimerDropper->isActive());
    EXPECT_EQ(form.DropperColor(), clBlack);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The other pages keep working: green and blue are still 0, so the answer is #FF0000.
    form.DialEditR->SetValue(255);
    QTest::mouseClick(form.ButtonRGBOK, Qt::LeftButton);
    EXPECT_EQ(U(form.ResultText), "#FF0000");
}

TEST(PickColorEntry, OpensOnTheColourAndAnswersTheChoiceOrNothing)
{
    int shown = 0;
    SetDialogRunner([&](QDialog& d) {
        ++shown;
        auto* gallery = qobject_cast<TFormColor*>(&d);
        EXPECT_NE(gallery, nullptr);
        // ASSERT cannot be used in a lambda that returns a value, so a wrong dialog type is
        // reported above and then answered as rejected.
        if (!gallery)
            return int(QDialog::Rejected);
        EXPECT_EQ(gallery->DialEditR->IntValue(), 0xAA);
        EXPECT_EQ(gallery->DialEditG->IntValue(), 0xBB);
        EXPECT_EQ(gallery->DialEditB->IntValue(), 0xCC);
        EXPECT_EQ(gallery->PanelRGBColorName->text(), QStringLiteral("#AABBCC"));
        // The passed colour fills the RGB page; the name page shows black for #AABBCC.
        EXPECT_EQ(gallery->ColorNameCombo->Selected(), clBlack);
        EXPECT_EQ(gallery->PanelNameColorName->text(), QStringLiteral("#000000"));
        // The first run confirms with the RGB page's OK button and the second closes the form, so
        // one runner covers both answers of PickColor.
        if (shown == 1) {
            QTest::mouseClick(gallery->ButtonRGBOK, Qt::LeftButton);
            return gallery->result();
        }
        QTest::mouseClick(gallery->ButtonClose, Qt::LeftButton);
        return gallery->result();
    });
    EXPECT_EQ(U(PickColor(RGBToTColor(0xAA, 0xBB, 0xCC))), "#AABBCC");
    EXPECT_EQ(U(PickColor(RGBToTColor(0xAA, 0xBB, 0xCC))), "");
    // This test has no fixture to clear the hook, and the runner refers to the local counter, so
    // it is removed here.
    SetDialogRunner({});
}

} // namespace
