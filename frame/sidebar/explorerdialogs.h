#pragma once

// The small dialogs of the explorer page: renaming a file and setting the
// one-time file filter; and the file-type entries of the explorer's filter box.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class THistoryComboBox;
class TShFilterComboBox;

// "ファイル名の変更"
class TFormRename : public QDialog {
    Q_OBJECT
public:
    TFormRename(QWidget* owner, const QString& name);
    QLineEdit* EditNowName;
    QLineEdit* EditNewName;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;
    QPushButton* ButtonSkip;
    enum { Skipped = 2 };
};

enum class TRenameAnswer { Renamed, Skipped, Cancel };
// The rename dialog for one file; on OK the file (when it still exists) takes
// the new name in its folder. A failing rename is not reported.
TRenameAnswer ExecuteRenameDialog(QWidget* owner, const QString& path);
// Renames path to name in its folder (a change of letter case only included);
// never replaces another file. False when it failed.
bool RenameInFolder(const QString& path, const QString& name);

// "ワンタイム フィルタの設定"
class TFormOnetimeFilter : public QDialog {
    Q_OBJECT
public:
    explicit TFormOnetimeFilter(QWidget* owner);
    THistoryComboBox* ComboFilter;
};
// Asks for the one-time filter, starting with filter; true with the new text
// in filter (which joined the history).
bool ExecuteOnetimeFilterDialog(QWidget* owner, QString& filter);

// The explorer's file-type entries ("description|pattern|..."): the standard
// ones, the user filter when the options ask for it, the one-time filter when set.
QString ExplorerFilterText();
// The filter box gets the entries again and selects the one-time filter's
// entry when one is set (else the first), and the file lists follow.
void ApplyOnetimeFilter(TShFilterComboBox& box);
