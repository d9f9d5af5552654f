/*
 * Turns a list of paths and wildcard patterns into one request to the shell's file operation, and
 * opens the properties of files through their context menu. The caller fills the public fields
 * first; Execute then expands the sources, records the files involved, builds the request, calls
 * OnPrepared, creates a missing target folder and runs the operation. The outcome is left in the
 * return value, FileList and Aborted. Execute turns exceptions into false, while ShowProperties
 * reports failure by raising.
 */
#include "explorer/shfop.h"

#include "explorer/pidlmanager.h"
#include "explorer/shellcontextmenu.h"
#include "explorer/shellerror.h"
#include "explorer/shellhelpers.h"
#include "foundation/messages.h"
#include "platform/shell/fileoperation.h"
#include "platform/shell/pathbytes.h"

#include <QDir>
#include <QWidget>

#include <dirent.h>

namespace {

// lstat looks at the link itself, so a symbolic link whose target is gone still counts as
// existing.
bool exists(const QString& path)
{
    struct stat st {};
    return ::lstat(shell::PathToBytes(path).constData(), &st) == 0;
}

// stat follows links, so a link to a folder is accepted as a folder.
bool isFolder(const QString& path)
{
    struct stat st {};
    return ::stat(shell::PathToBytes(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Compares from position n of the name and p of the pattern. Only "*" recurses, trying each
// possible end of its run: for "a.txt" against "*.txt" the rest ".txt" fails at 0 and matches at
// 1. Letters compare case-sensitively.
bool matchFrom(const QString& name, qsizetype n, const QString& pattern, qsizetype p)
{
    while (p < pattern.size()) {
        const QChar c = pattern.at(p);
        if (c == QLatin1Char('*')) {
            // A run of stars means the same as one; skipping it whole avoids a recursion level for
            // each star.
            while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
                ++p;
            if (p == pattern.size())
                return true;
            for (qsizetype i = n; i <= name.size(); ++i) {
                if (matchFrom(name, i, pattern, p))
                    return true;
            }
            return false;
        }
        if (n >= name.size())
            return false;
        if (c != QLatin1Char('?') && c != name.at(n))
            return false;
        ++n;
        ++p;
    }
    return n == name.size();
}

} // namespace

bool MatchesWildcard(const QString& name, const QString& pattern)
{
    return matchFrom(name, 0, pattern, 0);
}

unsigned TfFlagsOptions::OperationFlags() const
{
    // Indexed by the TfFlagsOption values, so both lists must keep the same order. Options
    // {ALLOWUNDO, SILENT} hold bits 0 and 6 and give table[0] | table[6].
    static const unsigned table[] = {
        shell::FOF_ALLOWUNDO,        shell::FOF_FILESONLY,      shell::FOF_MULTIDESTFILES,
        shell::FOF_NOCONFIRMATION,   shell::FOF_NOCONFIRMMKDIR, shell::FOF_RENAMEONCOLLISION,
        shell::FOF_SILENT,           shell::FOF_SIMPLEPROGRESS, shell::FOF_NO_CONNECTED_ELEMENTS,
        shell::FOF_NOCOPYSECURITYATTRIBS, shell::FOF_NOERRORUI, shell::FOF_NORECURSION,
        shell::FOF_WANTMAPPINGHANDLE, shell::FOF_WANTNUKEWARNING,
    };
    unsigned flags = 0;
    // The bound is the last enumerator; an option added after it needs a table entry and a new
    // bound.
    for (int i = 0; i <= WANTNUKEWARNING; ++i) {
        if (m_bits & (1u << i))
            flags |= table[i];
    }
    return flags;
}

TSHFOP::TSHFOP(QObject* owner) : QObject(owner) {}

QWidget* TSHFOP::ownerWindow() const
{
    auto* w = qobject_cast<QWidget*>(parent());
    return w ? w->window() : nullptr;
}

// Wildcards count only in the last path component. Plain entries pass through unchecked, even when
// they name nothing, and a pattern without matches or with an unreadable folder adds nothing.
// Files matched by two entries appear twice.
QStringList TSHFOP::expandSources() const
{
    QStringList out;
    for (const QString& entry : FromFFList) {
        if (entry.isEmpty())
            continue;
        const qsizetype slash = entry.lastIndexOf(QLatin1Char('/'));
        const QString name = entry.mid(slash + 1);
        // A name that exists is the file of that name, whatever letters it
        // holds; only a name that names nothing is taken as a pattern.
        const bool pattern = (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) && !exists(entry);
        if (!pattern) {
            out.push_back(entry);
            continue;
        }
        // For "/a*" the slash is at 0 and left(0) would be empty, so the root is named outright;
        // without a slash the current folder is searched.
        const QString folder = slash < 0 ? QDir::currentPath() : (slash == 0 ? QStringLiteral("/") : entry.left(slash));
        DIR* dir = ::opendir(shell::PathToBytes(folder).constData());
        if (!dir)
            continue;
        QStringList found;
        while (dirent* e = ::readdir(dir)) {
            const char* n = e->d_name;
            if (shell::IsDotEntry(n))
                continue;
            const QString candidate = shell::PathFromBytes(QByteArray(n));
            if (MatchesWildcard(candidate, name))
                found.push_back(AddBackslash(folder) + candidate);
        }
        ::closedir(dir);
        // readdir promises no order; sorting makes the result repeatable within each pattern.
        found.sort();
        out += found;
    }
    return out;
}

bool TSHFOP::Execute()
{
    try {
        if (FromFFList.isEmpty() || (OperationF != wDELETE && ToFolder.isEmpty()))
            return false;
        m_files.clear();
        m_aborted = false;
        const QStringList sources = expandSources();
        if (sources.isEmpty())
            return false;
        for (const QString& s : sources) {
            for (const QString& file : shell::FilesOfTree(s)) {
                TSHFOPFile f;
                f.path = file;
                // Display name, icon and file data are gathered only on request, since they cost
                // extra lookups for each file.
                if (GetFileList) {
                    const PItemIDList list = shell::IDListOfPath(file);
                    f.displayName = shell::ShowableName(file.section(QLatin1Char('/'), -1));
                    f.iconIndex = GetSysIconIndex(list, false, false);
                    ::lstat(shell::PathToBytes(file).constData(), &f.data);
                }
                m_files.push_back(f);
            }
        }

        shell::FileOperationRequest request;
        request.owner = ownerWindow();
        // Indexed by OperationF, so the order must follow TwFuncOption: wMOVE is 2 and picks
        // FO_MOVE.
        static const shell::FileFunction functions[] = {shell::FO_COPY, shell::FO_DELETE, shell::FO_MOVE,
                                                        shell::FO_RENAME};
        request.function = functions[OperationF];
        request.from = sources;
        request.flags = Options.OperationFlags();
        request.progressTitle = ProgressTitle;
        if (OperationF != wDELETE) {
            // With MULTIDESTFILES, ToFolder holds several targets separated by NUL characters;
            // closing NULs yield no empty target.
            request.to = Options.Contains(MULTIDESTFILES) ? ToFolder.split(QChar(0), Qt::SkipEmptyParts)
                                                          : QStringList{ToFolder};
        }
        // Set ahead of the callback and the prompt, so that each exit before the operation leaves
        // Aborted() true; the operation's own result replaces it below.
        m_aborted = true;

        bool execFlag = true;
        // The request is already filled, so a callback that changes the sender's sources or flags
        // does not alter this run.
        if (OnPrepared)
            OnPrepared(this, execFlag);

        if ((OperationF == wCOPY || OperationF == wMOVE) && !Options.Contains(MULTIDESTFILES) && !isFolder(ToFolder)) {
            if (!Options.Contains(NOCONFIRMMKDIR)) {
                MessageBeep(MB_ICONWARNING);
                if (MessageDlg(ToFolder + QStringLiteral(" は存在しません. 作成しますか？"), mtWarning, mbOKCancel,
                               ownerWindow()) != mrOk)
                    return false;
            }
            // mkpath also creates missing parents, and succeeds when the folder has appeared in
            // the meantime.
            if (!QDir().mkpath(ToFolder))
                return false;
        }
        if (!execFlag)
            return false;
        const int result = shell::FileOperation(request);
        m_aborted = request.anyOperationsAborted;
        return result == 0 && !m_aborted;
    } catch (...) {
        // An exception thrown by OnPrepared ends here too, with Aborted() still true.
        return false;
    }
}

void TSHFOP::ShowProperties(const QString& folder, const QStringList& names, bool confirm)
{
    if (folder.isEmpty())
        return;
    const QString failed = QStringLiteral("プロパティの取得に失敗しました");
    TShellIDList items;
    try {
        const TPIDLManager& pidl = PIDLManager();
        const PItemIDList folderList = pidl.PathToIDList(folder);
        QStringList given;
        for (const QString& n : names) {
            // Empty names are skipped and names beyond the first 1024 are dropped silently. If
            // only empty names were given, the folder itself is shown.
            if (!n.isEmpty() && given.size() < 1024)
                given.push_back(n);
        }
        if (given.isEmpty()) {
            // The folder itself, from its parent; a volume's root from the computer.
            items.Folder = GetParentPIDL(folderList);
            items.Items.push_back(pidl.LastItemID(folderList));
        } else {
            const IShellFolder parent = pidl.BindToFolder(pidl.GetDesktopFolder(), folderList);
            items.Folder = folderList;
            for (const QString& n : given)
                items.Items.push_back(pidl.ParseName(&parent, n));
        }
    } catch (...) {
        // Whatever went wrong while resolving the items, the caller sees one error type and
        // message.
        throw EShellError(failed);
    }
    TShellContextMenu menu(items, ownerWindow());
    for (const TShellContextMenu::Command& c : menu.Query(CMF_EXPLORE)) {
        // The command is recognised by the access key mark in its caption, so this depends on the
        // menu's wording; the first enabled match is used.
        if (!c.enabled || !c.caption.contains(QStringLiteral("(&R)")))
            continue;
        if (confirm) {
            MessageBeep(MB_ICONQUESTION);
            // Declining is a normal way out and raises nothing.
            if (MessageDlg(QStringLiteral("プロパティを表示しますか？"), mtConfirmation, mbOKCancel, ownerWindow()) != mrOk)
                return;
        }
        if (!menu.Invoke(c.offset))
            throw EShellError(failed);
        return;
    }
    throw EShellError(QStringLiteral("プロパティが取得できませんでした"));
}
