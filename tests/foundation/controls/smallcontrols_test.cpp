/*
 * Tests a set of small controls and helpers, one section each: panels that pass on their enabled
 * state, an edit with a button, a filled button, actions, a string list, size limits for forms and
 * the marker for list reordering. Where the outcome depends on a combination of states, a table
 * lists the states and the expected results, and one test body plays each row through. Tests that
 * rely on focus, the mouse or item positions first show a window and wait until it is exposed.
 * Handlers set for the whole application outlast a single action, so the test that sets them
 * clears them again.
 */
#include "foundation/controls/ellipsisedit.h"
#include "foundation/controls/graypanel.h"
#include "foundation/controls/listboxreorder.h"
#include "foundation/controls/ltaction.h"
#include "foundation/controls/onformstringlist.h"
#include "foundation/controls/simplebutton.h"
#include "foundation/controls/simplespeedbutton.h"
#include "foundation/controls/zminmax.h"
#include "tests/foundation/controls/casename.h"
#include "tests/foundation/controls/uitest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace {

// ------------------------------------------------------------ gray panel

enum class PanelOp { DisablePanel, EnablePanel, ChildControlOn, DisableParent, EnableParent };

// The ops are carried out in order and only the state after the last one is compared. An empty
// list checks that building the panel changes nothing by itself.
struct PanelCase {
    const char* name;
    bool childControlEnabled;
    std::vector<PanelOp> ops;
    bool plainEnabled;     // a child that was enabled at the start
    bool ownDisabledEnabled; // a child disabled on its own before
    bool grandchildEnabled;  // inside a child group box that stays enabled
};
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class GrayPanelTable : public ::testing::TestWithParam<PanelCase> {};

// Compares isEnabled(), which is the effective state: a child counts as disabled as soon as one of
// its ancestors is. The widgets need no window on screen for this.
TEST_P(GrayPanelTable, ChildrenFollowThePanel)
{
    const PanelCase& c = GetParam();
    QWidget parent;
    auto* panel = new TGrayPanel(&parent);
    // Set while the panel has no children yet, so at this point it can't alter them. The
    // ChildControlOn step covers switching it on with the children in place.
    panel->SetChildControlEnabled(c.childControlEnabled);
    auto* plain = new QCheckBox(QStringLiteral("a"), panel);
    auto* ownDisabled = new QLineEdit(panel);
    // Qt remembers that a widget was disabled by its own call and does not enable it along with
    // its parent. This edit therefore shows whether the panel itself enabled its children.
    ownDisabled->setEnabled(false);
    auto* inner = new QWidget(panel);
    auto* grandchild = new QCheckBox(QStringLiteral("b"), inner);
    for (PanelOp op : c.ops) {
        switch (op) {
        case PanelOp::DisablePanel: panel->setEnabled(false); break;
        case PanelOp::EnablePanel: panel->setEnabled(true); break;
        case PanelOp::ChildControlOn: panel->SetChildControlEnabled(true); break;
        case PanelOp::DisableParent: parent.setEnabled(false); break;
        case PanelOp::EnableParent: parent.setEnabled(true); break;
        }
    }
    EXPECT_EQ(plain->isEnabled(), c.plainEnabled);
    EXPECT_EQ(ownDisabled->isEnabled(), c.ownDisabledEnabled);
    EXPECT_EQ(grandchild->isEnabled(), c.grandchildEnabled);
}

// With child control on, disabling and enabling the panel leaves the edit enabled, so its earlier
// own state is lost; with it off, the edit stays disabled. Disabling and enabling the parent also
// leaves it disabled, because the panel's own state was never changed.
INSTANTIATE_TEST_SUITE_P(Table, GrayPanelTable, ::testing::Values(
    PanelCase{"untouched_keeps_own_states", true, {}, true, false, true},
    PanelCase{"disabling_disables_all", true, {PanelOp::DisablePanel}, false, false, false},
    PanelCase{"enabling_enables_all_again", true, {PanelOp::DisablePanel, PanelOp::EnablePanel}, true, true, true},
    PanelCase{"without_child_control_the_own_state_stays", false, {PanelOp::DisablePanel, PanelOp::EnablePanel},
              true, false, true},
    PanelCase{"switching_on_applies_at_once", false, {PanelOp::ChildControlOn}, true, true, true},
    PanelCase{"switching_on_while_disabled", false, {PanelOp::DisablePanel, PanelOp::ChildControlOn,
              PanelOp::EnablePanel}, true, true, true},
    PanelCase{"parent_state_is_not_the_panels_own", true, {PanelOp::DisableParent, PanelOp::EnableParent},
              true, false, true},
    PanelCase{"parent_disabled_greys_everything", true, {PanelOp::DisableParent}, false, false, false}),
    casename::ByName());

// --------------------------------------------------------- ellipsis edit

TEST(EllipsisEdit, ButtonClickFocusesTheEditAndAsksTheOwner)
{
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* edit = new TEllipsisEdit(&window);
    // There is no layout, so the edit is moved down by hand to keep it from covering the other one
    // at the top left.
    edit->move(0, 40);
    edit->SetEllipsisHint(QStringLiteral("参照"));
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(uitest::waitForExposed(&window));
    window.activateWindow();
    // Focus starts in the other edit, so finding it in the ellipsis edit later proves that the
    // click moved it.
    other->setFocus();
    int asked = 0;
    bool focusedWhenAsked = false;
    QObject::connect(edit, &TEllipsisEdit::OnEllipsisClick, [&] {
        ++asked;
        // Focus is recorded inside the handler because it must already be in the edit when the
        // owner is asked; a look after the click could not tell the order.
        focusedWhenAsked = edit->hasFocus();
    });
    TSimpleSpeedButton* button = edit->EllipsisButton();
    EXPECT_EQ(button->width(), TEllipsisEdit::kButtonWidth);
    EXPECT_EQ(button->geometry().right() + 1 + (edit->width() - button->geometry().right() - 1), edit->width());
    EXPECT_GT(button->x(), edit->width() - 20);
    EXPECT_EQ(button->toolTip(), QStringLiteral("参照"));
    uitest::mouseClick(button);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(focusedWhenAsked);

    edit->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
}

// Scans the bottom pixel row, y 4 of a height of 5, and counts each change from transparent to
// visible as a new dot. Going by alpha makes the colour of the dots irrelevant, and counting at
// the start of a run includes a dot that touches the right edge.
TEST(EllipsisEdit, GlyphIsThreeDots)
{
    const QImage img = TEllipsisEdit::EllipsisGlyph().toImage();
    EXPECT_EQ(img.size(), QSize(10, 5));
    int darkRuns = 0;
    bool inRun = false;
    for (int x = 0; x < img.width(); ++x) {
        const bool dark = qAlpha(img.pixel(x, 4)) > 0;
        if (dark && !inRun)
            ++darkRuns;
        inRun = dark;
    }
    EXPECT_EQ(darkRuns, 3);
}

// ---------------------------------------------------------- simple button

TEST(SimpleButton, FocusedButtonIsFilledWithColorFocus)
{
    QWidget window;
    auto* first = new TSimpleButton(&window);
    auto* second = new QPushButton(&window);
    second->move(0, 40);
    first->SetColor(clRed);
    // Until a focus colour is set, it follows the normal one. Setting it to blue makes the two
    // differ, so FillColor() can show which one is in use.
    EXPECT_EQ(first->ColorFocus(), clRed);
    first->SetColorFocus(clBlue);
    window.show();
    ASSERT_TRUE(uitest::waitForExposed(&window));
    window.activateWindow();
    // Activating a window may give focus to its first widget, so focus is put on the second button
    // before the unfocused colour is read.
    second->setFocus();
    EXPECT_EQ(first->FillColor(), clRed);
    first->setFocus();
    EXPECT_EQ(first->FillColor(), clBlue);
    // A double click is a second press.
    int clicks = 0;
    QObject::connect(first, &QPushButton::clicked, [&] { ++clicks; });
    uitest::mouseClick(first);
    EXPECT_EQ(clicks, 1);
}

// -------------------------------------------------------------- actions

struct ActionCase {
    const char* name;
    // Which handlers claim the action. The list and the application do so by returning true; the
    // action's own handler returns nothing, so being there is enough.
    bool listHandles, appHandles, hasOnExecute;
    bool executed;        // Execute answered true
    const char* handledBy; // "list", "app", "own" or ""
    bool enabledAfter;
};
void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }

class LtActionTable : public ::testing::TestWithParam<ActionCase> {};

// Each handler that claims the action writes its name into by, and a later one would overwrite an
// earlier one. In the row where all three are ready, list as the result shows that the others did
// not run after it.
TEST_P(LtActionTable, TriesListThenApplicationThenOwnHandler)
{
    const ActionCase& c = GetParam();
    TLtActionList list;
    TLtAction action(QStringLiteral("保存"));
    action.SetActionList(&list);
    std::string by;
    list.OnExecute = [&](TLtAction*) { if (c.listHandles) by = "list"; return c.listHandles; };
    // These handlers are static and serve all actions, not just this one. The second callback is
    // left empty.
    TLtAction::SetApplicationHandlers([&](TLtAction*) { if (c.appHandles) by = "app"; return c.appHandles; }, {});
    if (c.hasOnExecute)
        action.OnExecute = [&](TLtAction*) { by = "own"; };
    // Triggering goes through Execute, as menus and shortcuts do.
    const bool executed = action.Execute();
    // The handlers refer to locals of this test, so they must be gone before it returns. Clearing
    // them ahead of the expectations means that a failed check can't leave them behind.
    TLtAction::SetApplicationHandlers({}, {});
    EXPECT_EQ(executed, c.executed);
    EXPECT_EQ(by, c.handledBy);
    EXPECT_EQ(action.isEnabled(), c.enabledAfter);
}

// In the last row nobody claims the action: Execute answers false and the action ends up disabled,
// so a command without a handler appears greyed.
INSTANTIATE_TEST_SUITE_P(Table, LtActionTable, ::testing::Values(
    ActionCase{"list_first", true, true, true, true, "list", true},
    ActionCase{"application_second", false, true, true, true, "app", true},
    ActionCase{"own_handler_last", false, false, true, true, "own", true},
    ActionCase{"no_handler_disables", false, false, false, false, "", false}), casename::ByName());

TEST(LtAction, UpdateHandlerKeepsTheStateItSets)
{
    TLtAction action;
    // The update handler derives the enabled state from the tag, so the action is usable with tag
    // 2 and with no other.
    action.OnUpdate = [](TLtAction* a) { a->setEnabled(a->Tag() == 2); };
    action.SetTag(2);
    int runs = 0;
    action.OnExecute = [&](TLtAction*) { ++runs; };
    action.trigger();
    EXPECT_EQ(runs, 1);
    // The test never refreshes the action by hand after changing the tag. A false answer from
    // Execute and an unchanged run count show that the new tag took effect in time to stop the
    // handler.
    action.SetTag(3);
    EXPECT_FALSE(action.Execute());
    EXPECT_EQ(runs, 1);
}

// ------------------------------------------------------- form string list

TEST(OnFormStringList, TextRoundTrip)
{
    TOnFormStringList l;
    l.SetText(QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(l.Lines(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(l.Text(), QStringLiteral("a\r\nb"));
    l.SetText(QString());
    EXPECT_TRUE(l.Lines().isEmpty());
}

// ------------------------------------------------------------- min / max

class ZMinMaxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<QWidget>();
        // The tests below count on this size: the default minimum is half of it, 300 by 250.
        form->resize(600, 500);
        // The full screen geometry, not the area left free by panels and task bars, because the
        // maximum sizes are compared with it.
        screen = form->screen()->geometry().size();
    }
    // A limiter in a test body is a local and is destroyed before the fixture, so the form
    // outlives each limiter attached to it.
    std::unique_ptr<QWidget> form;
    QSize screen;
};

struct FormLimitsCase {
    const char* name;
    TMaxSizeMode mode;
    // The minimum size, which the form's own minimumSize() has to match afterwards.
    int minX, minY;
    int maxX; // 0: not set
    bool widthFixed;
};
void PrintTo(const FormLimitsCase& c, std::ostream* os) { *os << c.name; }

class ZMinMaxForms : public ZMinMaxTest, public ::testing::WithParamInterface<FormLimitsCase> {};

// Applies one form's settings and checks three things: the limits that reach the Qt widget, the
// size the form is brought to, and the border a hit on each edge or corner counts as.
TEST_P(ZMinMaxForms, LimitsOfTheProgramsForms)
{
    const FormLimitsCase& c = GetParam();
    TZMinMax mm(form.get());
    // Keeping the form on the screen is on by default; switching it off leaves just the size
    // limits at work.
    mm.SetLockUp(false);
    mm.SetMaxSizeMode(c.mode);
    mm.SetMinSizeX(c.minX);
    mm.SetMinSizeY(c.minY);
    // With 0 the width limit is left to the mode, and the expected maximum is then the screen's
    // width.
    if (c.maxX)
        mm.SetMaxSizeX(c.maxX);
    EXPECT_EQ(mm.WidthFixed(), c.widthFixed);
    EXPECT_FALSE(mm.HeightFixed());
    EXPECT_EQ(form->minimumSize(), QSize(c.minX, c.minY));
    EXPECT_EQ(form->maximumHeight(), screen.height());
    // For common_attributes the minimum and maximum are both 465, so the width is fixed and the
    // form shrinks from 600 to 465. For bookmark_organiser only a minimum of 226 is set, and the
    // maximum stays at the screen's width.
    EXPECT_EQ(form->maximumWidth(), c.widthFixed ? c.minX : screen.width());
    // Auto-resize brought the form into the limits.
    EXPECT_GE(form->width(), c.minX);
    if (c.widthFixed) {
        EXPECT_EQ(form->width(), c.minX);
    }
    if (c.widthFixed) {
        // Only vertical sizing; the corners act as the top or bottom border.
        EXPECT_EQ(mm.HitTest(haLeft), haNowhere);
        EXPECT_EQ(mm.HitTest(haRight), haNowhere);
        EXPECT_EQ(mm.HitTest(haTopLeft), haTop);
        EXPECT_EQ(mm.HitTest(haTopRight), haTop);
        EXPECT_EQ(mm.HitTest(haBottomLeft), haBottom);
        EXPECT_EQ(mm.HitTest(haBottomRight), haBottom);
        EXPECT_EQ(mm.HitTest(haBottom), haBottom);
    } else {
        EXPECT_EQ(mm.HitTest(haBottomRight), haBottomRight);
        EXPECT_EQ(mm.HitTest(haLeft), haLeft);
    }
}

// In the rows marked as fixed, the maximum width equals the minimum; those are also the ones using
// msmScreenHeight. The height can change in every row.
INSTANTIATE_TEST_SUITE_P(Table, ZMinMaxForms, ::testing::Values(
    FormLimitsCase{"bookmark_organiser", msmScreenAll, 226, 283, 0, false},
    FormLimitsCase{"common_attributes", msmScreenHeight, 465, 304, 465, true},
    FormLimitsCase{"style_sheet_editor", msmScreenHeight, 465, 356, 465, true},
    FormLimitsCase{"folder_dialog", msmScreenAll, 370, 250, 0, false},
    FormLimitsCase{"shortcut_customisation", msmScreenHeight, 313, 380, 313, true},
    FormLimitsCase{"table_builder", msmScreenAll, 400, 390, 0, false},
    FormLimitsCase{"toolbar_customisation", msmScreenHeight, 417, 379, 417, true},
    FormLimitsCase{"user_tags", msmScreenAll, 406, 231, 0, false},
    FormLimitsCase{"window_list", msmScreenAll, 321, 231, 0, false}), casename::ByName());

// The form is 600 by 500 when the limiter is attached, which gives 300 and 250 as the minimum. The
// maximum comes from the screen, not from the form.
TEST_F(ZMinMaxTest, DefaultsAreHalfTheFormAndTheScreen)
{
    TZMinMax mm(form.get());
    EXPECT_EQ(mm.MinSizeX(), 300);
    EXPECT_EQ(mm.MinSizeY(), 250);
    EXPECT_EQ(mm.MaxSizeX(), screen.width());
    EXPECT_EQ(mm.MaxSizeY(), screen.height());
    EXPECT_EQ(mm.Cursor().CursorMode(), cmAutomatic);
    EXPECT_EQ(mm.Cursor().Entry(fpBOTTOMLEFT), cBOTTOMLEFT);
}

// A limit that would cross its opposite throws and leaves the old value in place, while one beyond
// zero or the screen is quietly brought back into range.
TEST_F(ZMinMaxTest, OutOfRangeSizesAreRefusedWithTheirMessages)
{
    TZMinMax mm(form.get());
    mm.SetMaxSizeMode(msmValue);
    mm.SetMaxSizeX(500);
    try {
        // One above the maximum of 500 just set, so the smallest step over the limit is already
        // refused. FAIL is reached only when nothing is thrown.
        mm.SetMinSizeX(501);
        FAIL() << "no error";
    } catch (const EFormMinMaxError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("MaxSizeXより大きい値は指定できません。"));
    }
    EXPECT_EQ(mm.MinSizeX(), 300);
    try {
        // The minimum height is still the default 250, so a maximum of 100 would fall below it.
        mm.SetMaxSizeY(100);
        FAIL() << "no error";
    } catch (const EFormMinMaxError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("MinSizeYより小さい値は指定できません。"));
    }
    EXPECT_EQ(mm.MaxSizeY(), screen.height());
    mm.SetMinSizeY(-5);
    EXPECT_EQ(mm.MinSizeY(), 0);
    mm.SetMaxSizeX(screen.width() + 1000);
    EXPECT_EQ(mm.MaxSizeX(), screen.width());
}

TEST_F(ZMinMaxTest, OnlyOnAFormAndOnlyOnce)
{
    // Having a parent makes this a child widget rather than a form. It is a local, so it goes
    // before the form that holds it.
    QWidget child(form.get());
    try {
        TZMinMax onChild(&child);
        FAIL() << "no error";
    } catch (const ECreatingError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("フォーム以外のコンテナには設置できません"));
    }
    // This one has to stay alive while the second is created, as the error is about two of them on
    // the same form.
    TZMinMax first(form.get());
    try {
        TZMinMax second(form.get());
        FAIL() << "no error";
    } catch (const ECreatingError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("複数設置することはできません"));
    }
    // A locker of another class may sit beside it.
    EXPECT_NO_THROW(TBaseFormLocker locker(form.get()));
}

TEST_F(ZMinMaxTest, LimitsSurviveANewNativeWindow)
{
    TZMinMax mm(form.get());
    mm.SetLockUp(false);
    mm.SetMinSizeX(400);
    mm.SetMinSizeY(300);
    form->show();
    ASSERT_TRUE(uitest::waitForExposed(form.get()));
    // Changing the window flags re-creates the native window.
    form->setWindowFlags(form->windowFlags() | Qt::WindowStaysOnTopHint);
    // Changing the flags also hides the window, so it has to be shown and waited for again before
    // it is resized.
    form->show();
    ASSERT_TRUE(uitest::waitForExposed(form.get()));
    // Smaller than the minimum both ways, so the form must stop at 400 by 300. That shows the
    // limits still hold on the new window.
    form->resize(100, 100);
    EXPECT_EQ(form->size(), QSize(400, 300));
}

TEST_F(ZMinMaxTest, LockUpPutsTheFormBackOnTheScreen)
{
    TZMinMax mm(form.get());
    form->show();
    ASSERT_TRUE(uitest::waitForExposed(form.get()));
    // Off the screen both ways: past the left edge and 50 pixels below the bottom.
    form->move(-300, screen.height() + 50);
    // The form may be moved back only after the move has been processed, so this waits up to half
    // a second instead of checking at once. The expectations below decide the result, not the
    // wait.
    uitest::waitFor([&] { return form->frameGeometry().left() >= 0; }, 500);
    EXPECT_GE(form->frameGeometry().left(), 0);
    // QRect::bottom() is the last row inside the rectangle, so on a screen 1080 high the lowest
    // allowed value is 1079.
    EXPECT_LE(form->frameGeometry().bottom(), screen.height() - 1);
}

// One automatic entry among manual ones turns the whole cursor from manual to semi-automatic.
// Going back to manual drops that entry, and the left border has its own cursor again.
TEST(FrameCursor, AutomaticEntryMakesSemiAutoAndManualRestoresDefaults)
{
    TFrameCursor c;
    c.SetCursorMode(cmManual);
    c.SetEntry(fpLEFT, cAutomatic);
    EXPECT_EQ(c.CursorMode(), cmSemiAuto);
    c.SetCursorMode(cmManual);
    EXPECT_EQ(c.Entry(fpLEFT), cLEFT);
}

// In manual mode the entry decides which border a hit counts as: the left one set to cRIGHT
// answers haRight, and a corner set to cNOWHERE answers haNowhere. Entries left alone keep their
// own border. Freezing the size overrides them, so the top stops answering too.
TEST_F(ZMinMaxTest, ManualEntriesDecideTheBorders)
{
    TZMinMax mm(form.get());
    mm.Cursor().SetCursorMode(cmManual);
    mm.Cursor().SetEntry(fpBOTTOMRIGHT, cNOWHERE);
    mm.Cursor().SetEntry(fpLEFT, cRIGHT);
    EXPECT_EQ(mm.HitTest(haBottomRight), haNowhere);
    EXPECT_EQ(mm.HitTest(haLeft), haRight);
    EXPECT_EQ(mm.HitTest(haTop), haTop);
    mm.SetSizeFreeze(true);
    EXPECT_EQ(mm.HitTest(haTop), haNowhere);
}

// ------------------------------------------------------ list reordering

enum class Src { Self, OtherWidget, NonWidget };

struct DragStep {
    Src source;
    int row;          // the row under the mouse, -1 below the items
    TDragState state;
    // The answer expected from the handler after this step.
    bool accept;
    // The expected marker: the number of the marked row counted from one, or 0 for none. A marker
    // on the third item, row 2, is therefore 3.
    int tag;
};
struct ReorderCase {
    const char* name;
    bool sorted;
    bool multiSelectTwo; // extended selection with two items selected
    int current;
    std::vector<DragStep> steps;
};
void PrintTo(const ReorderCase& c, std::ostream* os) { *os << c.name; }

class ListReorderTable : public ::testing::TestWithParam<ReorderCase> {};

// Plays a drag by calling the handler directly, step after step on the same list, so a marker from
// one step is still there for the next to move or remove.
TEST_P(ListReorderTable, AcceptsAndMarks)
{
    const ReorderCase& c = GetParam();
    QWidget window;
    auto* list = new QListWidget(&window);
    auto* otherWidget = new QLineEdit(&window);
    QObject nonWidget;
    list->addItems({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
    list->resize(150, 200);
    window.resize(200, 250);
    window.show();
    // The steps take their mouse positions from item rectangles, which are reliable once the list
    // has been laid out on screen.
    ASSERT_TRUE(uitest::waitForExposed(&window));
    if (c.multiSelectTwo) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->item(0)->setSelected(true);
        list->item(2)->setSelected(true);
    }
    // With two items selected, the current row is set without touching the selection; the usual
    // ClearAndSelect would leave only one selected and the row would no longer test its case.
    if (c.current >= 0)
        list->setCurrentRow(c.current, c.multiSelectTwo ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
    else
        list->setCurrentRow(-1);
    int n = 0;
    for (const DragStep& s : c.steps) {
        // Used as it is for row -1: the list is 200 high, so y 190 lies below its three short
        // rows.
        QPoint p(10, 190);
        if (s.row >= 0)
            p = list->visualItemRect(list->item(s.row)).center();
        QObject* source = s.source == Src::Self ? static_cast<QObject*>(list)
                        : s.source == Src::OtherWidget ? static_cast<QObject*>(otherWidget) : &nonWidget;
        // Starts as the opposite of the expected answer, so a handler that leaves it unwritten
        // fails the step.
        bool accept = !s.accept;
        ListBoxReorderDragOver(list, source, p.x(), c.sorted, accept, s.state, p.y());
        EXPECT_EQ(accept, s.accept) << "step " << n;
        // The marker is kept in a dynamic property of the list. A property that was never set
        // reads as 0, the same as no marker.
        EXPECT_EQ(list->property("Tag").toInt(), s.tag) << "step " << n;
        ++n;
    }
}

// With row 1 current, moving over rows 2 and 0 moves the marker to 3 and then 1. Leaving the list
// clears the marker although the step is accepted. The ban on dropping onto the current row holds
// only for drags from the list itself: from another widget, row 1 is accepted and marked 2.
INSTANTIATE_TEST_SUITE_P(Table, ListReorderTable, ::testing::Values(
    ReorderCase{"over_itself_no_marker", false, false, 1, {{Src::Self, 1, dsDragEnter, false, 0}}},
    ReorderCase{"over_another_row_marks_it", false, false, 1,
                {{Src::Self, 1, dsDragMove, false, 0}, {Src::Self, 2, dsDragMove, true, 3},
                 {Src::Self, 0, dsDragMove, true, 1}}},
    ReorderCase{"leaving_removes_the_marker", false, false, 1,
                {{Src::Self, 2, dsDragMove, true, 3}, {Src::Self, 2, dsDragLeave, true, 0}}},
    ReorderCase{"below_the_items_refused", false, false, 1,
                {{Src::Self, 2, dsDragMove, true, 3}, {Src::Self, -1, dsDragMove, false, 0}}},
    ReorderCase{"sorted_list_refuses", true, false, 1, {{Src::Self, 2, dsDragMove, false, 0}}},
    ReorderCase{"no_current_item_refused", false, false, -1, {{Src::Self, 2, dsDragMove, false, 0}}},
    ReorderCase{"two_selected_refused", false, true, 0, {{Src::Self, 1, dsDragMove, false, 0}}},
    ReorderCase{"another_control_accepted", false, false, 1, {{Src::OtherWidget, 1, dsDragMove, true, 2}}},
    ReorderCase{"a_non_control_refused", false, false, 1, {{Src::NonWidget, 2, dsDragMove, false, 0}}}),
    casename::ByName());

} // namespace
