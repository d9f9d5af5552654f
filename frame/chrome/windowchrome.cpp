/*
 * Creates the main window's status bar with its show and hide command, and connects the parts that
 * report through the window. Refused input travels from the active editor to the status bar, and a
 * completion request travels from the idle work to the popup list. The theme is applied by a
 * separate call because it reads the option values.
 */
#include "frame/chrome/windowchrome.h"

#include "foundation/options.h"
#include "frame/chrome/commandstates.h"
#include "frame/chrome/idlework.h"
#include "frame/chrome/statusbar.h"
#include "frame/chrome/tabmenu.h"
#include "frame/chrome/themes.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "tagdialogs/completion/formautocomplete.h"

#include <QAction>

namespace {

// Input the document's code cannot hold is told in the status bar; every
// editor that becomes active reports to it (once).
void watchActiveEditor(TFormVandrelMain& form, TStatusBarMain* bar)
{
    // Returning to a tab runs this again for the same editor; UniqueConnection then refuses a
    // second link, which would report each refusal twice. It works only with member function
    // pointers, so a lambda cannot take the slot's place.
    if (TVellEditorEx* editor = form.GetActiveEditor())
        QObject::connect(editor, &TEditor::inputRefused, bar, &TStatusBarMain::EditorInputRefused,
                         Qt::UniqueConnection);
}

} // namespace

void InstallWindowChrome(TFormVandrelMain& form)
{
    auto* bar = new TStatusBarMain(&form);
    form.setStatusBar(bar);

    auto* toggle = new QAction(QStringLiteral("ステータス バーの表示(&S)"), &form);
    toggle->setObjectName(QStringLiteral("ActViewStatusbar"));
    toggle->setCheckable(true);
    static_cast<QWidget&>(form).addAction(toggle);
    // Goes by the bar's own state, not by the action's check mark.
    QObject::connect(toggle, &QAction::triggered, &form, [bar] { bar->setVisible(bar->isHidden()); });

    TCommandStates& states = TCommandStates::Of(&form);
    QWidget* window = &form;
    states.Register({
        {{"ActViewStatusbar"}, TCommandStateKind::Checked, [window](const TCommandContext&) {
             TStatusBarMain* b = TStatusBarMain::Of(window);
             // A bar in a window that is not shown yet is not visible but also not hidden, so it
             // still counts as switched on.
             return b && !b->isHidden();
         }},
    });

    // currentChanged tells only of later switches, so an editor already active is connected here.
    watchActiveEditor(form, bar);
    QObject::connect(form.PageControlMain(), &QTabWidget::currentChanged, bar,
                     [&form, bar] { watchActiveEditor(form, bar); });

    InstallTabMenuGroups(form);
    // A pending completion request pops up its list at the caret.
    TIdleWork::Of(form).OnCompletionPopup = [&form] { TFormAutoComplete::PopupPending(&form); };
}

void ApplyWindowChromeOptions(TFormVandrelMain& form)
{
    ApplyTheme(&form, LumoOption.StyleToolbar, LumoOption.StyleMenu);
}
