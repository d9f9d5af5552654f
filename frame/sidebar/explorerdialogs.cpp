/*
 * Runs the rename and one-time filter dialogs and builds the entries of the explorer's filter box.
 * ExecuteRenameDialog asks for a name and leaves the checks and the renaming to RenameInFolder.
 * ExecuteOnetimeFilterDialog changes only the string it is given, while ExplorerFilterText and
 * ApplyOnetimeFilter read the global OnetimeFilter. A caller must therefore store the new text
 * there before it applies the filter.
 */
#include "frame/sidebar/explorerdialogs.h"

#include "explorer/shexplorerlists.h"
#include "foundation/controls/historycombobox.h"
#include "foundation/folders.h"
#include "foundation/options.h"
#include "frame/sidebar/explorerpage.h"
#include "tagdialogs/base/dialogrunner.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormRename::TFormRename(QWidget* owner, const QString& name) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("ファイル名の変更"));
    auto* layout = new QVBoxLayout(this);
    auto* now = new QLabel(QStringLiteral("現在の名前(&W)"), this);
    EditNowName = new QLineEdit(name, this);
    EditNowName->setObjectName(QStringLiteral("EditNowName"));
    EditNowName->setReadOnly(true);
    now->setBuddy(EditNowName);
    auto* next = new QLabel(QStringLiteral("新しい名前(&N)"), this);
    EditNewName = new QLineEdit(name, this);
    EditNewName->setObjectName(QStringLiteral("EditNewName"));
    next->setBuddy(EditNewName);
    layout->addWidget(now);
    layout->addWidget(EditNowName);
    layout->addWidget(next);
    layout->addWidget(EditNewName);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    ButtonSkip = new QPushButton(QStringLiteral("スキップ(&S)"), this);
    row->addWidget(ButtonOK);
    row->addWidget(ButtonCancel);
    row->addWidget(ButtonSkip);
    layout->addLayout(row);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Skipped is 2, apart from QDialog's Rejected (0) and Accepted (1), so the caller can tell the
    // three buttons by the result.
    connect(ButtonSkip, &QPushButton::clicked, this, [this] { done(Skipped); });
    connect(EditNewName, &QLineEdit::textChanged, this,
            [this](const QString& text) { ButtonOK->setEnabled(!text.isEmpty()); });
    // The whole name is selected, extension included, so typing replaces all of it.
    EditNewName->selectAll();
    EditNewName->setFocus();
}

bool RenameInFolder(const QString& path, const QString& name)
{
    const QFileInfo info(path);
    // A slash would move the file into another folder, and the two dot names stand for folders
    // themselves.
    if (name.isEmpty() || name.contains(u'/') || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // An unchanged name counts as success and the disk is not touched.
    if (name == info.fileName())
        return true;
    // When A.txt becomes a.txt, the new name may seem to exist only because the file system
    // ignores case. The comparison without case lets that through and refuses other names already
    // in use.
    QDir folder = info.dir();
    // A change of letter case only: the names differ, so nothing is replaced.
    if (QFileInfo::exists(folder.filePath(name)) && name.compare(info.fileName(), Qt::CaseInsensitive) != 0)
        return false;
    return folder.rename(info.fileName(), name);
}

TRenameAnswer ExecuteRenameDialog(QWidget* owner, const QString& path)
{
    TFormRename dialog(owner, QFileInfo(path).fileName());
    const int result = RunDialog(dialog);
    // Tested first, because Skipped also differs from Accepted and would otherwise be reported as
    // Cancel.
    if (result == TFormRename::Skipped)
        return TRenameAnswer::Skipped;
    if (result != QDialog::Accepted)
        return TRenameAnswer::Cancel;
    const QString name = dialog.EditNewName->text();
    // exists() follows a link, so a link whose target is gone gives false; isSymLink lets such a
    // link be renamed too.
    if (!name.isEmpty() && (QFileInfo::exists(path) || QFileInfo(path).isSymLink()))
        RenameInFolder(path, name);
    // This answer means that OK was pressed, whatever RenameInFolder returned, so a loop over
    // several files goes on.
    return TRenameAnswer::Renamed;
}

TFormOnetimeFilter::TFormOnetimeFilter(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("ワンタイム フィルタの設定"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("フィルタ(&F)"), this);
    ComboFilter = new THistoryComboBox(this);
    ComboFilter->setObjectName(QStringLiteral("ComboFilter"));
    // The key and the size are set here; the file name and the loading follow in
    // ExecuteOnetimeFilterDialog.
    ComboFilter->SetSubKey(QStringLiteral("OnetimeFilter"));
    ComboFilter->SetSaveToIni(true);
    ComboFilter->SetHistoryCount(10);
    label->setBuddy(ComboFilter);
    auto* hint = new QLabel(QStringLiteral("複数のフィルタは \",\" で区切ります (例: *.txt,*.ini)"), this);
    layout->addWidget(label);
    layout->addWidget(ComboFilter);
    layout->addWidget(hint);
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    AddOkCancelRow(layout, ok, cancel);
}

bool ExecuteOnetimeFilterDialog(QWidget* owner, QString& filter)
{
    TFormOnetimeFilter dialog(owner);
    dialog.ComboFilter->SetIniFileName(GetProfileFolder() + QStringLiteral("Misc.ini"));
    dialog.ComboFilter->LoadHistory();
    // The samples appear only while the history is empty, so they never mix with loaded entries.
    if (dialog.ComboFilter->count() == 0)
        dialog.ComboFilter->addItems({ QStringLiteral("*.txt,*.doc,*.ini"), QStringLiteral("*.c,*.h,*.cpp"),
                                       QStringLiteral("*.dpr,*.pas,*.inc") });
    // Must come after the filling, since the first items added to an empty combo box make one
    // current and would replace the text.
    dialog.ComboFilter->setEditText(filter);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    // Written only after OK, so Cancel leaves the caller's text as it was.
    filter = dialog.ComboFilter->currentText();
    dialog.ComboFilter->AddHistory();
    return true;
}

QString ExplorerFilterText()
{
    QString text = QStringLiteral(
        "すべてのファイル (*.*)|*.*|"
        "HTML ファイル (*.htm; *.html; *.shtml; *.xhtml; *.phtml; *.php*; *.asp)|*.htm; *.html; *.shtml; *.xhtml; *.php*; *.asp|"
        "イメージ ファイル (*.png; *.mng; *.jpg; *.jpeg; *.gif)|*.png; *.mng; *.jpg; *.jpeg; *.gif|"
        "サウンド ファイル (*.wav; *.mid)|*.wav; *.mid|"
        "カスケード スタイルシート ファイル (*.css)|*.css|"
        "CGI スクリプト ファイル (*.cgi; *.pl)|*.cgi; *.pl|"
        "書庫ファイル (*.lzh; *.zip; *.rar; *.cab; *.tar; *.exe)|*.lzh; *.zip; *.rar; *.cab; *.tar; *.exe|"
        "Java/VB Script ファイル (*.js; *.vbs)|*.js; *.vbs|"
        "テキストファイル (*.txt)|*.txt|"
        "テンプレート ファイル (*.lmt; *.lmc)|*.lmt; *.lmc");
    // Each call puts its own "|" in front, so the text before it must not end in one.
    // "*.txt,*.ini" appears as "*.txt; *.ini" in both the description and the pattern. The filter
    // is taken by value, so the option itself keeps its commas.
    auto entry = [&text](const QString& description, QString f) {
        f.replace(QStringLiteral(","), QStringLiteral("; "));
        text += QStringLiteral("|") + description + QStringLiteral(" (") + f + QStringLiteral(")|") + f;
    };
    if (LumoOption.ExpFilterUse && !LumoOption.ExpFilter.isEmpty())
        entry(QStringLiteral("ユーザー定義 フィルタ"), LumoOption.ExpFilter);
    // Must stay the last entry, because ApplyOnetimeFilter finds the one-time filter at the end of
    // the items.
    if (!OnetimeFilter.isEmpty())
        entry(QStringLiteral("ワンタイム フィルタ"), OnetimeFilter);
    return text;
}

void ApplyOnetimeFilter(TShFilterComboBox& box)
{
    // The entries are rebuilt before the items are read, so a filter set or cleared just now is
    // reflected in the last item.
    box.SetFilter(ExplorerFilterText());
    const auto& items = box.Items();
    if (items.empty())
        return;
    box.ApplyMask(OnetimeFilter.isEmpty() ? items.front().Mask : items.back().Mask);
}
