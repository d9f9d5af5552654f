/*
 * Turns a list of namespace items into caption and value rows and shows them in a modal dialog.
 * ShellPropertyRows does the work and picks one of three shapes: a bare name for items without a
 * path, a summed size for several paths, and the full set of rows for a single one. The small text
 * functions above it format sizes, times, modes and kinds, and the dialog merely lays the finished
 * rows out as labels. The rows are read once, while the dialog is built, so an open dialog does
 * not follow later changes.
 */
#include "explorer/formshellproperties.h"

#include "platform/shell/fileoperation.h"
#include "platform/shell/pathbytes.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QVBoxLayout>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString sizeText(qint64 bytes)
{
    return QStringLiteral("%1 バイト").arg(QLocale::system().toString(bytes));
}

// A time that gives no valid date becomes an empty string, so its row stays but has no value.
QString timeText(const timespec& t)
{
    const QDateTime dt = FileTimeToDateTime(t);
    return dt.isValid() ? dt.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) : QString();
}

// Builds the type letter, nine permission letters and the octal value. A regular file with mode
// 0644 gives "-rw-r--r-- (0644)". The set-ID and sticky bits have no letter here and show up in
// the octal part alone, as in "drwxrwxrwx (1777)".
QString modeText(mode_t mode)
{
    QString s;
    s += S_ISDIR(mode) ? 'd' : S_ISLNK(mode) ? 'l' : S_ISFIFO(mode) ? 'p' : S_ISSOCK(mode) ? 's'
         : S_ISCHR(mode) ? 'c' : S_ISBLK(mode) ? 'b' : '-';
    const char* letters = "rwxrwxrwx";
    // 0400 >> i runs from the owner's read bit at i = 0 to the others' execute bit (0001) at i =
    // 8, in step with the letters.
    for (int i = 0; i < 9; ++i)
        s += (mode & (0400 >> i)) ? QLatin1Char(letters[i]) : QLatin1Char('-');
    return s + QStringLiteral(" (%1)").arg(mode & 07777, 4, 8, QLatin1Char('0'));
}

// Expects st to come from lstat; with stat the link case could not be reached. The mode decides
// first, and what is left is named by its file extension.
QString kindText(const QString& path, const struct stat& st)
{
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("フォルダ");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("シンボリック リンク");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("名前付きパイプ");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("ソケット");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("デバイス");
    static QMimeDatabase db;
    // By the name alone: the properties never open the file.
    return db.mimeTypeForFile(path, QMimeDatabase::MatchExtension).comment();
}

// Adds to *files instead of setting it, so the caller starts it at 0 and can sum over several
// trees. lstat makes a link count with its own size, not its target's, and an entry that cannot be
// read is left out of both totals.
qint64 treeSize(const QString& path, int* files)
{
    qint64 total = 0;
    for (const QString& f : shell::FilesOfTree(path)) {
        struct stat st {};
        if (::lstat(shell::PathToBytes(f).constData(), &st) == 0) {
            total += st.st_size;
            ++*files;
        }
    }
    return total;
}

} // namespace

QList<QPair<QString, QString>> ShellPropertyRows(const TShellIDList& items)
{
    QList<QPair<QString, QString>> rows;
    const QStringList paths = items.Paths();
    if (paths.isEmpty()) {
        // An item without a place in the file system (the computer, the trash).
        if (!items.Items.isEmpty())
            rows.push_back({QStringLiteral("名前"), IShellFolder(items.Folder).DisplayNameOf(items.Items.front(), shell::SHGDN_INFOLDER)});
        return rows;
    }
    if (paths.size() > 1) {
        int files = 0;
        qint64 total = 0;
        for (const QString& p : paths)
            total += treeSize(p, &files);
        rows.push_back({QStringLiteral("項目"), QStringLiteral("%1 個").arg(paths.size())});
        rows.push_back({QStringLiteral("場所"), shell::ShowableName(paths.front().section(QLatin1Char('/'), 0, -2))});
        rows.push_back({QStringLiteral("サイズ"), sizeText(total) + QStringLiteral(" (%1 個のファイル)").arg(files)});
        return rows;
    }
    const QString path = paths.front();
    struct stat st {};
    // lstat describes a link itself and not what it points to. If it fails, the name is the one
    // row that can still be given.
    if (::lstat(shell::PathToBytes(path).constData(), &st) != 0) {
        rows.push_back({QStringLiteral("名前"), shell::ShowableName(path.section(QLatin1Char('/'), -1))});
        return rows;
    }
    // The root ends in its separator, so its last section would be empty; it serves as its own
    // name.
    const QString name = path == QLatin1String("/") ? path : path.section(QLatin1Char('/'), -1);
    rows.push_back({QStringLiteral("名前"), shell::ShowableName(name)});
    rows.push_back({QStringLiteral("種類"), kindText(path, st)});
    // For "/home" the part before the last slash is empty, and the root is shown in its place.
    const QString place = path.section(QLatin1Char('/'), 0, -2);
    rows.push_back({QStringLiteral("場所"), shell::ShowableName(place.isEmpty() ? QStringLiteral("/") : place)});
    if (S_ISLNK(st.st_mode)) {
        QByteArray target(4096, '\0');
        const ssize_t n = ::readlink(shell::PathToBytes(path).constData(), target.data(), size_t(target.size()));
        // readlink writes no terminating zero, so its return value is what marks the end of the
        // target. On failure the row is left out.
        if (n >= 0)
            rows.push_back({QStringLiteral("リンク先"), shell::ShowableName(shell::PathFromBytes(target.left(n)))});
    }
    // A directory's own st_size says nothing about its contents, so the tree below it is walked
    // and summed, which takes time for a large one.
    if (S_ISDIR(st.st_mode)) {
        int files = 0;
        const qint64 total = treeSize(path, &files);
        rows.push_back({QStringLiteral("サイズ"), sizeText(total) + QStringLiteral(" (%1 個のファイル)").arg(files)});
    } else {
        rows.push_back({QStringLiteral("サイズ"), sizeText(st.st_size)});
    }
    rows.push_back({QStringLiteral("更新日時"), timeText(st.st_mtim)});
    rows.push_back({QStringLiteral("アクセス日時"), timeText(st.st_atim)});
    rows.push_back({QStringLiteral("状態の変更日時"), timeText(st.st_ctim)});
    rows.push_back({QStringLiteral("アクセス許可"), modeText(st.st_mode)});
    // An ID without an entry in the user or group database is shown as its number.
    const passwd* pw = ::getpwuid(st.st_uid);
    const group* gr = ::getgrgid(st.st_gid);
    rows.push_back({QStringLiteral("所有者"), (pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(st.st_uid))
                                               + QStringLiteral(" / ")
                                               + (gr ? QString::fromLocal8Bit(gr->gr_name) : QString::number(st.st_gid))});
    return rows;
}

TFormShellProperties::TFormShellProperties(QWidget* owner, const TShellIDList& items) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormShellProperties"));
    setWindowTitle(QStringLiteral("プロパティ"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (const auto& row : ShellPropertyRows(items)) {
        auto* value = new QLabel(row.second, this);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // File names may hold text that looks like markup; the plain format shows it literally
        // instead of rendering it.
        value->setTextFormat(Qt::PlainText);
        form->addRow(row.first + QLatin1Char(':'), value);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void ShowShellProperties(QWidget* owner, const TShellIDList& items)
{
    TFormShellProperties dialog(owner, items);
    dialog.exec();
}
