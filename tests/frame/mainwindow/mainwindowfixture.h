/*
 * Builds a fresh window for a test and replaces what would need a user. SetUp installs the message
 * responder and the file dialog runner before the window exists. Both then serve the test through
 * shared queues: a test fills answers or dialogAnswers, calls the window, and reads messages,
 * dialogDirs and the files back. The helpers write test files, convert text to CP932 and compare
 * the tab strip with the path list.
 */
#pragma once

// A main window in temporary program, profile and home folders, with its
// message boxes and file dialogs answered by the test.

#include "foundation/controls/filedialogs/filedialogs.h"
#include "foundation/controls/filedialogs/getfilepath.h"
#include "foundation/editoropts/editoroptions.h"
#include "foundation/folders.h"
#include "foundation/inifile.h"
#include "foundation/options.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "platform/sys/beep.h"
#include "platform/sys/sysenv.h"
#include "platform/text/cp932codec.h"
#include "platform/ui/messagebox.h"
#include "tests/support/profileenv.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>

#include <deque>
#include <memory>

// GoogleTest picks this overload for QString and prints the text in a failure message instead of a
// list of characters.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

class MainWindowTest : public ProfileFoldersTest {
protected:
    void SetUp() override
    {
        ProfileFoldersTest::SetUp();
        TMemIniFile::ForgetShared();
        LumoOption = TLumoOption::Defaults();
        SetDefaultSyntaxColors();  // the extension lists of the highlighter sets
        sys::SetBeepMuted(true);
        // A message is recorded first and then takes the front answer. With the queue empty it
        // gets Ok, so an unexpected question shows up as an extra entry in messages and not as a
        // test that hangs.
        m_responder = std::make_unique<ui::ScopedMessageResponder>([this](const ui::MessageRequest& r) {
            messages << r.content;
            if (answers.empty())
                return QMessageBox::Ok;
            const auto a = answers.front();
            answers.pop_front();
            return a;
        });
        TCoolOpenDialog::SetDialogRunner([this](TCoolOpenDialog& c, QFileDialog& d) { return runDialog(c, d); });
        TCoolOpenDialog::ResetRememberedGrowth();
        // windowParts() reaches the derived override here, because SetUp runs after the fixture is
        // fully constructed.
        window = std::make_unique<TFormVandrelMain>(nullptr, windowParts());
        window->resize(900, 600);
        window->FormShow({});
    }

    void TearDown() override
    {
        // The window goes first, while the hooks it may still call are in place. Their lambdas
        // capture this fixture, so they must be gone before it is.
        window.reset();
        TCoolOpenDialog::SetDialogRunner({});
        m_responder.reset();
        TMemIniFile::ForgetShared();
        ProfileFoldersTest::TearDown();
    }

    // The parts the window is built with (none: the window's own unit only).
    virtual TFormVandrelMain::Parts windowParts() const { return {}; }

    // The next file dialog answers with these names (typed into its name box);
    // an empty list cancels it.
    int runDialog(TCoolOpenDialog&, QFileDialog& d)
    {
        dialogDirs << d.directory().absolutePath();
        if (dialogAnswers.empty())
            return QDialog::Rejected;
        const QStringList names = dialogAnswers.front();
        dialogAnswers.pop_front();
        if (names.isEmpty())
            return QDialog::Rejected;
        if (names.size() == 1) {
            d.selectFile(names.first());
        } else {
            QStringList quoted;
            // Several names go in as one line, "a.html" "b.html"; the quotes keep a name with
            // spaces whole.
            for (const QString& n : names)
                quoted << u'"' + n + u'"';
            d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(quoted.join(u' '));
        }
        // accept() is protected in QFileDialog, so it is invoked by name. The direct connection
        // runs it at once, and d.result() is settled on return.
        QMetaObject::invokeMethod(&d, "accept", Qt::DirectConnection);
        return d.result();
    }

    QStringList paths() const { return window->DocumentPathList(); }
    TVellEditorEx* active() const { return window->GetActiveEditor(); }

    // Every tab's tooltip names its Document path list entry.
    void expectInStep() const
    {
        ASSERT_EQ(window->DocumentPathList().size(), window->TabCount());
        ASSERT_GT(window->TabCount(), 0);
        for (int i = 0; i < window->TabCount(); ++i)
            EXPECT_EQ(window->PageControlMain()->tabToolTip(i), window->DocumentPathList()[i]) << i;
    }

    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString p = tempPath(name);
        writeAll(p, bytes);
        return p;
    }

    static QByteArray sj(const QString& text)
    {
        const SjisString s = cp932::fromUnicode(text);
        return QByteArray(s.data(), int(s.size()));
    }

    std::unique_ptr<TFormVandrelMain> window;
    QStringList messages;
    std::deque<QMessageBox::StandardButton> answers;
    std::deque<QStringList> dialogAnswers;
    QStringList dialogDirs;

private:
    std::unique_ptr<ui::ScopedMessageResponder> m_responder;
};
