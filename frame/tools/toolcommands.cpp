/*
 * Provides the main window's commands for previews, external tools, help, script macros and key
 * macros. The constructor makes the two macro engines, connects them to the window through
 * setUpHost, creates an action for each command and registers the rules that enable them.
 * InstallMenus and CreateMacroTree then attach the macro list to the menus and to a tree view. The
 * handlers mostly pass the active document or the selected macro on to an engine, a dialog or the
 * desktop. The object is a named child of the main window, so Of can find it and
 * InstallToolCommands makes it only once.
 */
#include "frame/tools/toolcommands.h"

#include "foundation/codes/textfile.h"
#include "foundation/controls/filedialogs/filedialogs.h"
#include "foundation/controls/fourthtabset.h"
#include "foundation/folders.h"
#include "foundation/messages.h"
#include "foundation/options.h"
#include "foundation/tags/browser.h"
#include "frame/chrome/commandstates.h"
#include "frame/chrome/statusbar.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/commands/imagelist.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "frame/startup/commandline.h"
#include "frame/tools/formabout.h"
#include "frame/tools/formhelp.h"
#include "frame/tools/formtips.h"
#include "macros/keymacro.h"
#include "macros/macromanager.h"
#include "platform/sys/beep.h"
#include "platform/text/cp932codec.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>

namespace {

const QString kMacroFilter = QStringLiteral("カスタム マクロ ファイル (*.dms)|*.dms");
const QString kKeyMacroFilter = QStringLiteral("キー マクロ ファイル (*.mac)|*.mac");

// Opens the tree's selected macro on a double click or Enter.
class MacroTreeKeys : public QObject {
public:
    // The filter is a child of the tree it watches, so the two are destroyed together.
    MacroTreeKeys(TToolCommands& commands, QTreeView* tree) : QObject(tree), m_commands(commands) { tree->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Qt reports the main Enter key and the one on the number pad as different keys.
            // Returning true keeps the key from the tree's own handling.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_commands.ActMacroExecExecute();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TToolCommands& m_commands;
};

} // namespace

// The order matters: both engines must exist before setUpHost and registerStates, which take their
// pointers, and every action must be in m_actions before the loop that sets the shortcut context.
TToolCommands::TToolCommands(TFormVandrelMain& form) : QObject(&form), m_form(form)
{
    setObjectName(QStringLiteral("ToolCommands"));
    KeyMacro = new TKeyMacro(&form);
    KeyMacro->ShowDialog = true;
    MacroManager = new TMacroManager(form, &form);
    // The list's images: the main image list's, else the style's folder and file.
    MacroManager->ImageIcon = [](int image) {
        QIcon icon = commands::ImageListIcon(commands::ImageIndex { image });
        // Used when the image list has no icon for the number: 18 and 20 get the style's folder
        // icon, the others its file icon.
        if (icon.isNull())
            icon = QApplication::style()->standardIcon(image == 18 || image == 20 ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
        return icon;
    };
    setUpHost();

    struct Variant {
        const char* name;
        const char* caption;
    };
    static const Variant kBrowsers[] = {
        { "ActToolBrowseA", "ブラウザAでプレビュー(&A)" }, { "ActToolBrowseB", "ブラウザBでプレビュー(&B)" },
        { "ActToolBrowseC", "ブラウザCでプレビュー(&C)" }, { "ActToolBrowseD", "ブラウザDでプレビュー(&D)" },
    };
    static const Variant kTools[] = {
        { "ActToolOpenA", "ツールA(&A)" }, { "ActToolOpenB", "ツールB(&B)" }, { "ActToolOpenC", "ツールC(&C)" },
    };
    // One handler serves all four actions and gets its number from the lambda. ActToolBrowseC has
    // i = 2, which ActToolBrowseExecute turns into browser 3. The order of kBrowsers therefore
    // decides which browser an action starts; kTools works the same way.
    for (int i = 0; i < 4; ++i) {
        auto* a = new QAction(QString::fromUtf8(kBrowsers[i].caption), this);
        a->setObjectName(QLatin1String(kBrowsers[i].name));
        a->setProperty("Tag", i);
        connect(a, &QAction::triggered, this, [this, i] { ActToolBrowseExecute(i); });
        m_actions << a;
    }
    for (int i = 0; i < 3; ++i) {
        auto* a = new QAction(QString::fromUtf8(kTools[i].caption), this);
        a->setObjectName(QLatin1String(kTools[i].name));
        a->setProperty("Tag", i);
        connect(a, &QAction::triggered, this, [this, i] { ActToolOpenExecute(i); });
        m_actions << a;
    }
    add("ActHelpHelp", "ヘルプの目次(&H)", &TToolCommands::ActHelpHelpExecute, "F1");
    add("ActHelpMacro", "カスタム マクロ ヘルプ(&C)", &TToolCommands::ActHelpMacroExecute);
    add("ActHelpDMonkey", "DMonkey ヘルプ(&D)", &TToolCommands::ActHelpDMonkeyExecute);
    add("ActHelpTips", "ワンポイント(&O)...", &TToolCommands::ActHelpTipsExecute);
    add("ActHelpAuthor", "作者のWebサイト(&W)", &TToolCommands::ActHelpAuthorExecute);
    add("ActHelpRefweb", "RefwebのWWW入門(&T)", &TToolCommands::ActHelpRefwebExecute);
    add("ActHelpAbout", "バージョン情報(&A)", &TToolCommands::ActHelpAboutExecute);

    add("ActMactoExecuteText", "カスタム マクロとして実行(&E)", &TToolCommands::ActMactoExecuteTextExecute);
    add("ActMacroExecAs", "カスタム マクロを指定して実行(&A)...", &TToolCommands::ActMacroExecAsExecute);
    add("ActMacroNew", "カスタム マクロの新規作成(&N)...", &TToolCommands::ActMacroNewExecute);
    add("ActMacroEdit", "カスタム マクロの整理(&S)", &TToolCommands::ActMacroEditExecute);
    add("ActMactoReload", "カスタム マクロ一覧の更新(&R)", &TToolCommands::ActMactoReloadExecute);
    add("ActMacroExec", "選択したマクロを実行(&E)", &TToolCommands::ActMacroExecExecute);
    add("ActMacroOpen", "選択したマクロを編集(&E)", &TToolCommands::ActMacroOpenExecute);
    // A script that runs long can be stopped; the window answers between its calls.
    add("ActMacroStop", "カスタム マクロの中止(&T)", &TToolCommands::ActMacroStopExecute, "Ctrl+Pause");

    add("ActToolKeyMacRec", "キー マクロの記録開始(&R)", &TToolCommands::ActToolKeyMacRecExecute, "Ctrl+Shift+M");
    add("ActToolKeyMacEndRec", "キー マクロの停止(&E)", &TToolCommands::ActToolKeyMacEndRecExecute, "Ctrl+Shift+E");
    add("ActToolKeyMacExecute", "キー マクロの実行(&X)", &TToolCommands::ActToolKeyMacExecuteExecute, "Ctrl+Shift+P");
    add("ActToolKeyMacAbort", "キー マクロの記録中断(&A)", &TToolCommands::ActToolKeyMacAbortExecute);
    add("ActToolKeyMacDelete", "キー マクロの破棄(&D)", &TToolCommands::ActToolKeyMacDeleteExecute);
    add("ActToolKeyMacLoad", "キー マクロの読み込み(&L)", &TToolCommands::ActToolKeyMacLoadExecute);
    add("ActToolKeyMacSave", "キー マクロの保存(&S)", &TToolCommands::ActToolKeyMacSaveExecute);
    // With WindowShortcut the keys work anywhere in the window that holds the actions, whichever
    // widget has the focus.
    for (QAction* a : m_actions)
        a->setShortcutContext(Qt::WindowShortcut);

    // The output panel's popup menu.
    PopupMenuOutputBar = new QMenu(&form);
    PopupMenuOutputBar->setObjectName(QStringLiteral("PopupMenuOutputBar"));
    QPlainTextEdit* memo = MacroManager->OutputMemo;
    QAction* clear = PopupMenuOutputBar->addAction(QStringLiteral("クリア(&L)"), memo, &QPlainTextEdit::clear);
    clear->setObjectName(QStringLiteral("MenuOutputClear"));
    QAction* copy = PopupMenuOutputBar->addAction(QStringLiteral("コピー(&C)"), memo, &QPlainTextEdit::copy);
    copy->setObjectName(QStringLiteral("MenuOutputCopy"));
    QAction* all = PopupMenuOutputBar->addAction(QStringLiteral("すべて選択(&A)"), memo, &QPlainTextEdit::selectAll);
    all->setObjectName(QStringLiteral("MenuOutputSelectAll"));
    // A text edit shows its own context menu by default; this policy makes it emit the signal that
    // opens the menu built above. The signal's position is relative to the widget, hence
    // mapToGlobal.
    memo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memo, &QWidget::customContextMenuRequested, this,
            [this, memo](const QPoint& at) { PopupMenuOutputBar->popup(memo->mapToGlobal(at)); });

    registerStates();
    // While a script runs the window has no idle time: the stop command is
    // enabled as the script starts, and the commands are set again after it.
    connect(MacroManager, &TMacroManager::runningChanged, this, [this] { m_form.UpdateCommandStates(); });
}

TToolCommands::~TToolCommands() = default;

// Finds the object by type and object name among the direct children, so the name set in the
// constructor must stay the same. Gives null for a null window or one without the commands.
TToolCommands* TToolCommands::Of(const QWidget* window)
{
    return window ? window->findChild<TToolCommands*>(QStringLiteral("ToolCommands"), Qt::FindDirectChildrenOnly) : nullptr;
}

// The object name is the key by which registerStates and InstallMenus refer to an action, so it
// has to be spelled the same there. A null shortcut leaves the action without a key.
QAction* TToolCommands::add(const char* name, const char* caption, void (TToolCommands::*handler)(), const char* shortcut)
{
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(QLatin1String(name));
    if (shortcut)
        a->setShortcut(QKeySequence(QLatin1String(shortcut)));
    connect(a, &QAction::triggered, this, handler);
    m_actions << a;
    return a;
}

void TToolCommands::setUpHost()
{
    // A reference, so the assignments change the manager's own services. The lambdas look the bars
    // up at each call instead of keeping pointers, and a bar that is absent gives an empty text,
    // false or 0.
    TMacroFrameServices& s = MacroManager->Services();
    s.keyMacro = KeyMacro;
    s.setActiveTab = [this](int tab) { m_form.SetActiveTab(tab); };
    s.statusText = [this] {
        TStatusBarMain* bar = TStatusBarMain::Of(&m_form);
        return bar ? bar->PanelText(TStatusBarMain::pnMessage) : QString();
    };
    s.setStatusText = [this](const QString& text) {
        if (TStatusBarMain* bar = TStatusBarMain::Of(&m_form))
            bar->PanelLabel(TStatusBarMain::pnMessage)->setText(text);
    };
    s.extraBarVisible = [this] {
        auto* bar = m_form.findChild<QDockWidget*>(QStringLiteral("DockPanelSpecialBar"));
        return bar && bar->isVisible();
    };
    s.setExtraBarVisible = [this](bool on) {
        if (auto* bar = m_form.findChild<QDockWidget*>(QStringLiteral("DockPanelSpecialBar")))
            bar->setVisible(on);
    };
    s.extraBarPage = [this] {
        auto* tabs = m_form.findChild<TFourthTabSet*>(QStringLiteral("TabSetSpecialBar"));
        // Pages are counted from 1 for scripts: tab index 0 is page 1, and 0 is left to mean that
        // there is no tab set.
        return tabs ? tabs->TabIndex() + 1 : 0;
    };
    s.expandLongFileName = &ExpandLongFileName;
}

void TToolCommands::registerStates()
{
    using K = TCommandStateKind;
    using C = const TCommandContext&;
    TKeyMacro* km = KeyMacro;
    TMacroManager* mm = MacroManager;
    // The rules are kept after this method returns, so the lambdas capture the engine pointers by
    // value. The plain numbers must stay in step with the TKeyMacro states that the key macro
    // handlers test by name.
    auto state = [km] { return km->GetState(); };
    TCommandStates::Of(&m_form).Register({
        {{"ActToolKeyMacRec"}, K::Enabled, [state](C c) { return c.editor && (state() == 0 || state() == 2); }},
        {{"ActToolKeyMacEndRec", "ActToolKeyMacAbort"}, K::Enabled, [state](C) { return state() == 1; }},
        {{"ActToolKeyMacExecute"}, K::Enabled, [state](C c) { return c.editor && (state() == 1 || state() == 2); }},
        {{"ActToolKeyMacDelete"}, K::Enabled, [state](C) { return state() == 1 || state() == 2; }},
        {{"ActToolKeyMacLoad"}, K::Enabled, [state](C) { return state() == 0 || state() == 2; }},
        {{"ActToolKeyMacSave"}, K::Enabled, [state](C) { return state() == 2; }},
        {{"ActMactoExecuteText"}, K::Enabled, [mm](C c) { return c.editor && !mm->Running(); }},
        {{"ActMacroExecAs", "ActMacroExec"}, K::Enabled, [mm](C) { return !mm->Running(); }},
        {{"ActMacroStop"}, K::Enabled, [mm](C) { return mm->Running(); }},
    });
}

// Can be called again for rebuilt menus: adding an action that a menu already holds creates no
// second entry, the list is cleared before the new menu is set, and the output panel's toggle is
// added only where it is missing.
void TToolCommands::InstallMenus(TCommandCatalogue& catalogue)
{
    if (QMenu* menu = catalogue.Menu(QStringLiteral("MenuMacro"))) {
        for (QAction* a : m_actions)
            if (a->objectName() == QLatin1String("ActMacroStop"))
                menu->addAction(a);
        // A menu built again has lost the list's items: the list is made anew.
        MacroManager->ClearMacroList();
        MacroManager->SetMacroMenu(menu);
        // The list is built when the menu first opens (and after a reload).
        connect(menu, &QMenu::aboutToShow, MacroManager, &TMacroManager::BuildMacroList, Qt::UniqueConnection);
        menu->menuAction()->setVisible(true);
    }
    if (QMenu* view = catalogue.Menu(QStringLiteral("MenuView"))) {
        QAction* toggle = MacroManager->OutputPanel()->toggleViewAction();
        if (!view->actions().contains(toggle))
            view->addAction(toggle);
    }
}

QTreeView* TToolCommands::CreateMacroTree(QWidget* parent)
{
    auto* tree = new QTreeView(parent);
    // SelectedMacro searches for the tree by this name, so the tree also has to end up inside the
    // main window.
    tree->setObjectName(QStringLiteral("TreeViewMacro"));
    tree->setHeaderHidden(true);
    tree->setModel(MacroManager->TreeModel());
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(tree, &QTreeView::doubleClicked, this, [this] { ActMacroExecExecute(); });
    new MacroTreeKeys(*this, tree);
    // The list must be built before expandToDepth, which opens only rows that already exist; depth
    // 0 opens the top level.
    MacroManager->BuildMacroList();
    tree->expandToDepth(0);
    return tree;
}

int TToolCommands::SelectedMacro() const
{
    auto* tree = m_form.findChild<QTreeView*>(QStringLiteral("TreeViewMacro"));
    if (!tree || !tree->currentIndex().isValid())
        return -1;
    // Rows hold the macro's index plus one. A stored 5 gives 4, while a row without a value reads
    // as 0 and gives -1, the same answer as no selection.
    return tree->currentIndex().data(kMacroDataRole).toInt() - 1;
}

// ---- tools ----

void TToolCommands::ActToolBrowseExecute(int tag)
{
    const int n = tag + 1;
    const QString path = m_form.ActiveDocumentPath();
    if (path.isEmpty())
        return;
    if (path != kUntitled) {
        if (LumoOption.PrevAutoSave)
            m_form.ActFileOverwriteSaveExecute();
        // The file as it is on disk, also when the save failed or was not asked for.
        OpenInBrowser(m_form.ActiveDocumentPath(), n);
        return;
    }
    TEditor* editor = m_form.GetActiveEditor();
    if (!editor)
        return;
    // An untitled document: its bytes as the editor holds them, unconverted.
    const QString temp = GetProfileFolder() + QStringLiteral("Temp.html");
    TTextfileManager file;
    file.Text = editor->Text().bytes();
    try {
        file.SaveToFileRaw(temp);
    } catch (const TextFileError&) {
        // Returning here keeps the browser from opening a page left over from an earlier preview.
        sys::Beep();
        ShowMessage(QStringLiteral("プレビュー ファイルを書き込めませんでした。\n\n%1").arg(temp), &m_form);
        return;
    }
    OpenInBrowser(temp, n);
}

// Tags 0 to 2 become tools 1 to 3. The path is passed on as it stands, also when it is empty or
// kUntitled.
void TToolCommands::ActToolOpenExecute(int tag) { RunExternalTool(m_form.ActiveDocumentPath(), tag + 1); }

// ---- help ----

void TToolCommands::ActHelpHelpExecute() { TFormHelp::ShowPage(&m_form, QStringLiteral("index.html")); }
void TToolCommands::ActHelpMacroExecute() { TFormHelp::ShowPage(&m_form, QStringLiteral("macrohelp.html")); }
void TToolCommands::ActHelpDMonkeyExecute() { TFormHelp::ShowPage(&m_form, QStringLiteral("dmsref.html")); }
// The tips window keeps a reference to these settings and writes to them when it closes.
void TToolCommands::ActHelpTipsExecute() { TFormTips::ShowTips(&m_form, m_form.Ini()); }
void TToolCommands::ActHelpAuthorExecute() { OpenByDesktop(QString::fromLatin1(kAuthorWebSite)); }
void TToolCommands::ActHelpRefwebExecute() { OpenByDesktop(QString::fromLatin1(kRefwebSite)); }
void TToolCommands::ActHelpAboutExecute() { TFormAbout::Execute(&m_form); }

// ---- custom macros ----

void TToolCommands::ActMactoExecuteTextExecute()
{
    TEditor* editor = m_form.GetActiveEditor();
    if (!editor)
        return;
    const QString path = m_form.ActiveDocumentPath();
    // Runs the text as it is in the editor, unsaved changes included. The editor's Shift_JIS text
    // is converted to Unicode first, and an untitled document is passed with an empty path in
    // place of its placeholder name.
    MacroManager->RunText(cp932::toUnicode(editor->Text()), path == kUntitled ? QString() : path);
}

void TToolCommands::ActMacroExecAsExecute()
{
    // The dialog belongs to the main window and is shared by several commands, so each sets its
    // own extension, filter and file name. The extension is cleared after Execute, on cancel too,
    // so that it does not reach the next user.
    TCoolOpenDialog* dialog = m_form.OpenDialogPublic;
    dialog->DefaultExt = QStringLiteral("dms");
    dialog->Filter = kMacroFilter;
    dialog->FileName.clear();
    const bool chosen = dialog->Execute();
    dialog->DefaultExt.clear();
    if (chosen)
        MacroManager->RunFile(dialog->FileName);
}

void TToolCommands::ActMacroNewExecute()
{
    const QString folder = GetProfileFolder() + QStringLiteral("CustomMacros");
    // mkpath makes any missing folders and does nothing when they exist, so the dialog can start
    // there even on first use.
    QDir().mkpath(folder);
    TCoolSaveDialog* dialog = m_form.SaveDialogPublic;
    dialog->DefaultExt = QStringLiteral("dms");
    dialog->Filter = kMacroFilter;
    dialog->FileName.clear();
    dialog->InitialDir = folder;
    const bool chosen = dialog->Execute();
    dialog->DefaultExt.clear();
    if (!chosen)
        return;
    m_form.NewEditorTab(dialog->FileName, false);
    // Marks the new macro as changed although nothing has been typed yet. The caption is updated
    // after this, so that it is made with the flag already set.
    if (TEditor* editor = m_form.GetActiveEditor())
        editor->SetModified(true);
    m_form.UpdateTabCaption(-1);
}

void TToolCommands::ActMacroEditExecute()
{
    const QString folder = GetProfileFolder() + QStringLiteral("CustomMacros");
    // The folder is made first, so that there is something for the file manager to open.
    QDir().mkpath(folder);
    // The desktop's file manager on the folder.
    OpenByDesktop(folder);
}

void TToolCommands::ActMactoReloadExecute()
{
    // Clearing comes first, as in InstallMenus, so that the build starts from an empty list.
    MacroManager->ClearMacroList();
    MacroManager->BuildMacroList();
}

void TToolCommands::ActMacroExecExecute() { MacroManager->RunMacro(SelectedMacro()); }
void TToolCommands::ActMacroOpenExecute() { MacroManager->EditMacro(SelectedMacro()); }
void TToolCommands::ActMacroStopExecute() { MacroManager->StopMacro(); }

// ---- key macros ----

void TToolCommands::ActToolKeyMacRecExecute()
{
    // Tested here as well as in the state rules, so a direct call cannot restart a recording in
    // progress or interrupt playback.
    if (KeyMacro->GetState() != TKeyMacro::Empty && KeyMacro->GetState() != TKeyMacro::Recorded)
        return;
    KeyMacro->SetControl(m_form.GetActiveEditor());
    KeyMacro->StartRecord();
}

void TToolCommands::ActToolKeyMacEndRecExecute() { KeyMacro->EndRecord(); }

void TToolCommands::ActToolKeyMacExecuteExecute()
{
    // Running the macro during a recording ends the recording first and then plays it. The state
    // is read again after each step: playback under way is left alone, before the control is
    // changed, and Play is reached only when EndRecord really left a recorded macro.
    if (KeyMacro->GetState() == TKeyMacro::Recording)
        KeyMacro->EndRecord();
    if (KeyMacro->GetState() == TKeyMacro::Playing)
        return;
    KeyMacro->SetControl(m_form.GetActiveEditor());
    if (KeyMacro->GetState() == TKeyMacro::Recorded)
        KeyMacro->Play();
}

void TToolCommands::ActToolKeyMacAbortExecute() { KeyMacro->AbortRecord(); }

void TToolCommands::ActToolKeyMacDeleteExecute()
{
    // A recording in progress is ended before the clear, so the recorder is not still running when
    // its keys are thrown away.
    if (KeyMacro->GetState() == TKeyMacro::Recording)
        KeyMacro->EndRecord();
    KeyMacro->Clear();
}

void TToolCommands::ActToolKeyMacLoadExecute()
{
    const QString folder = GetProfileFolder() + QStringLiteral("KeyMacros");
    QDir().mkpath(folder);
    TCoolOpenDialog* dialog = m_form.OpenDialogPublic;
    // The options are put back after Execute because the dialog is shared; the demand for an
    // existing file applies to this command alone.
    const TOpenOptions options = dialog->Options;
    dialog->DefaultExt = QStringLiteral("mac");
    dialog->Filter = kKeyMacroFilter;
    dialog->FileName.clear();
    dialog->InitialDir = folder;
    dialog->Options = options | ofFileMustExist;
    const bool chosen = dialog->Execute();
    dialog->Options = options;
    dialog->DefaultExt.clear();
    // Cancelling stays silent, since the file is read only after a choice. A file that cannot be
    // read gives a beep and no message.
    if (chosen && !KeyMacro->LoadFromFile(dialog->FileName).readable)
        sys::Beep();
}

void TToolCommands::ActToolKeyMacSaveExecute()
{
    const QString folder = GetProfileFolder() + QStringLiteral("KeyMacros");
    QDir().mkpath(folder);
    TCoolSaveDialog* dialog = m_form.SaveDialogPublic;
    dialog->DefaultExt = QStringLiteral("mac");
    dialog->Filter = kKeyMacroFilter;
    dialog->FileName.clear();
    dialog->InitialDir = folder;
    // The steps match those for loading, but the options stay untouched, as the file to save need
    // not exist yet. A failed save is told by a beep.
    const bool chosen = dialog->Execute();
    dialog->DefaultExt.clear();
    if (chosen && !KeyMacro->SaveToFile(dialog->FileName))
        sys::Beep();
}

TToolCommands* InstallToolCommands(TFormVandrelMain& form)
{
    // A second call for the same window returns the commands it already has, which avoids
    // duplicate actions and shortcuts. A new object is owned by the window, so the caller must not
    // delete it.
    if (TToolCommands* existing = TToolCommands::Of(&form))
        return existing;
    return new TToolCommands(form);
}
