/*
 * Drives the completion popup with key events in a shown window and checks the document text, the
 * caret and the request left behind. A request lives in shared variables: popUp() turns it from
 * pending to open and creates the popup, and type() sends the keys and expects the popup to be
 * deleted afterwards. Accepting an entry can leave a new request pending, which lets one test go
 * from element to attribute to value. The options and the dictionary are shared as well, so the
 * fixture sets them before each test and puts them back or empties them afterwards.
 */
#include "tagdialogs/completion/formautocomplete.h"

#include "foundation/fakemainform.h"
#include "foundation/options.h"
#include "foundation/tags/completionrequest.h"
#include "platform/editor/editor.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/completion/completiondictionary.h"
#include "tagdialogs/pickers/forminsert.h"
#include "tagdialogs/pickers/pickers.h"
#include "tagdialogs/tagdialogs.h"
#include "tests/support/profileenv.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

std::string U(const SjisString& s) { return cp932::toUtf8(s.view()); }

// A main window that counts the suspensions of the command keys.
class TCountingMainForm : public TFakeMainForm {
public:
    using TFakeMainForm::TFakeMainForm;
    // The popup has to suspend the command keys when it shows and give them back when it closes.
    // The tests compare the two counts to see that the calls stay paired.
    void ClearShortcuts() override { ++cleared; }
    void RestoreShortcuts() override { ++restored; }
    // The tag around the caret ("<" before it to the ">" after it).
    bool SelectTagAtCaret(bool, bool) override
    {
        TEditor* e = GetActiveEditor();
        const std::string t = e->Text().bytes();
        const std::size_t caret = std::size_t(e->SelStart().value);
        // Searches backwards from the caret for < and forwards for >. In "<table >" with the caret
        // at 3 this finds 0 and 7, and the length 7 + 1 - 0 = 8 takes in both brackets. If either
        // is missing, the selection is left alone.
        const std::size_t lt = t.rfind('<', caret);
        const std::size_t gt = t.find('>', caret);
        if (lt == std::string::npos || gt == std::string::npos)
            return false;
        e->SetSelStart(ed::DocOffset(static_cast<long long>(lt)));
        e->SetSelLength(static_cast<long long>(gt + 1 - lt));
        return true;
    }
    int cleared = 0;
    int restored = 0;
};

const char* const kDictionary =
    "x\r\n"
    "ELEMENTS\r\n"
    "!--  --\r\n"
    "table\r\n"
    "tr\r\n"
    "br\r\n"
    "END\r\n"
    "TAG TABLE\r\n"
    "ATTRI,border\r\n"
    "ATTR,align,\"left,center\"\r\n"
    "ATTRS,nowrap\r\n"
    "ATTR,bgcolor,%COLOR\r\n"
    "END,TAG\r\n";

// One document in a window, the popup owned by that window; the completion
// request and the dictionary start afresh.
class CompletionPopupTest : public ProfileFoldersTest {
protected:
    void SetUp() override
    {
        ProfileFoldersTest::SetUp();
        OpenOneDocument(m_main, m_editor, profileDir());
        // A copy of all options, taken before any is changed, so that TearDown can restore them in
        // one step.
        m_options = LumoOption;
        LumoOption.TagAutoClose = true;
        LumoOption.TagCase[1] = LumoOption.TagCase[2] = LumoOption.TagCase[3] = 1;
        ResetCompletionRequest();
        CompletionDictionary = SplitDictionaryLines(SjisString(kDictionary));
        m_window.resize(600, 300);
        // Popups are looked for among the children of this window in TearDown, and the editor sits
        // in it so that caret positions map to real screen positions.
        m_editor->setParent(&m_window);
        m_editor->resize(600, 300);
        m_window.show();
        // Key events and positions on screen need a window that is really shown, so the test stops
        // here if it does not appear.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    void TearDown() override
    {
        // A test that failed halfway can leave its popup open. It goes first, while the editor and
        // the main form it works with still exist.
        for (auto* popup : m_window.findChildren<TFormAutoComplete*>())
            delete popup;
        // A Qt parent deletes its children, but this editor is owned by the unique_ptr. Cutting
        // the link leaves a single owner.
        m_editor->setParent(nullptr);
        LumoOption = m_options;
        ResetCompletionRequest();
        CompletionDictionary.clear();
        m_main.reset();
        m_editor.reset();
        ProfileFoldersTest::TearDown();
    }
    void setText(const char* text, int caret)
    {
        m_editor->SetText(SjisString(text));
        m_editor->SetSelStart(ed::DocOffset(caret));
    }
    // The text with "|" at the caret.
    std::string text() const
    {
        // The caret is an offset in the document's bytes while the string is UTF-8. The two agree
        // as long as the documents are plain ASCII, as they are in these tests.
        std::string t = U(m_editor->Text());
        t.insert(std::size_t(m_editor->SelStart().value), "|");
        return t;
    }
    // What the idle step does for a pending request.
    TFormAutoComplete* popUp()
    {
        EXPECT_TRUE(CompletionPending);
        // Cleared before the popup opens, so that a request found pending later must come from the
        // popup itself.
        CompletionPending = false;
        CompletionOpen = true;
        return TFormAutoComplete::PopupPending(&m_window);
    }
    void type(TFormAutoComplete* popup, const char* keys, Qt::Key finish)
    {
        // The popup deletes itself when it closes. The guarded pointer turns null then, which is
        // how the end of this function can tell.
        QPointer<TFormAutoComplete> alive(popup);
        QTest::keyClicks(popup->EditComplete, QString::fromLatin1(keys));
        if (finish != Qt::Key_unknown) // the typed keys closed it
            QTest::keyClick(popup->EditComplete, finish);
        QCoreApplication::processEvents();
        // Processing events does not reliably carry out deleteLater(), so the pending deletions
        // are sent explicitly before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull());
    }

    std::unique_ptr<TCountingMainForm> m_main;
    std::unique_ptr<TEditor> m_editor;
    QWidget m_window;
    TLumoOption m_options;
};

TEST_F(CompletionPopupTest, ElementThenAttributeThenValue)
{
    setText("<", 1);
    CompletionMode = 0;
    CompletionPending = true;
    TFormAutoComplete* popup = popUp();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->width(), TFormAutoComplete::kWidth);
    EXPECT_EQ(popup->ListBoxComplete->count(), 4);
    // The panel is as high as its rows plus 6 pixels, so four entries show without scrolling.
    EXPECT_EQ(popup->PanelMain->height(), 4 * TFormAutoComplete::kRowHeight + 6);
    EXPECT_EQ(m_main->cleared, 1);

    // Space after the element: the caret inside the start tag, attribute
    // names asked for at once.
    type(popup, "TA", Qt::Key_Space);
    // The letters were typed in capitals, but the entry's own spelling is inserted in place of
    // them.
    EXPECT_EQ(text(), "<table |></table>");
    EXPECT_EQ(m_main->restored, 1);
    EXPECT_FALSE(CompletionOpen);
    EXPECT_EQ(CompletionMode, 1);
    EXPECT_EQ(U(CompletionElement), "table");

    // No request is set up here. popUp() expects the one that accepting the element with Space has
    // left pending.
    popup = popUp();
    EXPECT_EQ(popup->Candidates().size(), 4u);
    // The entries are sorted as align, bgcolor, border, nowrap, which puts border at row 2.
    EXPECT_TRUE(popup->IsBoldEntry(2)); // border, an ATTRI entry
    EXPECT_FALSE(popup->IsBoldEntry(0));
    type(popup, "al", Qt::Key_Space);
    EXPECT_EQ(text(), "<table align=\"|\"></table>");
    EXPECT_EQ(CompletionMode, 2);
    // The attribute is remembered in capitals although it was inserted in lower case.
    EXPECT_EQ(U(CompletionAttribute), "ALIGN");

    popup = popUp();
    EXPECT_EQ(popup->ListBoxComplete->count(), 2);
    type(popup, "c", Qt::Key_Return);
    // The caret stays in front of the closing quote, and no further request follows a value.
    EXPECT_EQ(text(), "<table align=\"center|\"></table>");
    EXPECT_FALSE(CompletionPending);
    // Three popups have been shown, and each suspended and restored the command keys once.
    EXPECT_EQ(m_main->cleared, 3);
    EXPECT_EQ(m_main->restored, 3);
    EXPECT_TRUE(CompletionAttrNames.empty());
}

// One run through the popup. Key_unknown as finish means that the last typed character closes the
// popup, so no further key is sent to it.
struct KeyCase {
    const char* name;
    int mode;
    const char* start; // the document, the caret at its end
    const char* keys;
    Qt::Key finish;
    const char* expected;
};

class CompletionPopupKeys : public CompletionPopupTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(CompletionPopupKeys, InsertsWhatTheKeysChose)
{
    const KeyCase& c = GetParam();
    setText(c.start, int(std::strlen(c.start)));
    // An element request needs just these two variables. For attributes,
    // PrepareAttributeCompletion reads the tag around the caret and sets the request up from it.
    if (c.mode == 0) {
        CompletionMode = 0;
        CompletionPending = true;
    } else {
        ASSERT_TRUE(PrepareAttributeCompletion(false));
    }
    type(popUp(), c.keys, c.finish);
    EXPECT_EQ(text(), c.expected);
    EXPECT_FALSE(CompletionOpen);
}

// Enter takes the matching row, so "b" gives br, and "/t" gives table, the first of two fits. A
// typed > or = instead ends the entry with the letters as they are: "tab>" leaves <tab> without an
// end tag although table would match. Escape keeps the letters too.
INSTANTIATE_TEST_SUITE_P(Keys, CompletionPopupKeys, testing::Values(
    KeyCase{"enter_closes_the_element", 0, "<", "ta", Qt::Key_Return, "<table>|</table>"},
    KeyCase{"empty_element", 0, "<", "b", Qt::Key_Return, "<br>|"},
    KeyCase{"end_tag", 0, "<", "/t", Qt::Key_Return, "</table>|"},
    KeyCase{"nothing_matches_typed_as_is", 0, "<", "/zz", Qt::Key_Return, "</zz|"},
    KeyCase{"escape_keeps_the_letters", 0, "<", "ta", Qt::Key_Escape, "<ta|"},
    KeyCase{"greater_than_closes", 0, "<", "tab>", Qt::Key_unknown, "<tab>|"},
    KeyCase{"comment_entry", 0, "<", "!", Qt::Key_Return, "<!-- | -->"},
    KeyCase{"backspace_on_empty_closes", 0, "<", "", Qt::Key_Backspace, "<|"},
    KeyCase{"boolean_attribute", 1, "<table ", "now", Qt::Key_Return, "<table nowrap|"},
    KeyCase{"equals_closes_in_attribute_mode", 1, "<table ", "x=", Qt::Key_unknown, "<table x=|"}),
    [](const testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

TEST_F(CompletionPopupTest, ArrowKeysChooseThenEnterInserts)
{
    setText("<", 1);
    CompletionMode = 0;
    CompletionPending = true;
    TFormAutoComplete* popup = popUp();
    // The rows are the comment entry, br, table and tr. End goes to 3, Up to 2, Page Up to 0 and
    // Down to 1, so Enter inserts br with nothing typed.
    QTest::keyClick(popup->EditComplete, Qt::Key_End);
    EXPECT_EQ(popup->ListBoxComplete->currentRow(), 3);
    QTest::keyClick(popup->EditComplete, Qt::Key_Up);
    QTest::keyClick(popup->EditComplete, Qt::Key_PageUp);
    EXPECT_EQ(popup->ListBoxComplete->currentRow(), 0);
    QTest::keyClick(popup->EditComplete, Qt::Key_Down);
    type(popup, "", Qt::Key_Return);
    EXPECT_EQ(text(), "<br>|");
}

TEST_F(CompletionPopupTest, PresentAttributesAreNotOfferedAgain)
{
    // Offset 16 lies after the blank that follows border=1 and before the >, where a new attribute
    // would start.
    setText("<table border=1 >", 16);
    ASSERT_TRUE(PrepareAttributeCompletion(false));
    TFormAutoComplete* popup = popUp();
    std::vector<std::string> offered;
    for (const SjisString& c : popup->Candidates())
        offered.push_back(U(c));
    EXPECT_EQ(offered, (std::vector<std::string>{"align=\"|\"", "bgcolor=\"|\"", "nowrap"}));
    type(popup, "", Qt::Key_Escape);
}

TEST_F(CompletionPopupTest, TheColourEntryOpensThePickerWithItsQuoteBoxCleared)
{
    RegisterPickerDialogs();
    QString shownClass;
    // Starts as true, so the check below passes only if the colour dialog was shown with its box
    // unticked.
    bool quoted = true;
    SetDialogRunner([&](QDialog& d) {
        shownClass = QString::fromLatin1(d.metaObject()->className());
        if (auto* colour = qobject_cast<TFormColorIns*>(&d))
            quoted = colour->CheckQuote->isChecked();
        return int(QDialog::Rejected);
    });
    // Offset 16 lies between the two quotes, so values are asked for. As the quotes are already in
    // the text, the picker must not add its own.
    setText("<table bgcolor=\"\">", 16);
    ASSERT_TRUE(PrepareAttributeCompletion(false));
    EXPECT_EQ(CompletionMode, 2);
    TFormAutoComplete* popup = popUp();
    ASSERT_EQ(popup->ListBoxComplete->count(), 1);
    type(popup, "<", Qt::Key_Return);
    EXPECT_EQ(shownClass, QStringLiteral("TFormColorIns"));
    EXPECT_FALSE(quoted);
    EXPECT_EQ(text(), "<table bgcolor=\"|\">"); // the picker was cancelled
    // The runner refers to local variables of this test and has to be removed before they go out
    // of scope.
    SetDialogRunner({});
}

TEST_F(CompletionPopupTest, F2InsertsAndOpensTheTagInItsDialog)
{
    RegisterTagDialogs();
    QString shownClass;
    SetDialogRunner([&](QDialog& d) {
        shownClass = QString::fromLatin1(d.metaObject()->className());
        return int(QDialog::Rejected);
    });
    setText("<", 1);
    CompletionMode = 0;
    CompletionPending = true;
    // F2 accepts the entry like Enter and then opens the inserted tag for re-editing. The runner
    // rejects that dialog, so the inserted text has to stay as it is.
    type(popUp(), "ta", Qt::Key_F2);
    EXPECT_EQ(U(m_editor->Text()), "<table></table>");
    EXPECT_EQ(shownClass, QStringLiteral("TFormTagTable"));
    SetDialogRunner({});
}

TEST_F(CompletionPopupTest, NothingToOfferEndsUnseen)
{
    // Two ways to have nothing to show: a missing dictionary, and one that has no block for P.
    for (const char* dictionary : {"*", kDictionary}) {
        CompletionDictionary = SplitDictionaryLines(SjisString(dictionary));
        setText("<p >", 3);
        ASSERT_TRUE(PrepareAttributeCompletion(false));
        // The popup is still there at this point because its deletion is only posted; the guarded
        // pointer shows that it has gone once the posted events are sent.
        QPointer<TFormAutoComplete> popup = popUp();
        EXPECT_FALSE(popup->isVisible());
        EXPECT_FALSE(CompletionOpen);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(popup.isNull());
        // A popup that was not shown must leave the command keys alone. The count covers both
        // rounds of the loop.
        EXPECT_EQ(m_main->cleared, 0);
    }
}

TEST_F(CompletionPopupTest, OpensUpwardsNearTheBottomOfTheScreen)
{
    const QRect work = m_window.screen()->availableGeometry();
    for (bool nearBottom : {false, true}) {
        // At 40 pixels above the lower edge of the usable area there is no room for the list below
        // the caret, while at the top there is.
        m_window.move(work.left(), nearBottom ? work.bottom() - 40 : work.top());
        QCoreApplication::processEvents();
        setText("<", 1);
        CompletionMode = 0;
        CompletionPending = true;
        TFormAutoComplete* popup = popUp();
        const QPoint caret = m_editor->viewport()->mapToGlobal(m_editor->CaretPixelPos());
        // The input line stays level with the caret in both positions. Only the list moves, below
        // the line at the top of the screen and above it near the bottom.
        EXPECT_EQ(popup->EditComplete->mapToGlobal(QPoint(0, 0)).y(), caret.y()) << nearBottom;
        EXPECT_EQ(popup->PanelMain->y() < popup->EditComplete->y(), nearBottom);
        type(popup, "", Qt::Key_Escape);
    }
}

} // namespace
