/*
 * Keeps the enabled and checked states of the commands in step with the active document. Register
 * collects rules, resolve turns their command names into actions of the window, and Update
 * evaluates the rules against a single TCommandContext gathered at the start of the pass. The
 * resolved actions are kept between passes and looked up again only once something has cleared
 * m_resolved. The clipboard flag is also kept between passes, refreshed by the clipboard's own
 * signal.
 */
#include "frame/chrome/commandstates.h"

#include "foundation/mainform.h"
#include "foundation/options.h"
#include "foundation/tags/taginsert.h"
#include "frame/editor/editorex.h"
#include "frame/mainwindow/formvandrelmain.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QWidget>

namespace {

using K = TCommandStateKind;
using C = const TCommandContext&;

// The window's own rules: documents, tabs, editing, the clipboard and the
// programs named in the options. The rules of the other parts come with them.
std::vector<TCommandStateRule> windowRules()
{
    // Rules that use c.editor test it first, as it may be null. With 3 tabs, tab 0 can only move
    // right and tab 2 only left, since 2 < 2 fails. The tab >= 0 test matters when no tab is
    // active: -1 < 2 alone would enable the move. Paths in the options are read at each pass, so a
    // change shows at the next one.
    return {
        {{"ActEditUndo"}, K::Enabled, [](C c) { return c.editor && c.editor->CanUndo(); }},
        {{"ActEditRedo"}, K::Enabled, [](C c) { return c.editor && c.editor->CanRedo(); }},
        {{"ActTabNext", "ActTabPrev"}, K::Enabled, [](C c) { return c.tabs != 1; }},
        {{"ActTabShiftLeft", "ActTabMoveLeft"}, K::Enabled, [](C c) { return c.tab > 0; }},
        {{"ActTabShiftRight", "ActTabMoveRight"}, K::Enabled, [](C c) { return c.tab >= 0 && c.tab < c.tabs - 1; }},
        {{"ActFileReload"}, K::Enabled, [](C c) { return c.titled; }},
        {{"ActEditCut", "ActEditCopy", "ActEditDelete", "ActEditConvLower", "ActEditConvUpper", "ActEditConvZen",
          "ActEditConvHan", "ActEditConvKana", "ActEditConvHanKata", "ActEditConvAnkHan", "ActEditConvHiragana",
          "ActEditConvKatakana", "ActToolRelpaceSp", "ActEditIndent", "ActEditUnIndent", "ActEditTabIndent",
          "ActEditTabUnIndent"},
         K::Enabled, [](C c) { return c.selected; }},
        {{"ActEditPaste", "ActEditPasteRect"}, K::Enabled, [](C c) { return c.clipboardText; }},
        {{"ActEditSelectRect"}, K::Checked, [](C c) { return c.editor && c.editor->SelectionMode() == smBox; }},
        {{"ActViewWrap"}, K::Checked, [](C c) { return c.editor && c.editor->WordWrap(); }},
        {{"ActToolBrowseA"}, K::Enabled, [](C) { return !LumoOption.BrowserPath[1].isEmpty(); }},
        {{"ActToolBrowseB"}, K::Enabled, [](C) { return !LumoOption.BrowserPath[2].isEmpty(); }},
        {{"ActToolBrowseC"}, K::Enabled, [](C) { return !LumoOption.BrowserPath[3].isEmpty(); }},
        {{"ActToolBrowseD"}, K::Enabled, [](C) { return !LumoOption.BrowserPath[4].isEmpty(); }},
        {{"ActToolOpenA"}, K::Enabled, [](C c) { return c.titled && !LumoOption.ExtToolPath[1].isEmpty(); }},
        {{"ActToolOpenB"}, K::Enabled, [](C c) { return c.titled && !LumoOption.ExtToolPath[2].isEmpty(); }},
        {{"ActToolOpenC"}, K::Enabled, [](C c) { return c.titled && !LumoOption.ExtToolPath[3].isEmpty(); }},
        {{"ActEditFindMarkClear"}, K::Enabled, [](C c) {
             // The cast gives null both for no editor and for one of another class; either way the
             // command is disabled.
             auto* ex = dynamic_cast<TEditorEx*>(c.editor);
             return ex && ex->ExMarks().FindMark().Visible() && !ex->FindString().empty();
         }},
    };
}

} // namespace

IMainForm* MainFormOf(QWidget* window)
{
    // A cast of null gives null, so a null window also ends at the registered main window.
    if (auto* form = dynamic_cast<IMainForm*>(window))
        return form;
    return MainForm();
}

TCommandStates::TCommandStates(QWidget* window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("CommandStates"));
    // The window's own events tell when its children or actions change, see eventFilter.
    window->installEventFilter(this);
    // Asking the clipboard at every idle would ask the window system each
    // time; its content is remembered when it changes instead.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        auto refresh = [this, clipboard] {
            const QMimeData* data = clipboard->mimeData();
            m_clipboardText = data && data->hasText();
        };
        // The signal reports later changes only, so the present content is read once by hand.
        refresh();
        connect(clipboard, &QClipboard::dataChanged, this, refresh);
    }
    Register(windowRules());
}

// The window must not be null. Only direct children are searched, so the table of a window nested
// inside this one is not taken for its own.
TCommandStates& TCommandStates::Of(QWidget* window)
{
    if (auto* existing = window->findChild<TCommandStates*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new TCommandStates(window);
}

void TCommandStates::Register(std::vector<TCommandStateRule> rules)
{
    // The new entries have no actions yet; the cleared flag makes the next Update look them up.
    for (TCommandStateRule& r : rules)
        m_entries.push_back({std::move(r), {}});
    m_resolved = false;
}

bool TCommandStates::eventFilter(QObject* watched, QEvent* event)
{
    // The names are only marked stale here, because ChildAdded can arrive while the child is still
    // being constructed, before it has its object name. The filter sits on the window alone: an
    // action created under a deeper child raises no event here and needs Invalidate().
    switch (event->type()) {
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
    case QEvent::ActionAdded:
    case QEvent::ActionRemoved:
        m_resolved = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TCommandStates::resolve()
{
    // One walk over the window's objects for every name of every rule.
    QHash<QString, QAction*> byName;
    for (QAction* a : m_window->findChildren<QAction*>()) {
        // Unnamed actions are left out, and the first of several with the same name wins.
        if (!a->objectName().isEmpty() && !byName.contains(a->objectName()))
            byName.insert(a->objectName(), a);
    }
    // Actions added to the window but owned by something else are not among its descendants, so
    // they are collected separately.
    for (QAction* a : m_window->actions()) {
        if (!a->objectName().isEmpty() && !byName.contains(a->objectName()))
            byName.insert(a->objectName(), a);
    }
    for (Entry& e : m_entries) {
        e.actions.clear();
        for (const char* name : e.rule.commands) {
            // An unknown name gives null and adds nothing; a rule left without actions is passed
            // over by Update.
            if (QAction* a = byName.value(QLatin1String(name)))
                e.actions.emplace_back(a);
        }
    }
    m_resolved = true;
}

TCommandContext TCommandStates::Context() const
{
    TCommandContext c;
    c.form = MainFormOf(m_window);
    c.clipboardText = m_clipboardText;
    // Without a form the defaults stand: no editor, tab -1, no tabs.
    if (!c.form)
        return c;
    c.editor = c.form->GetActiveEditor();
    c.tab = c.form->ActiveTabIndex();
    c.tabs = c.form->TabCount();
    const QStringList& paths = c.form->DocumentPathList();
    // The range test must come before paths[c.tab], as tab may be -1.
    c.titled = c.tab >= 0 && c.tab < paths.size() && paths[c.tab] != kUntitled;
    c.selected = c.editor && c.editor->Selected();
    return c;
}

void TCommandStates::Update()
{
    if (!m_resolved)
        resolve();
    const TCommandContext c = Context();
    for (const Entry& e : m_entries) {
        if (e.actions.empty())
            continue;
        // Evaluated once per rule, however many commands share it. Where two rules of one kind
        // name the same command, the later one wins.
        const bool on = e.rule.state(c);
        for (const QPointer<QAction>& a : e.actions) {
            // The action may have been deleted since it was looked up.
            if (!a)
                continue;
            // setChecked emits toggled but not triggered, so showing a state does not run what is
            // connected to triggered.
            if (e.rule.kind == TCommandStateKind::Enabled)
                a->setEnabled(on);
            else
                a->setChecked(on);
        }
    }
}
