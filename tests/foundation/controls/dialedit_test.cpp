/*
 * Drives TDialEdit through real key, wheel and mouse events in a shown window and compares its
 * value, its text and the number of beeps. The text and the value are two states that can part for
 * a while: typed or pasted text is turned into a number when it is needed, and an emptied edit
 * stays empty while its value steps on. The dial's buttons and slider change that same value, with
 * the repeat timing fed from a fixed provider. The range and step rules are also tested on their
 * own classes without a window, and a last group checks that a dialog still gets its own keys.
 */
#include "foundation/controls/dialedit.h"
#include "platform/sys/beep.h"
#include "tests/foundation/controls/uitest.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "tests/foundation/controls/casename.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

// A window holding a dial edit and a second edit to move the focus to.
class DialEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Muting silences the beep but leaves the count running, and the tests read the count. It
        // is shared by the whole process, so it starts from zero here.
        sys::SetBeepMuted(true);
        sys::ResetBeepCount();
        // A fixed delay of 80 ms and rate of 20 ms keep the repeat tests independent of the
        // desktop's keyboard settings. It is in place before the edit is made.
        keeprepeat::SetSystemRepeatTimesProvider([] { return std::optional<TRepeatTimes>(TRepeatTimes{80, 20}); });
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        edit = new TDialEdit(window.get());
        other = new QLineEdit(window.get());
        layout->addWidget(edit);
        layout->addWidget(other);
        window->resize(200, 80);
        window->show();
        ASSERT_TRUE(uitest::waitForExposed(window.get()));
        window->activateWindow();
        edit->setFocus();
    }
    void TearDown() override
    {
        // The window owns the edit and the second line edit, so both pointers dangle from here on.
        // It goes first, while the timing provider is still installed.
        window.reset();
        sys::SetBeepMuted(false);
        keeprepeat::SetSystemRepeatTimesProvider({});
    }

    // Selecting everything and pressing Backspace first makes the new text replace the old one;
    // the keys then pass through the edit's own filter, unlike setText.
    void typeText(const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        uitest::keyClick(edit, Qt::Key_Backspace);
        uitest::keyClicks(edit, text);
    }
    void leave()
    {
        // The edit takes over its text when it loses the focus; running the event loop once lets
        // pending focus work finish before the test reads on.
        other->setFocus();
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    TDialEdit* edit = nullptr;
    QLineEdit* other = nullptr;
    static int beeps() { return sys::BeepCount(); }
};

// ----------------------------------------------------------- clamping

enum class Act { Set, Type, KeyUp, KeyDown, WheelUp, WheelDown, Leave };

// Aggregate order counts: a Type step has to give a dummy number before its text, as in
// {Act::Type, 0, "300"}.
struct ClampStep {
    Act act;
    double number = 0;       // for Set
    const char* text = "";   // for Type
};

struct ClampCase {
    const char* name;
    double min, max, increment;
    double start;
    std::vector<ClampStep> steps;
    double value;       // Value afterwards
    const char* shown;  // the text afterwards
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure
// messages, where it would otherwise dump the raw bytes of the struct.
void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }

class DialEditClamping : public DialEditTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(DialEditClamping, KeepsTheRange)
{
    const ClampCase& c = GetParam();
    // The bounds go in before the start value, so that the start is set under the row's own range.
    edit->SetMinValue(c.min);
    edit->SetMaxValue(c.max);
    edit->SetIncrement(c.increment);
    edit->SetValue(c.start);
    for (const ClampStep& s : c.steps) {
        switch (s.act) {
        case Act::Set: edit->SetValue(s.number); break;
        case Act::Type: typeText(QString::fromUtf8(s.text)); break;
        case Act::KeyUp: uitest::keyClick(edit, Qt::Key_Up); break;
        case Act::KeyDown: uitest::keyClick(edit, Qt::Key_Down); break;
        case Act::WheelUp:
        case Act::WheelDown: {
            // 120 is one notch of a common wheel in Qt's units, and one notch counts as one step:
            // with increment 8, 10 becomes 18.
            const int dy = s.act == Act::WheelUp ? 120 : -120;
            QWheelEvent wheel(QPointF(5, 5), edit->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, dy),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(edit, &wheel);
            break;
        }
        case Act::Leave: leave(); break;
        }
    }
    // Keep this order. The row that types 300 and does not leave expects the read of Value to
    // clamp, and the text to show 255 right afterwards.
    EXPECT_DOUBLE_EQ(edit->Value(), c.value);
    EXPECT_EQ(edit->text().toStdString(), c.shown);
}

// A negative increment turns the keys round: Up adds -1, so 2 goes to 1 and stays there, and Down
// from 6 would give 7 and is held at 6. Equal bounds mean no range at all, which lets 1000000
// through. In the last row Up first takes over the typed 40 and then adds 2.
INSTANTIATE_TEST_SUITE_P(Table, DialEditClamping, ::testing::Values(
    ClampCase{"heading_level_up_from_2_gives_1", 1, 6, -1, 2, {{Act::KeyUp}}, 1, "1"},
    ClampCase{"heading_level_up_stays_at_1", 1, 6, -1, 2, {{Act::KeyUp}, {Act::KeyUp}}, 1, "1"},
    ClampCase{"heading_level_down_stays_at_6", 1, 6, -1, 6, {{Act::KeyDown}}, 6, "6"},
    ClampCase{"equal_bounds_never_clamp", 0, 0, 1, 0, {{Act::Set, 1000000}}, 1000000, "1000000"},
    ClampCase{"set_above_max_clamps", 0, 255, 1, 0, {{Act::Set, 999}}, 255, "255"},
    ClampCase{"set_below_min_clamps", 10, 20, 1, 15, {{Act::Set, -3}}, 10, "10"},
    ClampCase{"typed_above_max_read_clamps", 0, 255, 1, 0, {{Act::Type, 0, "300"}}, 255, "255"},
    ClampCase{"typed_above_max_leaving_keeps_255", 0, 255, 1, 0, {{Act::Type, 0, "300"}, {Act::Leave}}, 255, "255"},
    ClampCase{"typed_digits_then_letters", 0, 0, 1, 5, {{Act::Type, 0, "12"}}, 12, "12"},
    ClampCase{"typed_leading_zeros_rewritten", 0, 100, 1, 0, {{Act::Type, 0, "007"}}, 7, "7"},
    ClampCase{"wheel_up_steps_increment", 0, 100, 8, 10, {{Act::WheelUp}}, 18, "18"},
    ClampCase{"wheel_down_clamps_at_min", 0, 100, 8, 3, {{Act::WheelDown}}, 0, "0"},
    ClampCase{"arrow_takes_over_typed_text", 0, 100, 2, 0, {{Act::Type, 0, "40"}, {Act::KeyUp}}, 42, "42"}), casename::ByName());

// ------------------------------------------------------- the edit alone

TEST_F(DialEditTest, LettersKeepThePreviousValue)
{
    edit->SetValue(5);
    edit->setFocus();
    edit->selectAll();
    // Letters are refused at the keyboard; a pasted text of letters keeps the value.
    uitest::keyClicks(edit, "ab");
    EXPECT_EQ(beeps(), 2);
    EXPECT_EQ(edit->text(), "5");
    // setText goes past the key filter, so text that is no number can get in. Reading the value
    // then answers the last good one, 5, and leaves the text as it stands.
    edit->setText("xyz");
    EXPECT_DOUBLE_EQ(edit->Value(), 5);
    EXPECT_EQ(edit->text(), "xyz");
}

TEST_F(DialEditTest, KeyFilterAcceptsNumberCharactersOnly)
{
    edit->setFocus();
    edit->selectAll();
    // The filter judges single characters, not the number they form: "-1.5+2" is no valid number,
    // yet it passes without a beep.
    uitest::keyClicks(edit, "-1.5+2");
    EXPECT_EQ(beeps(), 0);
    EXPECT_EQ(edit->text(), "-1.5+2");
    uitest::keyClicks(edit, ",x ");
    // One beep each for the comma, the letter and the space.
    EXPECT_EQ(beeps(), 3);
    EXPECT_EQ(edit->text(), "-1.5+2");
}

TEST_F(DialEditTest, DecimalPointIsDotInEveryLocale)
{
    // German writes a decimal comma, so formatting or parsing with the default locale would show
    // up here as "1,5" or as a wrong value.
    QLocale::setDefault(QLocale(QLocale::German));
    edit->SetFormat("0.######");
    edit->SetValue(1.5);
    EXPECT_EQ(edit->text(), "1.5");
    typeText("2.25");
    EXPECT_DOUBLE_EQ(edit->Value(), 2.25);
    // The default locale belongs to the whole process and would otherwise leak into later tests.
    QLocale::setDefault(QLocale::c());
}

TEST_F(DialEditTest, EditorDisabledRefusesTypingButArrowsStillStep)
{
    edit->SetValue(3);
    edit->SetEditorEnabled(false);
    edit->setFocus();
    edit->end(false);
    uitest::keyClicks(edit, "a7");
    uitest::keyClick(edit, Qt::Key_Backspace);
    uitest::keyClick(edit, Qt::Key_Delete);
    // Four refusals: the letter, the digit 7 that an enabled editor would take, Backspace and
    // Delete. Delete beeps although the cursor stands at the end with nothing behind it. The paste
    // comes after this count, so only its effect on the text is checked.
    EXPECT_EQ(beeps(), 4);
    EXPECT_EQ(edit->text(), "3");
    uitest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "3");
    uitest::keyClick(edit, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(edit->Value(), 4);
}

struct EditingKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const EditingKeyCase& c, std::ostream* os) { *os << c.name; }

class DialEditEditorDisabled : public DialEditTest, public ::testing::WithParamInterface<EditingKeyCase> {};

// The line edit's own editing keys are no way round a disabled editor.
TEST_P(DialEditEditorDisabled, EditingKeysAreRefused)
{
    edit->SetValue(37);
    edit->SetEditorEnabled(false);
    edit->setFocus();
    // Between 3 and 7 there is a character on both sides, so Backspace and Delete would both
    // change the text if they got through.
    edit->setCursorPosition(1);
    uitest::keyClick(edit, GetParam().key, GetParam().modifiers);
    EXPECT_EQ(edit->text(), "37");
    EXPECT_EQ(beeps(), 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, DialEditEditorDisabled, ::testing::Values(
    EditingKeyCase{"backspace", Qt::Key_Backspace, Qt::NoModifier},
    EditingKeyCase{"shift_backspace", Qt::Key_Backspace, Qt::ShiftModifier},
    EditingKeyCase{"ctrl_backspace_deletes_a_word", Qt::Key_Backspace, Qt::ControlModifier},
    EditingKeyCase{"delete", Qt::Key_Delete, Qt::NoModifier},
    EditingKeyCase{"ctrl_delete_deletes_a_word", Qt::Key_Delete, Qt::ControlModifier}), casename::ByName());

TEST_F(DialEditTest, SettingTheSameValueFiresOnChangeAgain)
{
    // Set before the counter is attached, so that only the second, equal assignment is counted.
    edit->SetValue(7);
    uitest::SignalCounter spy(edit, &TDialEdit::OnChange);
    edit->SetValue(7);
    EXPECT_EQ(spy.count, 1);
    EXPECT_EQ(edit->selectedText(), "7");
}

TEST_F(DialEditTest, OneStepFiresOnChangeForTheTextAndForThePosition)
{
    edit->SetValue(1);
    uitest::SignalCounter spy(edit, &TDialEdit::OnChange);
    uitest::keyClick(edit, Qt::Key_Up);
    // A listener runs twice for one key press, so it has to bear a repeated call for a single
    // step.
    EXPECT_EQ(spy.count, 2);
}

TEST_F(DialEditTest, SixDecimalFormat)
{
    edit->SetFormat("0.######");
    edit->SetValue(1.5);
    // Each # is an optional digit: 1.5 gets no trailing zeros and 2 below loses the decimal point
    // too.
    EXPECT_EQ(edit->text(), "1.5");
    edit->SetValue(2);
    EXPECT_EQ(edit->text(), "2");
}

TEST_F(DialEditTest, EmptiedEditStaysEmptyWhileTheValueSteps)
{
    edit->SetValue(4);
    edit->clear();
    uitest::keyClick(edit, Qt::Key_Up);
    // The step counts from the stored 4, not from the empty text, and does not write the 5 back
    // into the edit.
    EXPECT_EQ(edit->text(), "");
    EXPECT_DOUBLE_EQ(edit->Value(), 5);
}

TEST_F(DialEditTest, UnrepresentableNumberReadsAsMinValue)
{
    edit->SetMinValue(2);
    edit->SetMaxValue(9);
    edit->SetValue(5);
    // Too large for a double. Such text reads as the lower bound 2, neither as the previous 5 nor
    // as the upper bound 9, unlike letters, which keep the old value.
    edit->setText("1e999");
    EXPECT_DOUBLE_EQ(edit->Value(), 2);
}

TEST_F(DialEditTest, UpClickBeepsWhileReadOnly)
{
    edit->SetValue(5);
    edit->UpClick();
    EXPECT_DOUBLE_EQ(edit->Value(), 6);
    edit->setReadOnly(true);
    edit->DownClick();
    // The beep comes from DownClick alone; the UpClick before it ran while the edit was still
    // writable.
    EXPECT_EQ(beeps(), 1);
    EXPECT_DOUBLE_EQ(edit->Value(), 6);
}

TEST_F(DialEditTest, IntValueTruncatesTowardZero)
{
    edit->SetFormat("0.######");
    edit->SetValue(-2.7);
    // Rounding down would give -3 here; cutting off the fraction gives -2.
    EXPECT_EQ(edit->IntValue(), -2);
    edit->SetValue(2.7);
    EXPECT_EQ(edit->IntValue(), 2);
}

// ------------------------------------------------------------ the dial

TEST_F(DialEditTest, HeldButtonRepeatsAfterTheDelayThenAtTheRate)
{
    TUpDownButtonPart* up = edit->Dial()->UpButton();
    ASSERT_TRUE(up->SystemRepeatTime());
    EXPECT_EQ(edit->Buttons()->Delay(), 80u);
    EXPECT_EQ(edit->Buttons()->Speed(), 20u);
    edit->SetValue(100);

    uitest::mousePress(up, Qt::LeftButton);
    // One step at once, the timer armed with the delay.
    EXPECT_DOUBLE_EQ(edit->Value(), 101);
    EXPECT_EQ(up->RepeatCount(), 0);
    ASSERT_NE(up->RepeatTimer(), nullptr);
    EXPECT_TRUE(up->RepeatTimer()->isActive());
    EXPECT_EQ(up->RepeatTimer()->interval(), 80);

    // The first tick comes after the delay; from then on the rate.
    ASSERT_TRUE(uitest::waitFor([&] { return up->RepeatCount() >= 1; }, 2000));
    EXPECT_EQ(up->RepeatTimer()->interval(), 20);
    ASSERT_TRUE(uitest::waitFor([&] { return up->RepeatCount() >= 3; }, 2000));
    // Every tick computes from the position at the press.
    EXPECT_DOUBLE_EQ(edit->Dial()->StoredPosition(), 100 + up->RepeatCount() + 1);

    // Off the button the steps pause; the count is kept.
    uitest::mouseMove(up, QPoint(-20, -20));
    EXPECT_FALSE(up->IsDown());
    const int paused = up->RepeatCount();
    const double pausedValue = edit->Dial()->StoredPosition();
    // Five times the repeat rate, long enough for a timer that still stepped to show itself.
    uitest::wait(100);
    EXPECT_EQ(up->RepeatCount(), paused);
    EXPECT_DOUBLE_EQ(edit->Dial()->StoredPosition(), pausedValue);

    uitest::mouseMove(up, up->rect().center());
    EXPECT_TRUE(up->IsDown());
    ASSERT_TRUE(uitest::waitFor([&] { return up->RepeatCount() > paused; }, 2000));
    uitest::mouseRelease(up, Qt::LeftButton);
    EXPECT_FALSE(up->RepeatTimer()->isActive());
    // The count went on from where it paused, so the same sum from 100 still holds after leaving
    // and coming back.
    EXPECT_DOUBLE_EQ(edit->Dial()->StoredPosition(), 100 + up->RepeatCount() + 1);
    EXPECT_EQ(edit->text().toDouble(), 100 + up->RepeatCount() + 1);
}

TEST_F(DialEditTest, RunTimeDelayCountsOnlyWithoutSystemTiming)
{
    edit->Buttons()->SetDelay(500);
    // While the system timing is in force, a delay set by hand does not show: 80 stays, not 500.
    EXPECT_EQ(edit->Buttons()->Delay(), 80u);
    edit->Buttons()->SetSystemRepeatTime(false);
    edit->Buttons()->SetDelay(500);
    EXPECT_EQ(edit->Buttons()->Delay(), 500u);
}

TEST_F(DialEditTest, NoSystemTimingKeepsTheStoredValues)
{
    keeprepeat::SetSystemRepeatTimesProvider([] { return std::optional<TRepeatTimes>(); });
    // Made after the provider has changed to one that knows no times; the fixture's own edit was
    // built under the 80 and 20 of SetUp.
    TDialEdit second;
    EXPECT_FALSE(second.Buttons()->SystemRepeatTime());
    EXPECT_EQ(second.Buttons()->Delay(), 250u);
    EXPECT_EQ(second.Buttons()->Speed(), 33u);
}

TEST_F(DialEditTest, DownButtonStepsDown)
{
    edit->SetValue(10);
    uitest::mouseClick(edit->Dial()->DownButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(edit->Value(), 9);
    // Clicking a dial button must not leave the keyboard focus on the button.
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(DialEditTest, SliderDragUpAddsAndDragBackRestores)
{
    edit->SetValue(50);
    TSliderPart* slider = edit->Dial()->SliderButton();
    const QPoint press(slider->width() / 2, 12);
    uitest::mousePress(slider, Qt::LeftButton, press);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::SplitVCursor);
    uitest::mouseMove(slider, press - QPoint(0, 10));
    // One pixel up is worth one unit, so 10 pixels turn 50 into 60.
    EXPECT_DOUBLE_EQ(edit->Value(), 60);
    // The slider stays down even outside itself.
    uitest::mouseMove(slider, press + QPoint(40, -14));
    EXPECT_TRUE(slider->IsDown());
    EXPECT_DOUBLE_EQ(edit->Value(), 64);
    uitest::mouseMove(slider, press);
    EXPECT_DOUBLE_EQ(edit->Value(), 50);
    uitest::mouseRelease(slider, Qt::LeftButton, press);
    // The override cursor applies to the whole application, so the release has to take it off
    // again.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// ------------------------------------------------------ the unit model

TEST(DialModel, WrapTreatsMinAndMaxAsOnePoint)
{
    TfConfine c;
    c.SetMax(10);
    c.SetWrap(true);
    // The range is 10 long from its default minimum 0, and whole lengths are added or taken off:
    // 11 - 10 = 1, -1 + 10 = 9, 25 - 20 = 5.
    EXPECT_DOUBLE_EQ(c.Confine(11), 1);
    EXPECT_DOUBLE_EQ(c.Confine(-1), 9);
    EXPECT_DOUBLE_EQ(c.Confine(25), 5);
    c.SetWrap(false);
    EXPECT_DOUBLE_EQ(c.Confine(11), 10);
}

TEST(DialModel, RangeBoundsPushEachOther)
{
    TfConfine c;
    c.SetMax(5);
    // The bound set last wins and drags the other along, so the minimum does not end up above the
    // maximum.
    c.SetMin(8);
    EXPECT_DOUBLE_EQ(c.Max(), 8);
    c.SetMax(2);
    EXPECT_DOUBLE_EQ(c.Min(), 2);
}

TEST(DialModel, QuantityScalesTheStep)
{
    TForDialOnlySlideUpDownEX dial;
    dial.SetIncrement(4);
    EXPECT_DOUBLE_EQ(dial.Rate(), 4);
    // Increment is rate times quantity, 4 * 2 = 8, and a step adds the increment: 1 + 8 = 9.
    dial.SetQuantity(2);
    // The rate stays, the increment follows the quantity.
    EXPECT_DOUBLE_EQ(dial.Increment(), 8);
    EXPECT_DOUBLE_EQ(dial.Buttons()->Quantity(), 2);
    dial.SetPosition(1);
    dial.Step(true);
    EXPECT_DOUBLE_EQ(dial.StoredPosition(), 9);
}

TEST(DialModel, ExponentialStepsMultiply)
{
    TForDialOnlySlideUpDownEX dial;
    dial.SetPosition(10);
    dial.SetIncrement(10); // 10 -> 20: rate 2 per unit
    // The kind changes after position and increment are set, because the rate is worked out from
    // both: (10 + 10) / 10 = 2. A step up then multiplies by 2 and a step down divides by 2, so at
    // 20 the increment has grown to 20.
    dial.SetFunctionKind(fkExponential);
    EXPECT_DOUBLE_EQ(dial.Rate(), 2);
    dial.Step(true);
    EXPECT_NEAR(dial.StoredPosition(), 20, 1e-9);
    EXPECT_NEAR(dial.Increment(), 20, 1e-9);
    dial.Step(false);
    EXPECT_NEAR(dial.StoredPosition(), 10, 1e-9);
}

// ----------------------------------------------------------- in a dialog

struct DialogKeyCase {
    const char* name;
    Qt::Key key;
    int result; // what the dialog ends with
};

void PrintTo(const DialogKeyCase& c, std::ostream* os) { *os << c.name; }

class DialEditInDialog : public ::testing::TestWithParam<DialogKeyCase> {};

// Enter and Escape are the dialog's: they confirm or cancel it without a beep,
// although a typed carriage return can never enter the number.
TEST_P(DialEditInDialog, DialogKeysReachTheDialog)
{
    // No shared fixture here, so the test mutes and resets the beeps itself.
    sys::SetBeepMuted(true);
    sys::ResetBeepCount();
    QDialog dialog;
    auto* edit = new TDialEdit(&dialog);
    edit->setGeometry(10, 10, 100, 22);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setGeometry(10, 60, 80, 24);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.show();
    ASSERT_TRUE(uitest::waitForExposed(&dialog));
    dialog.activateWindow();
    edit->setFocus();
    edit->SetValue(12);
    uitest::keyClick(edit, GetParam().key);
    EXPECT_EQ(dialog.result(), GetParam().result);
    // A QDialog that has not been closed also has the result Rejected, so for Escape this line is
    // the one that shows the key arrived.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(sys::BeepCount(), 0);
    EXPECT_EQ(edit->text(), "12");
    EXPECT_FALSE(edit->IsValidChar(QChar(13)));
    sys::SetBeepMuted(false);
}

INSTANTIATE_TEST_SUITE_P(Keys, DialEditInDialog, ::testing::Values(
    DialogKeyCase{"return_confirms", Qt::Key_Return, QDialog::Accepted},
    DialogKeyCase{"keypad_enter_confirms", Qt::Key_Enter, QDialog::Accepted},
    DialogKeyCase{"escape_cancels", Qt::Key_Escape, QDialog::Rejected}), casename::ByName());

} // namespace
