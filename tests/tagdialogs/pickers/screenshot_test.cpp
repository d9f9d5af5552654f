/*
 * Saves pictures of the picker windows to a folder for viewing by eye, and checks that the dropper
 * reads a known colour from the real screen. The first test runs only when the environment names a
 * folder, the second only on the xcb platform. Each window must be shown and exposed before it is
 * used, because the pictures are grabbed from the live widgets. The gallery is a single window
 * switched from page to page, while the font windows share the global font lists, which are set to
 * their defaults for those pictures.
 */
#include "foundation/controls/dialedit.h"
#include "tagdialogs/pickers/fontlists.h"
#include "tagdialogs/pickers/formcolor.h"
#include "tagdialogs/pickers/formfontselect.h"
#include "tagdialogs/pickers/forminsert.h"
#include "tagdialogs/pickers/framecolor.h"

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// With QC_PICKER_SCREENSHOT naming a folder, pictures of the gallery pages,
// the font-list editor and the two insertion dialogs are written there.
QString shotFolder()
{
    // An unset variable gives an empty string, which both tests take to mean that no pictures are
    // wanted.
    return qEnvironmentVariable("QC_PICKER_SCREENSHOT");
}

void save(QWidget& w, const QString& name)
{
    // The wait runs the event loop, so repaints and mouse moves still pending reach the widget
    // before it is grabbed.
    QTest::qWait(50);
    // A failed save leaves only this helper; the calling test goes on to its next picture.
    ASSERT_TRUE(w.grab().save(shotFolder() + QLatin1Char('/') + name)) << name.toStdString();
}

TEST(PickerScreenshots, GalleryAndFontDialogs)
{
    if (shotFolder().isEmpty())
        GTEST_SKIP() << "set QC_PICKER_SCREENSHOT to a folder";
    // Saving a picture does not create folders, so the path is made first, with its parents.
    QDir().mkpath(shotFolder());

    TFormColor gallery;
    gallery.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
    save(gallery, QStringLiteral("gallery-dropper.png"));
    gallery.PageControl->setCurrentWidget(gallery.TabWebSafe);
    // Cells are 12 pixels wide and high, so (40, 80) lies in view column 3, row 6, the first row
    // of the lower band.
    QTest::mouseMove(gallery.ImageSafe, QPoint(40, 80));
    save(gallery, QStringLiteral("gallery-web.png"));
    gallery.PageControl->setCurrentWidget(gallery.TabRGB);
    gallery.DialEditR->SetValue(100);
    gallery.DialEditG->SetValue(30);
    gallery.DialEditB->SetValue(250);
    save(gallery, QStringLiteral("gallery-rgb.png"));
    gallery.PageControl->setCurrentWidget(gallery.TabColorName);
    gallery.ColorNameCombo->SetSelected(clTeal);
    save(gallery, QStringLiteral("gallery-names.png"));

    const QStringList saved = FontLists;
    FontLists = DefaultFontLists();
    TFormFontSelect fonts;
    fonts.SetNewList(QStringLiteral("ＭＳ Ｐゴシック, Osaka"));
    fonts.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fonts));
    save(fonts, QStringLiteral("font-select.png"));

    TFormColorIns colour;
    colour.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&colour));
    colour.FrameColor->SetText(QStringLiteral("#3366CC"));
    save(colour, QStringLiteral("color-ins.png"));

    TFormFontIns font;
    font.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&font));
    save(font, QStringLiteral("font-ins.png"));
    FontLists = saved;
}

// On a display that can be read (X11, Xvfb), the dropper reads the real screen.
TEST(PickerScreen, DropperReadsTheRealScreen)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X11 display";
    QWidget patch;
    patch.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    patch.setAutoFillBackground(true);
    QPalette pal = patch.palette();
    // Three different channel values make a swap of red and blue show up as a wrong colour.
    pal.setColor(QPalette::Window, QColor(0x12, 0xAB, 0x34));
    patch.setPalette(pal);
    patch.setGeometry(600, 500, 80, 80);
    patch.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&patch));
    // An exposed window may not have its pixels on the screen yet, and the dropper reads the
    // screen.
    QTest::qWait(200);

    TFormColor form;
    form.move(20, 20);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Asking the patch for its global position still works if the window manager placed it
    // elsewhere than requested.
    const QPoint centre = patch.mapToGlobal(QPoint(40, 40));
    form.DropperBegin(centre);
    form.DropperMove(centre);
    EXPECT_EQ(form.DropperColor(), RGBToTColor(0x12, 0xAB, 0x34));
    EXPECT_FALSE(form.LabelDropperNote->isVisible());
    form.DropperEnd();
    if (!shotFolder().isEmpty()) {
        // The timer may still be running after the dropper ends, so the picture waits up to a
        // second for it to stop.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.TimerDropper->isActive(); }, 1000));
        save(form, QStringLiteral("gallery-dropper-live.png"));
    }
}

} // namespace
