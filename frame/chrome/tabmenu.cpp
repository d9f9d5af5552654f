/*
 * Fills the tab context menu with the edit-mode submenu, the wrap command and, once its command
 * exists, XHTML mode. The mode table drives both directions: triggering a command sets the active
 * editor's fountain, and a command-state rule reads the fountain back to decide the tick. Commands
 * are found by object name on the form, so one that already exists is shared instead of doubled.
 */
#include "frame/chrome/tabmenu.h"

#include "frame/chrome/commandstates.h"
#include "frame/mainwindow/formvandrelmain.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <vector>

namespace {

struct Mode {
    const char* name;
    const char* caption;
    TFountainKind kind;
};
// In the menu's order.
const Mode kModes[] = {
    {"ActViewColorNone", "テキスト(&T)", fkNone},   {"ActViewColorHTML", "HTML(&H)", fkHTML},
    {"ActViewColorPerl", "Perl(&P)", fkPerl},       {"ActViewColorCpp", "C++(&C)", fkCpp},
    {"ActViewColorDelphi", "Delphi(&D)", fkDelphi}, {"ActViewColorJava", "Java(&J)", fkJava},
};

// An existing action keeps its own caption; the one passed in serves only a new action. A new one
// becomes a child of the form under its name, so the next lookup finds it.
QAction* existingOrNew(TFormVandrelMain& form, const char* name, const char* caption)
{
    if (QAction* a = form.findChild<QAction*>(QLatin1String(name)))
        return a;
    auto* a = new QAction(QString::fromUtf8(caption), &form);
    a->setObjectName(QLatin1String(name));
    static_cast<QWidget&>(form).addAction(a);  // its key works while the menus are closed
    return a;
}

} // namespace

void InstallTabMenuGroups(TFormVandrelMain& form)
{
    QMenu* tabMenu = form.PopupMenuTab;
    // Without a tab menu the function ends here, and the mode and wrap commands are not created
    // either.
    if (!tabMenu)
        return;

    auto* modeMenu = new QMenu(QStringLiteral("表示モード(&M)"), tabMenu);
    modeMenu->setObjectName(QStringLiteral("MenuTabViewColor"));
    auto* group = new QActionGroup(modeMenu);
    for (const Mode& m : kModes) {
        QAction* a = existingOrNew(form, m.name, m.caption);
        a->setCheckable(true);
        group->addAction(a);
        modeMenu->addAction(a);
        // Captured by value, because the handler runs long after the loop has ended.
        const TFountainKind kind = m.kind;
        QObject::connect(a, &QAction::triggered, &form, [&form, kind] {
            if (TVellEditorEx* editor = form.GetActiveEditor()) {
                form.SetEditorFountain(editor, kind);
                form.UpdateTabCaption(form.ActiveTabIndex());
            }
        });
    }
    // The tick shows the active document's edit mode, in this menu and in
    // every other that holds the commands.
    std::vector<TCommandStateRule> rules;
    for (const Mode& m : kModes) {
        const TFountainKind kind = m.kind;
        rules.push_back({{m.name}, TCommandStateKind::Checked, [kind](const TCommandContext& c) {
                             auto* editor = dynamic_cast<TVellEditorEx*>(c.editor);
                             // With no editor, or one of another class, the rule is false for
                             // every mode and nothing is ticked.
                             return editor && editor->Fountain() == kind;
                         }});
    }
    TCommandStates::Of(&form).Register(std::move(rules));

    QAction* wrap = existingOrNew(form, "ActViewWrap", "指定文字数で折り返す(&W)");
    wrap->setCheckable(true);
    QObject::connect(wrap, &QAction::triggered, &form, [&form] {
        if (TVellEditorEx* editor = form.GetActiveEditor())
            editor->SetWordWrap(!editor->WordWrap());
    });

    tabMenu->addMenu(modeMenu);
    tabMenu->addAction(wrap);
    // XHTML mode sits between the edit modes and wrap once its command exists.
    QObject::connect(tabMenu, &QMenu::aboutToShow, tabMenu, [&form, tabMenu, wrap] {
        // Looked up at each opening, since the command may be registered after this setup. The
        // contains test keeps a second opening from inserting it again.
        QAction* xhtml = form.findChild<QAction*>(QStringLiteral("ActToolXhtmlMode"));
        if (xhtml && !tabMenu->actions().contains(xhtml))
            tabMenu->insertAction(wrap, xhtml);
    });
}
