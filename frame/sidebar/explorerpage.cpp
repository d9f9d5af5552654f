/*
 * Builds the explorer page of the side bar, a drive box and folder list above a filter box and
 * file list, and runs the commands on them. InstallExplorerPage creates the page and hooks it to
 * the bar, the form and the command states; InitExplorer fills the lists later. Folder changes
 * pass through NavigateExplorer, historyMove or folderChanged, which keep ExplorerFolder and the
 * two history lists in step. File commands take their paths from ShFileListBox, and those that
 * rename or delete start a timer that refreshes the lists.
 */
#include "frame/sidebar/explorerpage.h"

#include "explorer/formfolderdialog.h"
#include "explorer/shexplorerlists.h"
#include "explorer/shfop.h"
#include "foundation/inigt.h"
#include "foundation/options.h"
#include "foundation/picture.h"
#include "foundation/tags/taginsert.h"
#include "foundation/tags/browser.h"
#include "foundation/tags/tagtext.h"
#include "foundation/utils.h"
#include "frame/chrome/commandstates.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/chrome/statusbar.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "frame/sidebar/explorerdialogs.h"
#include "frame/sidebar/explorertoolbars.h"
#include "frame/sidebar/sidebar.h"
#include "frame/startup/shellfolders.h"
#include "platform/sys/beep.h"
#include "platform/text/cp932codec.h"
#include "platform/ui/messagebox.h"
#include "tagdialogs/base/tagdialogregistry.h"
#include "tagdialogs/links/linkdialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

// Also read by the functions that build and apply the filter entries. Empty means that no one-time
// filter is set.
QString OnetimeFilter;

namespace {

// All four list controls get this same number; the page itself connects no signals between them.
constexpr int kGroup = 1;
// The limit holds for the back list and the forward list separately.
constexpr int kHistoryMax = 32;

// Gives the part after the last dot, without the dot: "a.tar.gz" gives "gz", and a name without a
// dot gives an empty text.
QString extensionOf(const QString& path)
{
    return QFileInfo(path).suffix();
}

} // namespace

// The order matters: the widgets come first, then the actions, then the toolbars and menus that
// use those actions.
TExplorerPage::TExplorerPage(TFormVandrelMain& form, TSideBar& bar) : QWidget(&bar), m_form(form), m_bar(bar)
{
    setObjectName(QStringLiteral("PageExplorer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    auto* top = new QWidget(splitter);
    top->setObjectName(QStringLiteral("PanelExplorerTop"));
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(2);
    ShDriveComboBox = new TShDriveComboBox(top);
    ShDriveComboBox->setObjectName(QStringLiteral("ShDriveComboBox"));
    ShDriveComboBox->EmptyLabel = QStringLiteral("(ネットワーク コンピュータ)");
    ShDriveComboBox->SetGroupIndex(kGroup);
    auto* label = new QLabel(top);
    label->setObjectName(QStringLiteral("LabelFolder"));
    ShFolderListBox = new TShFolderListBox(top);
    ShFolderListBox->setObjectName(QStringLiteral("ShFolderListBox"));
    ShFolderListBox->SetGroupIndex(kGroup);
    ShFolderListBox->FolderLabel = label;
    topLayout->addWidget(ShDriveComboBox);
    topLayout->addWidget(label);
    topLayout->addWidget(ShFolderListBox, 1);
    auto* bottom = new QWidget(splitter);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setSpacing(2);
    ShFilterComboBox = new TShFilterComboBox(bottom);
    ShFilterComboBox->setObjectName(QStringLiteral("ShFilterComboBox"));
    ShFilterComboBox->SetGroupIndex(kGroup);
    ShFileListBox = new TShFileListBox(bottom);
    ShFileListBox->setObjectName(QStringLiteral("ShFileListBox"));
    ShFileListBox->SetGroupIndex(kGroup);
    ShFileListBox->SetMask(ShFilterComboBox->Mask());
    // The entries have to be in the box before the next line reads the mask from it.
    ShFilterComboBox->SetFilter(ExplorerFilterText());
    ShFileListBox->SetMask(ShFilterComboBox->Mask());
    bottomLayout->addWidget(ShFilterComboBox);
    bottomLayout->addWidget(ShFileListBox, 1);
    splitter->addWidget(top);
    splitter->addWidget(bottom);
    layout->addWidget(splitter);

    // The commands.
    add("ActExplorerOpen", "ファイルを開く(&O)", &TExplorerPage::ActExplorerOpenExecute);
    add("ActExplorerTemplate", "テンプレートとして開く(&T)", &TExplorerPage::ActExplorerTemplateExecute);
    add("ActExplorerShellExec", "アプリケーションから開く(&A)", &TExplorerPage::ActExplorerShellExecExecute);
    add("ActExplorerView", "イメージビューアで表示(&V)...", &TExplorerPage::ActExplorerViewExecute);
    add("ActExplorerLink", "ハイパーリンク(&L)...", &TExplorerPage::ActExplorerLinkExecute);
    add("ActExplorerIMG", "画像(&I)...", &TExplorerPage::ActExplorerIMGExecute);
    add("ActExplorerRPath", "相対パス(&P)", &TExplorerPage::ActExplorerRPathExecute);
    add("ActExplorerZPath", "絶対パス(&T)", &TExplorerPage::ActExplorerZPathExecute);
    add("ActExplorerFileName", "ファイル名(&N)", &TExplorerPage::ActExplorerFileNameExecute);
    add("ActExplorerInsert", "ファイルの内容(&I)", &TExplorerPage::ActExplorerInsertExecute);
    // The four browser actions share one slot, which tells them apart by Tag. Tag 0 to 3 belongs
    // to A to D, and the slot adds 1 to get the browser number. The temporary name lives until the
    // call ends, and add copies it.
    for (int i = 0; i < 4; ++i) {
        auto* a = add(QStringLiteral("ActExplorerBrowse%1").arg(QChar(u'A' + i)).toLatin1().constData(), "",
                      &TExplorerPage::ActExplorerBrowseExecute);
        a->setProperty("Tag", i);
    }
    // The same scheme for the three tools: Tag 0 to 2 becomes tool number 1 to 3.
    for (int i = 0; i < 3; ++i) {
        auto* a = add(QStringLiteral("ActExplorerToolOpen%1").arg(QChar(u'A' + i)).toLatin1().constData(), "",
                      &TExplorerPage::ActExplorerToolOpenExecute);
        a->setProperty("Tag", i);
    }
    add("ActExplorerRenameAny", "任意の名前に変更(&A)...", &TExplorerPage::ActExplorerRenameAnyExecute);
    add("ActExplorerRenameLower", "小文字に変更(&L)", &TExplorerPage::ActExplorerRenameLowerExecute);
    add("ActExplorerRenameUpper", "大文字に変更(&U)", &TExplorerPage::ActExplorerRenameUpperExecute);
    add("ActExplorerDelete", "ファイルを削除(&D)...", &TExplorerPage::ActExplorerDeleteExecute);
    add("ActExplorerProperty", "プロパティ(&P)", &TExplorerPage::ActExplorerPropertyExecute);
    add("ActExplorerOnetimeFilter", "ワンタイム フィルタ(&F)...", &TExplorerPage::ActExplorerOnetimeFilterExecute);
    add("ActExplorerSelectAll", "すべて選択(&A)", &TExplorerPage::ActExplorerSelectAllExecute);
    add("ActExplorerExplorer", "エクスプローラ(&E)", &TExplorerPage::ActExplorerExplorerExecute);
    add("ActExplorerRefresh", "最新の情報に更新(&R)", &TExplorerPage::ActExplorerRefreshExecute);
    add("ActExplorerBack", "戻る(&P)", &TExplorerPage::ActExplorerBackExecute);
    add("ActExplorerNext", "進む(&N)", &TExplorerPage::ActExplorerNextExecute);
    add("ActExpdirUp", "ひとつ上へ移動(&U)", &TExplorerPage::ActExpdirUpExecute);
    add("ActExpdirMydoc", "マイ ドキュメント(&M)", &TExplorerPage::ActExpdirMydocExecute)->setProperty("Tag", 1);
    add("ActExpdirDeskTop", "デスクトップ(&D)", &TExplorerPage::ActExpdirDeskTopExecute)->setProperty("Tag", 0);
    add("ActExpdirNowDoc", "編集中文書のフォルダ(&W)", &TExplorerPage::ActExpdirNowDocExecute);
    add("ActExpFolder", "フォルダを参照(&F)...", &TExplorerPage::ActExpFolderExecute);

    // The toolbars, each above its panel's lists.
    ToolbarExplorer = BuildExplorerToolbar(*this, 0, QStringLiteral("ToolbarExplorer"), top);
    // The panel's layout is already filled, so the bar is inserted at position 0 to stand above
    // the lists.
    topLayout->insertWidget(0, ToolbarExplorer);
    ToolbarExplorerFile = BuildExplorerToolbar(*this, 1, QStringLiteral("ToolbarExplorerFile"), bottom);
    bottomLayout->insertWidget(0, ToolbarExplorerFile);
    // With their bars above them the lists may still shrink to a few lines,
    // so that the panels can be made small and the side bar short.
    ShFolderListBox->setMinimumHeight(ShFolderListBox->fontMetrics().height() * 2 + 8);
    ShFileListBox->setMinimumHeight(ShFileListBox->fontMetrics().height() * 2 + 8);

    // The file list's popup menu.
    PopupMenuExplorer = new QMenu(this);
    PopupMenuExplorer->setObjectName(QStringLiteral("PopupMenuExplorer"));
    // The names used below must match those given to add letter for letter, since Action returns
    // null for an unknown name.
    auto item = [this](QMenu* menu, const char* name) { menu->addAction(Action(QString::fromLatin1(name))); };
    for (const char* n : { "ActExplorerOpen", "ActExplorerTemplate", "ActExplorerShellExec", "ActExplorerView" })
        item(PopupMenuExplorer, n);
    PopupMenuExplorer->addSeparator();
    QMenu* insert = PopupMenuExplorer->addMenu(QStringLiteral("挿入(&I)"));
    for (const char* n : { "ActExplorerLink", "ActExplorerIMG", "ActExplorerRPath", "ActExplorerZPath",
                           "ActExplorerFileName", "ActExplorerInsert" })
        item(insert, n);
    QMenu* browse = PopupMenuExplorer->addMenu(QStringLiteral("ブラウザで表示(&B)"));
    for (const char* n : { "ActExplorerBrowseA", "ActExplorerBrowseB", "ActExplorerBrowseC", "ActExplorerBrowseD" })
        item(browse, n);
    QMenu* tools = PopupMenuExplorer->addMenu(QStringLiteral("外部ツールで開く(&X)"));
    for (const char* n : { "ActExplorerToolOpenA", "ActExplorerToolOpenB", "ActExplorerToolOpenC" })
        item(tools, n);
    QMenu* rename = PopupMenuExplorer->addMenu(QStringLiteral("名前の変更(&R)"));
    for (const char* n : { "ActExplorerRenameAny", "ActExplorerRenameLower", "ActExplorerRenameUpper" })
        item(rename, n);
    for (const char* n : { "ActExplorerDelete", "ActExplorerProperty" })
        item(PopupMenuExplorer, n);
    PopupMenuExplorer->addSeparator();
    for (const char* n : { "ActExplorerOnetimeFilter", "ActExplorerSelectAll", "ActExplorerRefresh" })
        item(PopupMenuExplorer, n);
    ShFileListBox->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ShFileListBox, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The captions, and which of delete and open-with-application show,
        // come with the options; a tool without a program is left out here.
        for (int i = 0; i < 3; ++i)
            Action(QStringLiteral("ActExplorerToolOpen%1").arg(QChar(u'A' + i)))
                ->setVisible(!LumoOption.ExtToolPath[size_t(i + 1)].isEmpty());
        // A scroll area reports the menu position in viewport coordinates, so it is mapped from
        // the viewport and not from the list.
        PopupMenuExplorer->popup(ShFileListBox->viewport()->mapToGlobal(pos));
    });

    // The folder list's popup menu: history and jumps.
    PopupMenuFolder = new QMenu(this);
    PopupMenuFolder->setObjectName(QStringLiteral("PopupMenuFolder"));
    for (const char* n : { "ActExplorerBack", "ActExplorerNext" })
        item(PopupMenuFolder, n);
    PopupMenuFolder->addSeparator();
    for (const char* n : { "ActExpdirUp", "ActExpdirMydoc", "ActExpdirDeskTop", "ActExpdirNowDoc", "ActExpFolder" })
        item(PopupMenuFolder, n);
    PopupMenuFolder->addSeparator();
    for (const char* n : { "ActExplorerExplorer", "ActExplorerRefresh" })
        item(PopupMenuFolder, n);
    // The back and forward commands are brought up to date each time the menu opens.
    connect(PopupMenuFolder, &QMenu::aboutToShow, this, &TExplorerPage::RefreshExplorerHistory);
    ShFolderListBox->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ShFolderListBox, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        PopupMenuFolder->popup(ShFolderListBox->viewport()->mapToGlobal(pos));
    });

    // A single click moves to the folder unless the option reserves that for a double-click. The
    // option is read at each click, so a change works at once.
    connect(ShFolderListBox, &TShFolderListBox::itemClickedPath, this, [this](const QString& path) {
        if (!LumoOption.ExpFolderDbl)
            NavigateExplorer(path);
    });
    // Catches folder changes that did not start in NavigateExplorer or historyMove, so that they
    // enter the history too.
    connect(ShFolderListBox, &TShFolderListBox::changed, this, &TExplorerPage::folderChanged);
    connect(ShFileListBox, &TShFileListBox::fileOpened, this, [this] { FileListOpen(); });
    connect(ShFileListBox, &TShFileListBox::folderGone, this, [this](const QString& gone, const QString& folder) {
        ShowStatusMessage(&m_form, QStringLiteral("フォルダ %1 がなくなったため、%2 を表示しています").arg(gone, folder));
    });

    // Starting a running timer begins its second anew, so several file operations in quick
    // succession end in one refresh.
    TimerExplorerRefresh.setSingleShot(true);
    TimerExplorerRefresh.setObjectName(QStringLiteral("TimerExplorerRefresh"));
    TimerExplorerRefresh.setInterval(1000);
    connect(&TimerExplorerRefresh, &QTimer::timeout, this, &TExplorerPage::ActExplorerRefreshExecute);
    RefreshExplorerHistory();
}

// Creates an action owned by the page. Its object name is the key that Action searches for, and
// the list it joins is what InstallExplorerPage hands to the catalogue. Being connected straight
// to a member function, the slot can ask sender() which action ran it.
QAction* TExplorerPage::add(const char* name, const char* caption, void (TExplorerPage::*run)())
{
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, run);
    m_actions << a;
    return a;
}

// Compares names exactly, one action after the other; null means that no action has that name.
QAction* TExplorerPage::Action(const QString& name) const
{
    for (QAction* a : m_actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// Fills the lists on first use. Both the side bar and the request to show a folder may call it,
// and calls after the first do nothing.
void TExplorerPage::InitExplorer()
{
    if (ExplorerReady)
        return;
    // Set before the work starts, so a call that comes in while the lists are being filled returns
    // at once.
    ExplorerReady = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShDriveComboBox->ListDrives();
    try {
        ShFolderListBox->SetFolder(ExplorerInitialFolder);
    } catch (const EShellError&) {
        // The documents folder, else the home folder, else the lists stay empty.
        for (const QString& folder : { GetShellFolderPath(9), QDir::homePath() }) {
            // A folder that cannot be shown throws, and the loop tries the next one; the first
            // success ends it.
            try {
                ShFolderListBox->SetFolder(folder);
                break;
            } catch (const EShellError&) {
            }
        }
    }
    // Recorded only after the first folder is shown. While ExplorerFolder is empty folderChanged
    // ignores changes, so the start folder leaves no entry in the back list.
    ExplorerFolder = ShFolderListBox->Folder();
    QApplication::restoreOverrideCursor();
}

// Goes to a folder as a new step in the history. From /a to /b the back list gets /a in front,
// ExplorerFolder becomes /b and the forward list is emptied.
void TExplorerPage::NavigateExplorer(const QString& folder)
{
    const QString target = ShCanonicalPath(folder);
    // Without a usable target, or with the folder already shown, neither history list changes.
    if (target.isEmpty() || target == ShFolderListBox->Folder())
        return;
    // While this is set folderChanged leaves the history alone; otherwise a change signal from
    // SetFolder could enter the same step twice.
    ExplorerNavigating = true;
    // Has to be read before SetFolder, which replaces it.
    const QString shown = ShFolderListBox->Folder();
    try {
        ShFolderListBox->SetFolder(target);
        // Reached only when SetFolder did not throw, so a failed move leaves both lists as they
        // were.
        if (!shown.isEmpty())
            ExplorerBackList.prepend(shown);
        ExplorerFolder = ShFolderListBox->Folder();
        ExplorerForwardList.clear();
    } catch (const EShellError& e) {
        ShowShellError(this, e);
    }
    // Reached after success and after a shell error alike. If it stayed set, folderChanged would
    // stop recording moves.
    ExplorerNavigating = false;
    RefreshExplorerHistory();
}

void TExplorerPage::folderChanged()
{
    // Puts the row above the current one at the top, so the current folder stands second. Row 0
    // has no row above it. This comes before the history test and so applies to moves of every
    // kind.
    if (LumoOption.ExpFolderTop && ShFolderListBox->currentRow() > 0)
        ShFolderListBox->scrollToItem(ShFolderListBox->item(ShFolderListBox->currentRow() - 1),
                                      QAbstractItemView::PositionAtTop);
    const QString folder = ShFolderListBox->Folder();
    // Nothing is recorded when the folder is the same, when the first folder is still being set,
    // or when NavigateExplorer or historyMove keeps the history itself.
    if (folder == ExplorerFolder || ExplorerFolder.isEmpty() || ExplorerNavigating)
        return;
    // ExplorerFolder still holds the folder that was left, so it must be stored before the next
    // line overwrites it.
    ExplorerBackList.prepend(ExplorerFolder);
    ExplorerFolder = folder;
    ExplorerForwardList.clear();
    RefreshExplorerHistory();
}

// The newest entry is at the front, so trimming from the end drops the oldest: with 33 entries the
// last one goes. Call it after changing the lists, because the states of Back and Next depend on
// whether they are empty.
void TExplorerPage::RefreshExplorerHistory()
{
    while (ExplorerBackList.size() > kHistoryMax)
        ExplorerBackList.removeLast();
    while (ExplorerForwardList.size() > kHistoryMax)
        ExplorerForwardList.removeLast();
    // The states themselves come from the window's rules.
    m_form.UpdateCommandStates();
}

// Serves both directions, with the lists swapped by the caller. With /c shown and a back list of
// /b, /a, going back shows /b, leaves /a in the back list and puts /c at the front of the forward
// list.
void TExplorerPage::historyMove(QStringList& from, QStringList& to)
{
    if (from.isEmpty())
        return;
    ExplorerNavigating = true;
    const QString entry = from.takeFirst();
    to.prepend(ShFolderListBox->Folder());
    try {
        ShFolderListBox->SetFolder(entry);
    } catch (const EShellError& e) {
        ShowShellError(this, e);
    }
    // Read back from the list instead of taken from the entry, so it names the folder really shown
    // even after an error.
    ExplorerFolder = ShFolderListBox->Folder();
    ExplorerNavigating = false;
    RefreshExplorerHistory();
}

void TExplorerPage::ActExplorerBackExecute()
{
    historyMove(ExplorerBackList, ExplorerForwardList);
}

void TExplorerPage::ActExplorerNextExecute()
{
    historyMove(ExplorerForwardList, ExplorerBackList);
}

void TExplorerPage::ActExpdirUpExecute()
{
    const QString shown = ShFolderListBox->Folder();
    if (shown.isEmpty() || shown == QLatin1String("/"))
        return;
    const int slash = shown.lastIndexOf(u'/');
    // For /home/a the last slash is at 5 and the parent is /home. For /home it is at 0, where the
    // part to its left would be empty, so the root is named outright.
    NavigateExplorer(slash <= 0 ? QStringLiteral("/") : shown.left(slash));
}

void TExplorerPage::ActExpdirMydocExecute()
{
    const QString folder = GetShellFolderPath(9);
    // An empty path means that there is no such folder to go to.
    if (!folder.isEmpty())
        NavigateExplorer(folder);
}

void TExplorerPage::ActExpdirDeskTopExecute()
{
    const QString folder = GetShellFolderPath(4);
    if (!folder.isEmpty())
        NavigateExplorer(folder);
}

void TExplorerPage::ActExpdirNowDocExecute()
{
    const int tab = m_form.ActiveTabIndex();
    const QStringList& paths = m_form.DocumentPathList();
    // The tab index may lie outside the list when no document is active, and an untitled document
    // has no folder yet.
    if (tab < 0 || tab >= paths.size() || paths[tab] == kUntitled)
        return;
    NavigateExplorer(QFileInfo(paths[tab]).absolutePath());
}

void TExplorerPage::ActExpFolderExecute()
{
    QString folder = ShFolderListBox->Folder();
    // The variable carries the shown folder into the dialog and the chosen one back out.
    if (SelectFolderDialog(&m_form, folder))
        NavigateExplorer(folder);
}

void TExplorerPage::ActExplorerRefreshExecute()
{
    // Skipped only when the page is out of sight and the bar is hidden as well. With another page
    // in front in a visible bar the lists are still refreshed.
    if (!isVisible() && !m_bar.BarVisible())
        return;
    ShFolderListBox->Refresh();
    ShFileListBox->Refresh();
}

// The single file for commands that take just one. The list's current path comes first, and its
// FileName is used when that is empty; the result may still be empty, so callers test it.
QString TExplorerPage::currentFile() const
{
    const QString current = ShFileListBox->CurrentPath();
    return current.isEmpty() ? ShFileListBox->FileName() : current;
}

void TExplorerPage::openWithApplication(const QString& path)
{
    OpenByDesktop(path);
}

// Opens each selected file by the first rule that fits: application by extension, then the ignored
// extensions, then the editor. An extension in both lists therefore goes to its application.
void TExplorerPage::ActExplorerOpenExecute()
{
    for (const QString& path : ShFileListBox->GetSelectedFiles()) {
        const QString ext = extensionOf(path);
        if (LumoOption.AutoExtOpen && ExtensionInList(ext, LumoOption.AutoExt)) {
            if (LumoOption.AutoExtChk) {
                ui::MessageRequest r;
                r.owner = &m_form;
                r.title = QStringLiteral("Quorvane Creator");
                r.content = QStringLiteral("選択されたファイル %1 を、これに関連付けられたアプリケーションから開きます。\r\n\r\nよろしいですか?")
                                .arg(QFileInfo(path).fileName());
                r.icon = QMessageBox::Question;
                r.buttons = QMessageBox::Yes | QMessageBox::No;
                // Declining leaves out this file only; the loop asks again for the next one that
                // needs it.
                if (ui::ShowMessageBox(r) != QMessageBox::Yes)
                    continue;
            }
            openWithApplication(path);
            continue;
        }
        // Files with an ignored extension are passed over without a message.
        if (LumoOption.IgnoreExtOpen && ExtensionInList(ext, LumoOption.IgnoreExt))
            continue;
        // A pipe or a device is never read: nothing would come back.
        if (!QFileInfo(path).isFile()) {
            sys::Beep();
            continue;
        }
        m_form.OpenFile(path, false);
    }
}

// Chooses the command for opening from the file list. With photo.JPG as the current file, the
// option decides between the viewer and the image dialog; a bmp file goes to the viewer whatever
// the option says.
void TExplorerPage::FileListOpen()
{
    if (ShFileListBox->GetSelectedFiles().isEmpty())
        return;
    // Lowered so that the comparisons below also match PNG or Jpg.
    const QString ext = extensionOf(currentFile()).toLower();
    if (ext == QLatin1String("bmp"))
        ActExplorerViewExecute();
    else if (ext == QLatin1String("png") || ext == QLatin1String("jpg") || ext == QLatin1String("gif"))
        LumoOption.AutoViewer ? ActExplorerViewExecute() : ActExplorerIMGExecute();
    else
        ActExplorerOpenExecute();
}

void TExplorerPage::ActExplorerTemplateExecute()
{
    for (const QString& path : ShFileListBox->GetSelectedFiles())
        m_form.OpenAsNewDocument(path);
}

void TExplorerPage::ActExplorerShellExecExecute()
{
    const QStringList files = ShFileListBox->GetSelectedFiles();
    if (files.isEmpty())
        return;
    // One question covers the whole selection, naming the file when there is one and giving the
    // number when there are several.
    if (LumoOption.AppOpenChk) {
        const QString what = files.size() == 1
                                 ? QStringLiteral("選択されたファイル %1").arg(QFileInfo(files.first()).fileName())
                                 : QStringLiteral("選択された %1 個のファイル").arg(files.size());
        ui::MessageRequest r;
        r.owner = &m_form;
        r.title = QStringLiteral("Quorvane Creator");
        // The second placeholder turns the singular "これ" into the plural "これら" when more than one
        // file is selected.
        r.content = QStringLiteral("%1 を、これ%2に関連付けられたアプリケーションで開きます。\r\n\r\nよろしいですか?")
                        .arg(what, files.size() == 1 ? QString() : QStringLiteral("ら"));
        r.icon = QMessageBox::Question;
        r.buttons = QMessageBox::Yes | QMessageBox::No;
        if (ui::ShowMessageBox(r) == QMessageBox::No)
            return;
    }
    for (const QString& path : files)
        openWithApplication(path);
}

void TExplorerPage::ActExplorerViewExecute()
{
    const QString path = currentFile();
    if (!path.isEmpty())
        ShowPictureViewer(path, false);
}

void TExplorerPage::ActExplorerLinkExecute()
{
    const QString path = currentFile();
    if (path.isEmpty())
        return;
    // MakeLinkPath yields CP932 bytes, so the result is converted before it goes into a dialog
    // field.
    const QString link = cp932::toUnicode(MakeLinkPath(path));
    // The callback holds path and link by reference, so it has to run before this method returns.
    // The cast fills the fields only when the dialog really is the link form.
    ExecuteTagDialog("TFormTagAHref", [&](QDialog& d) {
        if (auto* a = dynamic_cast<TFormTagAHref*>(&d))
            a->SetLinkedFile(path, link);
    });
}

void TExplorerPage::ActExplorerIMGExecute()
{
    const QString path = currentFile();
    if (!path.isEmpty())
        ExecuteImageDialogFor(path);
}

// Common end of the path and name commands. Without an active editor there is nowhere to insert,
// and the text is turned into CP932 bytes for the tag code.
void TExplorerPage::insertText(const QString& text)
{
    if (text.isEmpty() || !m_form.GetActiveEditor())
        return;
    InsertSingleTag(cp932::fromUnicode(text), false, false, 0);
}

void TExplorerPage::ActExplorerRPathExecute()
{
    const QString path = currentFile();
    if (!path.isEmpty())
        insertText(cp932::toUnicode(MakeLinkPath(path)));
}

void TExplorerPage::ActExplorerZPathExecute()
{
    // No test for an empty path is needed here, since insertText drops an empty text.
    insertText(currentFile());
}

void TExplorerPage::ActExplorerFileNameExecute()
{
    const QString path = currentFile();
    if (!path.isEmpty())
        insertText(QFileInfo(path).fileName());
}

void TExplorerPage::ActExplorerInsertExecute()
{
    const QString path = currentFile();
    if (path.isEmpty())
        return;
    // A folder, pipe or device has no contents to insert, so it only gives a beep.
    if (!QFileInfo(path).isFile()) {
        sys::Beep();
        return;
    }
    m_form.InsertFileAtCaret(path);
}

// Works only when an action's signal calls it, because sender() is null in a direct call. For
// browser C the Tag is 2 and the number passed is 3, matching the path entry that enables this
// action.
void TExplorerPage::ActExplorerBrowseExecute()
{
    const QString path = currentFile();
    if (auto* a = qobject_cast<QAction*>(sender()); a && !path.isEmpty())
        OpenInBrowser(path, a->property("Tag").toInt() + 1);
}

void TExplorerPage::ActExplorerToolOpenExecute()
{
    const QString path = currentFile();
    // The number is again Tag plus 1, the same index under which the menu and the state rules look
    // up the tool's path.
    if (auto* a = qobject_cast<QAction*>(sender()); a && !path.isEmpty())
        RunExternalTool(path, a->property("Tag").toInt() + 1);
}

void TExplorerPage::ActExplorerSelectAllExecute()
{
    ShFileListBox->SelectAll();
}

void TExplorerPage::ActExplorerExplorerExecute()
{
    const QString folder = ShFolderListBox->Folder();
    if (!folder.isEmpty())
        openWithApplication(folder);
}

void TExplorerPage::ActExplorerRenameAnyExecute()
{
    const QStringList files = ShFileListBox->GetSelectedFiles();
    if (files.isEmpty())
        return;
    for (const QString& path : files) {
        // Cancel ends the loop and leaves the remaining files alone, while names already changed
        // stay changed. Skipped just moves on to the next file.
        const TRenameAnswer answer = ExecuteRenameDialog(&m_form, path);
        if (answer == TRenameAnswer::Cancel)
            break;
    }
    // Started even after Cancel, since earlier files may already have new names.
    TimerExplorerRefresh.start();
}

void TExplorerPage::renameCase(bool upper)
{
    const QStringList files = ShFileListBox->GetSelectedFiles();
    if (files.isEmpty())
        return;
    for (const QString& path : files) {
        const QFileInfo info(path);
        // A link with a missing target does not count as existing but can still be renamed; a file
        // that has vanished since it was selected is passed over.
        if (!info.exists() && !info.isSymLink())
            continue;
        // The extension changes along with the rest: Photo.Jpg becomes PHOTO.JPG or photo.jpg.
        const QString name = upper ? info.fileName().toUpper() : info.fileName().toLower();
        // The result is not looked at, so a file whose new name is already taken keeps its old one
        // and the loop goes on.
        RenameInFolder(path, name);
    }
    TimerExplorerRefresh.start();
}

void TExplorerPage::ActExplorerRenameLowerExecute()
{
    renameCase(false);
}

void TExplorerPage::ActExplorerRenameUpperExecute()
{
    renameCase(true);
}

void TExplorerPage::ActExplorerDeleteExecute()
{
    QStringList existing;
    // Only what is still on disk is handed to the delete operation; broken links are kept so that
    // they can be deleted too.
    for (const QString& path : ShFileListBox->GetSelectedFiles())
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            existing << path;
    if (existing.isEmpty())
        return;
    TSHFOP fop(&m_form);
    fop.FromFFList = existing;
    fop.OperationF = wDELETE;
    fop.Execute();
    TimerExplorerRefresh.start();
}

void TExplorerPage::ActExplorerPropertyExecute()
{
    QStringList names;
    // Only bare names are collected, because the folder is passed separately. They must therefore
    // all lie in the folder shown.
    for (const QString& path : ShFileListBox->GetSelectedFiles())
        if (QFileInfo::exists(path))
            names << QFileInfo(path).fileName();
    if (names.isEmpty())
        return;
    TSHFOP fop(&m_form);
    try {
        fop.ShowProperties(ShFolderListBox->Folder(), names, false);
    } catch (const EShellError& e) {
        ShowShellError(this, e);
    }
}

void TExplorerPage::ActExplorerOnetimeFilterExecute()
{
    // Works on a copy, so Cancel leaves the current filter in force.
    QString filter = OnetimeFilter;
    if (!ExecuteOnetimeFilterDialog(&m_form, filter))
        return;
    // Must come before the next call, which reads the global. Confirming an empty text removes the
    // filter, and the box returns to its first entry.
    OnetimeFilter = filter;
    ApplyOnetimeFilter(*ShFilterComboBox);
}

namespace {
// Adding the panel to the splitter made the splitter its parent, so it can be found again from the
// panel. A null panel gives null.
QSplitter* splitterOf(QWidget* top)
{
    return top ? qobject_cast<QSplitter*>(top->parentWidget()) : nullptr;
}
} // namespace

// Height of the upper panel, for keeping its size. While the panel is hidden the stored property
// answers instead, and it gives 0 if no height was ever set.
int TExplorerPage::TopHeight() const
{
    auto* top = findChild<QWidget*>(QStringLiteral("PanelExplorerTop"));
    QSplitter* splitter = splitterOf(top);
    if (!splitter)
        return 0;
    // Before the page is laid out the splitter has only the sizes it was given.
    return top->isVisible() ? top->height() : splitter->property("qcTopHeight").toInt();
}

void TExplorerPage::SetTopHeight(int height)
{
    auto* top = findChild<QWidget*>(QStringLiteral("PanelExplorerTop"));
    QSplitter* splitter = splitterOf(top);
    if (!splitter)
        return;
    height = std::max(height, 0);
    // When the page is resized the lower panel takes up the difference and the upper one keeps its
    // height.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // In a splitter 500 high, a height of 200 gives 200 and 300. A height of 600 would leave -100
    // for the lower panel, so it gets 1 and the splitter fits the sizes to its space.
    splitter->setSizes({ height, std::max(splitter->height() - height, 1) });
    // Has to be read before the property is set below. It tells whether an earlier call already
    // made the connection, so that repeated calls do not add another.
    const bool followed = splitter->property("qcTopHeight").isValid();
    splitter->setProperty("qcTopHeight", height);
    // A height the user drags to is kept while the page is hidden.
    if (!followed)
        connect(splitter, &QSplitter::splitterMoved, splitter,
                [splitter] { splitter->setProperty("qcTopHeight", splitter->sizes().value(0)); });
}

// Creates the page and links it to the window. The callbacks keep a plain pointer to the page, so
// it must live as long as the bar and the form may call them.
void InstallExplorerPage(TFormVandrelMain& form, TSideBar& bar)
{
    auto* page = new TExplorerPage(form, bar);
    bar.SetPageContents(spFileExplorer, page);
    // The lists are filled only when the bar asks for it, not when the page is created.
    bar.OnInitExplorer = [page] { page->InitExplorer(); };
    form.OnExplorerShowFolder = [page](const QString& folder) {
        // The lists must be set up first; otherwise a later first call of InitExplorer would
        // replace this folder with the initial one.
        page->InitExplorer();
        page->NavigateExplorer(folder);
    };
    // The options reach the page's commands (captions, what shows) through the catalogue.
    if (TCommandCatalogue* catalogue = TCommandCatalogue::Of(&form))
        catalogue->RegisterActions(page->Actions());
    // The rule keeps a reference to the option's string, not a copy, so a path changed later
    // counts at the next evaluation. Pass only strings that outlive the rules, never a temporary.
    auto pathSet = [](const QString& path) { return [&path](const TCommandContext&) { return !path.isEmpty(); }; };
    TCommandStates::Of(&form).Register({
        {{"ActExplorerBrowseA"}, TCommandStateKind::Enabled, pathSet(LumoOption.BrowserPath[1])},
        {{"ActExplorerBrowseB"}, TCommandStateKind::Enabled, pathSet(LumoOption.BrowserPath[2])},
        {{"ActExplorerBrowseC"}, TCommandStateKind::Enabled, pathSet(LumoOption.BrowserPath[3])},
        {{"ActExplorerBrowseD"}, TCommandStateKind::Enabled, pathSet(LumoOption.BrowserPath[4])},
        {{"ActExplorerToolOpenA"}, TCommandStateKind::Enabled, pathSet(LumoOption.ExtToolPath[1])},
        {{"ActExplorerToolOpenB"}, TCommandStateKind::Enabled, pathSet(LumoOption.ExtToolPath[2])},
        {{"ActExplorerToolOpenC"}, TCommandStateKind::Enabled, pathSet(LumoOption.ExtToolPath[3])},
        {{"ActExplorerBack"}, TCommandStateKind::Enabled,
         [page](const TCommandContext&) { return !page->ExplorerBackList.isEmpty(); }},
        {{"ActExplorerNext"}, TCommandStateKind::Enabled,
         [page](const TCommandContext&) { return !page->ExplorerForwardList.isEmpty(); }},
        {{"ActExpdirNowDoc"}, TCommandStateKind::Enabled, [](const TCommandContext& c) { return c.titled; }},
    });
    // The constructor's own state update ran before these rules were registered, so the states are
    // invalidated once they are in place.
    TCommandStates::Of(&form).Invalidate();
}
