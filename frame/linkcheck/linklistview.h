#pragma once

// The views of the link checker and quick-jump pages: the link list, shown
// as a report (columns, grid lines, whole rows) or as a plain list of its
// targets, and the drawing of the quick jump's lines.

#include <QStackedWidget>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QListView;
class QTableView;
class TLinkListModel;

class TLinkListView : public QStackedWidget {
    Q_OBJECT
public:
    TLinkListView(TLinkListModel* model, QWidget* parent = nullptr);

    TLinkListModel* Model() const { return m_model; }
    QTableView* Report() const { return m_report; }
    QListView* List() const { return m_list; }
    // The view shown now (both share the model and the selection).
    QAbstractItemView* Current() const;

    bool IsReport() const { return currentIndex() == 0; }
    void SetReport(bool report);

    // The selected row, -1 when none is selected.
    int SelectedRow() const;
    void SelectRow(int row);

signals:
    void SelectionChanged();
    void RowActivated();
    void ContextMenuAt(const QPoint& globalPosition);

private:
    TLinkListModel* m_model;
    QTableView* m_report;
    QListView* m_list;
};

// A line of the quick-jump list: "C" or the level digit in LineRole, the
// text after it in the display role. A comment draws the comment image and
// its text in grey (unless selected); a heading of level n draws image 10 + n
// indented 12 pixels a level.
class TQuickJumpDelegate : public QStyledItemDelegate {
public:
    static constexpr int LineRole = Qt::UserRole + 1;
    static constexpr int kLineHeight = 18;
    // Where a line's image and text start, from the list's left edge.
    static int ImageLeft(QChar kind);
    static int TextLeft(QChar kind);

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
