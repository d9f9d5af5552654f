/*
 * Connects the main window's find commands, its quick-search bar and the search and replace
 * windows. InstallFindCommands builds the actions and the bar, then registers them with the
 * catalogue and the rules that enable them. The searching itself happens in the windows: FindAgain
 * and QuickSearch set a direction button there and call the window's own click handler, so menu,
 * bar and window share one search text and direction. The bar and its box are looked up by object
 * name, so QuickSearch does nothing until InstallFindCommands has run.
 */
#include "frame/find/findcommands.h"

#include "foundation/controls/historycombobox.h"
#include "frame/chrome/commandstates.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/find/formsearch.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "platform/text/cp932codec.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>

namespace {

const QString kToolbarSearch = QStringLiteral("ToolbarSearch");

// The window last used for searching, when it exists.
TFormSearch* lastUsedWindow(TFormVandrelMain& form)
{
    // When the replace window was used last but no longer exists, the plain search window is taken
    // instead; the result is null when that does not exist either.
    if (ReplaceWindowLastUsed)
        if (TFormReplace* replace = TFormReplace::Of(form, false))
            return replace;
    return TFormSearch::Of(form, false);
}

void showWindow(TFormVandrelMain& form, TFormSearch* window)
{
    // The selection is copied in only while the window is hidden, so calling the command again
    // does not overwrite a text being edited in an open window. The test has to come before
    // show(), which makes the window visible.
    TVellEditorEx* editor = form.GetActiveEditor();
    if (editor && editor->Selected() && !window->isVisible())
        window->ComboBoxSearch->setEditText(cp932::toUnicode(editor->SelText()));
    window->show();
    window->raise();
    window->activateWindow();
}

// Enter searches down, Shift+Enter up (also where Shift+Enter is the key of a
// command: the box takes that key first); a click selects the whole text.
class QuickSearchFilter : public QObject {
public:
    // The box is the parent, so the filter is deleted together with it.
    QuickSearchFilter(TFormVandrelMain& form, QLineEdit* edit) : QObject(edit), m_form(form), m_edit(edit) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_edit)
            return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
                return false;
            // Accepting the override makes Qt send the key on as an ordinary KeyPress instead of
            // triggering a shortcut. The search runs only on that KeyPress, so one press does not
            // search twice.
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            QuickSearch(m_form, !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        case QEvent::MouseButtonPress:
            // Delayed until the box has handled the press itself, which places the caret and would
            // drop a selection made now. With the box as context, the call is cancelled if the box
            // is deleted first.
            QTimer::singleShot(0, m_edit, [edit = m_edit] { edit->selectAll(); });
            return false;
        default:
            return false;
        }
    }

private:
    TFormVandrelMain& m_form;
    QLineEdit* m_edit;
};

// The form owns the action, and the object name is what the state rules in InstallFindCommands
// refer to.
QAction* command(TFormVandrelMain& form, const char* name, const char* caption, std::function<void()> run)
{
    auto* a = new QAction(QString::fromUtf8(caption), &form);
    a->setObjectName(QString::fromLatin1(name));
    QObject::connect(a, &QAction::triggered, &form, std::move(run));
    return a;
}

} // namespace

QToolBar* QuickSearchBar(const TFormVandrelMain& form)
{
    return form.findChild<QToolBar*>(kToolbarSearch);
}

QLineEdit* QuickSearchEdit(const TFormVandrelMain& form)
{
    QToolBar* bar = QuickSearchBar(form);
    return bar ? bar->findChild<QLineEdit*>(QStringLiteral("EditSearch")) : nullptr;
}

void FindAgain(TFormVandrelMain& form, bool down)
{
    // Repeating a search does not create a window: with neither one there, the command ends here.
    TFormSearch* window = lastUsedWindow(form);
    if (!window)
        return;
    if (TVellEditorEx* editor = form.GetActiveEditor())
        editor->setFocus();
    (down ? window->RadioDown : window->RadioUp)->setChecked(true);
    if (auto* replace = qobject_cast<TFormReplace*>(window))
        replace->ButtonReplaceClick();
    else
        window->ButtonSearchClick();
}

void QuickSearch(TFormVandrelMain& form, bool down)
{
    QLineEdit* edit = QuickSearchEdit(form);
    if (!edit || edit->text().isEmpty())
        return;
    // The search window is used here even if the replace window was the last one used, and it is
    // not brought to the front.
    TFormSearch* window = TFormSearch::Of(form);
    (down ? window->RadioDown : window->RadioUp)->setChecked(true);
    window->ComboBoxSearch->setEditText(edit->text());
    window->ComboBoxSearchChange();
    window->ButtonSearchClick();
}

void SaveFindWindowSettings(TFormVandrelMain& form)
{
    if (TFormSearch* find = TFormSearch::Of(form, false))
        find->SaveSettings();
    if (TFormReplace* replace = TFormReplace::Of(form, false))
        replace->SaveSettings();
}

void InstallFindCommands(TFormVandrelMain& form, TCommandCatalogue& catalogue)
{
    TFormVandrelMain* f = &form;
    QList<QAction*> actions;
    actions << command(form, "ActEditFind", "検索(&F)...", [f] { showWindow(*f, TFormSearch::Of(*f)); });
    actions << command(form, "ActEditReplace", "置換(&R)...", [f] { showWindow(*f, TFormReplace::Of(*f)); });
    actions << command(form, "ActEditFindNext", "次を検索(&N)", [f] { FindAgain(*f, true); });
    actions << command(form, "ActEditFindBack", "前を検索(&P)", [f] { FindAgain(*f, false); });
    // Only the mark's visibility changes; the find string stays as it is.
    actions << command(form, "ActEditFindMarkClear", "検索結果の強調を解除(&E)", [f] {
        if (TVellEditorEx* editor = f->GetActiveEditor())
            editor->ExMarks().FindMark().SetVisible(false);
    });

    // The quick-search bar.
    auto* bar = new QToolBar(QStringLiteral("クイック サーチ"), &form);
    bar->setObjectName(kToolbarSearch);
    auto* edit = new QLineEdit(bar);
    edit->setObjectName(QStringLiteral("EditSearch"));
    edit->setMaxLength(512);
    // A box for a word or two, not the whole width of the bar.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
    edit->installEventFilter(new QuickSearchFilter(form, edit));
    bar->addWidget(edit);
    // The quick-search actions are enabled by the box's content, so each edit has the states
    // worked out again.
    QObject::connect(edit, &QLineEdit::textChanged, &form, [f] { f->UpdateCommandStates(); });
    QAction* next = command(form, "ActQuickSearchNext", "次を検索 (クイック サーチ)", [f] { QuickSearch(*f, true); });
    QAction* back = command(form, "ActQuickSearchBack", "前を検索 (クイック サーチ)", [f] { QuickSearch(*f, false); });
    next->setIcon(QIcon::fromTheme(QStringLiteral("go-down")));
    back->setIcon(QIcon::fromTheme(QStringLiteral("go-up")));
    bar->addAction(next);
    bar->addAction(back);
    form.addToolBar(Qt::TopToolBarArea, bar);
    QAction* toggle = bar->toggleViewAction();
    toggle->setObjectName(QStringLiteral("ActViewToolbarSearch"));
    toggle->setText(QStringLiteral("クイック サーチ(&Q)"));
    actions << next << back << toggle;
    // The bar may have been hidden through its toggle, so it is shown before the box gets the
    // focus; with the old text selected, typing replaces it.
    actions << command(form, "ActEditFindBarFocus", "クイック サーチで検索(&B)", [bar, edit] {
        bar->show();
        edit->selectAll();
        edit->setFocus();
    });
    catalogue.RegisterActions(actions);

    using K = TCommandStateKind;
    TCommandStates::Of(&form).Register({
        {{"ActEditFindNext", "ActEditFindBack"}, K::Enabled, [f](const TCommandContext&) {
             // Asks for the same window as FindAgain, so the commands are disabled whenever
             // FindAgain would find no window.
             TFormSearch* window = lastUsedWindow(*f);
             return window && !window->ComboBoxSearch->currentText().isEmpty();
         }},
        {{"ActQuickSearchNext", "ActQuickSearchBack"}, K::Enabled, [edit](const TCommandContext&) {
             return !edit->text().isEmpty();
         }},
    });
    TCommandStates::Of(&form).Invalidate();
}
