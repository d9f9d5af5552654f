#pragma once

// The bookmark properties dialog (a name, a path chosen from a list, a file
// or folder dialog, and the category) and the category properties dialog.

#include <QDialog>
#include <QIcon>
#include <QStyledItemDelegate>

class QComboBox;
class QLineEdit;
class QPushButton;
class TBookmarkTable;

// The images of the bookmark dialogs' own list: 0 a category, 9 the root,
// 11 a file, 12 a folder, 13 a template, 14 a component.
QIcon BookmarkDialogImage(int index);

// Draws a category row: the root with its image at the left, every other
// category 16 pixels further right with the category image; the text 20
// pixels right of the image. The row's category index is its row.
class TCategoryItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The file dialog's filter of the browse button: the HTML entry's patterns
// are a list whose entries the caption separates with ";" and with ",".
QString BookmarkFileFilter();

class TFormBookmark : public QDialog {
    Q_OBJECT
public:
    explicit TFormBookmark(const TBookmarkTable& table, QWidget* owner = nullptr);

    QLineEdit* EditName = nullptr;
    QComboBox* ComboBoxPath = nullptr;
    QComboBox* ComboBoxCategory = nullptr;
    QPushButton* ButtonFile = nullptr;
    QPushButton* ButtonFolder = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

    QString Path() const;
    void SetPath(const QString& path);

    void ButtonFileClick();
    void ButtonFolderClick();

private:
    void updateOK();
};

class TFormCategory : public QDialog {
    Q_OBJECT
public:
    explicit TFormCategory(QWidget* owner = nullptr);

    QLineEdit* EditName = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
};

// Asks for a category name with the caption and the name given; true with
// the name as it is stored.
bool ExecuteCategoryDialog(QWidget* owner, const QString& caption, QString& name);

// Whether one more item fits into the category; when it does not, says so.
bool ConfirmBookmarkRoom(const TBookmarkTable& table, int category, QWidget* owner);
