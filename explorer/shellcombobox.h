#pragma once

// The location combo box of the namespace tree: the desktop, its items, the
// volumes of the computer and the chain of folders down to the tree's
// selection, as an indented list with icons, kept in step with the tree.

#include "explorer/shellitems.h"

#include <QComboBox>

#include <functional>
#include <QPointer>

#include <memory>
#include <vector>

class TShellDragObject;
class TShellTreeView;

class TShellComboItem : public TShellDataItem {
public:
    TShellComboItem(const PItemIDList& relative, const PItemIDList& absolute, TShellComboItem* parentRow, bool temporary);
    TShellComboItem* ParentRow() const { return m_parentRow; }
    bool Temporary() const { return m_temporary; }
    bool Mark = false;

private:
    TShellComboItem* m_parentRow;
    bool m_temporary;
};

class TShellComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TShellComboBox(QWidget* parent = nullptr);
    ~TShellComboBox() override;

    void SetTree(TShellTreeView* tree) { m_tree = tree; }
    TShellTreeView* Tree() const;
    void SetSettings(bool includeHidden, const TShVirtuaItems& items);

    void Refill();
    void SelectPIDL(const PItemIDList& absolute);
    int FindRow(const PItemIDList& absolute);
    PItemIDList SelectedPIDL() const;
    // The caption of the row of a volume (it came with a label).
    void SetRowCaption(const PItemIDList& absolute, const QString& caption);
    void RemoveTemporary();

    int RowCount() const { return int(m_rows.size()); }
    TShellComboItem* Row(int index) const;
    // The text the edit field shows for a row: its path, else its name.
    QString FieldText(int index) const;
    bool Filled() const { return m_filled; }

    // Files dropped on the combo go into the folder of its selected row,
    // under the tree's rules.
    std::function<void(TShellComboBox*, TShellDragObject& drag, Qt::KeyboardModifiers, QPoint, bool& accept)> OnShDragEnter;
    std::function<void(TShellComboBox*, TShellDragObject& drag, TShellComboItem* row, Qt::KeyboardModifiers, int x, int y)>
        OnShDragOver;
    std::function<void(TShellComboBox*, TShellDragObject& drag, TShellComboItem* row, Qt::KeyboardModifiers, int x, int y,
                       bool& defaultAction)>
        OnShDragDrop;
    std::function<void(TShellComboBox*)> OnShDragLeave;

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void fillRow(int index);
    void insertRow(int index, std::unique_ptr<TShellComboItem> row);
    void deleteRow(int index);
    int endOfSubtree(int index) const;
    QList<int> childRows(int index) const;
    void chosen(int index);
    QString dropFolder() const;

    std::vector<std::unique_ptr<TShellComboItem>> m_rows;
    QPointer<TShellTreeView> m_tree;
    TShVirtuaItems m_virtuaItems{itBitBucket, itNetWork};
    bool m_includeHidden = true;
    bool m_filled = false;
    std::unique_ptr<TShellDragObject> m_dragObject;
};
