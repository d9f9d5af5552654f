#pragma once

// The list controls of the explorer page: the root box (the namespace's
// roots: home, "/" and the mounted volumes), the file-type box, the folder
// list (the path from its root down to the current folder, then its
// subfolders) and the file list (the current folder's files, several
// selectable). Controls that share a nonzero GroupIndex follow each other:
// a folder or a file type chosen in one reaches every control of the group.

#include "explorer/shellerror.h"
#include "explorer/shfolderloader.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <vector>

class QLabel;
class QLineEdit;

// A folder or file that cannot be shown or opened.
class EFileAccessError : public EShellError {
public:
    using EShellError::EShellError;
};

enum TShIconType { itLarge, itSmall };
enum TShFileAttribute : unsigned { faHidden = 1, faFolder = 2 };

// The path as the controls compare and show it: empty stays empty, "/" stays,
// any other path loses its trailing "/" (and doubled separators).
QString ShCanonicalPath(const QString& path);
// Whether a file name passes a file-type mask: any name when the mask holds
// "*.*", else when the name's extension (with its dot) occurs in the mask,
// letter case ignored. A name without extension does not pass, and an
// extension holding "*" or "?" is a name like any other, never a pattern.
bool ShPassesMask(const QString& name, const QString& mask);
// The same test with the mask read once, for many names.
class TShMaskTest {
public:
    explicit TShMaskTest(const QString& mask);
    bool operator()(const QString& name) const;

private:
    bool m_all;
    QString m_upperMask;
};

// What the controls of a group tell each other.
class IShGroupMember {
public:
    virtual ~IShGroupMember() = default;
    virtual int GroupIndex() const = 0;
    // Show this folder.
    virtual void ShSetFolder(const QString& path) = 0;
    // List only the items that match this mask (file lists only).
    virtual void ShSetMask(const QString&) {}
};

// Sends the folder to every living control of the group; with group 0 only
// to the sender itself.
void BroadcastFolder(IShGroupMember* sender, const QString& path, int group);

class TShDriveComboBox : public QComboBox, public IShGroupMember {
    Q_OBJECT
public:
    explicit TShDriveComboBox(QWidget* parent = nullptr);
    ~TShDriveComboBox() override;

    int GroupIndex() const override { return m_group; }
    void SetGroupIndex(int group) { m_group = group; }
    QString EmptyLabel;
    bool AutoInitial = false;

    // The roots again, then the current one chosen again (its root is broadcast).
    void Refresh();
    // Lists the roots (the first fill).
    void ListDrives();
    // The root of the shown path ('' when none holds it).
    QString CurrentRoot() const { return m_root; }
    const std::vector<TItemInfo>& Items() const { return m_items; }

    void ShSetFolder(const QString& path) override;

signals:
    void changed();

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void showPath(const QString& path);
    void picked(int index);

    int m_group = 0;
    std::vector<TItemInfo> m_items;
    QString m_root;
    bool m_emptyLabel = false;
    bool m_showing = false;
};

class TShFilterComboBox : public QComboBox, public IShGroupMember {
    Q_OBJECT
public:
    explicit TShFilterComboBox(QWidget* parent = nullptr);
    ~TShFilterComboBox() override;

    int GroupIndex() const override { return m_group; }
    void SetGroupIndex(int group) { m_group = group; }

    QString Filter() const { return m_filter; }
    // A nonempty text that differs (letter case ignored) replaces the filter,
    // rebuilds the entries and selects the first one.
    void SetFilter(const QString& text);
    QString Mask() const { return m_mask; }
    // Selects the entries of the mask and sends it to the group's file lists.
    void ApplyMask(const QString& mask);
    void Refresh();
    const std::vector<TItemInfo>& Items() const { return m_items; }

    void ShSetFolder(const QString&) override {}

signals:
    // The user picked an entry (after its mask was applied).
    void changed();

private:
    void build();

    int m_group = 0;
    QString m_filter = QStringLiteral("すべてのファイル (*.*)|*.*");
    QString m_mask;
    std::vector<TItemInfo> m_items;
    bool m_building = false;
};

class TShFolderListBox : public QListWidget, public IShGroupMember {
    Q_OBJECT
public:
    explicit TShFolderListBox(QWidget* parent = nullptr);
    ~TShFolderListBox() override;

    int GroupIndex() const override { return m_group; }
    void SetGroupIndex(int group) { m_group = group; }
    TShIconType IconType = itSmall;
    bool AutoInitial = false;
    QPointer<QLabel> FolderLabel;

    // An existing folder is broadcast to the group, an existing file its
    // folder; anything else raises EFileAccessError.
    void SetFolder(const QString& path);
    QString Folder() const { return m_folder; }
    QString GetItemPath(int index) const;
    int ItemLevel(int index) const;
    // The folder read again, keeping the top line and the current item.
    void Refresh();
    // The subfolders of the shown folder are still being read.
    bool Loading() const { return m_loader.Loading(); }

    void ShSetFolder(const QString& path) override;

signals:
    // After it shows a new folder (its chain at once, the subfolders follow).
    void changed();
    // A single click on an item.
    void itemClickedPath(const QString& path);
    // The subfolders of the shown folder are in (or it could not be read).
    void loaded();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void showFolder(const QString& path);
    void addSubfolders(std::vector<TItemInfo>& batch);
    void loadEnded();
    void openItem(int index);
    void updateLabel();

    int m_group = 0;
    QString m_folder;
    TShFolderLoader m_loader;
    int m_subfolderLevel = 0;
    // What a refresh keeps, put back once the folder was read again.
    bool m_restore = false;
    int m_restoreTop = -1;
    QString m_restorePath;
};

// The file list's items (the kept folder and file lists, and what passes the mask).
class TShFileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // A batch of a folder's items (the folders first, then the files, in
    // their order): the first batch of a load replaces the items, the later
    // ones follow them. The items are moved out of batch.
    void AddBatch(std::vector<TItemInfo>& batch, bool first);
    void ApplyMask(const QString& mask);
    const TItemInfo& Item(int row) const { return m_items[size_t(m_shown[size_t(row)])]; }
    void Clear();

private:
    // The items that pass the mask.
    void pickShown();
    // The icons are found when an item is first drawn and kept with it.
    mutable std::vector<TItemInfo> m_items;
    std::vector<int> m_shown;
    QString m_mask;
};

class TShFileListBox : public QListView, public IShGroupMember {
    Q_OBJECT
public:
    explicit TShFileListBox(QWidget* parent = nullptr);
    ~TShFileListBox() override;

    int GroupIndex() const override { return m_group; }
    void SetGroupIndex(int group) { m_group = group; }
    TShIconType IconType = itSmall;
    bool AutoInitial = false;
    QPointer<QLineEdit> FileEdit;

    unsigned FileAttributes() const { return m_attributes; }
    void SetFileAttributes(unsigned attributes);
    QString Mask() const { return m_mask; }
    void SetMask(const QString& mask);

    QString Folder() const { return m_folder; }
    // The selected file (the last one clicked), '' when none.
    QString FileName() const { return m_fileName; }
    // Full paths of the selected items in list order.
    const QStringList& GetSelectedFiles();
    QString GetItemPath(int index) const;
    int Count() const { return m_model->rowCount(); }
    // The path of the current item, '' when there is none.
    QString CurrentPath() const;
    void SelectAll();
    // The folder read again, keeping the top line and the current item.
    void Refresh();
    TShFileListModel* Model() const { return m_model; }
    // The shown folder is still being read: its items follow.
    bool Loading() const { return m_loader.Loading(); }

    void ShSetFolder(const QString& path) override;
    void ShSetMask(const QString& mask) override { SetMask(mask); }

signals:
    // After the selected file or the folder changes.
    void changed();
    // Double click or Enter on a file (not a folder).
    void fileOpened(const QString& path);
    // The shown folder went away: the list moved to folder, its nearest existing parent.
    void folderGone(const QString& gone, const QString& folder);
    // The shown folder's items are all in (or it could not be read: the list kept what it showed).
    void loaded();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void fill(const QString& folder);
    void batchArrived(std::vector<TItemInfo>& batch, bool first);
    void loadEnded(bool ok);
    void changeStep();
    void openItem(int row);
    void folderTouched();

    int m_group = 0;
    unsigned m_attributes = faHidden;
    QString m_mask = QStringLiteral("*.*");
    QString m_folder;
    QString m_fileName;
    QStringList m_selected;
    TShFileListModel* m_model;
    TShFolderWatch m_watch;
    QTimer m_touched;
    TShFolderLoader m_loader;
    bool m_restore = false;
    int m_restoreTop = -1;
    QString m_restorePath;
};

// Shows the failure of a control's event as the program's error message.
void ShowShellError(QWidget* owner, const EShellError& e);
