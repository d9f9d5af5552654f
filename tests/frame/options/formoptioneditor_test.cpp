/*
 * Drives the editor options dialog through its widgets and follows the values into the global
 * EditorOption, the settings file and the open editors. OK saves and applies, the no-save button
 * applies without writing, and Cancel, Escape, closing or a failed save leave the record as it
 * was. The fixture resets that shared record before the window is made and restores it afterwards.
 * The colour chooser is answered by a substitute runner, and the command that opens the dialog is
 * checked from a queued timer.
 */
#include "frame/app/mainwindowparts.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/options/formoptioneditor.h"
#include "foundation/controls/colorpane.h"
#include "foundation/controls/dialedit.h"
#include "foundation/inigt.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

class FormOptionEditorTest : public MainWindowTest {
protected:
    TFormVandrelMain::Parts windowParts() const override { return &AddMainWindowParts; }
    // The window reads the editor options over the record it finds: each
    // test starts from the defaults and leaves the record as it was.
    void SetUp() override
    {
        m_saved = EditorOption;
        EditorOption = TEditorOption();
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        // The window goes first and the record is restored after it, so nothing done while closing
        // can alter the restored values.
        MainWindowTest::TearDown();
        EditorOption = m_saved;
    }
    TEditorOption m_saved;

    QByteArray iniBytes() const
    {
        QFile f(window->Ini().FileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    TEditorOption fromFile() const
    {
        TIniGT ini;
        ini.SetDefaultDir(ddNone);
        ini.SetFence(fnDoubleQuote);
        ini.SetFileName(window->Ini().FileName());
        // Starts from a default record and reads the file over it, independently of the
        // EditorOption in use.
        TEditorOption o;
        LoadEditorOptions(o, ini);
        return o;
    }
    std::unique_ptr<TFormOptionEditor> open()
    {
        auto d = std::make_unique<TFormOptionEditor>(*window);
        d->show();
        return d;
    }
    static void click(TFormOptionEditor& d, const char* button) { d.findChild<QPushButton*>(QLatin1String(button))->click(); }
    template <class W>
    static W* child(TFormOptionEditor& d, const QString& name)
    {
        // Matches class and object name together, so a control whose widget type was changed is
        // reported here by its name.
        W* w = d.findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
};

// Each control set to another value, OK, and the settings file holds it.
TEST_F(FormOptionEditorTest, EachControlSetsItsFieldInTheSettingsFile)
{
    auto d = open();
    // A full copy of the record, changed field by field through the member pointers of the rows.
    // Comparing whole records at the end also catches a control that alters a field other than its
    // own.
    TEditorOption want = EditorOption;
    for (const TEditorOptionBinding& row : EditorOptionBindings()) {
        const QStringList names = QString::fromUtf8(row.name).split(u'|');
        switch (row.kind) {
        case TEditorOptionBinding::Check: {
            auto* c = child<QCheckBox>(*d, names[0]);
            // A click on a disabled box has no effect, so it is enabled whatever its steering
            // control says.
            c->setEnabled(true);
            c->click();
            want.*row.flag = !(want.*row.flag);
            break;
        }
        case TEditorOptionBinding::Radio: {
            // The field stores the button's position, so the next one is stored directly. It
            // wraps: from button 2 of three the result is (2 + 1) % 3 = 0.
            const int next = (want.*row.number + 1) % int(names.size());
            child<QRadioButton>(*d, names[next])->click();
            want.*row.number = next;
            break;
        }
        case TEditorOptionBinding::Dial: {
            // One step up, or back to the minimum from the maximum, so the value stays in range
            // and still differs from the old one.
            const int v = want.*row.number == row.max ? row.min : want.*row.number + 1;
            child<TDialEdit>(*d, names[0])->SetValue(v);
            want.*row.number = v;
            break;
        }
        case TEditorOptionBinding::Edit:
            // The control's own name makes the text unique, and the brackets check characters
            // outside ASCII.
            child<QLineEdit>(*d, names[0])->setText(QStringLiteral("「」") + names[0]);
            want.*row.text = QStringLiteral("「」") + names[0];
            break;
        case TEditorOptionBinding::TabSize:
            // The field holds the tab width and not the list index: item 3 stands for 8.
            child<QComboBox>(*d, names[0])->setCurrentIndex(3);
            want.*row.number = 8;
            break;
        case TEditorOptionBinding::RulerDigit:
            // A flag shown as a list of two, where item 1 means true. A true flag therefore picks
            // item 0 and becomes false.
            child<QComboBox>(*d, names[0])->setCurrentIndex(want.*row.flag ? 0 : 1);
            want.*row.flag = !(want.*row.flag);
            break;
        case TEditorOptionBinding::LineDigit:
            // The stored number is the index plus one, so item 6 gives 7.
            child<QComboBox>(*d, names[0])->setCurrentIndex(6);
            want.*row.number = 7;
            break;
        }
    }
    click(*d, "ButtonOk");
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(EditorOption, want);
    EXPECT_EQ(fromFile(), want);
}

TEST_F(FormOptionEditorTest, ApplyWithoutSavingChangesEveryOpenEditorButNotTheFile)
{
    // A second tab, so that the loop at the end covers more than one editor.
    window->ActFileNewOpenExecute();
    ASSERT_GE(window->TabCount(), 2);
    // Writes the file with the unchanged options, which is why a tab size of 4 is still found in
    // it after the new one has been applied.
    click(*open(), "ButtonOk");
    const QByteArray before = iniBytes();
    auto d = open();
    child<QComboBox>(*d, QStringLiteral("ComboBoxTabSize"))->setCurrentIndex(3);
    child<TDialEdit>(*d, QStringLiteral("EditUndoBuf"))->SetValue(100);
    click(*d, "ButtonNosave");
    EXPECT_EQ(iniBytes(), before);
    EXPECT_EQ(fromFile().TabSize, 4);
    for (int i = 0; i < window->TabCount(); ++i) {
        EXPECT_EQ(window->GetTabEditor(i)->Prop().Caret.TabSpaceCount, 8) << i;
        EXPECT_EQ(window->GetTabEditor(i)->Prop().UndoListMax, 100) << i;
    }
}

TEST_F(FormOptionEditorTest, CancelChangesNothing)
{
    const TEditorOption options = EditorOption;
    auto d = open();
    child<QCheckBox>(*d, QStringLiteral("CheckBrief"))->click();
    click(*d, "ButtonCancel");
    EXPECT_EQ(EditorOption, options);
    // Both outcomes mean that cancelling wrote nothing new: there may be no settings file content
    // yet, and if there is, it must match the options from before.
    EXPECT_TRUE(iniBytes().isEmpty() || fromFile() == options);
}

TEST_F(FormOptionEditorTest, OkWithoutChangesLeavesTheFileAsItWas)
{
    click(*open(), "ButtonOk");
    const QByteArray before = iniBytes();
    ASSERT_FALSE(before.isEmpty());
    const TEditorOption options = EditorOption;
    click(*open(), "ButtonOk");
    EXPECT_EQ(iniBytes(), before);
    EXPECT_EQ(EditorOption, options);
}

TEST_F(FormOptionEditorTest, EscapeAndTheTitleBarCloseCancel)
{
    const TEditorOption options = EditorOption;
    for (bool escape : { true, false }) {
        auto d = open();
        child<QCheckBox>(*d, QStringLiteral("CheckBrief"))->click();
        // Two kinds of control are changed before each way out, a check box and a dial, so both
        // kinds of edit have to be discarded.
        child<TDialEdit>(*d, QStringLiteral("EditWrap"))->SetValue(100);
        if (escape) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(d.get(), &esc);
        } else {
            d->close();
        }
        EXPECT_EQ(d->result(), QDialog::Rejected) << escape;
        EXPECT_FALSE(d->isVisible()) << escape;
        EXPECT_EQ(EditorOption, options) << escape;
    }
}

// A save that fails keeps the dialog open, says so and changes no editor;
// a tab-size list with no item chosen reads as the default size.
TEST_F(FormOptionEditorTest, AFailedSaveAppliesNothingAndNoTabSizeReadsAsTheDefault)
{
    const TEditorOption options = EditorOption;
    // Read from the editor itself, because an unchanged EditorOption alone would not prove that
    // the open editor was left alone.
    const int tabSpaces = window->GetTabEditor(0)->Prop().Caret.TabSpaceCount;
    const QString blocker = QDir(GetProfileFolder()).filePath(QStringLiteral("blocker"));
    QFile b(blocker);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.close();
    // Kept so that the second half of the test can save to the proper file again. The path set
    // below lies under a plain file, so it cannot be created.
    const QString iniPath = window->Ini().FileName();
    window->Ini().SetFileName(blocker + QStringLiteral("/Vandrel.ini"));
    auto d = open();
    child<QComboBox>(*d, QStringLiteral("ComboBoxTabSize"))->setCurrentIndex(3);
    click(*d, "ButtonOk");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(EditorOption, options);
    EXPECT_EQ(window->GetTabEditor(0)->Prop().Caret.TabSpaceCount, tabSpaces);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("書き込めません"))) << messages[0].toStdString();

    window->Ini().SetFileName(iniPath);
    // Starting from 6 tells the default apart from a size that was merely left as it was.
    EditorOption.TabSize = 6;
    d = open();
    child<QComboBox>(*d, QStringLiteral("ComboBoxTabSize"))->setCurrentIndex(-1);
    click(*d, "ButtonOk");
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(EditorOption.TabSize, TEditorOption().TabSize);
    EXPECT_EQ(fromFile().TabSize, TEditorOption().TabSize);
}

TEST_F(FormOptionEditorTest, LineBreakPresetsAndTheirSwitch)
{
    auto d = open();
    auto* kutou = child<QLineEdit>(*d, QStringLiteral("EditKinKutou"));
    auto* gyoutou = child<QLineEdit>(*d, QStringLiteral("EditKinGyoutou"));
    auto* gyoumatsu = child<QLineEdit>(*d, QStringLiteral("EditKinGyouMatsu"));
    auto checked = [&] {
        // The check marks are brought up to date when the menu is about to show. It is not popped
        // up here, so the signal is sent by hand before the marks are read.
        emit d->PopupMenuKinsoku->aboutToShow();
        QStringList on;
        for (QAction* a : d->PopupMenuKinsoku->actions())
            if (a->isChecked())
                on << a->objectName();
        return on;
    };
    d->findChild<QAction*>(QStringLiteral("MenuKinLv2"))->trigger();
    EXPECT_EQ(gyoumatsu->text(), QStringLiteral("‘“（〔［｛〈《「『【￥＄$([\\{｢"));
    EXPECT_EQ(checked(), QStringList { QStringLiteral("MenuKinLv2") });
    d->findChild<QAction*>(QStringLiteral("MenuKinLv1"))->trigger();
    EXPECT_EQ(checked(), QStringList { QStringLiteral("MenuKinLv1") });
    // One added character is enough to make the texts differ from the preset just chosen.
    kutou->setText(kutou->text() + QStringLiteral("!"));
    EXPECT_EQ(checked(), QStringList()) << "texts that match no preset check nothing";

    // Switched off, the texts stay, are disabled and are still saved.
    auto* oidashi = child<QCheckBox>(*d, QStringLiteral("CheckKinOidashi"));
    oidashi->setChecked(false);
    EXPECT_FALSE(kutou->isEnabled());
    EXPECT_FALSE(gyoutou->isEnabled());
    EXPECT_FALSE(d->findChild<QWidget*>(QStringLiteral("ButtonKinsokuSet"))->isEnabled());
    // Compared with the file after OK: the disabled box must store its text although the switch
    // itself is stored as off.
    const QString saved = kutou->text();
    click(*d, "ButtonOk");
    EXPECT_FALSE(fromFile().KinOidashi);
    EXPECT_EQ(fromFile().KinKutouStr, saved);
}

TEST_F(FormOptionEditorTest, TheColourListEditsPairsBoldAndMarks)
{
    auto d = open();
    EXPECT_EQ(d->ListBoxColor->currentRow(), 0);
    // Row 0 edits colour pair 1, so the two colours are looked up in Colors[1] at the end.
    d->ColorFore->SetColor(clRed);
    d->ColorBack->SetColor(clYellow);
    d->CheckBold->setChecked(!EditorOption.Bolds);
    const bool bold = !EditorOption.Bolds;

    d->ListBoxColor->setCurrentRow(3);  // the line-break mark
    // The same check box has two roles: bold for the text rows, visible or not for the marks. Row
    // 3 sets ExtMarks[2] and the colour in Colors[4].
    EXPECT_EQ(d->CheckBold->text(), QStringLiteral("表示(&V)"));
    EXPECT_FALSE(d->ColorBack->isVisibleTo(d.get())) << "marks have no background of their own";
    EXPECT_EQ(d->CheckBold->isChecked(), EditorOption.ExtMarks[2]);
    const bool mark = !EditorOption.ExtMarks[2];
    d->CheckBold->setChecked(mark);
    d->ColorFore->SetColor(clBlue);
    d->ListBoxColor->setCurrentRow(1);
    EXPECT_EQ(d->CheckBold->text(), QStringLiteral("太字(&B)"));
    // The value was set on row 0 and is read on row 1: the text rows share one bold flag, and the
    // mark edited in between must not have changed it.
    EXPECT_EQ(d->CheckBold->isChecked(), bold);

    d->findChild<TColorPane*>(QStringLiteral("ColorHRulMark"))->SetColor(clLime);
    // "Other Color..." of a pane: the colour dialog's choice goes to the pane, a cancel changes nothing.
    auto* vback = d->findChild<TColorPane*>(QStringLiteral("ColorVRulBack"));
    // The accepted round comes first, so the colour stored at the end also proves that the
    // cancelled round did not replace it.
    for (bool accept : { true, false }) {
        SetDialogRunner([accept](QDialog& dialog) {
            auto* colours = qobject_cast<QColorDialog*>(&dialog);
            EXPECT_NE(colours, nullptr);
            // On the cancelled round the runner returns without touching the colour dialog, just
            // as if the user had dismissed it.
            if (!colours || !accept)
                return int(QDialog::Rejected);
            colours->setCurrentColor(QColor(0x12, 0x34, 0x56));
            colours->accept();
            return int(QDialog::Accepted);
        });
        emit vback->OnClickOtherBtn();
    }
    // The empty runner takes the substitute out of use again once the loop is done.
    SetDialogRunner({});
    click(*d, "ButtonOk");
    const TEditorOption stored = fromFile();
    EXPECT_EQ(stored.Colors[1], (TEditorColorPair { clRed, clYellow }));
    EXPECT_EQ(stored.Colors[4].Color, clBlue);
    EXPECT_EQ(stored.Bolds, bold);
    EXPECT_EQ(stored.ExtMarks[2], mark);
    EXPECT_EQ(stored.RulerMarkColor, clLime);
    // The chosen parts 0x12, 0x34 and 0x56 are converted to the colour type of the record before
    // they are compared.
    EXPECT_EQ(stored.RLineColor, RGBToTColor(0x12, 0x34, 0x56));
    EXPECT_EQ(EditorOption, stored);
}

TEST_F(FormOptionEditorTest, TheCommandOpensTheDialog)
{
    bool seen = false;
    // Queued first because trigger() returns only when the modal dialog has closed; rejecting it
    // from the timer is what ends the wait.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TFormOptionEditor*>(QApplication::activeModalWidget());
        seen = d != nullptr;
        if (d)
            d->reject();
    });
    TCommandCatalogue::Of(window.get())->Action(QStringLiteral("ActToolOptionEditor"))->trigger();
    EXPECT_TRUE(seen);
}

} // namespace
