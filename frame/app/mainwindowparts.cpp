/*
 * Ties the separate subsystems into the main window's creation and destruction steps and builds
 * its commands, menus and bars. AddMainWindowParts only stores functions; their work is done when
 * the steps run. The toolbar step leads to InstallMainWindowParts, which gathers the actions in
 * one catalogue, builds the menus and bars from it and then loads the shortcut keys. The stored
 * functions hold the form by reference, so the form has to outlive them.
 */
#include "frame/app/mainwindowparts.h"

#include "frame/app/formgoline.h"
#include "frame/chrome/statusbar.h"
#include "images/formpictureview.h"
#include "images/pictureplugins.h"

#include "foundation/convert/formsymbolconvert.h"
#include "foundation/convert/widthconv.h"
#include "foundation/mainform.h"
#include "foundation/picture.h"

#include "foundation/editoropts/editoroptions.h"
#include "foundation/controls/filedialogs/filedialogs.h"
#include "foundation/folders.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/commands/imagelist.h"
#include "frame/commands/menutree.h"
#include "frame/customize/customizecommands.h"
#include "frame/bars/mainbars.h"
#include "frame/editcommands/editcommands.h"
#include "frame/find/findcommands.h"
#include "frame/linkcheck/linkcheckpages.h"
#include "frame/usertags/usertags.h"
#include "frame/bookmarks/bookmarks.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "frame/mainwindow/windowstate.h"
#include "frame/sidebar/sidebar.h"
#include "frame/tagcommands/tagcommands.h"
#include "frame/tagops/tagoperations.h"
#include "frame/tools/formtips.h"
#include "frame/tools/toolcommands.h"
#include "tagdialogs/css/formcssinsert.h"
#include "tagdialogs/pickers/fontlists.h"
#include "tagdialogs/forms/inputdialog.h"
#include "tagdialogs/links/linkdialogs.h"
#include "tagdialogs/tagdialogs.h"
#include "frame/options/applyoptions.h"

#include <QTreeView>
#include <QAction>
#include <QTimer>

#include <functional>

namespace {

// The conversion commands of the selection.
QList<QAction*> createConvertCommands(TFormVandrelMain& form)
{
    // One row per command: the action's object name, its UTF-8 caption and the function that
    // converts the text.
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
    QList<QAction*> actions;
    auto* symbols = new QAction(QStringLiteral("特殊記号を一括変換(&K)"), &form);
    symbols->setObjectName(QStringLiteral("ActToolRelpaceSp"));
    // This command opens a dialog on the whole form, so unlike those in the loop it does not get
    // the needsSelection property.
    QObject::connect(symbols, &QAction::triggered, &form, [&form] { TFormSymbolConvert::Execute(&form); });
    actions << symbols;
    for (const Command& c : kCommands) {
        auto* a = new QAction(QString::fromUtf8(c.caption), &form);
        a->setObjectName(QString::fromLatin1(c.name));
        a->setProperty("needsSelection", true);
        // The function pointer is copied, so that the handler does not depend on the loop
        // variable.
        const TTextConversion convert = c.convert;
        QObject::connect(a, &QAction::triggered, &form, [&form, convert] {
            // The editor is looked up at each trigger, not when the action is made, so the command
            // works on the document active at that moment and does nothing when there is none.
            if (TEditor* editor = form.GetActiveEditor())
                ConvertSelection(*editor, convert);
        });
        actions << a;
    }
    return actions;
}

// The editing commands of the active document.
QList<QAction*> createEditCommands(TFormVandrelMain& form)
{
    QList<QAction*> actions;
    // Makes one action owned by the form. Its handler fetches the active editor at each trigger,
    // so run gets a valid reference and is skipped when no document is active. The action is
    // returned for callers that have more to set, as the rectangle selection does.
    auto add = [&](const char* name, const char* caption, std::function<void(TVellEditorEx&)> run, bool needsSelection) {
        auto* a = new QAction(QString::fromUtf8(caption), &form);
        a->setObjectName(QString::fromLatin1(name));
        a->setProperty("needsSelection", needsSelection);
        // run is captured by value because the handler lives on after this function has returned.
        QObject::connect(a, &QAction::triggered, &form, [&form, run] {
            if (TVellEditorEx* editor = form.GetActiveEditor())
                run(*editor);
        });
        actions << a;
        return a;
    };
    add("ActEditUndo", "元に戻す(&U)", [](TVellEditorEx& e) { e.Undo(); }, false);
    add("ActEditRedo", "やり直し(&R)", [](TVellEditorEx& e) { e.Redo(); }, false);
    add("ActEditCut", "切り取り(&T)", [&form](TVellEditorEx& e) {
        // The cut comes before ExitRectSelect, so that it still works in the selection mode the
        // user chose; the commands below keep the same order.
        e.CutToClipboard();
        form.ExitRectSelect();
    }, true);
    add("ActEditCopy", "コピー(&C)", [&form](TVellEditorEx& e) {
        e.CopyToClipboard();
        // Clearing the selection has to follow the copy, which needs it.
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
    QAction* box = add("ActEditSelectRect", "矩形選択(&E)", [&form](TVellEditorEx& e) {
        // A toggle: in smBox mode the argument is false and switches the mode off, in another mode
        // it is true. The editor's own mode decides, not the check mark of the action.
        form.SetRectSelect(&e, e.SelectionMode() != smBox);
    }, false);
    box->setCheckable(true);
    add("ActEditSelectAll", "すべて選択(&A)", [](TVellEditorEx& e) { e.SelectAll(); }, false);
    add("ActViewGoStart", "文書の先頭に移動(&T)", [](TVellEditorEx& e) {
        // The caret is moved before ScrollCaret, which would otherwise scroll to the old position.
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
    return actions;
}

} // namespace

// Fills the step slots without running them. Where an earlier function has to be kept (quitState,
// freeLists, applyOptions), it is captured by value before the slot is overwritten; calling
// through the slot itself would make the new function call itself without end. The other slots
// assigned here lose what they held.
void AddMainWindowParts(TFormVandrelMain& form, startup::CreationSteps& creation, startup::DestructionSteps& destruction)
{
    // The find and replace windows' options go into the main ini before it is written.
    destruction.quitState = [&form, quit = destruction.quitState] {
        SaveFindWindowSettings(form);
        if (quit)
            quit();
    };
    // An open tips window is closed (and keeps its tip in the main ini).
    destruction.freeLists = [free = destruction.freeLists] {
        CloseTipsWindow();
        if (free)
            free();
    };
    // A plug-in that fails to load is told in the status bar once it is there.
    creation.picturePlugins = [&form] {
        // The zero timer holds the message back until the event loop runs. With the form as its
        // context the call is dropped if the window is gone by then, and message is copied because
        // the reference need not outlast the callback.
        InstallPicturePlugins(&form, [&form](const QString& message) {
            QTimer::singleShot(0, &form, [&form, message] { ShowStatusMessage(&form, message); });
        });
        // The filter is read after the plug-ins are installed, so that formats they add can appear
        // in it.
        form.OpenPictureDialogPublic->Filter = TCoolOpenPictureDialog::PictureFilter();
        InstallPictureViewer();
        // The tag dialogs read picture sizes through the picture class (the
        // plug-in formats too) and show pictures in the viewer, modally.
        SetPictureSizeReader([](const QString& path, QSize* size) {
            // The picture is loaded in full just to learn its size. On failure the answer is false
            // and *size stays untouched, so callers have to test the result first.
            const TPicture picture = LoadPictureFromFile(path);
            if (!picture.Loaded())
                return false;
            *size = picture.image.size();
            return true;
        });
        SetPictureViewer([](const QString& path, QWidget*) { ShowPictureViewer(path, true); });
    };
    // The returned object is not needed at this step; InstallMainWindowParts calls the function
    // itself and works with what it gets.
    creation.macroManager = [&form] { InstallToolCommands(form); };
    AddBookmarkSteps(form, creation);
    // The options reach the whole window once its commands and tabs are there.
    creation.applyOptions = [&form, apply = creation.applyOptions] {
        if (apply)
            apply();
        ApplyOptionsToMainForm(form);
    };
    creation.toolbars = [&form] { InstallMainWindowParts(form); };
    // The layout of the last run, over the bars and pages just built.
    creation.windowState = [&form] {
        // The rules are installed before the stored layout is loaded, so that they are in place
        // when it is applied.
        InstallWindowLayoutRules(form);
        LoadWindowState(form);
    };
    destruction.windowState = [&form] { SaveWindowState(form); };
    // The font lists, and the tag and insertion dialogs.
    creation.fontLists = [&form] {
        LoadFontLists();
        RegisterTagDialogs();
        // The dialogs serve this window: they go with it.
        QObject::connect(&form, &QObject::destroyed, [] { UnregisterTagDialogs(); });
        // The dialogs pass a plain image number; wrapping it here spares them from knowing the
        // image list's index type.
        SetInputKindIcons([](int image) { return commands::ImageListIcon(commands::ImageIndex { image }); });
        SetSelectorReEditor(EditCSSRule);
        // A picture dropped on the editor opens the image dialog with it loaded.
        form.OnDropImage = [](const QString& path) { ExecuteImageDialogFor(path); };
    };
    creation.editorOptions = [&form] {
        // The options are read once into the shared EditorOption. OnSetupEditor looks at that
        // object each time it is called, so an editor set up later gets the values that hold then,
        // not those of program start.
        LoadEditorOptions(EditorOption, form.Ini());
        form.DefaultWrap = EditorOption.DefaultWrap;
        form.OnSetupEditor = [&form](TVellEditorEx* editor) {
            ApplyEditorOptions(EditorOption, static_cast<TEditorEx*>(editor));
            AttachEditorHandlers(form, *editor);
            SetEditorSyntax(editor, 0);
        };
    };
    // The colours, extensions and keywords of the five sets.
    creation.syntaxColors = [&form] {
        // The defaults go in first, the stored values over them, and the result is applied last.
        // Setting the defaults after the load would wipe out what the user had saved.
        SetDefaultSyntaxColors();
        LoadSyntaxColors(EditorExtColors, form.IniFree());
        ApplySyntaxColors();
    };
}

// Works in a fixed order: first the commands are registered, then the menus and bars are built
// from the catalogue, then the shortcut keys are loaded. A command registered after BuildMainMenu
// would have missed that build. The helper objects get the form as parent or reference and are not
// deleted here.
TTagCommands* InstallMainWindowParts(TFormVandrelMain& form)
{
    // The commands, each subsystem registering its own with the catalogue.
    auto* catalogue = new TCommandCatalogue(&form);
    // Takes in the actions that sit directly on the form so far. This comes first because
    // createEditCommands and createConvertCommands also make direct children of the form, which
    // would otherwise be found here and registered a second time with their own list.
    catalogue->RegisterActions(form.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly));
    auto* commands = new TTagCommands(&form);
    commands->RegisterCommands(*catalogue);
    auto* operations = new TTagOperations(&form);
    operations->RegisterCommands(*catalogue);
    QList<QAction*> editing = createEditCommands(form);
    editing << createConvertCommands(form);
    catalogue->RegisterActions(editing);
    InstallFindCommands(form, *catalogue);
    InstallEditCommands(form, *catalogue);
    TToolCommands* tools = InstallToolCommands(form);
    catalogue->RegisterActions(tools->Actions());
    catalogue->RegisterActions(CreateOptionCommands(form));
    InstallSideBar(form, *catalogue);
    // The macro explorer page holds the macro tree, made when the page is first shown.
    if (TSideBar* side = TSideBar::Of(&form)) {
        side->OnInitMacroList = [side, tools] {
            QWidget* page = side->Page(spMacroExplorer);
            // The lookup by object name keeps a repeated call from building a second tree; a
            // missing page is passed over.
            if (page && !page->findChild<QTreeView*>(QStringLiteral("TreeViewMacro")))
                side->SetPageContents(spMacroExplorer, tools->CreateMacroTree(nullptr));
        };
    }
    InstallLinkCheckPages(form, *catalogue);
    InstallUserTags(form, *catalogue);
    InstallCustomizeCommands(form, *catalogue);
    InstallBookmarks(form, *catalogue);

    auto* bars = new TMainBars(form, *catalogue);

    // The bar item lists from ToolCust.ini, the menus, the bars and their
    // positions, the keys from Shortcut.dat.
    const QString profile = GetProfileFolder();
    // The item lists have to be in the catalogue before InstallBars builds the bars from them.
    catalogue->Bars.LoadToolbarCustomization(form.IniFree(), profile);
    ::commands::BuildMainMenu(*catalogue, form);
    tools->InstallMenus(*catalogue);
    InstallBars(form, *catalogue, *bars, profile);
    // The states are refreshed once the menus and bars exist, so that these start out with the
    // right items enabled.
    form.UpdateCommandStates();
    catalogue->LoadShortcuts(profile);
    // Commands that arrive later cause the menus to be built anew in the same order as above: main
    // menu, tool menus, then the menu bar and the bars that draw on them. The pointers are
    // captured by value because the local variables end with this function.
    catalogue->WatchLateCommands([&form, catalogue, bars, tools] {
        ::commands::BuildMainMenu(*catalogue, form);
        tools->InstallMenus(*catalogue);
        bars->SyncMenuBar();
        bars->BuildBars();
    });
    return commands;
}
