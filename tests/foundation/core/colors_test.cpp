/*
 * Pins how colour values convert to and from QColor: plain colours keep red in the lowest byte,
 * and system colours are looked up in a palette.
 */
#include "platform/ui/colors.h"

#include <gtest/gtest.h>

namespace {

TEST(Colors, StoredFormIsBlueGreenRed)
{
    EXPECT_EQ(ColorToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ColorToQColor(clBlue), QColor(0, 0, 255));
    EXPECT_EQ(ColorToQColor(RGBToTColor(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(QColorToColor(QColor(0x12, 0x34, 0x56)), MakeTColor(0x563412));
    EXPECT_EQ(RGBToTColor(0x12, 0x34, 0x56), MakeTColor(0x563412));
}

TEST(Colors, SystemColoursComeFromThePalette)
{
    QPalette pal;
    // The three roles get different colours, so a lookup that takes the wrong role fails.
    pal.setColor(QPalette::Base, QColor(10, 20, 30));
    pal.setColor(QPalette::Button, QColor(40, 50, 60));
    pal.setColor(QPalette::Highlight, QColor(70, 80, 90));
    EXPECT_TRUE(IsSystemColor(clWindow));
    EXPECT_FALSE(IsSystemColor(clNone));
    EXPECT_FALSE(IsSystemColor(clWhite));
    EXPECT_EQ(ColorToQColor(clWindow, pal), QColor(10, 20, 30));
    EXPECT_EQ(ColorToQColor(clBtnFace, pal), QColor(40, 50, 60));
    EXPECT_EQ(ColorToQColor(clHighlight, pal), QColor(70, 80, 90));
    // A value with no colour gives an invalid QColor, and an invalid QColor goes back to clNone.
    EXPECT_FALSE(ColorToQColor(clNone, pal).isValid());
    EXPECT_FALSE(ColorToQColor(clDefault, pal).isValid());
    EXPECT_EQ(QColorToColor(QColor()), clNone);
}

} // namespace
