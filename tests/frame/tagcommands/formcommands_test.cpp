// The form commands open their dialogs; the nine input commands open the
// input dialog on their own kind, and OK puts the tag into the document.

#include "foundation/options.h"
#include "frame/chrome/commandstates.h"
#include "frame/tagcommands/tagcommands.h"
#include "platform/editor/editor.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/forms/formdialogs.h"
#include "tagdialogs/forms/inputdialog.h"
#include "tests/frame/markedtext.h"
#include "tests/support/profileenv.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <memory>

namespace {

class FormCommandTest : public TempFoldersTest {
protected:
    // Options are set to defaults before the document and the commands are made. The commands are
    // bound to a bare widget instead of a main window, and the form dialogs are registered last,
    // so that a triggered action finds them.
    void SetUp() override
    {
        TempFoldersTest::SetUp();
        m_options = LumoOption;
        LumoOption = TLumoOption::Defaults();
        OpenOneDocument(m_main, m_editor, profileDir());
        m_window = std::make_unique<QWidget>();
        m_commands = std::make_unique<TTagCommands>(m_window.get());
        RegisterFormTagDialogs();
    }
    // Dialog registrations and the dialog runner are global. The runner must be cleared because
    // the test lambdas refer to local variables that are gone by now. The commands are released
    // before the window they were built on.
    void TearDown() override
    {
        for (const char* name : { "TFormTagForm", "TFormTagInput", "TFormTagLabel", "TFormTagOption",
                 "TFormTagFieldSet", "TFormTagLegend" })
            RegisterTagDialog(name, {});
        SetDialogRunner({});
        m_commands.reset();
        m_window.reset();
        m_main.reset();
        m_editor.reset();
        LumoOption = m_options;
    }
    // States are refreshed first because a disabled QAction ignores trigger(), and the dialog
    // would then silently not open. A failed ASSERT here leaves only this helper, not the calling
    // test.
    void run(const char* action)
    {
        QAction* a = m_commands->Action(action);
        ASSERT_NE(a, nullptr) << action;
        TCommandStates::Of(m_window.get()).Update();
        ASSERT_TRUE(a->isEnabled()) << action;
        a->trigger();
    }

    std::unique_ptr<markedtext::PieceMainForm> m_main;
    std::unique_ptr<TEditor> m_editor;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<TTagCommands> m_commands;
    TLumoOption m_options;
};

TEST_F(FormCommandTest, InputCommandsOpenTheirKind)
{
    // The order is the point of the test: the position of a command must equal the index of its
    // kind in ComboType and of its page in Notebook.
    const char* commands[] = { "ActTagInputButton", "ActTagInputExButton", "ActTagInputImage",
        "ActTagInputTextBox", "ActTagInputTextArea", "ActTagInputFile", "ActTagInputCheck", "ActTagInputList",
        "ActTagInputHidden" };
    for (int kind = 0; kind < TFormTagInput::kKindCount; ++kind) {
        // Starts at -1 so that a dialog that never opens fails for kind 0 as well.
        int shownKind = -1;
        int shownPage = -1;
        // Runs in place of showing the dialog. The cast to a reference throws if a command opens
        // some other dialog.
        SetDialogRunner([&](QDialog& d) {
            auto& input = dynamic_cast<TFormTagInput&>(d);
            shownKind = input.ComboType->currentIndex();
            shownPage = input.Notebook->currentIndex();
            return int(QDialog::Rejected);
        });
        run(commands[kind]);
        EXPECT_EQ(shownKind, kind) << commands[kind];
        EXPECT_EQ(shownPage, kind) << commands[kind];
    }
}

TEST_F(FormCommandTest, TextBoxCommandInsertsItsTag)
{
    m_editor->SetText(SjisString("ab"));
    // Puts the caret between "a" and "b", so the result shows that the tag goes in at the caret
    // and leaves the text on both sides alone.
    m_editor->SetSelStart(ed::DocOffset(1));
    SetDialogRunner([](QDialog& d) {
        auto& input = dynamic_cast<TFormTagInput&>(d);
        input.EditName->setText(QStringLiteral("q"));
        // Clicking the real button runs the dialog's own OK handling, and the result it sets is
        // handed back as if a user had closed the dialog.
        input.ButtonOK->click();
        return d.result();
    });
    run("ActTagInputTextBox");
    // The editor holds Shift_JIS text, so it is converted before the comparison. The untouched
    // value field still yields an empty value attribute.
    EXPECT_EQ(cp932::toUtf8(m_editor->Text().view()), "a<input type=\"text\" name=\"q\" value=\"\">b");
}

TEST_F(FormCommandTest, FormCommandsAreEnabled)
{
    int shown = 0;
    // Counts the dialogs and cancels each one. The count must reach the number of names below,
    // since an enabled action alone would not prove that its dialog opens.
    SetDialogRunner([&](QDialog&) {
        ++shown;
        return int(QDialog::Rejected);
    });
    for (const char* name : { "ActTagForm", "ActTagLabel", "ActTagInputFieldSet", "ActTagInputLegend",
             "ActTagInputOption" })
        run(name);
    EXPECT_EQ(shown, 5);
}

} // namespace
