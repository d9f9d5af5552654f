/*
 * Drives the window with its parts installed and checks what they add: tag and conversion
 * commands, highlighters, tag dialogs, menus, shortcuts, tool tips and file filters. Most tests
 * find an action by object name, trigger it, and read the result from the active editor or from
 * the dialog that came up. Dialogs are met by runners, set with SetDialogRunner for forms and with
 * TCoolOpenDialog::SetDialogRunner for file dialogs. A runner must be in place before the trigger
 * and be removed afterwards, as it holds references to the test's locals.
 */
#include "frame/app/formgoline.h"
#include "frame/app/mainwindowparts.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/tagcommands/tagcommands.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/base/filepickerfield.h"
#include "tagdialogs/base/tagdialogregistry.h"
#include "tagdialogs/links/linkdialogs.h"
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolButton>

namespace {

// The window as the program builds it, with all its parts.
class MainWindowPartsTest : public MainWindowTest {
protected:
    // The base SetUp asks for this while building the window, so the parts are there before a test
    // body starts.
    TFormVandrelMain::Parts windowParts() const override { return &AddMainWindowParts; }
};

TEST_F(MainWindowPartsTest, TagAndConvertCommandsWork)
{
    auto* commands = window->findChild<TTagCommands*>();
    ASSERT_NE(commands, nullptr);
    TVellEditorEx* editor = window->GetActiveEditor();
    ASSERT_NE(editor, nullptr);
    commands->Action("ActTagB")->trigger();
    EXPECT_EQ(editor->Text(), SjisString("<b></b>"));

    // The selection converted to full width; the rest stays.
    editor->SetText(cp932::fromUtf8("ab cd"));
    // Start 3 and length 2 pick "cd" out of "ab cd".
    editor->SetSelStart(ed::DocOffset(3));
    editor->SetSelLength(2);
    QAction* zen = window->findChild<QAction*>(QStringLiteral("ActEditConvZen"));
    ASSERT_NE(zen, nullptr);
    // The test does not return to the event loop, so the states for the new selection have to be
    // brought up to date by hand.
    window->UpdateCommandStates();  // as the idle work does
    zen->trigger();
    EXPECT_EQ(cp932::toUtf8(editor->Text().view()), "ab ｃｄ");
}

TEST_F(MainWindowPartsTest, EveryDocumentEditorGetsTheHtmlColours)
{
    EXPECT_NE(window->GetActiveEditor()->Highlighter(), nullptr); // the first tab
    TVellEditorEx* second = window->NewEditorTab(QStringLiteral("(無題)"), false);
    ASSERT_NE(second, nullptr);
    // Set 0 is expected for an untitled document. The comparison checks that the new tab holds the
    // very object SyntaxHighlighter(0) returns, not one of its own.
    EXPECT_EQ(second->Highlighter(), SyntaxHighlighter(0));
    EXPECT_EQ(second->Prop().Font.family(), EditorOption.FontName);
}

// Colours, keywords and HereHtml applied after start reach documents opened later.
TEST_F(MainWindowPartsTest, DocumentsOpenedAfterApplyingColoursGetTheNewHighlighter)
{
    InstallMainWindowParts(*window);
    EditorExtColors[1].Options[1] = true; // HereHtml of the Perl set
    // The apply comes before OpenFile, because the test is about a tab created afterwards: a.pl
    // must pick up set 1 with the changed option.
    ApplySyntaxColors();
    const QString path = homeDir() + QStringLiteral("/a.pl");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("print <<EOT;\r\n<b>\r\nEOT\r\n");
    f.close();
    ASSERT_TRUE(window->OpenFile(path, false));
    TVellEditorEx* editor = window->GetActiveEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Highlighter(), SyntaxHighlighter(1));
    // HereHtml belongs to the concrete class, hence the cast; a null result means a.pl got some
    // other highlighter.
    const auto* perl = dynamic_cast<const hl::PerlHighlighter*>(editor->Highlighter().get());
    ASSERT_NE(perl, nullptr);
    EXPECT_TRUE(perl->HereHtml);
}

// The tag dialogs serve the window that registered them: once it is gone,
// a tag command meets no dialog of it.
TEST_F(MainWindowPartsTest, TheTagDialogsGoWithTheWindow)
{
    EXPECT_TRUE(HasTagDialog("TFormTagTable"));
    EXPECT_TRUE(HasTagDialog("TFormTagAHref"));
    // TearDown resets the pointer again, which does nothing once it is empty.
    window.reset();
    EXPECT_FALSE(HasTagDialog("TFormTagTable"));
    EXPECT_FALSE(HasTagDialog("TFormTagAHref"));
}

} // namespace

namespace {

// Two commands on one key make Qt run neither of them.
TEST_F(MainWindowPartsTest, NoTwoCommandsShareAShortcut)
{
    QHash<QKeySequence, QString> owners;
    for (QAction* a : window->findChildren<QAction*>()) {
        for (const QKeySequence& key : a->shortcuts()) {
            if (key.isEmpty())
                continue;
            // value() gives an empty string for a key not met yet. Otherwise it holds the earlier
            // command's name, which the failure message pairs with this one.
            const QString previous = owners.value(key);
            EXPECT_TRUE(previous.isEmpty()) << key.toString().toStdString() << ": " << previous.toStdString()
                                            << " and " << a->objectName().toStdString();
            owners.insert(key, a->objectName());
        }
    }
}

} // namespace

namespace {

// Finds a menu of the menu bar by object name, which does not depend on the caption's wording.
// index is written on success only, so a caller's start value such as -1 stays when the menu is
// missing.
QMenu* topMenu(TFormVandrelMain& window, const char* objectName, int* index = nullptr)
{
    const QList<QAction*> top = window.menuBar()->actions();
    for (int i = 0; i < top.size(); ++i) {
        if (top[i]->menu() && top[i]->menu()->objectName() == QLatin1String(objectName)) {
            if (index)
                *index = i;
            return top[i]->menu();
        }
    }
    return nullptr;
}

TEST_F(MainWindowPartsTest, EditMenuFollowsTheFileMenuAndWorksOnTheActiveDocument)
{
    int edit = -1;
    QMenu* menu = topMenu(*window, "MenuEdit", &edit);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(window->menuBar()->actions().indexOf(window->MenuFile->menuAction()) + 1, edit);

    TVellEditorEx* editor = window->GetActiveEditor();
    editor->SetText(cp932::fromUtf8("漢字abc"));
    editor->SetSelStart(ed::DocOffset(0));
    // The length counts CP932 bytes: 漢字 takes two bytes a character, so 4 selects both and leaves
    // "abc".
    editor->SetSelLength(4);
    // Runs one command by name after refreshing the states, which the step before may have changed
    // through the text, the selection or the clipboard. The command must sit in the Edit menu or
    // in MenuSearch. An ASSERT in here leaves just this lambda; the steps after the call still
    // run.
    auto run = [&](const char* name) {
        QAction* a = window->findChild<QAction*>(QString::fromLatin1(name));
        window->UpdateCommandStates();  // as the idle work does
        ASSERT_TRUE(menu->actions().contains(a) || window->findChild<QMenu*>(QStringLiteral("MenuSearch"))->actions().contains(a)) << name;
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    };
    run("ActEditCut");
    EXPECT_EQ(cp932::toUtf8(editor->Text().view()), "abc");
    // The caret goes behind "abc" first, so the paste lands at the end, and the undo must then
    // take back the paste alone.
    run("ActViewGoEnd");
    run("ActEditPaste");
    EXPECT_EQ(cp932::toUtf8(editor->Text().view()), "abc漢字");
    run("ActEditUndo");
    EXPECT_EQ(cp932::toUtf8(editor->Text().view()), "abc");
    // The command is a toggle: the first run turns box selection on, the second returns to line
    // selection.
    run("ActEditSelectRect");
    EXPECT_EQ(editor->SelectionMode(), smBox);
    run("ActEditSelectRect");
    EXPECT_EQ(editor->SelectionMode(), smLine);
}

} // namespace


namespace {

// What is typed counts from 1, the caret from 0: "3" and "4" give row 2, column 3.
struct GoLineCase {
    const char* name;
    const char* line;
    const char* col;
    int row;     // expected caret row
    int column;  // expected caret column
};

// Without this GoogleTest would show the parameter as the raw bytes of the struct.
void PrintTo(const GoLineCase& c, std::ostream* os) { *os << c.name; }

class GoLineTable : public MainWindowPartsTest, public ::testing::WithParamInterface<GoLineCase> {};

TEST_P(GoLineTable, MovesTheCaretToTheLineAndColumn)
{
    const GoLineCase& c = GetParam();
    TVellEditorEx* editor = window->GetActiveEditor();
    editor->SetText(SjisString("one\r\ntwo\r\nthree\r\nfour"));
    // Starting away from the origin tells a value that was kept from one that was reset to 0 when
    // a box is left empty.
    editor->SetRowCol(1, 2);
    SetDialogRunner([&](QDialog& d) {
        auto* form = qobject_cast<TFormGoLine*>(&d);
        EXPECT_NE(form, nullptr);
        if (!form)
            return int(QDialog::Rejected);
        // The column box opens with "1" and not with the caret's own column, which would read 3
        // here.
        EXPECT_EQ(form->EditCol->text(), QStringLiteral("1"));
        form->EditLine->setText(QString::fromUtf8(c.line));
        form->EditCol->setText(QString::fromUtf8(c.col));
        form->ButtonOk->click();
        return form->result();
    });
    window->findChild<QAction*>(QStringLiteral("ActViewGoLine"))->trigger();
    SetDialogRunner({});
    EXPECT_EQ(editor->Row(), c.row);
    EXPECT_EQ(editor->Col(), c.column);
}

INSTANTIATE_TEST_SUITE_P(Table, GoLineTable,
    ::testing::Values(
        GoLineCase { "line_and_column", "3", "4", 2, 3 },
        GoLineCase { "line_only", "4", "", 3, 2 },
        GoLineCase { "column_only", "", "2", 1, 1 },
        GoLineCase { "zero_and_text_change_nothing", "0", "x", 1, 2 },
        GoLineCase { "past_the_last_line", "99", "1", 3, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

// A command or a dialog button that asks for a file; the file dialog must
// offer the filter set of that kind of file first.
struct PickerKindCase {
    const char* name;
    const char* command;
    std::function<QAbstractButton*(QDialog&)> button; // in the tag dialog; none: the command asks itself
    int kind;
};

void PrintTo(const PickerKindCase& c, std::ostream* os) { *os << c.name; }

class PickerKindTable : public MainWindowPartsTest, public ::testing::WithParamInterface<PickerKindCase> {};

TEST_P(PickerKindTable, OffersTheFiltersOfItsKind)
{
    const PickerKindCase& c = GetParam();
    QStringList filters;
    // Notes the filter and cancels, so no file is chosen. This replaces the fixture's runner until
    // TearDown clears it.
    TCoolOpenDialog::SetDialogRunner([&](TCoolOpenDialog& dialog, QFileDialog&) {
        filters << dialog.Filter;
        return int(QDialog::Rejected);
    });
    // Plays the user in the tag dialog: the click opens the file dialog within this call, so
    // filters is filled before the form is rejected. A command with no button finder must not
    // bring up a form, and fails here if it does.
    SetDialogRunner([&](QDialog& d) {
        QAbstractButton* button = c.button ? c.button(d) : nullptr;
        EXPECT_NE(button, nullptr);
        if (button)
            button->click();
        return int(QDialog::Rejected);
    });
    window->UpdateCommandStates();
    window->findChild<QAction*>(QString::fromLatin1(c.command))->trigger();
    SetDialogRunner({});
    ASSERT_EQ(filters.size(), 1);
    EXPECT_EQ(filters.first(), FilePickerFilter(c.kind));
}

// Turns a member pointer into a finder that is applied once the dialog exists. A dialog of another
// type gives null, which the runner reports as a failure.
template <class T>
std::function<QAbstractButton*(QDialog&)> buttonOf(QToolButton* T::*field)
{
    return [field](QDialog& d) -> QAbstractButton* {
        auto* form = dynamic_cast<T*>(&d);
        return form ? form->*field : nullptr;
    };
}

// The same for a picker field, where the thing to click is its inner Button.
template <class T>
std::function<QAbstractButton*(QDialog&)> ellipsisOf(TFilePickerField* T::*field)
{
    return [field](QDialog& d) -> QAbstractButton* {
        auto* form = dynamic_cast<T*>(&d);
        return form ? (form->*field)->Button : nullptr;
    };
}

// The link dialog is listed twice because two of its buttons ask for different files, kind 4 for
// the target and kind 5 for the page with anchors. The empty finder marks ActCSSLink as opening
// the file dialog directly.
INSTANTIATE_TEST_SUITE_P(Table, PickerKindTable,
    ::testing::Values(
        PickerKindCase { "picture_of_an_image", "ActTagIMG", ellipsisOf(&TFormTagIMG::EditSRC), 2 },
        PickerKindCase { "target_of_a_link", "ActTagAHref", ellipsisOf(&TFormTagAHref::EditHREF), 4 },
        PickerKindCase { "page_to_take_anchors_from", "ActTagAHref", buttonOf(&TFormTagAHref::SpeedButtonGetAncherTo), 5 },
        PickerKindCase { "style_sheet_to_link", "ActCSSLink", {}, 3 }),
    [](const auto& info) { return std::string(info.param.name); });

// What a tool tip shows: Qt takes a text that looks like markup as rich text.
QString shownTip(const QString& tip)
{
    // A raw <B> would be parsed as a tag and vanish from the result, while an escaped one comes
    // back as the characters <B>.
    return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
}

// The tag commands' tool tips name their markup, as their captions do.
TEST_F(MainWindowPartsTest, ToolTipsShowTheMarkupOfTheirCommand)
{
    TCommandCatalogue* catalogue = TCommandCatalogue::Of(window.get());
    ASSERT_NE(catalogue, nullptr);
    const struct {
        const char* action;
        const char* shown;
    } cases[] = {
        { "ActTagB", "太字(B) - <B>" },
        { "ActTagTable", "テーブル(T) - <TABLE>" },
        { "ActTagAHref", "ハイパーリンク(L) - <A HREF>" },
        { "ActTagComment", "コメント(C) - <!-- -->" },
        { "ActFileOverwriteSave", "上書き保存(S)" },
    };
    for (const auto& c : cases) {
        QAction* a = catalogue->Action(QString::fromLatin1(c.action));
        ASSERT_NE(a, nullptr) << c.action;
        EXPECT_EQ(shownTip(a->toolTip()), QString::fromUtf8(c.shown)) << c.action;
    }
    // Beyond the samples, a caption with a markup sign must have one in its shown tip too. The
    // count keeps this loop from passing when no caption has one.
    int named = 0;
    for (QAction* a : catalogue->Actions()) {
        if (!a->text().contains(u'<'))
            continue;
        ++named;
        EXPECT_TRUE(shownTip(a->toolTip()).contains(u'<')) << a->objectName().toStdString();
    }
    EXPECT_GT(named, 0);
    // The tag palette's button shows the same tip.
    bool onPalette = false;
    // The button has a tip property of its own, so it is checked apart from the action's;
    // onPalette turns a missing button into a failure.
    for (QToolButton* b : window->findChildren<QToolButton*>())
        if (b->defaultAction() == catalogue->Action(QStringLiteral("ActTagB"))) {
            onPalette = true;
            EXPECT_EQ(shownTip(b->toolTip()), QStringLiteral("太字(B) - <B>"));
        }
    EXPECT_TRUE(onPalette);
}

} // namespace
