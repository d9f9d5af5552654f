/*
 * Builds and runs the commands for a set of namespace items, merges them with a control's own menu
 * items, and handles files on the clipboard and in drops. TShellContextMenu takes its items and
 * paths once, when it is built; Query works out what is enabled, and Invoke makes its own path
 * checks before acting. PopupFor ties these together: veto callback, Query, modal menu, then
 * Invoke or the after-popup callback. Paste, deletion and dropped copies or moves go through
 * TSHFOP, while links and new folders use system calls directly. FilesOfMimeData reads back the
 * file list and cut mark that MakeFilesMimeData writes.
 */
#include "explorer/shellcontextmenu.h"

#include "explorer/formshellproperties.h"
#include "explorer/shfop.h"
#include "foundation/mainform.h"
#include "platform/shell/pathbytes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "platform/ui/messagebox.h"

#include <sys/stat.h>

namespace {

QString newFolderName(const QString& folder)
{
    const QString base = QStringLiteral("新しいフォルダ");
    QString name = base;
    struct stat st {};
    // lstat does not follow links, so a dangling symlink also counts as a taken name. Numbering
    // starts at 2: if the plain name and "(2)" exist, the result ends in "(3)". Any lstat failure
    // ends the search, not just a missing entry.
    for (int n = 2; ::lstat(shell::PathToBytes(AddBackslash(folder) + name).constData(), &st) == 0; ++n)
        name = QStringLiteral("%1 (%2)").arg(base).arg(n);
    return AddBackslash(folder) + name;
}

// stat follows links, so a link to a file or folder passes and a dangling link does not.
bool isRegularOrFolder(const QString& path)
{
    struct stat st {};
    return ::stat(shell::PathToBytes(path).constData(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
}

bool isFolder(const QString& path)
{
    struct stat st {};
    return ::stat(shell::PathToBytes(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

// ---- clipboard data ----------------------------------------------------------

QMimeData* MakeFilesMimeData(const TShellIDList& items, bool cut)
{
    auto* data = new QMimeData;
    QByteArray uris;
    QByteArray copied = cut ? "cut" : "copy";
    QStringList plain;
    QByteArray lists;
    for (const PItemIDList& item : items.Items) {
        QString path;
        // An item without a file-system path is left out of all the formats, so they describe the
        // same files.
        if (!PIDLToPath(CombinePIDLs(items.Folder, item), path))
            continue;
        const QByteArray uri = shell::FileUriOf(path);
        uris += uri + "\r\n";
        copied += "\n" + uri;
        plain << path;
        // Each list is binary and may contain any byte, so it is preceded by its length in decimal
        // and a colon; a 20-byte list becomes "20:" and then the 20 bytes.
        const QByteArray bytes = CombinePIDLs(items.Folder, item).Bytes();
        lists += QByteArray::number(bytes.size()) + ":" + bytes;
    }
    data->setData(QString::fromLatin1(CF_URILIST), uris);
    data->setData(QString::fromLatin1(CF_COPIEDFILES), copied);
    data->setData(QString::fromLatin1(CF_SHELLIDLIST), lists);
    data->setData(QString::fromLatin1(CF_PERFORMEDDROPEFFECT), cut ? "move" : "copy");
    data->setText(plain.join(QLatin1Char('\n')));
    return data;
}

QStringList FilesOfMimeData(const QMimeData* data, bool* cut)
{
    QStringList files;
    if (cut)
        *cut = false;
    if (!data)
        return files;
    const QByteArray copied = data->data(QString::fromLatin1(CF_COPIEDFILES));
    QList<QByteArray> lines;
    // The copied-files format is preferred because its first line tells cut from copy; a plain URI
    // list cannot, so cut stays false there. That first line is removed before the rest are read
    // as URIs.
    if (!copied.isEmpty()) {
        lines = copied.split('\n');
        if (cut)
            *cut = lines.value(0).trimmed() == "cut";
        lines.removeFirst();
    } else {
        lines = data->data(QString::fromLatin1(CF_URILIST)).split('\n');
    }
    for (const QByteArray& line : lines) {
        // Skips the empty piece that split leaves after the final line end, and the comment lines
        // that a URI list may hold.
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        const QString path = shell::PathOfFileUri(line);
        if (!path.isEmpty())
            files.push_back(path);
    }
    return files;
}

// Looks only at the formats on offer and reads no data. Paste can therefore be enabled while
// Invoke finds no files and returns false.
bool HasShellData(const QMimeData* data)
{
    return data
           && (data->hasFormat(QString::fromLatin1(CF_SHELLIDLIST)) || data->hasFormat(QString::fromLatin1(CF_URILIST))
               || data->hasFormat(QString::fromLatin1(CF_COPIEDFILES)));
}

// ---- the namespace's commands --------------------------------------------------

TShellContextMenu::TShellContextMenu(const TShellIDList& items, QWidget* owner)
    : m_items(items), m_paths(items.Paths()), m_owner(owner)
{
}

// Every item must have all the bits of mask. An empty set or a missing parent folder answers
// false, which keeps the commands disabled instead of passing for want of a counterexample.
bool TShellContextMenu::allHave(unsigned mask) const
{
    if (m_items.Items.isEmpty())
        return false;
    const IShellFolder folder(m_items.Folder);
    for (const PItemIDList& item : m_items.Items) {
        if (m_items.Folder.IsNone() || folder.AttributesOf(item, mask) != mask)
            return false;
    }
    return true;
}

// Both counts are checked, so a single path out of several selected items does not pass for a
// single folder.
bool TShellContextMenu::singleFolder() const
{
    return m_items.Items.size() == 1 && m_paths.size() == 1 && isFolder(m_paths.front());
}

QString TShellContextMenu::singlePath() const
{
    return m_paths.size() == 1 ? m_paths.front() : QString();
}

bool TShellContextMenu::openable() const
{
    // Only files and folders are opened: a FIFO, a socket or a device would
    // block or be read by whatever opened it.
    if (m_paths.isEmpty() || m_paths.size() != m_items.Items.size())
        return false;
    for (const QString& p : m_paths) {
        if (!isRegularOrFolder(p))
            return false;
    }
    return true;
}

// The order of the pushes is the order in the menu, and the first entry becomes the menu's default
// action. Unavailable commands are still listed, but disabled; only rename is left out altogether,
// when CMF_CANRENAME is not given.
QList<TShellContextMenu::Command> TShellContextMenu::Query(unsigned flags) const
{
    QList<Command> out;
    const bool open = openable();
    out.push_back({cmdOpen, QStringLiteral("開く(&O)"), open, false});
    if (flags & CMF_DEFAULTONLY)
        return out;
    // Pasting needs one real folder that accepts drops, and file data on the clipboard at the
    // moment of the query.
    const bool paste = singleFolder() && allHave(shell::SFGAO_DROPTARGET)
                       && HasShellData(QApplication::clipboard()->mimeData());
    out.push_back({cmdOpenWith, QStringLiteral("アプリケーションで開く(&A)"), open, false});
    out.push_back({cmdCut, QStringLiteral("切り取り(&T)"), allHave(shell::SFGAO_CANMOVE), true});
    out.push_back({cmdCopy, QStringLiteral("コピー(&C)"), allHave(shell::SFGAO_CANCOPY), false});
    out.push_back({cmdPaste, QStringLiteral("貼り付け(&P)"), paste, false});
    out.push_back({cmdTrash, QStringLiteral("ごみ箱へ移動(&D)"), allHave(shell::SFGAO_CANDELETE), true});
    out.push_back({cmdDeleteForever, QStringLiteral("削除(&X)"), allHave(shell::SFGAO_CANDELETE), false});
    if (flags & CMF_CANRENAME) {
        out.push_back({cmdRename, QStringLiteral("名前の変更(&M)"),
                       m_items.Items.size() == 1 && allHave(shell::SFGAO_CANRENAME), false});
    }
    out.push_back({cmdNewFolder, QStringLiteral("新しいフォルダ(&W)"), singleFolder() && allHave(shell::SFGAO_DROPTARGET),
                   true});
    out.push_back({cmdProperties, QStringLiteral("プロパティ(&R)"), !m_items.Items.isEmpty(), true});
    return out;
}

QString TShellContextMenu::HelpText(int offset) const
{
    switch (offset) {
    case cmdOpen: return QStringLiteral("選択された項目を開きます");
    case cmdOpenWith: return QStringLiteral("選択された項目を、関連付けられたアプリケーションで開きます");
    case cmdCut: return QStringLiteral("選択された項目を切り取ります");
    case cmdCopy: return QStringLiteral("選択された項目をコピーします");
    case cmdPaste: return QStringLiteral("コピーまたは切り取った項目をこのフォルダに貼り付けます");
    case cmdTrash: return QStringLiteral("選択された項目をごみ箱に移動します");
    case cmdDeleteForever: return QStringLiteral("選択された項目を完全に削除します");
    case cmdRename: return QStringLiteral("選択された項目の名前を変更します");
    case cmdNewFolder: return QStringLiteral("このフォルダの中に新しいフォルダを作成します");
    case cmdProperties: return QStringLiteral("選択された項目のプロパティを表示します");
    default: return QString();
    }
}

// True means that the command was started or done. For the open commands it does not reflect the
// outcome of each openUrl or OpenFile call. Rename has no case here and would answer false, since
// PopupFor hands it to its caller.
bool TShellContextMenu::Invoke(int offset)
{
    switch (offset) {
    case cmdOpen:
        if (!openable())
            return false;
        for (const QString& p : m_paths) {
            // Folders go to the desktop's file manager; files go to the main form, or to the
            // desktop when there is no main form. The URI is already encoded, hence fromEncoded.
            if (isFolder(p)) {
                QDesktopServices::openUrl(QUrl::fromEncoded(shell::FileUriOf(p)));
            } else if (IMainForm* main = MainForm()) {
                main->OpenFile(p, false);
            } else {
                QDesktopServices::openUrl(QUrl::fromEncoded(shell::FileUriOf(p)));
            }
        }
        return true;
    case cmdOpenWith:
        if (!openable())
            return false;
        for (const QString& p : m_paths)
            QDesktopServices::openUrl(QUrl::fromEncoded(shell::FileUriOf(p)));
        return true;
    case cmdCut:
    case cmdCopy:
        if (m_paths.isEmpty())
            return false;
        QApplication::clipboard()->setMimeData(MakeFilesMimeData(m_items, offset == cmdCut));
        return true;
    case cmdPaste: {
        if (!singleFolder())
            return false;
        bool cut = false;
        const QStringList files = FilesOfMimeData(QApplication::clipboard()->mimeData(), &cut);
        if (files.isEmpty())
            return false;
        TSHFOP fop(m_owner);
        fop.OperationF = cut ? wMOVE : wCOPY;
        fop.FromFFList = files;
        fop.ToFolder = m_paths.front();
        const bool ok = fop.Execute();
        // After a successful move the clipboard would name files that are no longer there. A copy
        // stays on the clipboard and can be pasted again.
        if (ok && cut)
            QApplication::clipboard()->clear();
        return ok;
    }
    case cmdTrash:
    case cmdDeleteForever: {
        if (m_paths.isEmpty())
            return false;
        TSHFOP fop(m_owner);
        fop.OperationF = wDELETE;
        fop.FromFFList = m_paths;
        // The two delete commands differ only in this flag: with ALLOWUNDO the items go to the
        // trash, without it they are removed for good.
        fop.Options = offset == cmdTrash ? TfFlagsOptions{ALLOWUNDO} : TfFlagsOptions{};
        return fop.Execute();
    }
    case cmdNewFolder: {
        if (!singleFolder())
            return false;
        // mkdir fails if the name was taken after newFolderName looked, so an existing folder is
        // never reported as new. The process umask narrows the 0777 mode.
        return ::mkdir(shell::PathToBytes(newFolderName(m_paths.front())).constData(), 0777) == 0;
    }
    case cmdProperties:
        ShowShellProperties(m_owner, m_items);
        return true;
    default:
        return false;
    }
}

// ---- the popup menu ------------------------------------------------------------

TShellPopupMenu::TShellPopupMenu(QObject* owner) : QObject(owner), m_own(new QMenu) {}

TShellPopupMenu::~TShellPopupMenu()
{
    // The menu was created without a parent, so nothing else deletes it; its own actions go with
    // it where it is their parent.
    delete m_own;
}

// Only the answer is clamped. The stored position stays as set and takes effect once enough items
// have been added: with position 5 and 3 items this gives 3, and 5 after two more.
unsigned TShellPopupMenu::InsertPos() const
{
    const unsigned count = unsigned(m_own->actions().size());
    return m_insertPos > count ? count : m_insertPos;
}

QWidget* TShellPopupMenu::ownerWindow() const
{
    if (auto* w = qobject_cast<QWidget*>(parent()))
        return w->window();
    if (IMainForm* main = MainForm())
        return main->Window();
    return nullptr;
}

int TShellPopupMenu::PopupFor(const TShellIDList& items, QPoint screenPoint)
{
    bool allow = true;
    if (OnShBeforPopup)
        OnShBeforPopup(this, items, screenPoint, allow);
    if (!allow)
        return 0;
    QWidget* owner = ownerWindow();
    if (!owner || items.Items.isEmpty())
        return 0;
    TShellContextMenu shellMenu(items, owner);
    // shctDefaultOnly makes Query stop after the open command, so rename does not appear then even
    // when ReadOnly is false.
    unsigned flags = ContextType == shctExplore ? CMF_EXPLORE : ContextType == shctNormal ? CMF_NORMAL : CMF_DEFAULTONLY;
    if (!ReadOnly)
        flags |= CMF_CANRENAME;
    const QList<TShellContextMenu::Command> commands = shellMenu.Query(flags);

    QMenu menu(owner);
    const QList<QAction*> own = m_own->actions();
    QList<QAction*> visibleOwn;
    for (QAction* a : own) {
        if (a->isVisible())
            visibleOwn.push_back(a);
    }
    const int c = int(visibleOwn.size());
    // InsertPos counts hidden items too, so it is clamped again to the visible ones: with 3 own
    // items, one hidden, and position 3, at becomes 2. Adding an action to the temporary menu does
    // not transfer ownership, so the own items outlive it.
    const int at = std::min<int>(int(InsertPos()), c);
    for (int i = 0; i < at; ++i)
        menu.addAction(visibleOwn.at(i));
    // Tells the namespace's actions from the control's own after the menu closes: an action
    // missing here is an own item.
    std::map<QAction*, int> offsets;
    bool first = true;
    for (const TShellContextMenu::Command& cmd : commands) {
        if (cmd.separatorBefore && !first)
            menu.addSeparator();
        QAction* a = menu.addAction(cmd.caption);
        a->setEnabled(cmd.enabled);
        a->setStatusTip(shellMenu.HelpText(cmd.offset));
        offsets[a] = cmd.offset;
        if (first)
            menu.setDefaultAction(a);
        first = false;
    }
    if (at < c && !commands.isEmpty())
        menu.addSeparator();
    for (int i = at; i < c; ++i)
        menu.addAction(visibleOwn.at(i));

    // exec runs a nested event loop, during which ShownMenu can hand out the menu. It is reset
    // right after, as the menu lives on this stack frame.
    m_shown = &menu;
    QAction* chosen = menu.exec(screenPoint);
    m_shown = nullptr;
    if (!chosen)
        return 0;
    const auto it = offsets.find(chosen);
    if (it == offsets.end()) {
        // Own items are numbered from 1 in their visible order, so hidden items do not count: if
        // the first of three is hidden, choosing the second answers 1.
        const int number = int(visibleOwn.indexOf(chosen)) + 1;
        if (number <= 0)
            return 0;
        if (OnShAfterPopup)
            OnShAfterPopup(this, chosen, items);
        return number;
    }
    // Rename needs an editor in the calling control, so it is answered as 19 without Invoke. Other
    // commands answer offset + 1 only if they succeeded, else 0.
    if (it->second == cmdRename)
        return cmdRename + 1;
    return shellMenu.Invoke(it->second) ? it->second + 1 : 0;
}

QMenu* TShellPopupMenu::ShownMenu() const
{
    return m_shown.data();
}

// ---- drops ------------------------------------------------------------------------

Qt::DropAction ShellDropAction(const QString& target, const QStringList& files, Qt::KeyboardModifiers mods,
                               Qt::DropActions possible)
{
    if (target.isEmpty() || files.isEmpty())
        return Qt::IgnoreAction;
    // One unsuitable file refuses the whole drop. The added slash keeps "/a/b" from matching
    // "/a/bc" while still catching "/a/b/c". For "/x.txt" the section before the last slash is
    // empty, so its parent is taken as "/".
    for (const QString& f : files) {
        const QString parent = f.section(QLatin1Char('/'), 0, -2);
        if (f == target || target.startsWith(AddBackslash(f)) || (parent.isEmpty() ? QStringLiteral("/") : parent) == target)
            return Qt::IgnoreAction;
    }
    Qt::DropAction a;
    if ((mods & Qt::ControlModifier) && (mods & Qt::ShiftModifier)) {
        a = Qt::LinkAction;
    } else if (mods & Qt::ControlModifier) {
        a = Qt::CopyAction;
    } else if (mods & Qt::ShiftModifier) {
        a = Qt::MoveAction;
    } else {
        struct stat sa {}, sb {};
        // Only the first file's device is compared with the target's. If either stat fails, the
        // result is a copy, which leaves the source in place.
        const bool same = ::stat(shell::PathToBytes(files.front()).constData(), &sa) == 0
                          && ::stat(shell::PathToBytes(target).constData(), &sb) == 0 && sa.st_dev == sb.st_dev;
        a = same ? Qt::MoveAction : Qt::CopyAction;
    }
    // An action the source does not offer falls back to copying, or to nothing: Shift held over a
    // source that only allows copying gives a copy.
    if (!(possible & a))
        a = (possible & Qt::CopyAction) ? Qt::CopyAction : Qt::IgnoreAction;
    return a;
}

bool ShellDropFiles(QObject* owner, const QString& target, const QStringList& files, Qt::DropAction action)
{
    if (action == Qt::LinkAction) {
        bool ok = true;
        for (const QString& f : files) {
            const QString link = AddBackslash(target) + f.section(QLatin1Char('/'), -1);
            // The call stands before "&& ok" so that the remaining links are still tried after one
            // has failed. symlink does not replace an existing entry but fails.
            ok = ::symlink(shell::PathToBytes(f).constData(), shell::PathToBytes(link).constData()) == 0 && ok;
        }
        return ok;
    }
    if (action != Qt::CopyAction && action != Qt::MoveAction)
        return false;
    TSHFOP fop(owner);
    fop.OperationF = action == Qt::MoveAction ? wMOVE : wCOPY;
    fop.FromFFList = files;
    fop.ToFolder = target;
    return fop.Execute();
}

// errorCode is an errno value. In the general message both texts go into one arg call, so a "%2"
// within the file name is not taken for a placeholder.
void ReportRenameFailure(QWidget* owner, const QString& name, int errorCode)
{
    ui::MessageRequest m;
    m.owner = owner;
    m.icon = QMessageBox::Warning;
    if (errorCode == EEXIST)
        m.content = QStringLiteral("'%1' という名前のファイルまたはフォルダは既にあります。\n別の名前を指定してください。").arg(name);
    else if (errorCode == EINVAL)
        m.content = QStringLiteral("'%1' は名前として使えません。").arg(name);
    else
        m.content = QStringLiteral("'%1' に名前を変更できません: %2").arg(name, QString::fromLocal8Bit(std::strerror(errorCode)));
    ui::ShowMessageBox(m);
}
