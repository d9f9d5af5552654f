/*
 * Drives the tag insertion commands through their actions against a live editor and compares the
 * text, caret and selection left behind. The fixture sets default options, opens one document and
 * builds the commands on a bare widget; a test then fills the editor, triggers an action by name
 * and reads the editor back. The table tests mark caret and selection inside the text, so one
 * string states the whole outcome. Dialogs, the attribute editor and the clock are process-wide
 * hooks that tests replace with callbacks, which must be cleared before the objects they capture
 * go away.
 */
#include "foundation/codes/docflags.h"
#include "foundation/fakemainform.h"
#include "foundation/options.h"
#include "foundation/tags/taginsert.h"
#include "frame/tagcommands/tagcommands.h"
#include "frame/chrome/commandstates.h"
#include "frame/commands/commandcatalogue.h"
#include "platform/editor/editor.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/commonparam.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/base/formtagdialog.h"
#include "tagdialogs/base/reedit.h"
#include "platform/sys/beep.h"
#include "tests/frame/markedtext.h"
#include "tests/support/profileenv.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTimeZone>
#include <QToolButton>
#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Test literals are UTF-8 while the editor works in CP932, so positions and lengths in these tests
// count CP932 bytes: あ takes two, an ASCII letter one.
SjisString S(const char* utf8) { return cp932::fromUtf8(utf8); }
std::string U(const SjisString& s) { return cp932::toUtf8(s.view()); }

// Global state is saved or replaced in SetUp and undone in TearDown, which also releases the
// objects in an explicit order instead of leaving it to the member order.
class TagCommandTest : public TempFoldersTest {
protected:
    void SetUp() override
    {
        TempFoldersTest::SetUp();
        // LumoOption is one global shared by the tests, so it is copied before the defaults go in;
        // in the other order the previous options would be lost.
        m_options = LumoOption;
        LumoOption = TLumoOption::Defaults();
        // This fills both pointers, and m_editor has to be set before its raw pointer is taken for
        // the flag accessors.
        OpenOneDocument(m_main, m_editor, profileDir());
        TEditor* e = m_editor.get();
        // The document flags are kept in the editor's Tag value. Through these two functions
        // SetXHTMLMode reaches the active document without being given an editor.
        SetActiveDocumentFlagsAccess([e] { return e->Tag(); }, [e](int f) { e->SetTag(f); });
        m_window = std::make_unique<QWidget>();
        m_commands = std::make_unique<TTagCommands>(m_window.get());
    }
    void TearDown() override
    {
        // The accessors hold a bare editor pointer, so they are dropped while the editor still
        // exists.
        SetActiveDocumentFlagsAccess({}, {});
        // The clock is static, so one set by a test would otherwise stay in force for the next
        // test.
        TTagCommands::SetClock({});
        // The commands were built on m_window and are therefore released before it.
        m_commands.reset();
        m_window.reset();
        m_main.reset();
        m_editor.reset();
        LumoOption = m_options;
    }

    // Looks the action up by name and triggers it as a menu choice would. A missing name is a
    // fatal failure that leaves this helper but not the calling test, because ASSERT returns from
    // the enclosing function alone.
    void run(const char* action)
    {
        QAction* a = m_commands->Action(action);
        ASSERT_NE(a, nullptr) << action;
        // As the main window does before a command can be chosen.
        TCommandStates::Of(m_window.get()).Update();
        // QAction ignores trigger() while it is disabled, so a command that the state update
        // switched off leaves the document as it was.
        a->trigger();
    }

    std::unique_ptr<markedtext::PieceMainForm> m_main;
    std::unique_ptr<TEditor> m_editor;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<TTagCommands> m_commands;
    TLumoOption m_options;
};

// One row of the insertion table. The options function may be empty, which leaves the defaults
// from SetUp in force.
struct CommandCase {
    const char* name;
    const char* action;
    bool xhtml;
    std::function<void(TLumoOption&)> options;
    const char* before;   // "[" and "]" mark the selection, "|" the caret
    const char* expected; // the same marks after the command
};

// GoogleTest finds this by argument-dependent lookup and shows the case name in a failure instead
// of the bytes of the struct.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class TagCommandTable : public TagCommandTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(TagCommandTable, InsertsTheMarkupAndPlacesTheCaret)
{
    const CommandCase& c = GetParam();
    if (c.options)
        c.options(LumoOption);
    std::string text;
    int start = 0;
    int length = 0;
    // Takes the marks out and returns where they stood: "a[xy]b" becomes "axyb" with start 1 and
    // length 2, and a lone "|" gives length 0.
    markedtext::Parse(c.before, text, start, length);
    // The bytes go in without conversion, and further down Marked applies document offsets to
    // UTF-8 text. Both steps agree because the rows are pure ASCII; a row with Japanese text would
    // shift the marks.
    m_editor->SetText(SjisString(text));
    SetXHTMLMode(c.xhtml);
    m_editor->SetSelStart(ed::DocOffset(start));
    m_editor->SetSelLength(length);
    run(c.action);
    EXPECT_EQ(markedtext::Marked(U(m_editor->Text()), m_editor->SelStart().value, m_editor->SelLength()), c.expected);
}

// Hands its argument back; the parameter type is what turns the lambda of a row into a
// std::function.
auto opt(std::function<void(TLumoOption&)> f) { return f; }

// TagCase[1] = 0 gives upper-case elements, except in XHTML mode. TagCursor 1 selects the whole
// inserted markup and 2 puts the caret behind it, while the default keeps the caret or selection
// on the content. With TagAIndent off an entity goes after the selection, so "[x]" becomes
// "x&lt;|". A block repeats the indent of its line on every line it adds, even the blank one. The
// html command inserts nothing when the tag exists: "x <HTML lang=ja> y|" ends with that tag
// selected.
INSTANTIATE_TEST_SUITE_P(Table, TagCommandTable,
    ::testing::Values(
        CommandCase { "bold_empty", "ActTagB", false, {}, "a|b", "a<b>|</b>b" },
        CommandCase { "bold_wraps_selection", "ActTagB", false, {}, "a[xy]b", "a<b>[xy]</b>b" },
        CommandCase { "bold_upper_case", "ActTagB", false, opt([](TLumoOption& o) { o.TagCase[1] = 0; }), "|",
            "<B>|</B>" },
        CommandCase { "bold_xhtml_forces_lower", "ActTagB", true, opt([](TLumoOption& o) { o.TagCase[1] = 0; }),
            "|", "<b>|</b>" },
        CommandCase { "select_whole_tags", "ActTagI", false, opt([](TLumoOption& o) { o.TagCursor = 1; }),
            "[w]", "[<i>w</i>]" },
        CommandCase { "caret_after", "ActTagU", false, opt([](TLumoOption& o) { o.TagCursor = 2; }), "[w]",
            "<u>w</u>|" },
        CommandCase { "heading_3", "ActTagH3", false, {}, "|", "<h3>|</h3>" },
        CommandCase { "font_size", "ActTagFontSize5", false, {}, "|", "<font size=\"5\">|</font>" },
        CommandCase { "single_quotes", "ActTagFontSize5", false, opt([](TLumoOption& o) { o.SingleQuote = true; }),
            "|", "<font size='5'>|</font>" },
        CommandCase { "div_center", "ActTagDivC", false, {}, "|", "<div align=\"center\">|</div>" },
        CommandCase { "p_double_right_break", "ActTagPDoubleR", false, opt([](TLumoOption& o) { o.RetPD = true; }),
            "|", "<p align=\"right\">|</p>\r\n" },
        CommandCase { "p_lone_start_tag", "ActTagP", false, {}, "a|", "a<p>|" },
        CommandCase { "p_lone_with_break", "ActTagP", false, opt([](TLumoOption& o) { o.RetP = true; }), "|",
            "<p>\r\n|" },
        CommandCase { "p_xhtml_pair", "ActTagP", true, {}, "|", "<p>|</p>" },
        CommandCase { "br", "ActTagBR", false, {}, "|", "<br>|" },
        CommandCase { "br_xhtml_break", "ActTagBR", true, opt([](TLumoOption& o) { o.RetBR = true; }), "|",
            "<br />\r\n|" },
        CommandCase { "hr", "ActTagHR", false, {}, "|", "<hr>|" },
        CommandCase { "li_end_tag", "ActTagListLI", false, {}, "|", "<li>|</li>" },
        CommandCase { "li_without_end_tag", "ActTagListLI", false, opt([](TLumoOption& o) { o.EndLI = false; }),
            "|", "<li>|" },
        CommandCase { "li_without_end_tag_break", "ActTagListLI", false,
            opt([](TLumoOption& o) {
                // Without the end tag the break from RetLI follows the item's content, not the
                // start tag, so "[x]" becomes "<li>[x]\r\n". XHTML mode keeps the end tag whatever
                // EndLI says, as the next row shows.
                o.EndLI = false;
                o.RetLI = true;
            }),
            "[x]", "<li>[x]\r\n" },
        CommandCase { "li_xhtml_keeps_end_tag", "ActTagListLI", true, opt([](TLumoOption& o) { o.EndLI = false; }),
            "|", "<li>|</li>" },
        CommandCase { "dt_dd", "ActTagListDI", false, {}, "[t]", "<dt>[t]</dt><dd></dd>" },
        CommandCase { "dt_dd_open", "ActTagListDI", false,
            opt([](TLumoOption& o) {
                // This one option drops both end tags, of dt and of dd, and RetDT then adds a
                // single break after the pair: "[t]" becomes "<dt>[t]<dd>\r\n".
                o.EndDT = false;
                o.RetDT = true;
            }),
            "[t]", "<dt>[t]<dd>\r\n" },
        CommandCase { "del_without_stamp", "ActTagDel", false, opt([](TLumoOption& o) { o.DelDate = false; }), "|",
            "<del>|</del>" },
        CommandCase { "comment", "ActTagComment", false, {}, "[c]", "<!-- [c] -->" },
        CommandCase { "php", "ActTagPHP", false, {}, "|", "<?php | ?>" },
        CommandCase { "entity_amp", "ActTagExCharAmp", false, {}, "a|", "a&amp;|" },
        CommandCase { "entity_beside_selection", "ActTagExCharLT", false, opt([](TLumoOption& o) { o.TagAIndent = false; }),
            "[x]", "x&lt;|" },
        CommandCase { "style_block", "ActTagStyle", false, opt([](TLumoOption& o) { o.TagCursor = 2; }), "|",
            "<style type=\"text/css\">\r\n<!--\r\n\r\n-->\r\n</style>\r\n|" },
        CommandCase { "javascript_xhtml", "ActTagJavaScript", true,
            opt([](TLumoOption& o) { o.TagCursor = 2; }), "|",
            "<script language=\"JavaScript\" type=\"text/javascript\">\r\n<![CDATA[\r\n\r\n// ]]>\r\n</script>\r\n|" },
        CommandCase { "vbscript_without_language", "ActTagVBScript", false,
            opt([](TLumoOption& o) {
                // Leaves out the language attribute; the type attribute stays, so the element
                // still names its script.
                o.ScriptLang = false;
                o.TagCursor = 2;
            }),
            "|", "<script type=\"text/vbscript\">\r\n<!--\r\n\r\n' -->\r\n</script>\r\n|" },
        CommandCase { "meta_script_type", "ActTagMIMEScript", false, {}, "|",
            "<meta http-equiv=\"content-script-type\" content=\"text/javascript\">|" },
        CommandCase { "indent_follows_line", "ActTagStyle", false, opt([](TLumoOption& o) { o.TagCursor = 2; }),
            "\t|", "\t<style type=\"text/css\">\r\n\t<!--\r\n\t\r\n\t-->\r\n\t</style>\r\n\t|" },
        CommandCase { "html_found_is_selected", "ActTagHtml", false, {}, "x <HTML lang=ja> y|",
            "x [<HTML lang=ja>] y" },
        CommandCase { "html_inserted_when_absent", "ActTagHtml", false, {}, "|", "<html>|</html>" }),
    [](const auto& info) { return std::string(info.param.name); });


// An entity does not replace the tag kept for reinsertion. Bold gives 7 bytes, the entity adds
// "&amp;" behind them, and the reinsert brings bold back, not a second entity.
TEST_F(TagCommandTest, ReinsertAfterAnEntityRepeatsTheLastRememberedTag)
{
    m_editor->SetText(SjisString(""));
    run("ActTagB");
    // Bold leaves the caret between its tags, at offset 3 of 7. Without this move the entity would
    // land inside the bold element.
    m_editor->SetSelStart(m_editor->TextLength());
    run("ActTagExCharAmp");
    m_commands->ActToolTagReinsertExecute();
    EXPECT_EQ(U(m_editor->Text()), "<b></b>&amp;<b></b>");
}

TEST_F(TagCommandTest, DatedChangesCarryTheLocalTimeAndOffset)
{
    // Named zones make the result independent of the machine's own zone. The three cover a
    // positive offset, a negative one (New York in January is on standard time, -05:00) and one
    // with minutes, +05:30.
    const QDateTime tokyo(QDate(2005, 4, 1), QTime(9, 30, 5), QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(DateTimeStamp(tokyo), QStringLiteral("2005-04-01T09:30:05+09:00"));
    const QDateTime ny(QDate(2005, 1, 2), QTime(23, 4, 5), QTimeZone("America/New_York"));
    EXPECT_EQ(DateTimeStamp(ny), QStringLiteral("2005-01-02T23:04:05-05:00"));
    const QDateTime kolkata(QDate(2005, 1, 2), QTime(1, 2, 3), QTimeZone("Asia/Kolkata"));
    EXPECT_EQ(DateTimeStamp(kolkata), QStringLiteral("2005-01-02T01:02:03+05:30"));

    // The time is captured by value because the clock stays installed until TearDown, when the
    // locals of this test are already gone.
    TTagCommands::SetClock([tokyo] { return tokyo; });
    m_editor->SetText(SjisString(""));
    run("ActTagIns");
    EXPECT_EQ(U(m_editor->Text()), "<ins datetime=\"2005-04-01T09:30:05+09:00\"></ins>");
    m_editor->SetText(SjisString(""));
    LumoOption.InsDate = false; // DEL follows its own option
    run("ActTagDel");
    EXPECT_EQ(U(m_editor->Text()), "<del datetime=\"2005-04-01T09:30:05+09:00\"></del>");
}

// An empty tagName means that no start tag is found: the dialog callback is not reached and the
// command beeps once instead.
struct ReEditCase {
    const char* name;
    const char* action;
    const char* before;    // "|" marks the caret
    const char* tagName;   // the element the common-attributes dialog gets; "" for none
    const char* selection; // the text selected when the dialog opens
};

void PrintTo(const ReEditCase& c, std::ostream* os) { *os << c.name; }

class ReEditCommandTable : public TagCommandTest, public ::testing::WithParamInterface<ReEditCase> {};

// The re-edit commands take the start tag at the caret; a caret just before
// a tag's "<" counts as inside it.
TEST_P(ReEditCommandTable, EditsTheStartTagAtTheCaret)
{
    const ReEditCase& c = GetParam();
    std::string text;
    int start = 0;
    int length = 0;
    markedtext::Parse(c.before, text, start, length);
    m_editor->SetText(SjisString(text));
    m_editor->SetSelStart(ed::DocOffset(start));
    std::string edited;
    std::string selected;
    // Takes the place of the common-attributes dialog. It notes the element name and the text
    // selected at that moment, then returns false, which counts as cancelling.
    SetCommonParamEditor([&](TCommonParam& p) {
        edited = U(p.TagName);
        selected = U(m_editor->SelText());
        return false;
    });
    // Muting silences the rows that expect a beep, but BeepCount still counts them.
    sys::SetBeepMuted(true);
    // The counter runs on through the whole process, so the check further down compares the
    // difference.
    const int beeps = sys::BeepCount();
    run(c.action);
    // The callback refers to locals of this test and must not outlive it.
    SetCommonParamEditor({});
    sys::SetBeepMuted(false);
    EXPECT_EQ(edited, c.tagName);
    EXPECT_EQ(selected, c.selection);
    EXPECT_EQ(sys::BeepCount() - beeps, *c.tagName ? 0 : 1);
    EXPECT_EQ(U(m_editor->Text()), text); // cancelled: nothing changes
}

// In "x|<span id=a>y" the caret at offset 1 touches the "<" and the tag is taken. In "<b>x|</b>"
// it touches a "<" too, but of an end tag, so nothing is edited. The dialog gets the name in upper
// case, SPAN for span.
INSTANTIATE_TEST_SUITE_P(Table, ReEditCommandTable,
    ::testing::Values(
        ReEditCase { "caret_inside_the_tag", "ActToolTagModify", "x<span |id=a>y", "SPAN", "<span id=a>" },
        ReEditCase { "caret_just_before_the_tag", "ActToolTagModify", "x|<span id=a>y", "SPAN", "<span id=a>" },
        ReEditCase { "caret_before_the_first_tag", "ActToolTagModifyCom", "|<em>y</em>", "EM", "<em>" },
        ReEditCase { "caret_before_an_end_tag", "ActToolTagModify", "<b>x|</b>", "", "" },
        ReEditCase { "caret_in_text", "ActToolTagModifyCom", "<b>x|y</b>", "", "" }),
    [](const auto& info) { return std::string(info.param.name); });

// Enabled states are worked out in Update, so each change of the registry is followed by one
// before the actions are looked at.
TEST_F(TagCommandTest, DialogCommandsFollowTheRegistry)
{
    QAction* form = m_commands->Action("ActTagForm");
    QAction* input = m_commands->Action("ActTagInputCheck");
    TCommandStates::Of(m_window.get()).Update();
    EXPECT_FALSE(form->isEnabled());
    EXPECT_FALSE(input->isEnabled());
    EXPECT_TRUE(m_commands->Action("ActTagDiv")->isEnabled()); // the common attributes serve it
    // One registration enables the command of that dialog alone; the input command has a different
    // dialog and stays disabled.
    RegisterTagDialog("TFormTagForm", [](QWidget* owner) { return std::make_unique<TFormTagDialog>(owner); });
    TCommandStates::Of(m_window.get()).Update();
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(input->isEnabled());
    // An empty factory takes the registration away again.
    RegisterTagDialog("TFormTagForm", {});
    TCommandStates::Of(m_window.get()).Update();
    EXPECT_FALSE(form->isEnabled());
}

TEST_F(TagCommandTest, BodyReEditsAnExistingBodyTag)
{
    int emptyDialogs = 0;
    std::string reEdited;
    // The first callback builds an empty dialog, the second receives the parsed existing tag.
    // Noting which of them ran tells insertion and re-editing apart.
    RegisterTagDialog(
        "TFormTagBodyOnly",
        [&](QWidget* owner) {
            ++emptyDialogs;
            return std::make_unique<TFormTagDialog>(owner);
        },
        [&](THTMLAnalyzer& parsed, const ReEditTarget&) { reEdited = U(parsed.Text); });
    // Answers for the dialog without showing it, so no modal loop waits for a user.
    SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); });

    m_editor->SetText(S("<html>\r\n<body bgcolor=\"white\">\r\n本文"));
    run("ActTagBody");
    EXPECT_EQ(reEdited, "<body bgcolor=\"white\">");
    EXPECT_EQ(emptyDialogs, 0);

    // Cleared so that the value from the first half cannot be mistaken for a second re-edit.
    reEdited.clear();
    m_editor->SetText(S("<html>\r\n本文"));
    run("ActTagBody");
    EXPECT_EQ(reEdited, "");
    EXPECT_EQ(emptyDialogs, 1);

    // Both callbacks capture locals by reference, so they are removed before those go out of
    // scope.
    RegisterTagDialog("TFormTagBodyOnly", {});
    SetDialogRunner({});
}

struct AddressCase {
    const char* name;
    const char* selected;
    const char* address; // what the link dialog's address edit holds when shown
};

void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

class LinkAddressTable : public TagCommandTest, public ::testing::WithParamInterface<AddressCase> {};

// The link command hands a selected address to the dialog; the prefixes are
// compared exactly.
TEST_P(LinkAddressTable, PreparesTheAddress)
{
    const AddressCase& c = GetParam();
    // A minimal link dialog with one edit, found by its object name once the layout has made it a
    // descendant of the dialog. Its text "default" survives when the command hands over no
    // address.
    RegisterTagDialog("TFormTagAHref", [](QWidget* owner) {
        auto d = std::make_unique<TFormTagDialog>(owner);
        auto* edit = new QLineEdit(QStringLiteral("default"));
        edit->setObjectName(QStringLiteral("EditHREF"));
        d->ClientLayout()->addWidget(edit);
        return d;
    });
    QString shown;
    // Runs in place of showing the dialog, after the command has prepared the fields, and reads
    // the edit at that point. Rejecting keeps the document unchanged.
    SetDialogRunner([&](QDialog& d) {
        if (auto* edit = d.findChild<QLineEdit*>(QStringLiteral("EditHREF")))
            shown = edit->text();
        return int(QDialog::Rejected);
    });
    const SjisString text = S(c.selected);
    m_editor->SetText(text);
    m_editor->SetSelStart(ed::DocOffset(0));
    // The length is in CP932 bytes, so "リンク" selects 6, and an empty text leaves nothing selected.
    m_editor->SetSelLength(std::int64_t(text.size()));
    run("ActTagAHref");
    // The runner writes to the local shown, so it is removed before the test returns.
    SetDialogRunner({});
    RegisterTagDialog("TFormTagAHref", {});
    EXPECT_EQ(shown.toStdString(), c.address);
}

INSTANTIATE_TEST_SUITE_P(Table, LinkAddressTable,
    ::testing::Values(
        AddressCase { "http", "http://example.jp/a.html", "http://example.jp/a.html" },
        AddressCase { "https", "https://example.jp/", "https://example.jp/" },
        AddressCase { "ftp", "ftp://example.jp/f", "ftp://example.jp/f" },
        AddressCase { "mailto", "mailto:a@example.jp", "mailto:a@example.jp" },
        AddressCase { "capital_prefix_is_no_address", "HTTP://example.jp/", "default" },
        AddressCase { "plain_text", "リンク", "default" },
        AddressCase { "nothing_selected", "", "default" }),
    [](const auto& info) { return std::string(info.param.name); });

// Kind 1 wraps the caret in a font element and lowers the colour's letters, "#FF0000" to
// "#ff0000". Kind 2 inserts the colour quoted with its letters unchanged.
TEST_F(TagCommandTest, ColourTextsByKind)
{
    m_editor->SetText(SjisString(""));
    m_commands->InsertColorText(SjisString("#FF0000"), 1);
    EXPECT_EQ(U(m_editor->Text()), "<font color=\"#ff0000\"></font>");
    EXPECT_EQ(U(LastInsertOpen), "<font color=\"#ff0000\">");
    m_editor->SetText(SjisString(""));
    m_commands->InsertColorText(SjisString("RED"), 2);
    EXPECT_EQ(U(m_editor->Text()), "\"RED\"");
    EXPECT_EQ(U(LastInsertOpen), "<font color=\"#ff0000\">"); // quoted colours are not remembered
    // An empty colour inserts nothing, not even a pair of quotes.
    m_commands->InsertColorText(SjisString(), 2);
    EXPECT_EQ(U(m_editor->Text()), "\"RED\"");
}

TEST_F(TagCommandTest, DialogCommandsDoNothingWithoutADialog)
{
    m_editor->SetText(S("本文"));
    // (A window of an earlier test may have registered the program's dialogs.)
    for (const char* dialog : { "TFormTagForm", "TFormTagTable", "TFormTagInput", "TFormTagAHref", "TFormTagBodyOnly" })
        RegisterTagDialog(dialog, {});
    // With no dialog registered these commands must leave the text alone, whether they are
    // disabled by the state update in run() or give up by themselves.
    for (const char* name : { "ActTagForm", "ActTagTable", "ActTagInputTextBox", "ActTagAHref", "ActTagBody" })
        run(name);
    EXPECT_EQ(U(m_editor->Text()), "本文");
}

TEST_F(TagCommandTest, SpanAsksTheCommonAttributesAndCancelInsertsNothing)
{
    m_editor->SetText(SjisString(""));
    SetCommonParamEditor([](TCommonParam& p) {
        EXPECT_EQ(p.TagName, SjisString("SPAN"));
        return false;
    });
    run("ActTagSpan");
    EXPECT_EQ(U(m_editor->Text()), "");
    // The callback fills the parameters in place and returns true for OK; what it sets becomes the
    // attributes of the inserted span.
    SetCommonParamEditor([](TCommonParam& p) {
        p.UseClass = true;
        p.ClassAttr = SjisString("note");
        return true;
    });
    run("ActTagSpan");
    EXPECT_EQ(U(m_editor->Text()), "<span class=\"note\"></span>");
    SetCommonParamEditor({});
}

TEST_F(TagCommandTest, FindInDocumentIgnoresCaseAndWidth)
{
    m_editor->SetText(S("あ<ｈｔｍｌ><Head>"));
    // The result is a byte offset from 0: あ takes bytes 0 and 1, so the "<" is at 2. The
    // half-width, upper-case search text matches full-width, lower-case letters.
    EXPECT_EQ(FindInDocument(SjisString("<HTML"), 0), 2);
    // The "<" at 2, four full-width letters in bytes 3 to 10 and the ">" at 11 put the next tag at
    // 12. A search from 13 starts past its "<" and finds nothing, hence -1.
    EXPECT_EQ(FindInDocument(SjisString("<head"), 0), 12);
    EXPECT_EQ(FindInDocument(SjisString("<head"), 13), -1);
    EXPECT_EQ(FindInDocument(SjisString("<body"), 0), -1);
}

TEST_F(TagCommandTest, EveryCommandHasItsShortcutAndName)
{
    EXPECT_EQ(m_commands->Action("ActTagB")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+B")));
    EXPECT_EQ(m_commands->Action("ActTagH1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+1")));
    EXPECT_EQ(m_commands->Action("ActTagExCharLT")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Comma));
    EXPECT_EQ(m_commands->Action("ActTagPDouble")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return));
    // A heading action carries its level as data, while the div action carries -1.
    EXPECT_EQ(m_commands->Action("ActTagH4")->data().toInt(), 4);
    EXPECT_EQ(m_commands->Action("ActTagDiv")->data().toInt(), -1);
}

} // namespace

namespace {

// A colour picked from a palette closes every menu it was opened through.
TEST_F(TagCommandTest, PickingAPaletteColourClosesTheMenus)
{
    // The two submenus the tag commands fill, under one menu as in the menu bar.
    auto* catalogue = new TCommandCatalogue(m_window.get());
    // Registers the functions that fill the submenus; Filler below looks them up by name and each
    // is called at once on a new menu.
    m_commands->RegisterCommands(*catalogue);
    QMenu top;
    QMenu* tags = &top;
    catalogue->Filler(QStringLiteral("MenuCntFontSize"))(tags->addMenu(QStringLiteral("sizes")));
    catalogue->Filler(QStringLiteral("MenuCntColor"))(tags->addMenu(QStringLiteral("codes")));
    for (const char* name : { "MenuCntFontColorPalette", "TBXColorPalette1" }) {
        SCOPED_TRACE(name);
        // findChild searches all levels below, so the palette may sit at any depth under the
        // submenu that holds it.
        QMenu* colours = tags->findChild<QMenu*>(QString::fromLatin1(name));
        ASSERT_NE(colours, nullptr);
        QList<QMenu*> chain;
        // Climbs from the palette to the outermost menu. Prepending leaves the list outermost
        // first, and the loop ends at top, which has no parent.
        for (QMenu* m = colours; m; m = qobject_cast<QMenu*>(m->parentWidget()))
            chain.prepend(m);
        ASSERT_EQ(chain.first(), tags);
        // Opened from the outside in, as a user would reach the palette; the events are processed
        // so that one menu is up before the next opens.
        for (QMenu* m : chain) {
            m->popup(QPoint(10, 10));
            QApplication::processEvents();
        }
        // Without this check a menu that did not open would pass the test for being closed below.
        for (QMenu* m : chain)
            ASSERT_TRUE(m->isVisible()) << m->title().toStdString();
        m_editor->SetText(SjisString(""));
        // value(1) yields a null pointer when there are fewer than two cells, which the next line
        // catches.
        QToolButton* cell = colours->findChildren<QToolButton*>().value(1);
        ASSERT_NE(cell, nullptr);
        QTest::mouseClick(cell, Qt::LeftButton);
        QApplication::processEvents();
        for (QMenu* m : chain)
            EXPECT_FALSE(m->isVisible()) << m->title().toStdString();
        // Shows that the click really picked a colour and did not just dismiss the menus.
        EXPECT_FALSE(m_editor->Text().empty());
    }
}

} // namespace
