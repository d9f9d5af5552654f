/*
 * Checks how the dialog functions translate button and icon constants into Qt's, and how the
 * answer is turned back into an mr result. A ScopedMessageResponder, created before the call,
 * supplies the answer and records what was asked, so a test can look at both directions. Its
 * requests add up over its lifetime, which is why the tests compare the count before they index.
 * The later tests cover the beep counter and CallGuarded, which turns an escaped exception into an
 * error message and a fallback result.
 */
#include "foundation/messages.h"
#include "platform/sys/beep.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"
#include "tests/foundation/core/casename.h"

#include <ostream>
#include <stdexcept>

namespace {

struct TaskCase {
    const char* name;
    int buttons;
    int icon;
    // The button the responder reports back. This and the two constants above are input; the three
    // fields below are what the test expects.
    QMessageBox::StandardButton answer;
    QMessageBox::StandardButtons shown;
    QMessageBox::Icon shownIcon;
    int result;
};

// GoogleTest finds this by argument lookup, so a failing case is printed by its name instead of as
// raw bytes.
void PrintTo(const TaskCase& c, std::ostream* os) { *os << c.name; }

class TaskMessage : public ::testing::TestWithParam<TaskCase> {};

TEST_P(TaskMessage, MapsButtonsIconsAndResults)
{
    const TaskCase& c = GetParam();
    ui::ScopedMessageResponder answer(c.answer);
    EXPECT_EQ(TaskMessageDlg(nullptr, QStringLiteral("Quorvane Creator"), QStringLiteral("main"), QStringLiteral("body"),
                             c.buttons, c.icon),
              c.result);
    // ASSERT, not EXPECT: the next line reads element 0, which must exist.
    ASSERT_EQ(answer.requests().size(), 1u);
    const ui::MessageRequest& r = answer.requests()[0];
    EXPECT_EQ(r.buttons, c.shown);
    EXPECT_EQ(r.icon, c.shownIcon);
    EXPECT_EQ(r.title, QStringLiteral("Quorvane Creator"));
    EXPECT_EQ(r.instruction, QStringLiteral("main"));
    EXPECT_EQ(r.content, QStringLiteral("body"));
}

using MB = QMessageBox;

// NoButton as the answer stands for a box closed without a choice. With Cancel on offer that gives
// mrCancel, with OK alone it gives mrOk. Two more mappings are easy to miss: Close comes back as
// mrAbort, and an icon number without a meaning, such as 7, shows no icon instead of failing.
INSTANTIATE_TEST_SUITE_P(
    Answers, TaskMessage,
    ::testing::Values(
        TaskCase{"Yes", TDCBF_YES_BUTTON | TDCBF_NO_BUTTON | TDCBF_CANCEL_BUTTON, TaskIconQuestion, MB::Yes,
                 MB::Yes | MB::No | MB::Cancel, MB::Question, mrYes},
        TaskCase{"No", TDCBF_YES_BUTTON | TDCBF_NO_BUTTON, TaskIconQuestion, MB::No, MB::Yes | MB::No, MB::Question, mrNo},
        TaskCase{"Cancel", TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON, TaskIconWarning, MB::Cancel, MB::Ok | MB::Cancel, MB::Warning, mrCancel},
        TaskCase{"Retry", TDCBF_RETRY_BUTTON | TDCBF_CANCEL_BUTTON, TaskIconError, MB::Retry, MB::Retry | MB::Cancel, MB::Critical, mrRetry},
        TaskCase{"CloseIsAbort", TDCBF_CLOSE_BUTTON, TaskIconInformation, MB::Close, MB::Close, MB::Information, mrAbort},
        TaskCase{"Ok", TDCBF_OK_BUTTON, 0, MB::Ok, MB::Ok, MB::NoIcon, mrOk},
        TaskCase{"UnknownIconShowsNone", TDCBF_OK_BUTTON, 7, MB::Ok, MB::Ok, MB::NoIcon, mrOk},
        TaskCase{"EscapeWithCancelIsCancel", TDCBF_YES_BUTTON | TDCBF_NO_BUTTON | TDCBF_CANCEL_BUTTON, TaskIconQuestion,
                 MB::NoButton, MB::Yes | MB::No | MB::Cancel, MB::Question, mrCancel},
        TaskCase{"EscapeWithoutCancelIsOk", TDCBF_OK_BUTTON, 0, MB::NoButton, MB::Ok, MB::NoIcon, mrOk}),
    CaseName());

TEST(TaskShowMessage, ContentOnlyWithOk)
{
    ui::ScopedMessageResponder answer(QMessageBox::Ok);
    TaskShowMessage(nullptr, QStringLiteral("ファイル x はオープンできませんでした。"));
    ASSERT_EQ(answer.requests().size(), 1u);
    EXPECT_EQ(answer.requests()[0].content, QStringLiteral("ファイル x はオープンできませんでした。"));
    EXPECT_TRUE(answer.requests()[0].title.isEmpty());
    EXPECT_TRUE(answer.requests()[0].instruction.isEmpty());
    EXPECT_EQ(answer.requests()[0].buttons, QMessageBox::Ok);
}

// MessageDlg has no title parameter; the message type decides both title and icon, so
// mtConfirmation gives 確認 and the question icon.
TEST(MessageDlg, ConfirmationWithYesNo)
{
    ui::ScopedMessageResponder answer(QMessageBox::Yes);
    EXPECT_EQ(MessageDlg(QStringLiteral("よろしいですか?"), mtConfirmation, mbYesNo), mrYes);
    ASSERT_EQ(answer.requests().size(), 1u);
    EXPECT_EQ(answer.requests()[0].title, QStringLiteral("確認"));
    EXPECT_EQ(answer.requests()[0].icon, QMessageBox::Question);
    EXPECT_EQ(answer.requests()[0].buttons, QMessageBox::Yes | QMessageBox::No);
}

// The same rule as for the task dialogs: OK and Cancel closed without an answer give mrCancel, a
// lone OK gives mrOk.
TEST(MessageDlg, ClosedWithoutAnswer)
{
    ui::ScopedMessageResponder answer(QMessageBox::NoButton);
    EXPECT_EQ(MessageDlg(QStringLiteral("x"), mtWarning, mbOKCancel), mrCancel);
    EXPECT_EQ(MessageDlg(QStringLiteral("x"), mtInformation, mbOK), mrOk);
}

TEST(MessageBeep, EveryKindIsCounted)
{
    // Muting silences the sound but not the count. The counter is shared state, so it is reset
    // before the two beeps are compared with 2.
    sys::SetBeepMuted(true);
    sys::ResetBeepCount();
    MessageBeep(MB_ICONWARNING);
    MessageBeep(MB_ICONQUESTION);
    EXPECT_EQ(sys::BeepCount(), 2);
    // Undone for the tests that run later in the same process.
    sys::SetBeepMuted(false);
}

TEST(ExceptionBoundary, AnEscapedExceptionIsShownAndTheProgramGoesOn)
{
    ui::ScopedMessageResponder answer(QMessageBox::Ok);
    // The second argument is what CallGuarded returns when the callable throws. The exception text
    // reaches the message with a full stop added, as the content check below shows.
    const bool result = ui::CallGuarded([]() -> bool { throw std::runtime_error("ファイルが壊れています"); }, false);
    EXPECT_FALSE(result);
    ASSERT_EQ(answer.requests().size(), 1u);
    EXPECT_EQ(answer.requests()[0].content, QStringLiteral("ファイルが壊れています."));
    EXPECT_EQ(answer.requests()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(answer.requests()[0].buttons, QMessageBox::Ok);

    // Without an exception the callable's own result comes back and no message is added, so the
    // count stays at 1.
    EXPECT_TRUE(ui::CallGuarded([] { return true; }));
    EXPECT_EQ(answer.requests().size(), 1u);
    // A thrown int carries no text of its own, yet the user must still see some message; the
    // fallback true is returned.
    EXPECT_TRUE(ui::CallGuarded([]() -> bool { throw 42; }, true));
    EXPECT_EQ(answer.requests().size(), 2u);
    EXPECT_FALSE(answer.requests()[1].content.isEmpty());
}

TEST(ExceptionBoundary, KeepsAFinalFullStop)
{
    // A text that already ends in a full stop does not get a second one.
    EXPECT_EQ(ui::EscapedExceptionText(std::make_exception_ptr(std::runtime_error("Done."))), QStringLiteral("Done."));
}

} // namespace
