#include "frame/app/mainwindowparts.h"

#include "frame/app/formgoline.h"

#include "foundation/convert/formsymbolconvert.h"
#include "foundation/convert/widthconv.h"
#include "foundation/mainform.h"

#include "foundation/editoropts/editoroptions.h"
#include "foundation/folders.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "frame/tagcommands/tagcommands.h"
#include "frame/tagops/tagoperations.h"
#include "tagdialogs/pickers/fontlists.h"
#include "tagdialogs/tagdialogs.h"

#include <QMenu>

#include <functional>
#include <QMenuBar>

namespace {

// The conversion commands of the selection, in a menu "変換(&V)".
QMenu* buildConvertMenu(TFormVandrelMain& form)
{
    struct Command {
        const char* name;
        const char* caption;
        TTextConversion convert;
    };
    static const Command kCommands[] = {
        { "ActEditConvLower", "小文字に変換(&L)", ConvertToLowerCase },
        { "ActEditConvUpper", "大文字に変換(&U)", ConvertToUpperCase },
        { "ActEditConvZen", "全角に変換(&Z)", ConvertToFullWidth },
        { "ActEditConvHan", "半角に変換(&H)", ConvertToHalfWidth },
        { "ActEditConvKana", "半角カナを全角に変換(&K)", ConvertHalfKanaToFull },
        { "ActEditConvHanKata", "かな以外を半角に変換(&K)", ConvertToHalfWidthExceptHiragana },
        { "ActEditConvAnkHan", "英数字・記号を半角に変換(&M)", ConvertAlnumToHalfWidth },
        { "ActEditConvHiragana", "ひらがなに変換(&H)", ConvertToHiragana },
        { "ActEditConvKatakana", "カタカナに変換(&T)", ConvertToKatakana },
    };
    auto* menu = new QMenu(QStringLiteral("変換(&V)"), &form);
    menu->setObjectName(QStringLiteral("MenuConvert"));
    QAction* symbols = menu->addAction(QStringLiteral("特殊記号を一括変換(&K)"));
    symbols->setObjectName(QStringLiteral("ActToolRelpaceSp"));
    QObject::connect(symbols, &QAction::triggered, &form, [&form] { TFormSymbolConvert::Execute(&form); });
    menu->addSeparator();
    for (const Command& c : kCommands) {
        QAction* a = menu->addAction(QString::fromUtf8(c.caption));
        a->setObjectName(QString::fromLatin1(c.name));
        const TTextConversion convert = c.convert;
        QObject::connect(a, &QAction::triggered, &form, [&form, convert] {
            if (TEditor* editor = form.GetActiveEditor())
                ConvertSelection(*editor, convert);
        });
    }
    // Enabled while there is a selection.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&form, menu] {
        TEditor* editor = form.GetActiveEditor();
        const bool selected = editor && editor->Selected();
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                a->setEnabled(selected);
    });
    return menu;
}

// The editing commands of the active document, in a menu "編集(&E)". The
// editor's own keys (Ctrl+Z, Ctrl+X, ...) stay with the editor.
QMenu* buildEditMenu(TFormVandrelMain& form)
{
    auto* menu = new QMenu(QStringLiteral("編集(&E)"), &form);
    menu->setObjectName(QStringLiteral("MenuEdit"));
    auto add = [&](const char* name, const char* caption, std::function<void(TVellEditorEx&)> run, bool needsSelection) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setProperty("needsSelection", needsSelection);
        QObject::connect(a, &QAction::triggered, &form, [&form, run] {
            if (TVellEditorEx* editor = form.GetActiveEditor())
                run(*editor);
        });
        return a;
    };
    add("ActEditUndo", "元に戻す(&U)", [](TVellEditorEx& e) { e.Undo(); }, false);
    add("ActEditRedo", "やり直し(&R)", [](TVellEditorEx& e) { e.Redo(); }, false);
    menu->addSeparator();
    add("ActEditCut", "切り取り(&T)", [&form](TVellEditorEx& e) {
        e.CutToClipboard();
        form.ExitRectSelect();
    }, true);
    add("ActEditCopy", "コピー(&C)", [&form](TVellEditorEx& e) {
        e.CopyToClipboard();
        if (EditorOption.CancelSelect)
            e.CleanSelection();
        form.ExitRectSelect();
    }, true);
    add("ActEditPaste", "貼り付け(&P)", [&form](TVellEditorEx& e) {
        e.PasteFromClipboard();
        form.ExitRectSelect();
    }, false);
    add("ActEditPasteRect", "矩形貼り付け(&B)", [&form](TVellEditorEx& e) {
        e.PasteRect();
        form.ExitRectSelect();
    }, false);
    add("ActEditDelete", "削除(&D)", [&form](TVellEditorEx& e) {
        e.DeleteSelection();
        form.ExitRectSelect();
    }, true);
    menu->addSeparator();
    QAction* box = add("ActEditSelectRect", "矩形選択(&E)", [&form](TVellEditorEx& e) {
        form.SetRectSelect(&e, e.SelectionMode() != smBox);
    }, false);
    box->setCheckable(true);
    add("ActEditSelectAll", "すべて選択(&A)", [](TVellEditorEx& e) { e.SelectAll(); }, false);
    menu->addSeparator();
    add("ActViewGoStart", "文書の先頭に移動(&T)", [](TVellEditorEx& e) {
        e.SetSelStart(ed::DocOffset(0));
        e.setFocus();
        e.ScrollCaret();
    }, false);
    add("ActViewGoEnd", "文書の最後尾に移動(&B)", [](TVellEditorEx& e) {
        e.SetSelStart(e.TextLength());
        e.setFocus();
        e.ScrollCaret();
    }, false);
    add("ActViewGoLine", "指定行に移動(&L)...", [&form](TVellEditorEx& e) { TFormGoLine::Execute(&e, &form); }, false);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&form, menu, box] {
        TVellEditorEx* editor = form.GetActiveEditor();
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            const bool needsSelection = a->property("needsSelection").toBool();
            a->setEnabled(editor && (!needsSelection || editor->Selected()));
        }
        if (editor) {
            menu->findChild<QAction*>(QStringLiteral("ActEditUndo"))->setEnabled(editor->CanUndo());
            menu->findChild<QAction*>(QStringLiteral("ActEditRedo"))->setEnabled(editor->CanRedo());
        }
        box->setChecked(editor && editor->SelectionMode() == smBox);
    });
    return menu;
}

} // namespace

void AddMainWindowParts(TFormVandrelMain& form, startup::CreationSteps& creation, startup::DestructionSteps&)
{
    creation.toolbars = [&form] { InstallMainWindowParts(form); };
    // The font lists, and the tag and insertion dialogs.
    creation.fontLists = [] {
        LoadFontLists();
        RegisterTagDialogs();
    };
    creation.editorOptions = [&form] {
        LoadEditorOptions(EditorOption, form.Ini());
        form.DefaultWrap = EditorOption.DefaultWrap;
        form.OnSetupEditor = [](TVellEditorEx* editor) {
            ApplyEditorOptions(EditorOption, static_cast<TEditorEx*>(editor));
            SetEditorSyntax(editor, 0);
        };
    };
    // The colours, extensions and keywords of the five sets.
    creation.syntaxColors = [&form] {
        SetDefaultSyntaxColors();
        LoadSyntaxColors(EditorExtColors, form.IniFree());
        ApplySyntaxColors();
    };
}

TTagCommands* InstallMainWindowParts(TFormVandrelMain& form)
{
    auto* commands = new TTagCommands(&form);
    QMenuBar* bar = form.menuBar();
    QAction* before = form.MenuWindow ? form.MenuWindow->menuAction() : nullptr;
    QMenu* tags = commands->BuildTagMenu(bar);
    // The tag operations join the re-insert and re-edit commands.
    auto* operations = new TTagOperations(&form);
    for (QAction* item : tags->actions()) {
        if (item->menu() && item->menu()->objectName() == QLatin1String("MenuTagOperations"))
            operations->AddToMenu(item->menu());
    }
    form.OnUpdateCommandStates = [operations, commands] {
        operations->UpdateCommandStates();
        commands->UpdateCommandStates();
    };
    QMenu* convert = buildConvertMenu(form);
    // The command catalogue over every command of the window: the bar item
    // lists from ToolCust.ini and the keys from Shortcut.dat.
    auto* catalogue = new TCommandCatalogue(&form);
    catalogue->RegisterActions(form.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly));
    for (const auto& [name, action] : commands->Actions())
        catalogue->RegisterAction(action);
    for (const auto& [name, action] : operations->Actions())
        catalogue->RegisterAction(action);
    catalogue->RegisterActions(convert->actions());
    bar->addMenu(convert);
    // The edit menu follows the file menu.
    QMenu* edit = buildEditMenu(form);
    const QList<QAction*> top = bar->actions();
    const int file = form.MenuFile ? int(top.indexOf(form.MenuFile->menuAction())) : -1;
    if (file >= 0 && file + 1 < top.size())
        bar->insertMenu(top[file + 1], edit);
    else
        bar->addMenu(edit);
    catalogue->RegisterActions(edit->actions());
    const QString profile = GetProfileFolder();
    catalogue->Bars.LoadToolbarCustomization(form.IniFree(), profile);
    catalogue->LoadShortcuts(profile);
    if (before) {
        for (QMenu* m : { tags, convert }) {
            bar->removeAction(m->menuAction());
            bar->insertAction(before, m->menuAction());
        }
    }
    return commands;
}
