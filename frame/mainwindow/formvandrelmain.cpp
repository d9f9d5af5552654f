/*
 * Implements the main window of the editor: its tabs, commands and menus, and the opening, saving
 * and closing of documents. Three lists run in step by tab index, namely the pages of the tab
 * widget, m_documentPaths and m_tabImages, and code that adds, removes or moves a tab has to keep
 * them so. Construction makes dialogs, actions and menus before FormCreate runs the creation
 * steps; FormShowActions makes the first tab, and FormDestroy runs the closing steps once. Files
 * are opened through loadIntoEditor and finishOpening, which undoes a failed opening, and saving
 * ends in SaveDocument.
 */
#include "frame/mainwindow/formvandrelmain.h"

#include "frame/chrome/commandstates.h"
#include "frame/chrome/idlework.h"
#include "frame/chrome/windowchrome.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/app/printcommands.h"
#include "frame/mainwindow/sessionend.h"
#include "frame/sidebar/explorerpage.h"
#include "foundation/tags/completionrequest.h"
#include "frame/tagops/markupwalk.h"
#include "frame/tagops/tagoperations.h"

#include "foundation/codes/docflags.h"
#include "foundation/tags/taginsert.h"
#include "foundation/codes/documentio.h"
#include "foundation/codes/formcodeset.h"
#include "foundation/codes/kanjicode.h"
#include "foundation/codes/textfile.h"
#include "foundation/controls/zminmax.h"
#include "foundation/controls/filedialogs/filedialogs.h"
#include "foundation/controls/filedialogs/getfilepath.h"
#include "foundation/editoropts/editoroptions.h"
#include "foundation/folders.h"
#include "foundation/inifile.h"
#include "foundation/inigt.h"
#include "foundation/messages.h"
#include "foundation/options.h"
#include "foundation/settingsreport.h"
#include "foundation/tags/htmlcutter.h"
#include "foundation/tags/tagtext.h"
#include "foundation/utils.h"
#include "frame/startup/jump.h"
#include "frame/startup/reopen.h"
#include "frame/startup/startupcontroller.h"
#include "platform/text/cp932codec.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The distance in pixels, in either direction, from which a pressed tab counts as dragged and not
// as clicked.
constexpr int kDragThreshold = 5;
// One for each digit 1 to 9, so that every listed document has a single-digit access key; the
// others are reached through the window list dialog.
constexpr int kWindowMenuItems = 9;

// The folder part of a Document path list entry, with its "/"; empty for an
// untitled document.
QString FolderOf(const QString& entry)
{
    const int slash = entry.lastIndexOf(u'/');
    return slash >= 0 ? entry.left(slash + 1) : QString();
}

// An entry without a slash comes back whole.
QString FileNameOf(const QString& entry)
{
    const int slash = entry.lastIndexOf(u'/');
    return slash >= 0 ? entry.mid(slash + 1) : entry;
}

// Paths compare as the file system does: case-sensitively, and by the file
// they name, so that a symbolic link and its target are one document. A path
// that names no file yet compares by its clean form.
QString PathKey(const QString& path)
{
    // The mark of an untitled document is not a path and must not be looked up on disk.
    if (path == kUntitled)
        return path;
    // canonicalFilePath is empty for a file that does not exist, which is how a new document with
    // a typed name gets to the clean form.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

// Tab images: a page per highlighter set, with a red corner when modified.
QIcon MakeTabIcon(QColor colour, bool modified)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(80, 80, 80));
    p.setBrush(Qt::white);
    p.drawRect(2, 1, 11, 13);
    p.fillRect(4, 4, 8, 2, colour);
    p.fillRect(4, 7, 6, 2, colour);
    p.fillRect(4, 10, 7, 2, colour);
    if (modified) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 30, 30));
        p.drawEllipse(9, 9, 6, 6);
    }
    return QIcon(pm);
}

}  // namespace

// ---------------------------------------------------------------------------
// Tab strip

TTabStrip::TTabStrip(TFormVandrelMain* owner) : QTabBar(nullptr), m_owner(owner)
{
    setObjectName(QStringLiteral("PageControlMainTabs"));
    setDrawBase(true);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
}

// A left press only notes where it happened; mouseMoveEvent decides whether it becomes a drag. The
// base class still gets the press, because it makes the pressed tab the current one, and
// MoveActiveTab later moves the current tab. A right press goes to the window, which selects the
// tab and shows the menu.
void TTabStrip::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        m_owner->DragTargetTab = -1;
        m_pressPos = e->position().toPoint();
        m_pressed = true;
        m_dragging = false;
        QTabBar::mousePressEvent(e);
        return;
    }
    if (e->button() == Qt::RightButton) {
        m_owner->TabStripRightClick(e->position().toPoint());
        return;
    }
    QTabBar::mousePressEvent(e);
}

void TTabStrip::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_pressed || !(e->buttons() & Qt::LeftButton)) {
        QTabBar::mouseMoveEvent(e);
        return;
    }
    const QPoint pos = e->position().toPoint();
    if (!m_dragging) {
        const QPoint d = pos - m_pressPos;
        // A move by (4, 4) is still a click, one by (5, 0) starts the drag. Once started, a drag
        // stays one even if the pointer returns to its starting point.
        if (qAbs(d.x()) < kDragThreshold && qAbs(d.y()) < kDragThreshold)
            return;
        m_dragging = true;
        setCursor(Qt::DragMoveCursor);
    }
    const int target = tabAt(pos);
    // The owner's field changes only when another tab is reached, so the strip is not repainted
    // for every move of the mouse.
    if (target >= 0 && target != currentIndex() && target != m_owner->DragTargetTab) {
        m_owner->DragTargetTab = target;
        update();  // erases an earlier marker, draws the new one
    }
}

void TTabStrip::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_pressed) {
        QTabBar::mouseReleaseEvent(e);
        return;
    }
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        unsetCursor();
        // The tab under the pointer at the release decides, not the one marked last. Released
        // beside the tabs or over the dragged tab itself, the order stays as it is.
        const int target = tabAt(e->position().toPoint());
        if (target >= 0 && target != currentIndex())
            m_owner->MoveActiveTab(target);
        if (m_owner->DragTargetTab >= 0 || target < 0)
            update();
        // The update above only asks for a repaint. When that comes, m_dragging is off and
        // paintEvent draws no marker.
        m_owner->DragTargetTab = -1;
        return;
    }
    QTabBar::mouseReleaseEvent(e);
}

void TTabStrip::paintEvent(QPaintEvent* e)
{
    QTabBar::paintEvent(e);
    const int target = m_owner->DragTargetTab;
    if (!m_dragging || target < 0 || target >= count())
        return;
    const QRect r = tabRect(target);
    // The marker shows the edge at which the tab will land. Moved from 3 to 1 it pushes the old
    // tab 1 to the right, so the left edge is marked; moved from 1 to 3 it ends up behind the old
    // tab 3, so the right edge is. Vertical strips use top and bottom in the same way.
    const bool before = target < currentIndex();
    QRect marker;
    const bool vertical = shape() == QTabBar::RoundedWest || shape() == QTabBar::RoundedEast
        || shape() == QTabBar::TriangularWest || shape() == QTabBar::TriangularEast;
    if (!vertical)
        marker = before ? QRect(r.left(), r.top() + 2, 4, r.height() - 4)
                        : QRect(r.right() - 3, r.top() + 2, 4, r.height() - 4);
    else
        marker = before ? QRect(r.left() + 2, r.top(), r.width() - 4, 4)
                        : QRect(r.left() + 2, r.bottom() - 3, r.width() - 4, 4);
    QPainter p(this);
    p.setPen(Qt::white);
    p.setBrush(Qt::black);
    // An outlined rectangle reaches one pixel further than its size, so it is made one smaller to
    // keep the marker 4 pixels thick.
    p.drawRect(marker.adjusted(0, 0, -1, -1));
}

TPageControl::TPageControl(TFormVandrelMain* owner) : QTabWidget(owner)
{
    setObjectName(QStringLiteral("PageControlMain"));
    // The strip has to be in place before the first tab is added, as QTabWidget requires, and the
    // tab widget owns it from then on. Neither takes the focus, so a click on a tab leaves the
    // keyboard to the editor.
    m_strip = new TTabStrip(owner);
    setTabBar(m_strip);
    setFocusPolicy(Qt::NoFocus);
    setDocumentMode(true);
    m_strip->setFocusPolicy(Qt::NoFocus);
}

// ---------------------------------------------------------------------------
// Window list dialog

TFormWindowList::TFormWindowList(const QStringList& captions, int active, QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormWindowList"));
    setWindowTitle(QStringLiteral("ウインドウの選択"));
    auto* lay = new QVBoxLayout(this);
    ListWindowList = new QListWidget(this);
    ListWindowList->setObjectName(QStringLiteral("ListWindowList"));
    ListWindowList->addItems(captions);
    // An index outside the list selects nothing, and SelectedIndex then gives -1 unless the user
    // picks a row.
    if (active >= 0 && active < captions.size())
        ListWindowList->setCurrentRow(active);
    lay->addWidget(ListWindowList);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    auto* cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    lay->addWidget(buttons);
    connect(ok, &QPushButton::clicked, this, &TFormWindowList::ButtonOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListWindowList, &QListWidget::itemDoubleClicked, this, &TFormWindowList::ButtonOKClick);
    resize(321, 300);
    auto* limits = new TZMinMax(this);
    limits->setObjectName(QStringLiteral("ZMinMax1"));
    limits->SetLockUp(false);
    limits->SetMinSizeX(321);
    limits->SetMinSizeY(231);
}

int TFormWindowList::SelectedIndex() const
{
    // The captions are listed in tab order, so the row is also the tab index. It is -1 when no row
    // is current, which the caller has to test for.
    return ListWindowList->currentRow();
}

void TFormWindowList::ButtonOKClick()
{
    accept();
}

// ---------------------------------------------------------------------------
// Main window: creation and destruction

TFormVandrelMain::TFormVandrelMain(QWidget* parent, const Parts& parts) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormVandrelMain"));
    setWindowTitle(QStringLiteral("Quorvane Creator"));
    setAcceptDrops(true);

    // Each colour gives two neighbouring images, the plain one at 2 * base and the modified one
    // after it. FountainImageBase returns these even numbers: HTML has base 1, so its images are 2
    // and 3.
    for (int base = 0; base < 6; ++base) {
        static const QColor colours[] = {QColor(128, 128, 128), QColor(0, 90, 200), QColor(200, 120, 0),
                                         QColor(0, 140, 80), QColor(130, 60, 160), QColor(170, 40, 40)};
        m_imageListTab << MakeTabIcon(colours[base], false) << MakeTabIcon(colours[base], true);
    }

    m_pages = new TPageControl(this);
    setCentralWidget(m_pages);
    connect(m_pages, &QTabWidget::currentChanged, this, &TFormVandrelMain::PageControlMainChange);

    OpenDialogPublic = new TCoolOpenDialog(this);
    OpenDialogPublic->Options = ofHideReadOnly | ofEnableSizing;
    OpenPictureDialogPublic = new TCoolOpenPictureDialog(this);
    OpenPictureDialogPublic->Options = ofHideReadOnly | ofEnableSizing;
    SaveDialogPublic = new TCoolSaveDialog(this);
    SaveDialogPublic->Options = ofOverwritePrompt | ofHideReadOnly | ofEnableSizing;
    TextOpenDialog = new TTextOpenDialog(this);
    TextOpenDialog->Options = ofHideReadOnly | ofAllowMultiSelect | ofPathMustExist | ofEnableSizing;
    TextOpenDialog->SetPreview(true);
    TextSaveDialog = new TTextSaveDialog(this);
    TextSaveDialog->Options = ofOverwritePrompt | ofHideReadOnly | ofPathMustExist | ofEnableSizing;
    TextSaveDialog->SetPreview(true);
    TCoolOpenDialog::SetMainForm(this);

    // The actions come first, since createMenus fetches them by name.
    createActions();
    createMenus();
    // Only here may the session manager be reached, so the answer is given at once.
    connect(
        qApp, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager& manager) {
            TSessionManagerCommit session(manager);
            CommitSessionData(session);
        },
        Qt::DirectConnection);

    // The loading steps reach the settings files through the main window.
    ::SetMainForm(this);
    FormCreate(parts);

    // The file pickers reach the window through these functions. They hold this, so the destructor
    // has to take them back before the window is gone.
    TFilePickerHost host;
    host.OpenDialogPublic = OpenDialogPublic;
    host.OpenPictureDialogPublic = OpenPictureDialogPublic;
    host.ActiveDocumentPath = [this] { return ActiveDocumentPath(); };
    host.PictureDialog = [] { return LumoOption.PictureDialog; };
    host.MakeLinkPath = [](const QString& file) { return cp932::toUnicode(MakeLinkPath(file)); };
    SetFilePickerHost(host);
    SetActiveDocumentFlagsAccess(
        [this] {
            // Without an active editor the flags read as 0 and a change is dropped.
            TVellEditorEx* ed = GetActiveEditor();
            return ed ? ed->Tag() : 0;
        },
        [this](int flags) {
            if (TVellEditorEx* ed = GetActiveEditor())
                ed->SetTag(flags);
        });
}

TFormVandrelMain::~TFormVandrelMain()
{
    // Does nothing when closeEvent has already run the closing steps; it is here for a window
    // destroyed without being closed.
    FormDestroy();
    // From here on no outside function may keep a callback that points into this window.
    SetFilePickerHost({});
    SetActiveDocumentFlagsAccess({}, {});
    // Clears the global pointer only while it still names this window, so that a newer main window
    // is not lost.
    if (::MainForm() == this)
        ::SetMainForm(nullptr);
    TCoolOpenDialog::SetMainForm(nullptr);
}

void TFormVandrelMain::FormCreate(const Parts& parts)
{
    // The lambdas below are only collected here; RunCreationSteps calls them at the end. Their
    // dependencies still count: options and the quit state use m_ini, which startState creates.
    startup::CreationSteps steps;
    steps.startState = [this] {
        // Nothing remembered for re-insertion and no completion asked for yet.
        LastInsertOpen.clear();
        LastInsertClose.clear();
        LastInsertLineBreak = false;
        ResetCompletionRequest();
        DragTargetTab = -1;
        DropsPending = false;
        DroppedFiles.clear();
        // The settings files of the main window: full paths, values in double quotes.
        auto newIni = [this] {
            // Each call makes a separate settings object, owned through a unique_ptr member; the
            // file name is set by whoever asked for it.
            auto ini = std::make_unique<TIniGT>(this);
            ini->SetDefaultDir(ddNone);
            ini->SetFence(fnDoubleQuote);
            return ini;
        };
        const QString profile = GetProfileFolder();
        m_ini = newIni();
        m_ini->SetFileName(profile + QStringLiteral("Vandrel.ini"));
        m_iniBookmark = newIni();
        m_iniBookmark->SetFileName(profile + QStringLiteral("Bookmark.ini"));
        m_iniFree = newIni();  // its file is chosen by the one that uses it
        m_documentPaths.clear();
    };
    steps.options = [this] { LoadOptions(LumoOption, *m_ini); };
    steps.applyOptions = [this] { applyTextDialogFilters(); };
    steps.dialogFolder = [this] {
        // A default folder that is switched off, empty or no longer there leaves the dialogs as
        // they are.
        if (LumoOption.DlgDefault && !LumoOption.DlgFolder.isEmpty() && QFileInfo(LumoOption.DlgFolder).isDir()) {
            TextOpenDialog->InitialDir = LumoOption.DlgFolder;
            TextSaveDialog->InitialDir = LumoOption.DlgFolder;
        }
    };
    steps.recentFiles = [this] { LoadRecentFiles(); };
    // The status bar and the chrome's commands exist before the catalogue
    // and the menus are built from the commands; the theme follows the options.
    steps.hintHandler = [this] { InstallWindowChrome(*this); };
    steps.statusBar = [this] { ApplyWindowChromeOptions(*this); };

    m_destruction.recentFiles = [this] { SaveRecentFiles(); };
    m_destruction.quitState = [this] {
        // Writes the boot setting together with the open paths, which FormShowActions reads back
        // at the next start. The tabs must therefore still be open when the closing steps run.
        m_ini->WriteString(QStringLiteral("General"), QStringLiteral("QuitState"),
                           startup::QuitStateText(LumoOption.BootAction, m_documentPaths));
        m_ini->UpdateFile();
    };
    // The bar item lists, the bar positions and the keys.
    m_destruction.toolbarItems = [this] {
        if (TCommandCatalogue* catalogue = TCommandCatalogue::Of(this))
            catalogue->SaveAtExit(*m_iniFree, GetProfileFolder());
    };
    m_destruction.previewFile = [] { startup::DeletePreviewFile(GetProfileFolder()); };

    // The caller may add to or replace both sets of steps, so this has to come after they are
    // filled and before they run.
    if (parts)
        parts(*this, steps, m_destruction);
    startup::RunCreationSteps(steps);
}

void TFormVandrelMain::applyTextDialogFilters()
{
    // The filter of the text dialogs: index 7 the templates, 8 the components.
    QString filter = QStringLiteral(
        "すべてのファイル (*.*)|*.*|"
        "HTML ファイル (*.htm; *.html; *.shtml; *.xhtml; *.phtml; *.php*; *.asp)|*.htm*; *.shtm*; *.xhtml; *.php*; *.asp|"
        "カスケード スタイルシート ファイル (*.css)|*.css|"
        "CGI スクリプト ファイル(*.cgi; *.pl)|*.cgi; *.pl|"
        "Java/VB Script ファイル (*.js; *.vbs)|*.js; *.vbs|"
        "テキストファイル (*.txt)|*.txt|"
        "テンプレート ファイル (*.lmt)|*.lmt|"
        "コンポーネント ファイル (*.lmc)|*.lmc");
    // The user's own filter goes to the end as number 9, so the numbers 7 and 8 used for templates
    // and components stay right. A setting of "*.inc,*.tpl" appears as "*.inc; *.tpl", both in the
    // caption and as the pattern.
    if (LumoOption.DlgFilterUse && !LumoOption.DlgFilter.isEmpty()) {
        QString f = LumoOption.DlgFilter;
        f.replace(QStringLiteral(","), QStringLiteral("; "));
        filter += QStringLiteral("|ユーザー定義 フィルタ (") + f + QStringLiteral(")|") + f;
    }
    TextOpenDialog->Filter = filter;
    TextSaveDialog->Filter = filter;
    // An empty extension here means that the setting for adding one is switched off.
    const QString ext = LumoOption.AutoExtAdd ? LumoOption.AutoExtStr : QString();
    TextOpenDialog->DefaultExt = ext;
    TextSaveDialog->DefaultExt = ext;
}

void TFormVandrelMain::FormShow(const QStringList& arguments)
{
    // Relative names are resolved against the folder the program was started in.
    const startup::CommandLine line = startup::ParseCommandLine(arguments, QDir::currentPath());
    FormShowActions(startup::ActionsFromCommandLine(line));
}

void TFormVandrelMain::FormShowActions(const QList<startup::StartupAction>& actions)
{
    // The window starts with one untitled tab, so there is an editor for whatever follows. As it
    // is blank, the first file opened below takes it over instead of adding a second tab.
    NewEditorTab(kUntitled, false);
    // Settings files that were read at creation but could not be taken.
    ReportSettingsFileProblems(this);
    OpenStartupActions(actions);
    SetActiveTab(0);
    TIdleWork::Of(*this).TipsOnIdle = m_ini->ReadBool(QStringLiteral("Tips"), QStringLiteral("View"), true);
    const QString quitState =
        m_ini->ReadString(QStringLiteral("General"), QStringLiteral("QuitState"), QString());
    // Documents of the last session come after those of the command line. A path open by now is
    // only brought to the front by OpenFile, and the first tab is made active once all are open.
    for (const QString& p : startup::DocumentsToReopen(LumoOption.BootAction, quitState, MRUList))
        OpenFile(p, false);
    SetActiveTab(0);
}

void TFormVandrelMain::OpenStartupActions(const QList<startup::StartupAction>& actions)
{
    // A jump goes to the editor that is active at that moment, so it has to follow the opening of
    // its file in the list of actions.
    startup::RunStartupActions(
        actions, [this](const QString& path, bool html) { OpenFile(path, html); },
        [this](const startup::JumpTarget& target) {
            if (TVellEditorEx* ed = GetActiveEditor())
                startup::ApplyJump(*ed, target);
        });
}

void TFormVandrelMain::FormDestroy()
{
    // Both closeEvent and the destructor come here. The flag is set before the steps run, so a
    // call from within them also returns at once.
    if (m_destroyed)
        return;
    m_destroyed = true;
    startup::RunDestructionSteps(m_destruction);
}

void TFormVandrelMain::BringToFront()
{
    // While a modal dialog is open the main window takes no input, so the dialog is the one to
    // bring forward.
    QWidget* w = QApplication::activeModalWidget();
    w = w ? w->window() : this;
    // Only the minimised bit goes: a maximised window comes back maximised
    // (showNormal would drop that too).
    if (w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->raise();
    w->activateWindow();
}

// ---------------------------------------------------------------------------
// Commands and menus

QAction* TFormVandrelMain::addAction(const QString& name, const QString& caption, void (TFormVandrelMain::*slot)(),
                                     const QKeySequence& shortcut)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    // A null slot leaves the action unconnected. It is meant for handlers that return a bool,
    // which do not fit this pointer type and are connected by the caller.
    if (slot)
        connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    // The name is the key under which menus find the action, so it has to be unique.
    m_actions.insert(name, a);
    return a;
}

void TFormVandrelMain::createActions()
{
    addAction(QStringLiteral("ActFileNewOpen"), QStringLiteral("新規作成(&N)"), &TFormVandrelMain::ActFileNewOpenExecute);
    addAction(QStringLiteral("ActFileExistOpen"), QStringLiteral("開く(&O)..."), &TFormVandrelMain::ActFileExistOpenExecute);
    addAction(QStringLiteral("ActFileTemplateOpen"), QStringLiteral("テンプレートを開く(&T)..."),
              &TFormVandrelMain::ActFileTemplateOpenExecute);
    addAction(QStringLiteral("ActFileTemplateSave"), QStringLiteral("テンプレートとして保存(&M)..."),
              &TFormVandrelMain::ActFileTemplateSaveExecute);
    addAction(QStringLiteral("ActFileComponentOpen"), QStringLiteral("コンポーネントを挿入(&C)..."),
              &TFormVandrelMain::ActFileComponentOpenExecute);
    addAction(QStringLiteral("ActFileComponentSave"), QStringLiteral("コンポーネントとして保存(&I)..."),
              &TFormVandrelMain::ActFileComponentSaveExecute);
    addAction(QStringLiteral("ActFileInsert"), QStringLiteral("カーソル位置にファイルを挿入(&I)..."),
              &TFormVandrelMain::ActFileInsertExecute);
    auto* save = addAction(QStringLiteral("ActFileOverwriteSave"), QStringLiteral("上書き保存(&S)"), nullptr);
    connect(save, &QAction::triggered, this, [this] { ActFileOverwriteSaveExecute(); });
    auto* saveAs = addAction(QStringLiteral("ActFileSaveAs"), QStringLiteral("名前を付けて保存(&A)..."), nullptr);
    connect(saveAs, &QAction::triggered, this, [this] { ActFileSaveAsExecute(); });
    addAction(QStringLiteral("ActFileSaveAll"), QStringLiteral("すべて上書き保存(&L)"), &TFormVandrelMain::ActFileSaveAllExecute);
    addAction(QStringLiteral("ActFileReload"), QStringLiteral("再読み込み(&R)"), &TFormVandrelMain::ActFileReloadExecute);
    addAction(QStringLiteral("ActFileCodeSet"), QStringLiteral("文字/改行コードの設定(&K)..."),
              &TFormVandrelMain::ActFileCodeSetExecute);
    addAction(QStringLiteral("ActFileClose"), QStringLiteral("閉じる(&C)"), &TFormVandrelMain::ActFileCloseExecute);
    auto* closeAll = addAction(QStringLiteral("ActFileCloseAll"), QStringLiteral("すべて閉じる(&E)"), nullptr);
    connect(closeAll, &QAction::triggered, this, [this] { ActFileCloseAllExecute(); });
    addAction(QStringLiteral("ActFilePrint"), QStringLiteral("印刷(&P)..."), &TFormVandrelMain::ActFilePrintExecute);
    addAction(QStringLiteral("ActFilePrintPreview"), QStringLiteral("印刷プレビュー(&V)..."),
              &TFormVandrelMain::ActFilePrintPreviewExecute);
    addAction(QStringLiteral("ActFileQuit"), QStringLiteral("終了(&Q)"), &TFormVandrelMain::ActFileQuitExecute);

    addAction(QStringLiteral("ActTabPrev"), QStringLiteral("前の文書へ移動(&P)"), &TFormVandrelMain::ActTabPrevExecute);
    addAction(QStringLiteral("ActTabNext"), QStringLiteral("次の文書へ移動(&N)"), &TFormVandrelMain::ActTabNextExecute);
    addAction(QStringLiteral("ActTabShiftLeft"), QStringLiteral("タブを左へ移動(&L)"),
              &TFormVandrelMain::ActTabShiftLeftExecute);
    addAction(QStringLiteral("ActTabShiftRight"), QStringLiteral("タブを右へ移動(&R)"),
              &TFormVandrelMain::ActTabShiftRightExecute);
    addAction(QStringLiteral("ActTabMoveLeft"), QStringLiteral("タブを左端へ移動(&F)"),
              &TFormVandrelMain::ActTabMoveLeftExecute);
    addAction(QStringLiteral("ActTabMoveRight"), QStringLiteral("タブを右端へ移動(&T)"),
              &TFormVandrelMain::ActTabMoveRightExecute);
}

void TFormVandrelMain::createMenus()
{
    // The menus this window fills itself; the main menu tree puts the
    // commands around them.
    MenuFile = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    MenuFile->setObjectName(QStringLiteral("MenuFile"));
    MenuRecent = MenuFile->addMenu(QStringLiteral("最近使ったファイル(&F)"));
    MenuRecent->setObjectName(QStringLiteral("MenuFileOpenHist"));
    MenuWindow = menuBar()->addMenu(QStringLiteral("ウインドウ(&W)"));
    MenuWindow->setObjectName(QStringLiteral("MenuWindow"));
    connect(MenuWindow, &QMenu::aboutToShow, this, &TFormVandrelMain::MenuWindowPopup);
    // The names have to match those given in createActions.
    auto add = [this](QMenu* m, const char* name) { m->addAction(Action(QString::fromLatin1(name))); };

    PopupMenuTab = new QMenu(this);
    PopupMenuTab->setObjectName(QStringLiteral("PopupMenuTab"));
    add(PopupMenuTab, "ActFileClose");
    PopupMenuTab->addSeparator();
    add(PopupMenuTab, "ActTabShiftLeft");
    add(PopupMenuTab, "ActTabShiftRight");
    add(PopupMenuTab, "ActTabMoveLeft");
    add(PopupMenuTab, "ActTabMoveRight");
    PopupMenuTab->addSeparator();
    add(PopupMenuTab, "ActFileCodeSet");
    connect(PopupMenuTab, &QMenu::aboutToShow, this, &TFormVandrelMain::PopupMenuTabPopup);

    for (QAction* a : m_actions)
        QMainWindow::addAction(a);  // shortcuts work while the menus are closed
}

void TFormVandrelMain::UpdateCommandStates()
{
    TCommandStates::Of(this).Update();
}

void TFormVandrelMain::PopupMenuTabPopup()
{
    UpdateCommandStates();
}

void TFormVandrelMain::MenuWindowPopup()
{
    // The menu is filled anew each time it opens, which is why the items can hold plain tab
    // indices.
    UpdateCommandStates();
    // Only the items made here are taken out; the other commands in the menu stay.
    for (QAction* a : m_windowListItems) {
        MenuWindow->removeAction(a);
        a->deleteLater();
    }
    m_windowListItems.clear();
    const int n = TabCount();
    for (int i = 0; i < n && i < kWindowMenuItems; ++i) {
        QString caption = TabCaptionText(i);
        // A single "&" would be read as the mark of an access key, so "a&b.htm" has to go in as
        // "a&&b.htm".
        caption.replace(QStringLiteral("&"), QStringLiteral("&&"));
        auto* a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(caption), MenuWindow);
        a->setCheckable(true);
        a->setChecked(i == ActiveTabIndex());
        a->setData(i);
        connect(a, &QAction::triggered, this, [this, i] { SetActiveTab(i); });
        MenuWindow->addAction(a);
        m_windowListItems << a;
    }
    // With ten or more documents one last item leads to the dialog that lists them all.
    if (n > kWindowMenuItems) {
        auto* a = new QAction(QStringLiteral("その他のウインドウ(&M)..."), MenuWindow);
        connect(a, &QAction::triggered, this, &TFormVandrelMain::WindowOtherClick);
        MenuWindow->addAction(a);
        m_windowListItems << a;
    }
}

void TFormVandrelMain::WindowOtherClick()
{
    QStringList captions;
    for (int i = 0; i < TabCount(); ++i)
        captions << TabCaptionText(i);
    TFormWindowList dlg(captions, ActiveTabIndex(), this);
    if (dlg.exec() == QDialog::Accepted) {
        const int i = dlg.SelectedIndex();
        // Checked again because the dialog can be accepted with no row selected.
        if (i >= 0 && i < TabCount())
            SetActiveTab(i);
    }
}

// ---------------------------------------------------------------------------
// Tabs

TVellEditorEx* TFormVandrelMain::GetActiveEditor()
{
    return GetTabEditor(ActiveTabIndex());
}

TVellEditorEx* TFormVandrelMain::GetTabEditor(int index)
{
    if (index < 0 || index >= m_pages->count())
        return nullptr;
    QWidget* page = m_pages->widget(index);
    // NewEditorTab adds the editor itself as the page, and the search below serves a page that
    // only contains one. The result is null for an index out of range, so callers have to test it.
    if (auto* ed = qobject_cast<TVellEditorEx*>(page))
        return ed;
    return page ? page->findChild<TVellEditorEx*>() : nullptr;
}

int TFormVandrelMain::ActiveTabIndex() const
{
    return m_pages->currentIndex();
}

int TFormVandrelMain::TabCount() const
{
    return m_pages->count();
}

bool TFormVandrelMain::TextOpenDialogPreview() const
{
    return TextOpenDialog->Preview();
}

bool TFormVandrelMain::TextSaveDialogPreview() const
{
    return TextSaveDialog->Preview();
}

bool TFormVandrelMain::ExplorerReady() const
{
    // The page is searched for at each call. Until it exists the explorer counts as not ready and
    // its folder is empty.
    const auto* page = findChild<TExplorerPage*>();
    return page && page->ExplorerReady;
}

QString TFormVandrelMain::ExplorerFolder() const
{
    const auto* page = findChild<TExplorerPage*>();
    return page ? page->ExplorerFolder : QString();
}

int TFormVandrelMain::IndexOfDocument(const QString& path) const
{
    // Untitled documents are all different, so none matches and several can be open together.
    if (path == kUntitled)
        return -1;
    const QString key = PathKey(path);
    // Both sides go through PathKey, so a link and its target find the same tab. The entries are
    // resolved again at each call, as a link on disk may have changed.
    for (int i = 0; i < m_documentPaths.size(); ++i)
        if (m_documentPaths[i] != kUntitled && PathKey(m_documentPaths[i]) == key)
            return i;
    return -1;
}

int TFormVandrelMain::TabIndexOfEditor(const TEditor* editor) const
{
    for (int i = 0; i < m_pages->count(); ++i) {
        QWidget* page = m_pages->widget(i);
        // Accepts the editor as the page itself or anywhere inside it, in line with GetTabEditor.
        if (page == editor || (page && page->isAncestorOf(editor)))
            return i;
    }
    return -1;
}

void TFormVandrelMain::SetActiveTab(int index)
{
    // An index out of range is ignored, so callers may pass on a -1.
    if (index >= 0 && index < m_pages->count())
        m_pages->setCurrentIndex(index);
}

void TFormVandrelMain::SetEditorFountain(TVellEditorEx* editor, TFountainKind kind)
{
    if (!editor)
        return;
    // The editor keeps the kind as well as getting the highlighter, because UpdateTabCaption reads
    // it back to choose the tab image.
    editor->SetFountain(kind);
    // The program's highlighter of the set (the one the colour store keeps and
    // rebuilds when colours, keywords or HereHtml change), or none.
    SetEditorSyntax(editor, kind == fkNone ? -1 : int(kind) - 1);
}

TVellEditorEx* TFormVandrelMain::NewEditorTab(const QString& path, bool reuse)
{
    const TextCodeOptions opts = CurrentTextCodeOptions();
    // A path that is already open gets no second tab; its editor comes back with its text
    // untouched, and reuse plays no part.
    const int existing = IndexOfDocument(path);
    if (existing >= 0) {
        SetActiveTab(existing);
        return GetTabEditor(existing);
    }
    TVellEditorEx* ed = nullptr;
    // With reuse the active editor is emptied and set up like a new one. No question is asked
    // here, so the caller has to have dealt with unsaved changes.
    if (reuse && GetActiveEditor()) {
        ed = GetActiveEditor();
        int flags = DetectDocumentCode(std::string_view(), -1, opts);
        ed->LoadText(SjisString());
        ed->SetModified(false);
        ed->SetLost(0, 0);
        SetEditorFountain(ed, fkHTML);
        ed->SetWordWrap(DefaultWrap);
        if (opts.DefaultXHTML)
            flags ^= kFlagXHTML;
        ed->SetTag(flags);
        // RemoveDocumentTab has taken the entry out, so the list is one shorter than the tabs.
        // qMin keeps the position valid: for a single tab the list is empty and the path goes in
        // at 0.
        const int at = ActiveTabIndex();
        // The caller has just removed this tab's old entry.
        m_documentPaths.insert(qMin(at, int(m_documentPaths.size())), path);
    } else {
        // The path and the image are added before addTab, because adding or selecting a page can
        // call PageControlMainChange at once, and that reads both lists at the new index.
        m_documentPaths.append(path);
        ed = new TVellEditorEx(m_pages);
        ed->SetDblClickSelect(false);
        ed->OnChange = [this](TEditor* e) { EditorChange(e); };
        ed->OnDropFiles = [this](TEditor*, const QStringList& files) { DropFiles(files); };
        connect(ed, &TEditor::modifiedChanged, this, [this, ed](bool) { EditorChange(ed); });
        // The hook runs before the wrap, the highlighter and the flags are set, so the values
        // below win over what it sets for these.
        if (OnSetupEditor)
            OnSetupEditor(ed);
        ed->SetWordWrap(DefaultWrap);
        SetEditorFountain(ed, fkHTML);
        ed->SetTag(NewDocumentFlags(opts));
        // Clears the mark that the setup above may have caused; a new document starts unmodified.
        ed->SetModified(false);
        m_tabImages.append(FountainImageBase(fkHTML));
        const int index = m_pages->addTab(ed, QString());
        m_pages->setCurrentIndex(index);
    }
    UpdateTabCaption(-1);
    UpdateCommandStates();
    return ed;
}

int TFormVandrelMain::FountainImageBase(TFountainKind kind)
{
    // The numbers step by two because each kind has a plain and a modified image in
    // m_imageListTab. Kinds without a case share the grey pair at 0.
    switch (kind) {
    case fkHTML: return 2;
    case fkJava: return 4;
    case fkCpp: return 6;
    case fkPerl: return 8;
    case fkDelphi: return 10;
    default: return 0;
    }
}

int TFormVandrelMain::TabImageIndex(int index) const
{
    return index >= 0 && index < m_tabImages.size() ? m_tabImages[index] : -1;
}

QString TFormVandrelMain::TabCaptionText(int index) const
{
    if (index < 0 || index >= m_pages->count())
        return QString();
    QString caption = m_pages->tabText(index);
    // Undoes the doubling done by UpdateTabCaption. The "* " of a modified document is part of the
    // tab text and stays.
    caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return caption;
}

void TFormVandrelMain::UpdateTabCaption(int index)
{
    // A negative index stands for the active tab. The second test also returns when the path list
    // has no entry for the tab yet.
    if (index < 0)
        index = ActiveTabIndex();
    if (index < 0 || index >= m_pages->count() || index >= m_documentPaths.size())
        return;
    TVellEditorEx* ed = GetTabEditor(index);
    const QString entry = m_documentPaths[index];
    QString caption = entry == kUntitled ? entry : FileNameOf(entry);
    // Hides the extension: "index.html" shows as "index" and "a.tar.gz" as "a.tar". A name that
    // begins with a dot, such as ".htaccess", would lose everything and is kept whole.
    if (!LumoOption.TabExt && !caption.startsWith(u'.') && entry != kUntitled) {
        const int dot = caption.lastIndexOf(u'.');
        if (dot > 0)
            caption = caption.left(dot);
    }
    const int base = FountainImageBase(ed ? ed->Fountain() : fkNone);
    const bool modified = ed && ed->Modified();
    // Fills the list up to the number of tabs, so that the writes below stay in range.
    while (m_tabImages.size() < m_pages->count())
        m_tabImages.append(0);
    // A modified document shows in one of two ways, by the marked image when tab icons are on and
    // by "* " before the name when they are off.
    if (modified) {
        if (LumoOption.TabIcon)
            m_tabImages[index] = base + 1;
        else
            caption = QStringLiteral("* ") + caption;
    } else if (LumoOption.TabIcon) {
        m_tabImages[index] = base;
    }
    caption.replace(QStringLiteral("&"), QStringLiteral("&&"));
    // Text and icon are set only when they differ, since this runs on each change of a document
    // and setting them makes the strip lay itself out again. Copies of one icon share a cache key,
    // so an equal key means the same image.
    if (m_pages->tabText(index) != caption)
        m_pages->setTabText(index, caption);
    const QIcon icon = LumoOption.TabIcon ? m_imageListTab.value(m_tabImages[index]) : QIcon();
    if (m_pages->tabIcon(index).cacheKey() != icon.cacheKey())
        m_pages->setTabIcon(index, icon);
    m_pages->setTabToolTip(index, entry);
    // The window title follows the active document only, though this may be called for a tab in
    // the background.
    if (index == ActiveTabIndex())
        setWindowTitle(FileNameOf(entry) + QStringLiteral(" - Quorvane Creator"));
}

void TFormVandrelMain::UpdateAllTabCaptions()
{
    for (int i = 0; i < m_pages->count(); ++i)
        UpdateTabCaption(i);
}

void TFormVandrelMain::EditorChange(TEditor* editor)
{
    // The user has already answered for the text as it was, so a change after that answer makes
    // closeEvent ask again.
    m_sessionAsked = false;
    // The editor's own tab, also when it is not the active one.
    const int i = editor ? TabIndexOfEditor(editor) : ActiveTabIndex();
    UpdateTabCaption(i >= 0 ? i : -1);
}

void TFormVandrelMain::PageControlMainChange(int index)
{
    // The editor may be missing, for example at index -1 when no tab is left; the commands still
    // have to be updated then.
    if (TVellEditorEx* ed = GetTabEditor(index)) {
        ed->setFocus();
        UpdateTabCaption(index);
    }
    UpdateCommandStates();
}

void TFormVandrelMain::TabStripRightClick(QPoint pos)
{
    // The clicked tab becomes the active one before the menu opens, because the commands in the
    // menu work on the active document.
    const int i = m_pages->Strip()->tabAt(pos);
    if (i >= 0)
        SetActiveTab(i);
    UpdateCommandStates();
    PopupMenuTab->popup(m_pages->Strip()->mapToGlobal(pos));
}

void TFormVandrelMain::RemoveDocumentTab(int index)
{
    if (index < 0 || index >= m_pages->count())
        return;
    // Removes the document without a question, so QueryCloseDocument has to come first. The entry
    // goes before the page, which NewEditorTab relies on when it reuses the only tab.
    m_documentPaths.removeAt(index);
    // A keyboard-macro recording aimed at this editor stops here (once the recorder exists).
    if (m_pages->count() == 1) {
        SetActiveTab(0);
        NewEditorTab(kUntitled, true);
    } else {
        QWidget* page = m_pages->widget(index);
        const bool wasLast = index == m_pages->count() - 1;
        // Between removeTab and the removal of the image the lists do not match the tabs. Blocked
        // signals keep the handler from reading them in that state.
        m_pages->blockSignals(true);
        m_pages->removeTab(index);
        m_pages->blockSignals(false);
        m_tabImages.removeAt(index);
        // removeTab only takes the page out of the widget; the editor has to be deleted here.
        delete page;
        // The right neighbour takes over, or the left one at the end: of three tabs, closing tab 2
        // activates tab 1, and closing tab 0 activates the former tab 1, now at 0.
        m_pages->setCurrentIndex(wasLast ? index - 1 : index);
        // Called directly, because setCurrentIndex sends no signal if that tab became the current
        // one while signals were blocked.
        PageControlMainChange(m_pages->currentIndex());
    }
    if (TVellEditorEx* ed = GetActiveEditor())
        ed->setFocus();
    UpdateCommandStates();
}

void TFormVandrelMain::MoveActiveTab(int to)
{
    const int from = ActiveTabIndex();
    // Targets outside the strip are refused here, so the shift commands can pass the index minus
    // or plus one without testing for the ends.
    if (from < 0 || to < 0 || to >= m_pages->count() || to == from)
        return;
    // The list first: moving the tab changes the current index, whose handler
    // reads the list.
    m_documentPaths.move(from, to);
    m_tabImages.move(from, to);
    // The tab widget would report a change of the current tab although the same document stays
    // active, so its signals are held back and the caption is refreshed by hand.
    m_pages->blockSignals(true);
    m_pages->Strip()->moveTab(from, to);
    m_pages->setCurrentIndex(to);
    m_pages->blockSignals(false);
    UpdateTabCaption(to);
    UpdateCommandStates();
}

void TFormVandrelMain::ActTabShiftLeftExecute()
{
    MoveActiveTab(ActiveTabIndex() - 1);
}

void TFormVandrelMain::ActTabShiftRightExecute()
{
    MoveActiveTab(ActiveTabIndex() + 1);
}

void TFormVandrelMain::ActTabMoveLeftExecute()
{
    MoveActiveTab(0);
}

void TFormVandrelMain::ActTabMoveRightExecute()
{
    MoveActiveTab(TabCount() - 1);
}

void TFormVandrelMain::ActTabPrevExecute()
{
    const int n = TabCount();
    // Adding n before the modulo keeps the value from going negative: with three tabs, going back
    // from 0 gives (0 + 3 - 1) % 3 = 2.
    if (n > 1)
        SetActiveTab((ActiveTabIndex() + n - 1) % n);
}

void TFormVandrelMain::ActTabNextExecute()
{
    const int n = TabCount();
    if (n > 1)
        SetActiveTab((ActiveTabIndex() + 1) % n);
}

// ---------------------------------------------------------------------------
// Tag at the caret, box selection

bool FindPieceAtCaret(const SjisString& text, int caret, bool tagOnly, bool anyTag, int& start, int& length)
{
    // Cuts out the piece at the caret. The outputs start and length are written only when the
    // result is true.
    THTMLCutter cutter(text);
    cutter.Position = caret;
    cutter.Next(false);
    const SjisString piece = cutter.GetPiece();
    if (piece.empty())
        return false;
    // Only tagOnly without anyTag filters the piece; with any other combination a piece that is
    // not empty is accepted.
    if (tagOnly && !anyTag) {
        if (!cutter.IsTag)
            return false;
        // A lone "<" at the text's end still counts as a tag here.
        if (piece.size() >= 2 && !tagops::IsStartTag(piece))
            return false;
    }
    // The offset counts from 0, as the editor's selection does; PieceStart itself lies one before
    // the piece.
    start = cutter.PieceStart + 1;
    length = cutter.PieceLength;
    return true;
}

bool TFormVandrelMain::SelectTagAtCaret(bool tagOnly, bool anyTag)
{
    TVellEditorEx* ed = GetActiveEditor();
    if (!ed)
        return false;
    int start = 0;
    int length = 0;
    if (!FindPieceAtCaret(ed->Text(), static_cast<int>(ed->SelStart().value), tagOnly, anyTag, start, length))
        return false;
    // The old selection goes first, then the start and the length are set, so that the length
    // counts from the new start.
    ed->CleanSelection();
    ed->SetSelStart(ed::DocOffset(start));
    ed->SetSelLength(length);
    return true;
}

void TFormVandrelMain::SetRectSelect(TEditor* editor, bool on)
{
    if (!editor)
        return;
    if (on && editor->SelectionMode() == smLine) {
        editor->SetSelectionMode(smBox);
        // Box selection needs the free caret. If it was off, a flag in the editor's tag notes that
        // it was forced on, and the test has to come before it is switched on, or the user's own
        // setting could not be told apart.
        if (!editor->FreeCaret())
            editor->SetTag(SetForcedFreeCaret(true, editor->Tag()));
        editor->SetFreeCaret(true);
    } else if (!on && editor->SelectionMode() == smBox) {
        editor->SetSelectionMode(smLine);
        // The free caret is switched off only if it was forced on above; one the user had chosen
        // stays.
        if (IsForcedFreeCaret(editor->Tag())) {
            editor->SetFreeCaret(false);
            editor->SetTag(SetForcedFreeCaret(false, editor->Tag()));
        }
    }
}

void TFormVandrelMain::LeaveRectSelect()
{
    TVellEditorEx* ed = GetActiveEditor();
    if (ed && ed->SelectionMode() == smBox)
        SetRectSelect(ed, false);
}

void TFormVandrelMain::ExitRectSelect()
{
    TVellEditorEx* ed = GetActiveEditor();
    if (!ed)
        return;
    if (ed->SelectionMode() == smBox)
        SetRectSelect(ed, false);
    // Goes further than LeaveRectSelect: it also takes back a forced free caret when the editor is
    // no longer in box mode.
    if (IsForcedFreeCaret(ed->Tag())) {
        ed->SetFreeCaret(false);
        ed->SetTag(SetForcedFreeCaret(false, ed->Tag()));
    }
}

// ---------------------------------------------------------------------------
// Opening

TFountainKind TFormVandrelMain::FountainForFile(const QString& path)
{
    // The extension lists of the colour sets, in the order HTML, Perl, Java, C++, Delphi.
    static const TFountainKind kinds[] = {fkHTML, fkPerl, fkJava, fkCpp, fkDelphi};
    // The number is used as an index into the table above, so both have to keep the same order. A
    // file that matches no set gets no highlighter.
    const int set = SyntaxSetForFile(path);
    return set >= 0 && set < 5 ? kinds[set] : fkNone;
}

bool TFormVandrelMain::loadIntoEditor(TVellEditorEx* ed, const QString& path, bool recordRecent, std::string* xmlHead)
{
    LoadedDocument doc;
    // The whole file is read before the editor is touched, so on a failure the text and flags of
    // the editor are still the old ones.
    try {
        doc = LoadDocumentFile(path, CurrentTextCodeOptions());
    } catch (const TextFileError&) {
        return false;
    }
    if (recordRecent)
        AddRecentFile(path);
    ed->SetTag(doc.Flags);
    // Taken before the text is moved into the editor, as doc.Text can no longer be relied on after
    // that. Five bytes have room for "<?xml".
    if (xmlHead)
        *xmlHead = doc.Text.view().substr(0, 5);
    // LoadText, without copying a large text: the model keeps a missing final break missing.
    ed->SetText(std::move(doc.Text));
    ed->SetLost(doc.Lost, doc.FirstLostLine, path);
    ShowLossyLoadMessage(this, path, doc);
    return true;
}

bool TFormVandrelMain::OpenFile(const QString& pathIn, bool html)
{
    // Documents are known by their full, clean path (a relative name from a
    // list or a script would otherwise never match its open tab).
    QString path = pathIn.isEmpty() ? pathIn : QDir::cleanPath(QFileInfo(pathIn).absoluteFilePath());
    // A Windows shortcut is replaced by its target before the tests for a folder and for an open
    // tab, which are meant for the target.
    if (QFileInfo(path).suffix().toLower() == QStringLiteral("lnk"))
        path = ResolveShellLink(path);
    if (QFileInfo(path).isDir())
        return ShowFolder(path);
    const int existing = IndexOfDocument(path);
    if (existing >= 0) {
        SetActiveTab(existing);
        return true;
    }
    // Noted before a new tab takes over, because finishOpening returns to this tab if the reading
    // fails.
    const int before = ActiveTabIndex();
    const bool reuse = ActiveTabIsBlank();
    if (reuse) {
        LeaveRectSelect();
        // A blank tab only gets its new path here; if the reading fails, finishOpening sets it
        // back to untitled.
        m_documentPaths[ActiveTabIndex()] = path;
    } else {
        NewEditorTab(path, false);
    }
    TVellEditorEx* ed = GetActiveEditor();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string head;  // the beginning of the text, for the XML declaration
    const bool ok = loadIntoEditor(ed, path, true, &head);
    // The XHTML step builds on the flags that loading has just put into the editor's tag, so it
    // can only follow it. With html set the document is highlighted as HTML whatever its
    // extension.
    if (ok) {
        SetEditorFountain(ed, html ? fkHTML : FountainForFile(path));
        ed->SetTag(DetectXHTMLMode(head, ed->Tag(), CurrentTextCodeOptions()));
    }
    QApplication::restoreOverrideCursor();
    return finishOpening(ed, path, ok, before, reuse);
}

bool TFormVandrelMain::ActiveTabIsBlank()
{
    const TVellEditorEx* active = GetActiveEditor();
    // The modified mark is not looked at: a tab whose text was typed and deleted again also counts
    // as blank and will be reused.
    return active && m_documentPaths.value(ActiveTabIndex()) == kUntitled && active->TextLength().value == 0;
}

void TFormVandrelMain::warnFileFailed(const QString& path)
{
    MessageBeep(MB_ICONWARNING);
    TaskShowMessage(this, FileOpenErrorMessage(path));
}

bool TFormVandrelMain::finishOpening(TVellEditorEx* ed, const QString& path, bool ok, int before, bool reused)
{
    if (ok) {
        // Putting the text in may count as an edit, so the mark is cleared once loading is over.
        ed->SetModified(false);
        ed->setFocus();
        UpdateTabCaption(-1);
        return true;
    }
    // Only the tab taken for the file changes back: a reused blank tab is the
    // untitled document it was (the failed read put nothing into it), a new
    // tab goes again. Every other document keeps its text and its modified
    // mark, and the tab that was active before is active again.
    warnFileFailed(path);
    // The tab is found by its editor and not by a remembered index, and the undoing is skipped if
    // the editor is in no tab.
    const int at = TabIndexOfEditor(ed);
    if (reused) {
        if (at >= 0)
            m_documentPaths[at] = kUntitled;
    } else if (at >= 0) {
        RemoveDocumentTab(at);
    }
    SetActiveTab(before);
    if (TVellEditorEx* cur = GetActiveEditor())
        cur->setFocus();
    UpdateTabCaption(-1);
    return false;
}

void TFormVandrelMain::ShowExtraBarPage(int page)
{
    if (OnShowExtraBarPage)
        OnShowExtraBarPage(page);
}

bool TFormVandrelMain::ShowFolder(const QString& folder)
{
    // The explorer page shows the folder if the option is on and the hook is set; otherwise the
    // open dialog starts there. The result is true even when the dialog is cancelled, because the
    // folder itself was dealt with.
    if (LumoOption.AutoExplorer && OnExplorerShowFolder) {
        ShowExtraBarPage(1);
        OnExplorerShowFolder(folder);
        return true;
    }
    TextOpenDialog->FileName.clear();
    TextOpenDialog->InitialDir = folder;
    const TOpenOptions old = TextOpenDialog->Options;
    // The prompt for creating a file is added for this run only. The same dialog also serves the
    // insert commands, which use it with the options it had before.
    TextOpenDialog->Options |= ofCreatePrompt;
    const bool ok = TextOpenDialog->Execute();
    TextOpenDialog->Options = old;
    if (ok)
        openChosenFiles(TextOpenDialog->Files);
    return true;
}

void TFormVandrelMain::openChosenFiles(const QStringList& files)
{
    // A name that exists is opened (a FIFO or a device then ends in the
    // open-failure message); a typed name of a missing file is a new document.
    for (const QString& f : files) {
        if (QFileInfo::exists(f))
            OpenFile(f, false);
        else
            NewEditorTab(f, false);
    }
}

void TFormVandrelMain::SetDialogFolder(TCoolOpenDialog* dialog)
{
    if (!dialog)
        return;
    if (LumoOption.DlgDefault && !LumoOption.DlgFolder.isEmpty() && QFileInfo(LumoOption.DlgFolder).isDir()) {
        dialog->InitialDir = LumoOption.DlgFolder;
        return;
    }
    // The explorer panel does not exist yet: the active document's folder.
    const QString folder = FolderOf(ActiveDocumentPath());
    // An untitled document has no folder, and the dialog then keeps the one it had.
    if (!folder.isEmpty())
        dialog->InitialDir = folder;
}

void TFormVandrelMain::ActFileExistOpenExecute()
{
    TextOpenDialog->FileName.clear();
    SetDialogFolder(TextOpenDialog);
    const TOpenOptions old = TextOpenDialog->Options;
    TextOpenDialog->Options |= ofCreatePrompt;
    const bool ok = TextOpenDialog->Execute();
    TextOpenDialog->Options = old;
    if (ok)
        openChosenFiles(TextOpenDialog->Files);
}

void TFormVandrelMain::ActFileNewOpenExecute()
{
    // Always a new tab, also when the active one is an empty untitled document.
    NewEditorTab(kUntitled, false);
    // The result is not used: the action below runs whether or not a name was chosen. The new tab
    // is empty, so a template loads into it as long as it is still untitled; once saved under a
    // name, the template gets a tab of its own.
    if (LumoOption.NewSaveAs)
        ActFileSaveAsExecute();
    switch (LumoOption.NewAction) {
    case 2:
        ActFileTemplateOpenExecute();
        break;
    case 3:
        if (!LumoOption.NewActionTmp.isEmpty())
            OpenAsNewDocument(LumoOption.NewActionTmp);
        break;
    default:
        // 1: the page-skeleton dialog, once it exists.
        break;
    }
}

bool TFormVandrelMain::OpenAsNewDocument(const QString& path)
{
    // Works like OpenFile, but the entry stays untitled and the file is not added to the recent
    // list. The first save therefore asks for a name and does not go straight to the template.
    const int before = ActiveTabIndex();
    const bool reuse = ActiveTabIsBlank();
    if (reuse)
        m_documentPaths[ActiveTabIndex()] = kUntitled;
    else
        NewEditorTab(kUntitled, false);
    TVellEditorEx* ed = GetActiveEditor();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = loadIntoEditor(ed, path, false);
    QApplication::restoreOverrideCursor();
    return finishOpening(ed, path, ok, before, reuse);
}

bool TFormVandrelMain::InsertFileAtCaret(const QString& path)
{
    LeaveRectSelect();
    TVellEditorEx* ed = GetActiveEditor();
    if (!ed)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LoadedDocument doc;
    bool ok = true;
    try {
        // Reading comes before any change, so a file that cannot be read leaves the document as it
        // was.
        doc = LoadFileForInsert(path, CurrentTextCodeOptions());
    } catch (const TextFileError&) {
        ok = false;
    }
    if (ok) {
        // The lines of the inserted text count from the line it goes into.
        const SjisString text = ed->Text();
        // The view points into text, which has to stay alive while the breaks are counted. The
        // position is read before SetSelText replaces the selection.
        const std::string_view before = text.view().substr(0, ed->SelStart().value);
        const int firstLine = 1 + int(std::count(before.begin(), before.end(), '\n'));
        ed->SetSelText(doc.Text);
        ed->AddLost(doc.Lost, firstLine + doc.FirstLostLine - 1, path);
    }
    QApplication::restoreOverrideCursor();
    if (!ok) {
        warnFileFailed(path);
        return false;
    }
    ShowLossyLoadMessage(this, path, doc);
    return true;
}

void TFormVandrelMain::ActFileInsertExecute()
{
    TextOpenDialog->FileName.clear();
    SetDialogFolder(TextOpenDialog);
    if (TextOpenDialog->Execute())
        for (const QString& f : TextOpenDialog->Files)
            InsertFileAtCaret(f);
}

QString TFormVandrelMain::TemplateFolder() const
{
    return GetProfileFolder() + QStringLiteral("Templates/");
}

QString TFormVandrelMain::ComponentFolder() const
{
    return GetProfileFolder() + QStringLiteral("Components/");
}

QStringList TFormVandrelMain::chooseInFolder(const QString& folder, int filterIndex)
{
    // Creates the folder on first use, so that the dialog has a place to start. A cancelled dialog
    // gives an empty list, and the loops of the callers then do nothing.
    QDir().mkpath(folder);
    TextOpenDialog->InitialDir = folder;
    TextOpenDialog->FileName.clear();
    TextOpenDialog->FilterIndex = filterIndex;
    return TextOpenDialog->Execute() ? TextOpenDialog->Files : QStringList();
}

void TFormVandrelMain::saveInFolder(const QString& folder, int filterIndex)
{
    // The dialog's default extension stays AutoExtStr, as for every save.
    QDir().mkpath(folder);
    TextSaveDialog->InitialDir = folder;
    TextSaveDialog->FileName.clear();
    TextSaveDialog->FilterIndex = filterIndex;
    // The -2 stands for the active document saved as a copy: SaveDocument then leaves the tab's
    // path and the recent list alone.
    if (TextSaveDialog->Execute())
        SaveDocument(TextSaveDialog->FileName, -2);
}

void TFormVandrelMain::ActFileTemplateOpenExecute()
{
    for (const QString& f : chooseInFolder(TemplateFolder(), 7))
        OpenAsNewDocument(f);
}

void TFormVandrelMain::ActFileComponentOpenExecute()
{
    for (const QString& f : chooseInFolder(ComponentFolder(), 8))
        InsertFileAtCaret(f);
}

void TFormVandrelMain::ActFileTemplateSaveExecute()
{
    saveInFolder(TemplateFolder(), 7);
}

void TFormVandrelMain::ActFileComponentSaveExecute()
{
    saveInFolder(ComponentFolder(), 8);
}

void TFormVandrelMain::ActFileReloadExecute()
{
    TVellEditorEx* ed = GetActiveEditor();
    const QString path = ActiveDocumentPath();
    // An untitled document has no file to read again.
    if (!ed || path == kUntitled || path.isEmpty())
        return;
    if (ed->Modified()) {
        MessageBeep(MB_ICONQUESTION);
        const int answer = TaskMessageDlg(this, QStringLiteral("Quorvane Creator"), QString(),
                                          FileNameOf(path) + QStringLiteral(" の変更を破棄して再読み込みしますか?"),
                                          TDCBF_YES_BUTTON | TDCBF_NO_BUTTON, TaskIconQuestion);
        if (answer != mrYes)
            return;
    }
    // The open road without the highlighter and XHTML steps. The file is read
    // whole before the editor is touched: a failure changes nothing.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = loadIntoEditor(ed, path, true);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        warnFileFailed(path);
        return;
    }
    ed->SetModified(false);
    UpdateTabCaption(-1);
}

// ---------------------------------------------------------------------------
// Saving

bool TFormVandrelMain::SaveDocument(const QString& path, int tab)
{
    // A tab of -1 means the active document, which takes on the path; -2 also means the active one
    // but leaves its path as it is; any other value names the tab to save.
    TVellEditorEx* ed = tab < 0 ? GetActiveEditor() : GetTabEditor(tab);
    const int index = tab < 0 ? ActiveTabIndex() : tab;
    if (!ed || path.isEmpty())
        return false;
    const SjisString text = ed->Text();
    // Questions before anything is written: a document that lost characters
    // when it was loaded, saved over a file; text the chosen code cannot carry.
    const QString lostFrom = lossSourceAt(ed, path);
    // The loss only matters when saving over the file it came from, which is what lostFrom tells.
    const SaveQuestion question = CheckBeforeSave(text, ed->Tag(), !lostFrom.isEmpty(), QFileInfo::exists(path), path);
    if (!ConfirmSave(this, question))
        return false;
    bool ok = true;
    QString kept;  // where the old contents were left when they could not be put back
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        SaveDocumentFile(path, text, ed->Tag());
    } catch (const TextFileError& e) {
        ok = false;
        kept = e.backupPath();
    }
    QApplication::restoreOverrideCursor();
    // After a failure the path, the recent list and the modified mark stay as they were, so the
    // document still counts as unsaved.
    if (!ok) {
        MessageBeep(MB_ICONWARNING);
        QString message = FileOpenErrorMessage(path);
        if (!kept.isEmpty())
            message += QStringLiteral("\n元のファイルの内容は ") + kept + QStringLiteral(" に残してあります。");
        TaskShowMessage(this, message);
        UpdateTabCaption(index);
        return false;
    }
    // Only after the file was written does the document take on its new path, so a save that fails
    // under a new name keeps the old one.
    if (tab != -2) {
        AddRecentFile(path);
        if (index >= 0 && index < m_documentPaths.size())
            m_documentPaths[index] = path;
    }
    // The file now holds what the editor shows, so the loss noted for it no longer calls for a
    // question at the next save.
    if (!lostFrom.isEmpty())
        ed->ForgetLostFrom(lostFrom);
    ed->SetModified(false);
    UpdateTabCaption(index);
    return true;
}

QString TFormVandrelMain::lossSourceAt(const TVellEditorEx* ed, const QString& path) const
{
    // Compares by PathKey but returns the name as the editor stores it, because ForgetLostFrom is
    // given this very string.
    const QString key = PathKey(path);
    for (const QString& f : ed->LostFrom())
        if (PathKey(f) == key)
            return f;
    return QString();
}

bool TFormVandrelMain::saveAsDialog(int tab, QString* chosen)
{
    const QString entry = m_documentPaths.value(tab < 0 ? ActiveTabIndex() : tab);
    const QString folder = entry == kUntitled ? QString() : FolderOf(entry);
    // A document with a folder starts the dialog there with its own name; an untitled one starts
    // in the default folder with no name.
    if (!folder.isEmpty()) {
        TextSaveDialog->InitialDir = folder;
        TextSaveDialog->FileName = entry;
    } else {
        TextSaveDialog->FileName.clear();
        SetDialogFolder(TextSaveDialog);
    }
    if (!TextSaveDialog->Execute())
        return false;
    *chosen = TextSaveDialog->FileName;
    return true;
}

bool TFormVandrelMain::ActFileOverwriteSaveExecute()
{
    const QString path = ActiveDocumentPath();
    // An untitled document has nowhere to be written, so it goes through the dialog; the result is
    // false if that is cancelled.
    if (path == kUntitled)
        return ActFileSaveAsExecute();
    return SaveDocument(path, -1);
}

bool TFormVandrelMain::ActFileSaveAsExecute()
{
    QString chosen;
    if (!saveAsDialog(-1, &chosen))
        return false;
    return SaveDocument(chosen, -1);
}

void TFormVandrelMain::ActFileSaveAllExecute()
{
    // An untitled document is shown while its save dialog asks; afterwards the
    // tab that was active and the dialog's folder are as they were.
    const int active = ActiveTabIndex();
    const QString dialogFolder = TextSaveDialog->InitialDir;
    for (int i = 0; i < TabCount(); ++i) {
        TVellEditorEx* ed = GetTabEditor(i);
        if (!ed || !ed->Modified())
            continue;
        if (m_documentPaths.value(i) == kUntitled) {
            SetActiveTab(i);
            TextSaveDialog->FileName.clear();
            SetDialogFolder(TextSaveDialog);
            // A cancelled dialog skips this document only, and the others are still saved.
            if (!TextSaveDialog->Execute())
                continue;
            SaveDocument(TextSaveDialog->FileName, i);
        } else {
            SaveDocument(m_documentPaths[i], i);
        }
    }
    SetActiveTab(active);
    TextSaveDialog->InitialDir = dialogFolder;
}

void TFormVandrelMain::ActFileCodeSetExecute()
{
    TVellEditorEx* ed = GetActiveEditor();
    if (!ed)
        return;
    int flags = ed->Tag();
    if (!TFormCodeSet::Execute(this, flags))
        return;
    // The text stays the same but the bytes written for it will differ, so the document is marked
    // as modified by hand and its tab refreshed.
    ed->SetTag(flags);
    ed->SetModified(true);
    EditorChange(ed);
}

// ---------------------------------------------------------------------------
// Closing

bool TFormVandrelMain::QueryCloseDocument(int tab)
{
    // The result says whether closing has to stop. It is false for an unmodified document, for No,
    // and for Yes with a save that worked; it is true for Cancel, for a cancelled save dialog and
    // for a failed save.
    const int index = tab < 0 ? ActiveTabIndex() : tab;
    TVellEditorEx* ed = GetTabEditor(index);
    if (!ed || !ed->Modified())
        return false;
    // Brings the document to the front, so the user sees which one the question is about when
    // several are asked for in turn.
    if (tab >= 0)
        SetActiveTab(tab);
    const QString entry = m_documentPaths.value(index);
    MessageBeep(MB_ICONQUESTION);
    const int answer = TaskMessageDlg(this, QStringLiteral("Quorvane Creator"), QString(),
                                      (entry == kUntitled ? entry : FileNameOf(entry))
                                          + QStringLiteral(" の変更をファイルに保存しますか？"),
                                      TDCBF_YES_BUTTON | TDCBF_NO_BUTTON | TDCBF_CANCEL_BUTTON, TaskIconQuestion);
    if (answer == mrYes) {
        QString path = entry;
        if (entry == kUntitled) {
            TextSaveDialog->FileName.clear();
            SetDialogFolder(TextSaveDialog);
            if (!TextSaveDialog->Execute())
                return true;
            path = TextSaveDialog->FileName;
        }
        return !SaveDocument(path, index);
    }
    if (answer == mrNo)
        return false;
    return true;
}

void TFormVandrelMain::ActFileCloseExecute()
{
    if (QueryCloseDocument(-1))
        return;
    RemoveDocumentTab(ActiveTabIndex());
}

bool TFormVandrelMain::ActFileCloseAllExecute()
{
    const int n = TabCount();
    // All questions come before the first tab is closed. Cancelling at the third of five documents
    // leaves all five open, though those already answered with Yes have been saved.
    for (int i = 0; i < n; ++i)
        if (QueryCloseDocument(i))
            return false;
    // The tabs move up as they go, so index 0 is removed n times. The last round leaves an empty
    // untitled document.
    for (int i = 0; i < n; ++i) {
        SetActiveTab(0);
        RemoveDocumentTab(0);
    }
    return true;
}

void TFormVandrelMain::ActFileQuitExecute()
{
    close();
}

void TFormVandrelMain::CommitSessionData(ISessionCommit& session)
{
    // Without leave to interact no question may be shown, so the session goes on and nothing is
    // noted as asked.
    if (!session.AllowsInteraction())
        return;
    const bool mayEnd = FormCloseQuery();
    // The right to interact is given back before the result is passed on. On consent
    // m_sessionAsked spares the user the same questions in closeEvent.
    session.Release();
    if (mayEnd)
        m_sessionAsked = true;
    else
        session.Cancel();
}

bool TFormVandrelMain::FormCloseQuery()
{
    // Has the opposite sense of QueryCloseDocument: true means that the window may close.
    for (int i = 0; i < TabCount(); ++i)
        if (QueryCloseDocument(i))
            return false;
    return true;
}

void TFormVandrelMain::closeEvent(QCloseEvent* e)
{
    if (!m_sessionAsked && !FormCloseQuery()) {
        e->ignore();
        return;
    }
    // The closing steps run here, while the documents are still in their tabs, because the quit
    // state is written from their paths.
    FormDestroy();
    e->accept();
}

void TFormVandrelMain::ActFilePrintExecute()
{
    PrintActiveDocument(*this);
}

void TFormVandrelMain::ActFilePrintPreviewExecute()
{
    PreviewActiveDocument(*this);
}

// ---------------------------------------------------------------------------
// Recent files

void TFormVandrelMain::AddRecentFile(const QString& path)
{
    // Removing the path first moves a known file to the top instead of listing it twice. With a
    // history length of 0 or less the list ends up empty.
    MRUList.removeAll(path);
    MRUList.prepend(path);
    const int max = qMax(0, LumoOption.HistoryNum);
    while (MRUList.size() > max)
        MRUList.removeLast();
    rebuildRecentMenu();
}

void TFormVandrelMain::LoadRecentFiles()
{
    MRUList.clear();
    TMemIniFile& misc = MiscIni();
    for (int i = 1; i <= LumoOption.HistoryNum; ++i) {
        const QString p = misc.ReadString(QStringLiteral("History"), QStringLiteral("MRU%1").arg(i), QString());
        // Gaps and repeated names in the settings are skipped, so the list may be shorter than the
        // history length.
        if (!p.isEmpty() && !MRUList.contains(p))
            MRUList << p;
    }
    rebuildRecentMenu();
}

void TFormVandrelMain::SaveRecentFiles()
{
    TMemIniFile& misc = MiscIni();
    const QStringList keys = misc.ReadSection(QStringLiteral("History"));
    // All old entries go first: if five were stored and three are left, the fourth and fifth would
    // otherwise come back at the next start.
    for (const QString& k : keys)
        if (k.startsWith(QStringLiteral("MRU"), Qt::CaseInsensitive))
            misc.DeleteKey(QStringLiteral("History"), k);
    for (int i = 0; i < MRUList.size(); ++i)
        misc.WriteString(QStringLiteral("History"), QStringLiteral("MRU%1").arg(i + 1), MRUList[i]);
    misc.UpdateFile();
}

void TFormVandrelMain::rebuildRecentMenu()
{
    if (!MenuRecent)
        return;
    MenuRecent->clear();
    for (int i = 0; i < MRUList.size(); ++i) {
        QString caption = MRUList[i];
        caption.replace(QStringLiteral("&"), QStringLiteral("&&"));
        auto* a = MenuRecent->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(caption));
        // The path is held by value, because opening the file changes MRUList and rebuilds this
        // menu, after which an index or a reference would be wrong.
        const QString path = MRUList[i];
        connect(a, &QAction::triggered, this, [this, path] { OpenFile(path, false); });
    }
    MenuRecent->setEnabled(!MRUList.isEmpty());
}

// ---------------------------------------------------------------------------
// Dropped files

void TFormVandrelMain::DropFiles(const QStringList& files)
{
    // A new drop replaces one that is still waiting; the files are opened later by
    // ProcessDroppedFiles.
    DropsPending = true;
    DroppedFiles.clear();
    activateWindow();
    raise();
    // Names are taken whole: a Linux path may be up to 4,096 characters long,
    // and a cut name would name another file.
    DroppedFiles << files;
    // Handled on the next idle step.
}

void TFormVandrelMain::ProcessDroppedFiles()
{
    DropsPending = false;
    // The loop runs over a copy, so that nothing called from it can change the list during the
    // iteration.
    const QStringList files = DroppedFiles;
    for (const QString& f : files) {
        const QString ext = QFileInfo(f).suffix().toLower();
        // These four suffixes, in any case of letters, go to the image hook, and without a hook
        // there is only a beep. Any other name goes to OpenFile, which takes folders as well.
        if (ext == QStringLiteral("png") || ext == QStringLiteral("jpg") || ext == QStringLiteral("bmp")
            || ext == QStringLiteral("gif")) {
            if (OnDropImage)
                OnDropImage(f);
            else
                MessageBeep(MB_ICONWARNING);
        } else {
            OpenFile(f, false);
        }
    }
    DroppedFiles.clear();
}

void TFormVandrelMain::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void TFormVandrelMain::dropEvent(QDropEvent* e)
{
    QStringList files;
    // Addresses that are not local files are left out. If nothing remains, the drop is not
    // accepted.
    for (const QUrl& u : e->mimeData()->urls())
        if (u.isLocalFile())
            files << u.toLocalFile();
    if (!files.isEmpty()) {
        e->acceptProposedAction();
        DropFiles(files);
    }
}

// ---------------------------------------------------------------------------

SjisString TFormVandrelMain::GetDocumentSelectors()
{
    // The "::" is needed, as the plain name would call this method again without end.
    return ::GetDocumentSelectors();
}

void TFormVandrelMain::ClearShortcuts()
{
    // Before the catalogue exists there are no shortcuts to handle, so the call does nothing; the
    // same holds for RestoreShortcuts.
    if (TCommandCatalogue* catalogue = TCommandCatalogue::Of(this))
        catalogue->ClearShortcuts();
}

void TFormVandrelMain::RestoreShortcuts()
{
    if (TCommandCatalogue* catalogue = TCommandCatalogue::Of(this))
        catalogue->RestoreShortcuts();
}
