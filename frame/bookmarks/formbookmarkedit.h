#pragma once

// The bookmark organiser: the categories on the left, the selected
// category's items on the right, with commands to add, rename, delete and
// move both, and dragging of items to a new place or into another category.
// While it is open it holds the program's idle time, in which it keeps its
// lists and commands in step with the table.

#include <QDialog>
#include <QPoint>
#include <QStyledItemDelegate>

class QAction;
class QLabel;
class QListWidget;
class QSplitter;
class TBookmarkTable;
class TFormVandrelMain;

// Draws an item row: the kind's image 2 pixels from the left and the caption
// 22 pixels from the left, 3 from the top; a separator as its caption alone.
class TBookmarkItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class TFormBookmarkEdit : public QDialog {
    Q_OBJECT
public:
    explicit TFormBookmarkEdit(TFormVandrelMain& form);
    ~TFormBookmarkEdit() override;

    QListWidget* ListBoxCategory = nullptr;
    QListWidget* ListBoxItem = nullptr;
    QSplitter* Splitter = nullptr;
    QLabel* LabelSelect = nullptr;  // "カテゴリを選択してください"
    QLabel* LabelName = nullptr;    // the selected item's caption
    QLabel* LabelPath = nullptr;    // its kind and path

    QAction* Action(const QString& name) const;

    // The selected category and item (-1 for none).
    int SelectedCategory() const;
    int SelectedItem() const;

    // Keeps the lists, labels and commands in step with the table.
    void OnIdle();

    void ActCategoryAddExecute();
    void ActCategoryDeleteExecute();
    void ActCategoryRenameExecute();
    void ActCategoryUpExecute();
    void ActCategoryDownExecute();
    void ActItemOpenExecute();
    void ActItemAddExecute();
    void ActItemEditExecute();
    void ActItemDeleteExecute();
    void ActItemSeparatorExecute();
    void ActItemUpExecute();
    void ActItemDownExecute();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* add(const char* name, const char* caption, const QList<QKeySequence>& keys, void (TFormBookmarkEdit::*run)());
    void fillCategories(int select);
    void fillItems(int select);
    void selectCategory(int row);
    void swapCategories(int a, int b);
    void swapItems(int a, int b);
    void limitCategoryPanel();
    // Dragging an item: the list under a global position, the drop there.
    QListWidget* listAt(const QPoint& global) const;
    void dragTo(const QPoint& global);
    void dropAt(const QPoint& global);
    void endDrag();

    TFormVandrelMain& m_form;
    TBookmarkTable& m_table;
    QList<QAction*> m_actions;
    int m_idleToken = 0;
    bool m_finished = false;
    int m_dragRow = -1;
    bool m_dragging = false;
    QPoint m_pressPos;
    QListWidget* m_dropList = nullptr;
};
