#pragma once

// The shell list: the folders and files of one namespace folder in a report
// view, fetched on demand, sorted by column, kept up to date by two
// watchers (one for names, one for attributes, sizes and times).

#include "explorer/shellitems.h"
#include "explorer/shwatchers.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QTreeView>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <sys/stat.h>

class TShellListView;
class TShellPopupMenu;
class TShellTreeView;

// One row: the item and its file data, read when first needed.
class TShellFileItem : public TShellDataItem {
public:
    TShellFileItem(const PItemIDList& relative, const PItemIDList& absolute, bool folder);
    bool IsFolder() const { return m_folder; }
    // The file data (lstat); nullopt when the file is gone.
    const std::optional<struct stat>& FileData();
    void ForgetFileData() { m_dataRead = false; }
    const QString& SortName() const { return m_sortName; }

private:
    bool m_folder;
    bool m_dataRead = false;
    std::optional<struct stat> m_data;
    QString m_sortName;
};

// The rows of the current folder, as the view's model.
class TShellFileList : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TShellFileList(TShellListView* view);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction; }

    const PItemIDList& Folder() const { return m_folder; }
    bool HasPaths() const { return m_hasPaths; }
    TShellFileItem* Row(int row) const;
    int RowCountNow() const { return int(m_rows.size()); }
    // The sort column and its direction (1 or -1); five directions are kept.
    int SortColumn() const { return m_sortColumn; }
    int Direction(int column) const { return m_direction[column]; }

    // Enumerates the folder; false (and errorCode) when it cannot be read.
    bool Fill(const PItemIDList& folder, bool includeHidden, const TShVirtuaItems& shown,
              const std::function<bool(TShellFileItem&)>& filter, int* errorCode);
    void Sort(int column, int direction);
    void Clear();
    void RefreshFileData();

    // The size cell of a row: '' for folders and items outside the file
    // system, else kilobytes rounded up with separators and "KB".
    static QString SizeText(qint64 bytes);

private:
    TShellListView* m_view;
    PItemIDList m_folder;
    bool m_hasPaths = false;
    std::vector<std::unique_ptr<TShellFileItem>> m_rows;
    int m_sortColumn = 0;
    int m_direction[5] = {1, 1, 1, 1, 1};
};

class TShellListView : public QTreeView, public IShellControl {
    Q_OBJECT
public:
    explicit TShellListView(QWidget* parent = nullptr);
    ~TShellListView() override;

    bool IncludeHidden() const { return m_includeHidden; }
    void SetSettings(bool includeHidden, const TShVirtuaItems& items);
    void SetTree(TShellTreeView* tree);
    TShellPopupMenu* ShellPopupMenu() const;
    void SetShellPopupMenu(TShellPopupMenu* menu);
    // Type-ahead finds names that contain the text instead of names that begin with it.
    bool PartialSearch = false;

    std::function<bool(TShellListView*, TShellFileItem& item)> OnShFilter;  // false refuses the item
    std::function<void(TShellListView*, TShellFileItem& item, bool& handled)> OnShExecute;
    std::function<void(TShellListView*, int count, qint64 totalSize)> OnShSelChange;
    std::function<void(TShellListView*, bool hasShellData)> OnShClipboard;
    std::function<void(TShellListView*)> OnShListChange;

    // Shows the items of a folder and watches it.
    void SetFolder(const PItemIDList& folder);
    const PItemIDList& Folder() const { return m_model->Folder(); }
    TShellFileList* Model() const { return m_model; }
    // Clicking a column: that column's direction reverses and the rows are sorted by it.
    void SortByColumn(int column);
    // Opens a row: a folder becomes the list's folder, a file is opened.
    void OpenRow(int row);
    // The row the type-ahead finds for text from a row on, -1 for none.
    int FindRow(const QString& text, int from, bool wrap) const;
    // The message shown while the folder cannot be read, '' otherwise.
    QString StatusText() const { return m_status; }
    // The watchers' reports.
    void NamesChanged(const QString& folder);
    void AttributesChanged(const QString& folder);
    void ShDeviceChanged(const TDeviceChangeData& data) override;
    void FinishRename(int row, const QString& text);
    QStringList SelectedPaths() const;
    using QTreeView::edit;

signals:
    void StatusMessage(const QString& text);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The rows are found again by name after a refill or a sort.
    struct SelectionNames {
        QStringList selected;
        QString current;
    };
    SelectionNames selectionNames() const;
    void restoreSelection(const SelectionNames& names);
    void refill(bool keepSelection);
    void setColumns();
    void reportSelection();
    QString dropTargetAt(QPoint pos) const;

    TShellFileList* m_model;
    QPointer<TShellTreeView> m_tree;
    QPointer<TShellPopupMenu> m_popup;
    QPointer<TShFilesWatcher> m_namesWatcher;
    QPointer<TShFilesWatcher> m_attributesWatcher;
    bool m_includeHidden = true;
    TShVirtuaItems m_virtuaItems{itBitBucket, itNetWork};
    bool m_busy = false;
    QString m_status;
    QList<int> m_widths;
};
