/*
 * Builds the menu actions that work on tags already in the document and runs them on the active
 * editor. The constructor turns one table into QActions, files them by name for Action and
 * RegisterCommands, and connects them to their handlers. A typical handler fetches the editor
 * anew, reads text and caret, asks the markupwalk functions for offsets or a rewritten string, and
 * writes a selection or replacement back. The free functions at the end gather the CSS of the
 * document's STYLE blocks and linked sheets and pass it on for selector extraction.
 */
#include "frame/tagops/tagoperations.h"

#include "frame/commands/commandcatalogue.h"

#include "foundation/codes/docflags.h"
#include "foundation/codes/textfile.h"
#include "foundation/mainform.h"
#include "foundation/options.h"
#include "foundation/tags/browser.h"
#include "foundation/tags/htmlcutter.h"
#include "foundation/tags/taginsert.h"
#include "foundation/tags/tagscan.h"
#include "foundation/tags/tagtext.h"
#include "foundation/utils.h"
#include "frame/chrome/commandstates.h"
#include "frame/tagcommands/tagcommands.h"
#include "foundation/tags/completionrequest.h"
#include "frame/tagops/markupwalk.h"
#include "platform/editor/editor.h"
#include "platform/sys/beep.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>

#include <algorithm>

using namespace tagops;

namespace {

const SjisString kCrLf("\r\n");

// Null when there is no main form or no open editor, so callers test the result before use. A
// handler that gets an editor from here may also call MainForm() without a test of its own.
TEditor* activeEditor()
{
    IMainForm* form = MainForm();
    return form ? form->GetActiveEditor() : nullptr;
}

// The hourglass while a walk over the whole text runs.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; a copy would
    // restore twice.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

long long caretOf(const TEditor& editor) { return editor.SelStart().value; }

// The start is set first because the length is counted from it.
void select(TEditor& editor, long long start, long long length)
{
    editor.SetSelStart(ed::DocOffset(start));
    editor.SetSelLength(length);
}

// A start tag whose element is closed by an end tag further on.
bool opensElement(const SjisString& piece, bool xhtml)
{
    if (!IsStartTag(piece))
        return false;
    if (xhtml && IsSelfClosed(piece))
        return false;
    return !EndTagOmitted(TagName(piece));
}

// The callback lives in a function-local static, so it is constructed on first use and can be set
// from the start-up code of another unit whatever the order of initialisation.
SelectorReEditor& selectorEditor()
{
    static SelectorReEditor e;
    return e;
}

// One row of the action table. The action field says which member of TTagOperations receives the
// QAction, and run which method it triggers; a null run stands for the two letter-case commands,
// which share one handler and are told apart by tag.
struct CommandDef {
    const char* name;
    const char* caption;
    const char* shortcut;
    int tag;
    QAction* TTagOperations::*action;
    void (TTagOperations::*run)();
};

} // namespace

void SetSelectorReEditor(SelectorReEditor editor) { selectorEditor() = std::move(editor); }
bool HasSelectorReEditor() { return bool(selectorEditor()); }

TTagOperations::TTagOperations(QWidget* owner)
    : QObject(owner)
    , m_owner(owner)
{
    using T = TTagOperations;
    static const CommandDef kCommands[] = {
        { "ActToolTagRefference", "タグ リファレンス(&R)", "Shift+F1", 0, &T::ActToolTagRefference,
            &T::ActToolTagRefferenceExecute },
        { "ActToolAutoComplete", "タグの入力補完(&M)", "", 0, &T::ActToolAutoComplete, &T::ActToolAutoCompleteExecute },
        { "ActExtTagSelect", "タグ セレクト(&S)", "Ctrl+D", 0, &T::ActExtTagSelect, &T::ActExtTagSelectExecute },
        { "ActExtTagSelectEx", "ブロック セレクト(&B)", "", 0, &T::ActExtTagSelectEx, &T::ActExtTagSelectExExecute },
        { "ActExtPrevTag", "前のタグに移動(&P)", "", 0, &T::ActExtPrevTag, &T::ActExtPrevTagExecute },
        { "ActExtNextTag", "次のタグに移動(&N)", "", 0, &T::ActExtNextTag, &T::ActExtNextTagExecute },
        { "ActExtTagRemove", "選択範囲のタグを除去(&R)", "", 0, &T::ActExtTagRemove, &T::ActExtTagRemoveExecute },
        { "ActExtTagRemoveLR", "選択範囲外側のタグを除去(&T)", "", 0, &T::ActExtTagRemoveLR,
            &T::ActExtTagRemoveLRExecute },
        { "ActExtTagErase", "キャレット位置のタグを削除(&D)", "", 0, &T::ActExtTagErase, &T::ActExtTagEraseExecute },
        { "ActExtTagRemoveComment", "コメントを解除(&C)", "", 0, &T::ActExtTagRemoveComment,
            &T::ActExtTagRemoveCommentExecute },
        { "ActExtTagToComment", "タグをコメントにする(&O)", "", 0, &T::ActExtTagToComment,
            &T::ActExtTagToCommentExecute },
        { "ActExtTagFromComment", "コメントをタグに戻す(&F)", "", 0, &T::ActExtTagFromComment,
            &T::ActExtTagFromCommentExecute },
        { "ActExtTagAutoClose", "直前のタグを閉じる(&L)", "Ctrl+Q", 0, &T::ActExtTagAutoClose,
            &T::ActExtTagAutoCloseExecute },
        { "ActExtTagUpperCase", "タグを大文字に変換(&U)", "", 1, &T::ActExtTagUpperCase, nullptr },
        { "ActExtTagLowerCase", "タグを小文字に変換(&W)", "", 0, &T::ActExtTagLowerCase, nullptr },
        { "ActToolXhtmlMode", "XHTML モード(&X)", "", 0, &T::ActToolXhtmlMode, &T::ActToolXhtmlModeExecute },
        { "ActCSSModify", "セレクタの再編集(&H)...", "Ctrl+F2", 0, &T::ActCSSModify, &T::ActCSSModifyExecute },
    };
    for (const CommandDef& c : kCommands) {
        // The owner is the parent and deletes the action. Adding the action to the owner as well
        // lets its shortcut work even when no menu shows it.
        auto* a = new QAction(QString::fromUtf8(c.caption), owner);
        a->setObjectName(QString::fromLatin1(c.name));
        a->setData(c.tag);
        if (*c.shortcut)
            a->setShortcut(QKeySequence::fromString(QString::fromLatin1(c.shortcut), QKeySequence::PortableText));
        a->setShortcutContext(Qt::WindowShortcut);
        owner->addAction(a);
        // Writes the pointer into the member the row names. Code that uses members such as
        // ActToolXhtmlMode must therefore come after this loop.
        this->*c.action = a;
        m_actions[c.name] = a;
        // Rows without a method of their own go to ActExtTagCaseExecute with the number stored by
        // setData, read when the action fires: 1 for upper case, 0 for lower.
        if (c.run)
            connect(a, &QAction::triggered, this, c.run);
        else
            connect(a, &QAction::triggered, this, [this, a] { ActExtTagCaseExecute(a->data().toInt()); });
    }
    ActToolXhtmlMode->setCheckable(true);

    // The strip commands need a selection, the reference is off with
    // RefwebUse 2, XHTML mode is ticked while the active document is in it.
    TCommandStates::Of(owner).Register({
        {{"ActExtTagRemove", "ActExtTagRemoveLR"}, TCommandStateKind::Enabled,
            [](const TCommandContext& c) { return c.selected; }},
        {{"ActToolTagRefference"}, TCommandStateKind::Enabled,
            [](const TCommandContext&) { return LumoOption.RefwebUse != 2; }},
        {{"ActToolXhtmlMode"}, TCommandStateKind::Checked,
            [](const TCommandContext& c) { return c.editor && IsXHTMLMode(*c.editor); }},
    });
}

TTagOperations::~TTagOperations() = default;

// An unknown name gives null rather than an empty entry, since find does not insert.
QAction* TTagOperations::Action(const char* name) const
{
    auto it = m_actions.find(name);
    return it == m_actions.end() ? nullptr : it->second;
}

void TTagOperations::RegisterCommands(TCommandCatalogue& catalogue)
{
    for (const auto& [name, action] : m_actions)
        catalogue.RegisterAction(action);
}

// ---- reference and completion ----------------------------------------------

void TTagOperations::ActToolTagRefferenceExecute()
{
    TEditor* editor = activeEditor();
    if (!editor)
        return;
    // The order matters: the caret is moved first, then the tag is selected from there, and the
    // reference is opened with the text selected by that step.
    StepIntoTagAtCaret(*editor);
    MainForm()->SelectTagAtCaret(true, false);
    OpenTagReferenceForTag(editor->SelText());
}

void TTagOperations::ActToolAutoCompleteExecute()
{
    if (TEditor* editor = activeEditor())
        RequestCompletionAtCaret(*editor, false);
}

// ---- selecting and moving ---------------------------------------------------

void TTagOperations::ActExtTagSelectExecute()
{
    if (MainForm())
        MainForm()->SelectTagAtCaret(false, false);
}

void TTagOperations::ActExtTagSelectExExecute()
{
    TEditor* editor = activeEditor();
    if (!editor)
        return;
    // Declared after the editor test, so the hourglass shows only when there is work to do and
    // goes away on each of the returns below.
    WaitCursor wait;
    const SjisString text = editor->Text();
    const Piece piece = PieceAt(text, caretOf(*editor));
    // The caret goes to the start of the piece before the kind of piece is known, so it ends up
    // there even when no end tag is found. A start of -1 is held at 0.
    editor->SetSelStart(ed::DocOffset(std::max<long long>(piece.start, 0)));
    const SjisString tag = text.mid(std::size_t(std::max<long long>(piece.start, 0)), std::size_t(piece.length));
    // An element that has an end tag is selected as a whole. Other pieces, such as text runs, end
    // tags and elements without an end tag, are selected alone further down.
    if (piece.isTag && opensElement(tag, IsXHTMLMode(*editor))) {
        // A start tag that is cut off or ends the text has nothing after it to search. Calling
        // back() is allowed here because opensElement has refused pieces shorter than two bytes.
        const bool reachesEnd = piece.end() >= static_cast<long long>(text.size()) || tag.view().back() != '>';
        if (reachesEnd)
            return;
        // The search starts after the start tag so that it is not counted as nested. For
        // "<b>x</b>" the end tag runs from 4 to 8, so 8 bytes are selected from 0.
        const Piece end = FindMatchingEndTag(text, piece.end(), TagName(tag), IsXHTMLMode(*editor));
        if (end.found())
            editor->SetSelLength(end.end() - piece.start);
        editor->ScrollCaret();
        return;
    }
    editor->SetSelLength(piece.length);
    editor->ScrollCaret();
}

void TTagOperations::ActExtPrevTagExecute()
{
    TEditor* editor = activeEditor();
    if (!editor)
        return;
    const long long to = PrevTagBoundary(editor->Text(), caretOf(*editor));
    // An answer of -1 means there is no boundary that way, and the caret stays where it is. Offset
    // 0 is a valid target, hence the test for 0 or more.
    if (to >= 0) {
        editor->SetSelStart(ed::DocOffset(to));
        editor->ScrollCaret();
    }
}

void TTagOperations::ActExtNextTagExecute()
{
    TEditor* editor = activeEditor();
    if (!editor)
        return;
    const long long to = NextTagBoundary(editor->Text(), caretOf(*editor));
    if (to >= 0) {
        editor->SetSelStart(ed::DocOffset(to));
        editor->ScrollCaret();
    }
}

// ---- removing ------------------------------------------------------------------

void TTagOperations::stripSelection(SjisString (*strip)(const SjisString&))
{
    // Shared by the two strip commands, which differ only in the function passed in. Without a
    // selection nothing happens.
    TEditor* editor = activeEditor();
    if (!editor || !editor->Selected())
        return;
    const SjisString before = editor->SelText();
    const SjisString after = strip(before);
    // An unchanged result is not written back, so the command makes no edit when there was no tag
    // to strip.
    if (after == before)
        return;
    editor->BeginUpdate();
    editor->SetSelText(after);
    editor->EndUpdate();
}

void TTagOperations::ActExtTagRemoveExecute()
{
    // The cast states the exact signature wanted, which picks one function if the name is
    // overloaded.
    stripSelection(static_cast<SjisString (*)(const SjisString&)>(&StripTags));
}

void TTagOperations::ActExtTagRemoveLRExecute()
{
    stripSelection(static_cast<SjisString (*)(const SjisString&)>(&StripOuterTags));
}

void TTagOperations::ActExtTagEraseExecute()
{
    TEditor* editor = activeEditor();
    if (!editor)
        return;
    // Read before SelectTagAtCaret, which moves the start of the selection to the tag.
    const long long kept = caretOf(*editor);
    if (!MainForm()->SelectTagAtCaret(false, false) || !editor->Selected())
        return;
    // Start, length and text of the piece are saved now because the deletion clears them, and all
    // three are needed afterwards to find the end tag and place the caret.
    const long long start = editor->SelStart().value;
    const long long length = editor->SelLength();
    const SjisString piece = editor->SelText();
    const bool xhtml = IsXHTMLMode(*editor);
    WaitCursor wait;
    editor->BeginUpdate();
    // The group joins the two deletions into one undo step, so a single undo brings back both the
    // start tag and its end tag. It must be closed on every path, which is why nothing returns
    // between here and endUndoGroup.
    editor->Core().model().beginUndoGroup(editor->CaretPos());
    editor->DeleteSelection();
    if (opensElement(piece, xhtml)) {
        // The text is read again after the deletion. What followed the start tag now begins at
        // start, so the search from there does not meet the deleted tag.
        const SjisString text = editor->Text();
        const Piece end = FindMatchingEndTag(text, start, TagName(piece), xhtml);
        if (end.found()) {
            select(*editor, end.start, end.length);
            editor->DeleteSelection();
        }
    }
    editor->Core().model().endUndoGroup();
    editor->EndUpdate();
    // Back to the kept offset, less what went before it: a caret that stood in
    // the deleted piece lands where the piece was.
    const long long removedBefore = std::clamp<long long>(kept - start, 0, length);
    editor->SetSelStart(ed::DocOffset(kept - removedBefore));
    editor->ScrollCaret();
}

// ---- comments ------------------------------------------------------------------

void TTagOperations::replaceInSelection(bool anyTag, SjisString (*rewrite)(const SjisString&))
{
    // Shared by the three comment commands. A selection is rewritten as it stands; without one the
    // tag at the caret is selected first, with anyTag passed on to SelectTagAtCaret, and the
    // command stops if that selects nothing.
    TEditor* editor = activeEditor();
    if (!editor)
        return;
    // Taken before a tag may be selected, so it is the user's caret, or the start of the user's
    // own selection.
    const long long kept = caretOf(*editor);
    if (!editor->Selected()) {
        if (!MainForm()->SelectTagAtCaret(true, anyTag) || !editor->Selected())
            return;
    }
    const SjisString before = editor->SelText();
    const SjisString after = rewrite(before);
    // When the rewrite changes nothing, the text is left unedited and the selection is dropped
    // instead.
    if (after != before)
        editor->SetSelText(after);
    else
        editor->CleanSelection();
    const SjisString text = editor->Text();
    // The rewrite shifts the bytes after it, so the old offset may now fall inside a double-byte
    // character or past the end. CharStartAt moves it back to a character start or holds it at the
    // end of the text.
    editor->SetSelStart(ed::DocOffset(CharStartAt(text, kept)));
    editor->ScrollCaret();
}

void TTagOperations::ActExtTagRemoveCommentExecute() { replaceInSelection(true, &RemoveCommentMarks); }
void TTagOperations::ActExtTagToCommentExecute() { replaceInSelection(false, &TagsToComments); }
void TTagOperations::ActExtTagFromCommentExecute() { replaceInSelection(true, &CommentsToTags); }

// ---- closing, letter case, XHTML ---------------------------------------------------

void TTagOperations::ActExtTagAutoCloseExecute()
{
    TEditor* editor = activeEditor();
    if (!editor)
        return;
    SjisString name;
    {
        // The inner block ends the hourglass before the beep or the insertion.
        WaitCursor wait;
        name = FindElementToClose(editor->Text(), caretOf(*editor), IsXHTMLMode(*editor));
    }
    // An empty name means that no element is open before the caret, so there is nothing to close.
    if (name.empty()) {
        sys::Beep();
        return;
    }
    // FindElementToClose gives the name as written in the start tag, and ApplyTagCase may change
    // its letter case before it goes between "</" and ">".
    InsertSingleTag(SjisString("</") + ApplyTagCase(1, name) + SjisString(">"), false, false, -1);
}

void TTagOperations::ActExtTagCaseExecute(int tag)
{
    TEditor* editor = activeEditor();
    if (!editor)
        return;
    // Saved before SelectAll, which would otherwise make the start of the document the place to
    // return to.
    const long long kept = caretOf(*editor);
    // Without a selection the command converts the whole document.
    if (!editor->Selected())
        editor->SelectAll();
    const SjisString before = editor->SelText();
    // The second argument is true for the lower-case command, whose tag is 0, and false for the
    // upper-case one.
    const SjisString after = ConvertTagCase(before, tag == 0);
    if (after != before)
        editor->SetSelText(after);
    editor->SetSelStart(ed::DocOffset(kept));
    editor->ScrollCaret();
}

void TTagOperations::ActToolXhtmlModeExecute()
{
    TEditor* editor = activeEditor();
    if (!editor)
        return;
    SetXHTMLMode(*editor, !IsXHTMLMode(*editor));
    // Qt has already flipped the checkable action by the time this runs. The tick is set from the
    // mode read back, so it follows the document and not the click; setChecked does not emit
    // triggered, so the handler is not entered again.
    ActToolXhtmlMode->setChecked(IsXHTMLMode(*editor));
}

// ---- style rules -------------------------------------------------------------------

void TTagOperations::ActCSSModifyExecute()
{
    TEditor* editor = activeEditor();
    // The editing itself is done by a callback set through SetSelectorReEditor; until one is set
    // the command does nothing.
    if (!editor || !HasSelectorReEditor())
        return;
    long long start = 0;
    long long length = 0;
    if (!FindBraceBlock(editor->Text(), caretOf(*editor), start, length)) {
        sys::Beep();
        return;
    }
    // The declarations between the braces are selected first, so the callback gets their text
    // while they are the editor's current selection.
    select(*editor, start, length);
    selectorEditor()(editor->SelText(), m_owner);
}

// ---- selectors of the document's style sheets ----------------------------------------

namespace {

// The prefix must be given in upper case, as the tag name is raised before the comparison. Only
// the beginning has to match.
bool nameBegins(const SjisString& piece, const char* prefix)
{
    return tagscan::upper(TagName(piece)).view().starts_with(prefix);
}

// The text of the style block at the hit: its text pieces and comment marks,
// up to its end tag. Answers where the walk ended.
long long readStyleBlock(const SjisString& text, long long hit, SjisString& collected)
{
    THTMLCutter cutter(text);
    // The hit is the offset of "<", so one further puts the cutter inside the STYLE tag. That tag
    // is read first and passed over, being neither text nor a comment nor the end tag.
    cutter.Position = static_cast<int>(hit + 1);
    do {
        cutter.Next(false);
        const SjisString piece = cutter.GetPiece();
        if (!cutter.IsTag) {
            collected += piece;
            continue;
        }
        const SjisString name = TagName(piece);
        // Rules wrapped in "<!--" and "-->" reach this loop as a tag piece whose name begins with
        // "!", so they are kept along with the plain text.
        if (!name.empty() && name[0] == '!')
            collected += piece;
        else if (nameBegins(piece, "/STYLE"))
            break;
    } while (!cutter.AtEnd);
    // The line break keeps the last rule of this block apart from whatever is appended next.
    collected += kCrLf;
    return cutter.Position;
}

// The style sheet a LINK tag at the hit names, when the file exists.
long long readLinkedSheet(const SjisString& text, long long hit, const QString& folder, SjisString& collected)
{
    THTMLCutter cutter(text);
    cutter.Position = static_cast<int>(hit + 1);
    // Counts the pieces read that are not a LINK tag. The walk gives up at the sixth, so a hit
    // that leads to no LINK tag costs a few steps and not a walk through the document.
    int others = 0;
    do {
        cutter.Next(false);
        const SjisString piece = cutter.GetPiece();
        if (cutter.IsTag && nameBegins(piece, "LINK")) {
            THTMLAnalyzer analyzer(piece);
            analyzer.Parse(false, true, -1);
            SjisString rel;
            SjisString href;
            const int relAt = analyzer.IndexOfName(SjisString("REL"));
            const int hrefAt = analyzer.IndexOfName(SjisString("HREF"));
            // Both attributes must be present with readable values, and the whole REL value must
            // be "stylesheet" in any letter case.
            if (relAt > 0 && hrefAt > 0 && analyzer.GetItem(1, relAt, rel) && analyzer.GetItem(1, hrefAt, href)
                && tagscan::upper(rel) == SjisString("STYLESHEET")) {
                // An address from the site root is looked up relative to the document's folder:
                // "/css/a.css" becomes "css/a.css".
                if (!href.empty() && href[0] == '/')
                    href.erase(0, 1);
                const QString path = LinkPathToFileName(href, folder);
                // The empty test comes after the slash is removed, so an address of just "/" is
                // dropped too.
                if (!href.empty() && QFileInfo(path).isFile()) {
                    // A file that exists can still fail to be read. The exception is caught here
                    // so that one such sheet does not lose the text already collected.
                    try {
                        collected.append(ReadRegularFile(path));
                        collected += kCrLf;
                    } catch (const TextFileError&) {
                        // An unreadable sheet is left out like a missing one.
                    }
                }
            }
            break;
        }
        if (++others >= 6)
            break;
    } while (!cutter.AtEnd);
    return cutter.Position;
}

} // namespace

// The STYLE blocks come first and the linked sheets after them, whatever their order in the
// document. The result is empty without an active editor.
SjisString CollectDocumentStyleText()
{
    IMainForm* form = MainForm();
    TEditor* editor = form ? form->GetActiveEditor() : nullptr;
    if (!editor)
        return {};
    const SjisString text = editor->Text();
    const QString folder = DocumentFolderOf(form->ActiveDocumentPath());
    SjisString collected;
    for (long long at = 0;;) {
        const long long hit = FindInDocument(SjisString("<STYLE"), at);
        if (hit < 0)
            break;
        // The next search starts where the block ended, but at least one byte past the hit, so the
        // same hit cannot be found again and the loop is sure to move on.
        at = std::max(readStyleBlock(text, hit, collected), hit + 1);
    }
    for (long long at = 0;;) {
        const long long hit = FindInDocument(SjisString("<LINK"), at);
        if (hit < 0)
            break;
        at = std::max(readLinkedSheet(text, hit, folder, collected), hit + 1);
    }
    return collected;
}

SjisString GetDocumentSelectors()
{
    // With AutoCSS off the answer is empty at once, with no walk over the document and no sheet
    // read from disk.
    if (!LumoOption.AutoCSS)
        return {};
    WaitCursor wait;
    return ExtractSelectors(CollectDocumentStyleText());
}
