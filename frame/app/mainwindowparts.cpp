#include "frame/app/mainwindowparts.h"

#include "foundation/editoropts/editoroptions.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "frame/tagcommands/tagcommands.h"
#include "tagdialogs/pickers/fontlists.h"
#include "tagdialogs/pickers/pickers.h"

#include <QMenuBar>

TTagCommands* InstallMainWindowParts(TFormVandrelMain& form)
{
    // Editor options, then the colours, extensions and keywords of the five sets.
    LoadEditorOptions(EditorOption);
    SetDefaultSyntaxColors();
    LoadSyntaxColors();
    ApplySyntaxColors();
    form.HTMLFountain = SyntaxHighlighter(0);
    form.PerlFountain = SyntaxHighlighter(1);
    form.JavaFountain = SyntaxHighlighter(2);
    form.CppFountain = SyntaxHighlighter(3);
    form.DelphiFountain = SyntaxHighlighter(4);
    form.DefaultWrap = EditorOption.DefaultWrap;
    form.OnSetupEditor = [](TVellEditorEx* editor) {
        ApplyEditorOptions(EditorOption, static_cast<TEditorEx*>(editor));
        SetEditorSyntax(editor, 0);
    };
    for (int i = 0; i < form.TabCount(); ++i) {
        if (TVellEditorEx* editor = form.GetTabEditor(i))
            form.OnSetupEditor(editor);
    }

    // The font lists and the colour-code and font-name insertion dialogs.
    LoadFontLists();
    RegisterPickerDialogs();

    auto* commands = new TTagCommands(&form);
    QMenuBar* bar = form.menuBar();
    QAction* before = form.MenuWindow ? form.MenuWindow->menuAction() : nullptr;
    QMenu* tags = commands->BuildTagMenu(bar);
    if (before) {
        bar->removeAction(tags->menuAction());
        bar->insertAction(before, tags->menuAction());
    }
    return commands;
}
