/*
 * Holds the behaviour behind the indent, date and row mark commands and behind the keys, double
 * clicks and wheel turns on an editor. InstallEditCommands creates the actions and hands them to
 * the catalogue together with fillers for the two mark submenus; these look up the active editor
 * when they run. AttachEditorHandlers sets callbacks on one editor, and they act on the editor
 * they are called with. Commands held elsewhere are reached by name through the catalogue. A key
 * handler uses up a stroke by setting the key to 0 or emptying the character, and asks for element
 * completion through shared flags.
 */
#include "frame/editcommands/editcommands.h"

#include "foundation/convert/datetimeformat.h"
#include "foundation/editoropts/editoroptions.h"
#include "foundation/options.h"
#include "foundation/tags/taginsert.h"
#include "foundation/utils.h"
#include "frame/chrome/commandstates.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "foundation/tags/completionrequest.h"
#include "platform/sys/beep.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/reedit.h"

#include <QAction>
#include <QMouseEvent>
#include <QMenu>
#include <QWheelEvent>

#include <functional>

namespace {

// The form is both the parent and the connection's context, so it frees the action and the
// callback cannot run after the form is gone. The name may be empty if the caller sets it before
// registering.
QAction* command(TFormVandrelMain& form, const char* name, const QString& caption, std::function<void()> run)
{
    auto* a = new QAction(caption, &form);
    a->setObjectName(QString::fromLatin1(name));
    QObject::connect(a, &QAction::triggered, &form, std::move(run));
    return a;
}

// Looks the command up at each call; without a catalogue, or with a name it does not know, nothing
// happens.
void trigger(TFormVandrelMain& form, const char* name)
{
    if (TCommandCatalogue* catalogue = TCommandCatalogue::Of(&form))
        if (QAction* a = catalogue->Action(QLatin1String(name)))
            a->trigger();
}

// Now as one of the date and time formats, put at the caret as plain text.
void insertNow(const QString& format)
{
    InsertSingleTag(cp932::fromUnicode(FormatDateTime(format, QDateTime::currentDateTime())), false, false, 0);
}

QString systemFormat(const char* format)
{
    return QString::fromUtf8(format);
}

// An editor that is not a TVellEditorEx fails the cast and counts as not HTML.
bool isHtml(const TEditor& editor)
{
    const auto* doc = dynamic_cast<const TVellEditorEx*>(&editor);
    return doc && doc->Fountain() == fkHTML;
}

// Tab and Shift+Tab both come through here, so the two keys use the same pair of indent functions
// and undo each other.
void indentSelection(TEditor& editor, bool indent)
{
    if (EditorOption.GijiTab)
        indent ? editor.Indent() : editor.UnIndent();
    else
        indent ? editor.TabIndent() : editor.TabUnIndent();
}

// The modifiers are matched exactly: Ctrl+Insert or Ctrl+Alt+Left leaves key unchanged for the
// editor. A stroke handled here ends with key at 0.
void editorKeyDown(TFormVandrelMain& form, TEditor& editor, int& key, Qt::KeyboardModifiers mods)
{
    const bool shift = mods & Qt::ShiftModifier;
    const bool alt = mods & Qt::AltModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    if (key == Qt::Key_Insert && !shift && !alt && !ctrl) {
        editor.SetOverWrite(!editor.OverWrite());
        key = 0;
    } else if (key == Qt::Key_Tab && shift && !ctrl && !alt && editor.Selected()) {
        // Taken here, so no Tab character follows this key stroke.
        indentSelection(editor, false);
        key = 0;
    } else if (alt && !ctrl && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        trigger(form, key == Qt::Key_Left ? "ActExtPrevTag" : "ActExtNextTag");
        key = 0;
    }
}

// Only leaves a request. The "<" stays in the character buffer of the caller, so it is still
// typed.
void requestElementCompletion()
{
    CompletionMode = 0;
    CompletionPending = true;
}

void editorKeyPress(TEditor& editor, SjisString& ch)
{
    // The Tab is emptied after indenting; otherwise it would go on as typed text while the block
    // is still selected.
    if (ch.view() == "\t" && editor.Selected()) {
        indentSelection(editor, true);
        ch.clear();
        return;
    }
    const bool completion = isHtml(editor) && LumoOption.TagAutoComp && !CompletionOpen;
    if (!completion)
        return;
    if (ch.view() == "<") {
        requestElementCompletion();
        return;
    }
    // The character alone does not tell Ctrl+Space from a plain blank, so the modifiers of the
    // last key stroke are asked.
    if (ch.view() != " " || !(editor.LastKeyModifiers() & Qt::ControlModifier))
        return;
    // At the start or the end of the text the blank is typed as usual.
    if (RequestCompletionAtCaret(editor, true))
        ch.clear();
}

// The shift keys of the last double click on an editor, seen before the
// editor handles the click.
class DblClickModifiers : public QObject {
public:
    explicit DblClickModifiers(QObject* parent) : QObject(parent) {}
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Other events leave the stored value alone, so it is still that of the double click when
        // OnDblClick runs.
        if (event->type() == QEvent::MouseButtonDblClick)
            modifiers = static_cast<QMouseEvent*>(event)->modifiers();
        // False passes the event on; the filter only watches.
        return false;
    }
};

void editorDblClick(TFormVandrelMain& form, TEditor& editor, Qt::KeyboardModifiers mods)
{
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    // Both keys together must be tested first, or the Ctrl branch would take Ctrl+Alt as well.
    if (ctrl && alt) {
        trigger(form, "ActExtTagErase");
    } else if (ctrl) {
        trigger(form, "ActExtTagSelectEx");
    } else if (alt) {
        SelectQuotedValue(editor);
    } else if (!isHtml(editor)) {
        editor.SelectWordFromCaret();
    } else {
        switch (LumoOption.TagDoubleClk) {
        case 1:
            form.SelectTagAtCaret(false, false);
            break;
        case 2:
            // The tag's text is passed on only if a tag was found and something is selected;
            // otherwise the double click ends here.
            if (form.SelectTagAtCaret(false, false) && editor.Selected())
                ModifyTagText(editor.SelText());
            break;
        case 3:
            trigger(form, "ActExtTagSelectEx");
            break;
        default:
            editor.SelectWordFromCaret();
            break;
        }
    }
}

bool editorWheel(TEditor& editor, QWheelEvent* e)
{
    const QPoint delta = e->angleDelta();
    // A sideways turn scrolls sideways, as the scroll area does it.
    if (delta.y() == 0)
        return false;
    // A negative line count stands for a whole page, and so does a turn with the left button held.
    // The page is at least one row, so the wheel moves even in a very low window.
    int step = GetWheelScrollLines();
    if (step < 0 || (e->buttons() & Qt::LeftButton))
        step = std::max(1, editor.VisibleRows());
    // Only the sign of the turn counts. From top row 100 with a step of 3, a turn towards the user
    // gives 103 and one away gives 97.
    editor.SetTopRow(editor.TopRow() + (delta.y() <= 0 ? step : -step));
    return true;
}

// The opening character at or before c and the closing one at or after it,
// found in one walk over whole characters (a "{" can be a trail byte). With
// the caret on a quote both would be that quote: the value after it is taken.
bool selectBetween(TEditor& editor, char open, char close)
{
    // The text is kept in a local because t only views its bytes.
    const SjisString text = editor.Text();
    const std::string_view t = text.view();
    const std::size_t c = std::size_t(editor.CaretOffset().value);
    std::int64_t start = -1;
    std::int64_t end = -1;
    for (std::size_t i = 0; i < t.size();) {
        const std::size_t len = SjisCharLength(t, i);
        if (len == 1) {
            // Later openings up to the caret overwrite earlier ones, so the nearest one wins.
            // start is the byte after it.
            if (i <= c && t[i] == open)
                start = std::int64_t(i) + 1;
            // The test against start keeps one quote from serving as both ends. In a="b" with the
            // caret at 2, start becomes 3, the quote at 2 is refused, and the one at 4 ends the
            // value: one byte is selected.
            if (i >= c && t[i] == close && std::int64_t(i) >= start && start >= 0) {
                end = std::int64_t(i);
                break;
            }
        }
        i += len;
    }
    if (start < 0 || end < 0) {
        sys::Beep();
        return false;
    }
    editor.SetSelStart(ed::DocOffset(start));
    editor.SetSelLength(end - start);
    return true;
}

} // namespace

bool SelectBraceBlock(TEditor& editor)
{
    return selectBetween(editor, '{', '}');
}

bool SelectQuotedValue(TEditor& editor)
{
    const char quote = LumoOption.SingleQuote ? '\'' : '"';
    return selectBetween(editor, quote, quote);
}

void UpdateMarkMenus(TEditor* editor, QMenu* setMenu, QMenu* goMenu)
{
    // The mark number is read from the data of the action, where the menu filler put it. Without
    // an editor the items are unchecked; a null menu is skipped.
    for (QMenu* menu : {setMenu, goMenu}) {
        if (!menu)
            continue;
        for (QAction* a : menu->actions()) {
            const bool on = editor && editor->HasRowMark(a->data().toInt());
            a->setChecked(on);
            // The items that set a mark stay enabled, since they can also create one that does not
            // exist yet.
            if (menu == goMenu)
                a->setEnabled(on);
        }
    }
}

// The callbacks keep a plain pointer to the form, which must therefore outlive their use. Call it
// once for an editor: a second call replaces the callbacks but leaves the first event filter
// installed.
void AttachEditorHandlers(TFormVandrelMain& form, TEditor& editor)
{
    TFormVandrelMain* f = &form;
    editor.OnKeyDown = [f](TEditor* e, int& key, Qt::KeyboardModifiers mods) { editorKeyDown(*f, *e, key, mods); };
    editor.OnKeyPress = [](TEditor* e, SjisString& ch) { editorKeyPress(*e, ch); };
    // Owned by the editor, so the pointer held by OnDblClick stays valid as long as the editor
    // does.
    auto* clicks = new DblClickModifiers(&editor);
    // Mouse events of a scroll area arrive at its viewport, so the filter has to sit there.
    editor.viewport()->installEventFilter(clicks);
    editor.OnDblClick = [f, clicks](TEditor* e) { editorDblClick(*f, *e, clicks->modifiers); };
    editor.OnMouseWheel = [](TEditor* e, QWheelEvent* w) { return editorWheel(*e, w); };
}

void InstallEditCommands(TFormVandrelMain& form, TCommandCatalogue& catalogue)
{
    TFormVandrelMain* f = &form;
    // Wraps a function on an editor into a command that asks for the active editor at each
    // trigger, and so follows a change of document. With no editor open it does nothing.
    auto onEditor = [f](void (*run)(TEditor&)) {
        return [f, run] {
            if (TEditor* e = f->GetActiveEditor())
                run(*e);
        };
    };
    QList<QAction*> actions;
    actions << command(form, "ActEditIndent", QStringLiteral("インデント(&I)"), onEditor([](TEditor& e) { e.Indent(); }));
    actions << command(form, "ActEditUnIndent", QStringLiteral("アンインデント(&U)"), onEditor([](TEditor& e) { e.UnIndent(); }));
    actions << command(form, "ActEditTabIndent", QStringLiteral("タブ インデント(&T)"), onEditor([](TEditor& e) { e.TabIndent(); }));
    actions << command(form, "ActEditTabUnIndent", QStringLiteral("タブ アンインデント(&N)"),
                       onEditor([](TEditor& e) { e.TabUnIndent(); }));

    for (int n = 1; n <= 4; ++n) {
        QAction* a = command(form, "", QStringLiteral("ユーザー定義%1で日時を挿入(&%1)").arg(n), [n] {
            // The format is read at the trigger, so a changed option works without new actions.
            insertNow(LumoOption.DateFormat[std::size_t(n)]);
        });
        a->setObjectName(QStringLiteral("ActInsertDate%1").arg(n));
        a->setData(n);
        actions << a;
    }
    actions << command(form, "ActInsertDateTime", QStringLiteral("日付と時刻の挿入(&D)"), [] {
        insertNow(systemFormat(kShortDateFormat) + QStringLiteral(" ") + systemFormat(kLongTimeFormat));
    });
    actions << command(form, "ActInsertDateLong", QStringLiteral("長い形式で日付を挿入(&L)"),
                       [] { insertNow(systemFormat(kLongDateFormat)); });
    actions << command(form, "ActInsertDateShort", QStringLiteral("短い形式で日付を挿入(&S)"),
                       [] { insertNow(systemFormat(kShortDateFormat)); });
    actions << command(form, "ActInsertTimeLong", QStringLiteral("長い形式で時刻を挿入(&O)"),
                       [] { insertNow(systemFormat(kLongTimeFormat)); });
    actions << command(form, "ActInsertTimeShort", QStringLiteral("短い形式で時刻を挿入(&H)"),
                       [] { insertNow(systemFormat(kShortTimeFormat)); });
    catalogue.RegisterActions(actions);

    // The row marks: "しおり &1" … "しおり &9" are marks 1-9, "しおり 1&0" mark 0.
    auto fillMarks = [f](QMenu* menu, bool set) {
        for (int i = 1; i <= 10; ++i) {
            const int mark = i % 10;
            QAction* a = menu->addAction(i < 10 ? QStringLiteral("しおり &%1").arg(i) : QStringLiteral("しおり 1&0"));
            // A checkable action flips its own check when chosen, whatever became of the mark; the
            // refresh before the menu opens sets it right again.
            a->setCheckable(true);
            a->setData(mark);
            QObject::connect(a, &QAction::triggered, f, [f, mark, set] {
                TEditor* e = f->GetActiveEditor();
                if (!e)
                    return;
                // A go-to item moves the caret and scrolls to it. A set item works as a switch:
                // with mark 3 on row 12, choosing it on row 12 deletes the mark, while choosing it
                // on row 20 puts it there.
                if (!set) {
                    e->GotoRowMark(mark);
                    e->ScrollCaret();
                } else if (e->HasRowMark(mark) && e->RowMarkRow(mark) == e->Row()) {
                    e->DeleteRowMark(mark);
                } else {
                    e->PutRowMark(mark, e->Row());
                }
            });
        }
        // Opening either submenu refreshes both. The catalogue is looked up at that moment, and a
        // missing one gives two null menus, which are skipped.
        QObject::connect(menu, &QMenu::aboutToShow, f, [f] {
            TCommandCatalogue* c = TCommandCatalogue::Of(f);
            UpdateMarkMenus(f->GetActiveEditor(), c ? c->Menu(QStringLiteral("MenuViewMarkSet")) : nullptr,
                            c ? c->Menu(QStringLiteral("MenuViewMarkGo")) : nullptr);
        });
    };
    catalogue.RegisterMenuFiller(QStringLiteral("MenuViewMarkSet"), [fillMarks](QMenu* m) { fillMarks(m, true); });
    catalogue.RegisterMenuFiller(QStringLiteral("MenuViewMarkGo"), [fillMarks](QMenu* m) { fillMarks(m, false); });
}
