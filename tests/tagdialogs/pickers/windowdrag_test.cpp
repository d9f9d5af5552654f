/*
 * Drags a picker window by a simulated mouse and checks that it moves by the same distance as the
 * pointer. Each case brings a function that makes the window and one that finds the widget to
 * press, so one test body serves both windows.
 */
#include "tagdialogs/pickers/formcolor.h"
#include "tagdialogs/pickers/formfontselect.h"

#include <QLabel>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Both windows move with the mouse held on a spot without a control (the
// font-list editor has no title bar of its own).
struct DragCase {
    const char* name;
    std::function<QWidget*()> make;               // the window
    std::function<QWidget*(QWidget*)> grabSpot;   // the widget pressed
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class PickerWindowDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(PickerWindowDrag, FollowsTheMouse)
{
    // The case returns a new window without a parent, so this pointer has to own and delete it.
    std::unique_ptr<QWidget> window(GetParam().make());
    window->move(100, 100);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // When the platform accepts a system move, it places the window itself and the simulated
    // events below would prove nothing.
    if (window->windowHandle() && window->windowHandle()->startSystemMove())
        GTEST_SKIP() << "the window system moves the window itself";
    QWidget* spot = GetParam().grabSpot(window.get());
    // The label is looked up by object name, which gives null if no such child exists.
    ASSERT_NE(spot, nullptr);
    const QPoint before = window->pos();
    const QPoint at(3, 3);
    QTest::mousePress(spot, Qt::LeftButton, {}, at);
    QTest::mouseMove(spot, at + QPoint(30, 20));
    QTest::mouseRelease(spot, Qt::LeftButton, {}, at + QPoint(30, 20));
    EXPECT_EQ(window->pos(), before + QPoint(30, 20));
}

INSTANTIATE_TEST_SUITE_P(Table, PickerWindowDrag,
    ::testing::Values(
        DragCase { "gallery_client_area", [] { return static_cast<QWidget*>(new TFormColor); },
            [](QWidget* w) { return w; } },
        DragCase { "font_editor_label",
            [] { return static_cast<QWidget*>(new TFormFontSelect); },
            [](QWidget* w) -> QWidget* { return w->findChild<QLabel*>(QStringLiteral("LabelTitle")); } }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
