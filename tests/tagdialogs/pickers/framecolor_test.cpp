/*
 * Checks the colour frame, which keeps a text box and a colour pane in step. Text sets the pane,
 * and a pane change writes a hex code back, unless Updating says that the text is the source;
 * without that flag a typed name such as red would be overwritten by its code. The owner is told
 * of pane changes in both directions through OnColorChange. Two buttons open the system colour
 * dialog and the gallery, which a dialog runner answers here.
 */
#include "foundation/controls/colorpane.h"
#include "foundation/controls/dialedit.h"
#include "foundation/controls/simplespeedbutton.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/pickers/formcolor.h"
#include "tagdialogs/pickers/framecolor.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FrameColorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Records the value of Updating at the moment of each notification, since it is already
        // reset when the text call returns.
        frame.OnColorChange = [this] {
            ++changes;
            seenUpdating.push_back(frame.Updating);
        };
    }
    void TearDown() override { SetDialogRunner({}); }

    TFrameColor frame;
    int changes = 0;
    std::vector<bool> seenUpdating;
};

TEST_F(FrameColorTest, StartsBlackWithTheSixteenNames)
{
    EXPECT_EQ(frame.Text(), QStringLiteral("#000000"));
    EXPECT_EQ(frame.Color(), clBlack);
    ASSERT_EQ(frame.ColorName->count(), 16);
    EXPECT_EQ(frame.ColorName->itemText(0), QStringLiteral("BLACK"));
    EXPECT_EQ(frame.ColorName->itemText(15), QStringLiteral("PURPLE"));
    EXPECT_EQ(frame.SpeedButtonColorGly->toolTip(), QStringLiteral("カラー ギャラリーから色の参照"));
    EXPECT_EQ(frame.SpeedButtonColorRef->toolTip(), QStringLiteral("カラー ダイアログから色の参照"));
}

// Typed text colours the pane but is never rewritten by the pane's change.
TEST_F(FrameColorTest, TypedTextSetsThePaneAndStaysAsTyped)
{
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.ColorName->lineEdit()->selectAll();
    QTest::keyClicks(frame.ColorName->lineEdit(), QStringLiteral("red"));
    EXPECT_EQ(frame.Text(), QStringLiteral("red"));
    EXPECT_EQ(frame.Color(), clRed);
    // The owner heard the change while the text was being applied.
    ASSERT_FALSE(seenUpdating.empty());
    // Only the last notification is checked, because the name arrives one key at a time.
    EXPECT_TRUE(seenUpdating.back());
    EXPECT_FALSE(frame.Updating);

    // Unreadable text: the pane goes black, the text is kept.
    frame.ColorName->lineEdit()->selectAll();
    QTest::keyClicks(frame.ColorName->lineEdit(), QStringLiteral("#zz"));
    EXPECT_EQ(frame.Text(), QStringLiteral("#zz"));
    EXPECT_EQ(frame.Color(), clBlack);

    // An empty text leaves the pane.
    frame.SetText(QStringLiteral("#00ff00"));
    EXPECT_EQ(frame.Color(), clLime);
    frame.SetText(QString());
    EXPECT_EQ(frame.Color(), clLime);
}

TEST_F(FrameColorTest, PaneChangeWritesTheTextAndColoursTheLinkedControl)
{
    QLabel label(QStringLiteral("サンプル"));
    frame.LinkedControl = &label;
    QWidget panel;
    frame.ColorPanel->SetColor(RGBToTColor(0x12, 0x34, 0x56));
    EXPECT_EQ(frame.Text(), QStringLiteral("#123456"));
    // A label shows the colour in its text, whereas the plain widget below gets it as background.
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(changes, 1);
    // The change began at the pane, so Updating is off and the text may be written.
    EXPECT_FALSE(seenUpdating.back());

    frame.LinkedControl = &panel;
    frame.ColorPanel->SetColor(clYellow);
    EXPECT_EQ(frame.Text(), QStringLiteral("#FFFF00"));
    EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(Qt::yellow));
    // A plain widget paints its palette background only with this flag on, so setting the colour
    // alone might show nothing.
    EXPECT_TRUE(panel.autoFillBackground());
    EXPECT_EQ(changes, 2);
}

// While Updating is set (the text is being applied), a pane change does not
// write the text back; the owner's notification still comes.
TEST_F(FrameColorTest, UpdatingGuardKeepsTheText)
{
    frame.SetText(QStringLiteral("navy"));
    EXPECT_EQ(frame.Color(), clNavy);
    // SetText has already caused a notification, so the count restarts to cover the pane change
    // alone.
    changes = 0;
    frame.Updating = true;
    frame.ColorPanel->SetColor(clTeal);
    frame.Updating = false;
    EXPECT_EQ(frame.Text(), QStringLiteral("navy"));
    EXPECT_EQ(changes, 1);
    // Firing the change by hand (as forms do when shown) brings the text in line.
    frame.ColorPanelChange();
    // Updating is off again, so the same handler now replaces navy with the code of teal.
    EXPECT_EQ(frame.Text(), QStringLiteral("#008080"));
}

TEST_F(FrameColorTest, ColourDialogButtonTakesTheChosenColour)
{
    frame.SetText(QStringLiteral("#336699"));
    QColor offered;
    SetDialogRunner([&](QDialog& d) {
        auto* dialog = qobject_cast<QColorDialog*>(&d);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return int(QDialog::Rejected);
        // Read before the new colour is set, to prove that the dialog opened on the pane's
        // #336699.
        offered = dialog->currentColor();
        dialog->setCurrentColor(QColor(0xAB, 0xCD, 0xEF));
        dialog->accept();
        return int(QDialog::Accepted);
    });
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QTest::mouseClick(frame.SpeedButtonColorRef, Qt::LeftButton);
    EXPECT_EQ(offered, QColor(0x33, 0x66, 0x99));
    EXPECT_EQ(frame.Text(), QStringLiteral("#ABCDEF"));
    EXPECT_EQ(frame.Color(), RGBToTColor(0xAB, 0xCD, 0xEF));

    // Cancelled: nothing changes.
    SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
    QTest::mouseClick(frame.SpeedButtonColorRef, Qt::LeftButton);
    EXPECT_EQ(frame.Text(), QStringLiteral("#ABCDEF"));
}

TEST_F(FrameColorTest, GalleryButtonOpensOnThePaneColourAndTakesTheAnswer)
{
    frame.SetText(QStringLiteral("#102030"));
    // No slider gives -1 for a colour part, so the checks at the end fail if the runner never read
    // them.
    int r = -1, g = -1, b = -1;
    SetDialogRunner([&](QDialog& d) {
        auto* gallery = qobject_cast<TFormColor*>(&d);
        EXPECT_NE(gallery, nullptr);
        if (!gallery)
            return int(QDialog::Rejected);
        r = gallery->TrackBarR->value();
        g = gallery->TrackBarG->value();
        b = gallery->TrackBarB->value();
        EXPECT_EQ(gallery->ColorNameCombo->Selected(), clBlack);
        EXPECT_EQ(gallery->PageControl->currentWidget(), gallery->TabDropper);
        gallery->PageControl->setCurrentWidget(gallery->TabRGB);
        // Only green is changed, so #102030 must come back as #10FF30, with red and blue kept from
        // the pane.
        gallery->DialEditG->SetValue(255);
        QTest::mouseClick(gallery->ButtonRGBOK, Qt::LeftButton);
        return gallery->result();
    });
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QTest::mouseClick(frame.SpeedButtonColorGly, Qt::LeftButton);
    EXPECT_EQ(r, 0x10);
    EXPECT_EQ(g, 0x20);
    EXPECT_EQ(b, 0x30);
    EXPECT_EQ(frame.Text(), QStringLiteral("#10FF30"));
    EXPECT_EQ(frame.Color(), RGBToTColor(0x10, 0xFF, 0x30));

    // A rejected gallery must leave the text from the accepted run in place.
    SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
    QTest::mouseClick(frame.SpeedButtonColorGly, Qt::LeftButton);
    EXPECT_EQ(frame.Text(), QStringLiteral("#10FF30"));
}

} // namespace
