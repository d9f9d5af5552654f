#pragma once

// The two folder-watching threads of the namespace browser and the
// broadcast of volume arrivals and removals to the shell controls.
//
// A watcher thread only waits; what it finds is handed to the
// user-interface thread, where its owner's callback runs. The callbacks are
// set and cleared on the user-interface thread, so a watcher that was stopped
// calls nobody, even for a change it had already found.

#include "explorer/shellhelpers.h"
#include "platform/shell/changenotify.h"
#include "platform/shell/mounts.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QThread>

#include <functional>
#include <memory>

class QSocketNotifier;

// Device events (the system's volume arrival and removal codes).
enum : int { DBT_DEVICEARRIVAL = 0x8000, DBT_DEVICEREMOVECOMPLETE = 0x8004 };
// Kinds of device event: a media volume, a network volume.
enum : short { DBTF_MEDIA = 1, DBTF_NET = 2 };

// One volume event handed from the broadcast to a control.
class TDeviceChangeData {
public:
    QString Caption;     // " (<mount point>)", preceded on arrival by the volume label
    int EventType = 0;   // DBT_DEVICEARRIVAL or DBT_DEVICEREMOVECOMPLETE
    short Kind = DBTF_MEDIA;
    PItemIDList PIDL;    // the volume's root for a media volume
};

class TShWatcherRelay;

// The common waiting loop of both watchers: the events, the notifier, and
// the quiet time after which a burst of changes is reported.
class TShWatcherThread : public QThread {
    Q_OBJECT
public:
    // Clears the callbacks and signals the end; the thread then ends and
    // frees itself.
    void Stop();
    bool IsStopped() const { return m_stopped; }

protected:
    enum Event { evTerminate = 0, evDevice = 1, evFolders = 2 };

    TShWatcherThread(unsigned notifyFilter, int quietMs);
    ~TShWatcherThread() override;

    void run() override;
    // The folders to watch now (read under the lock).
    virtual QStringList CurrentFolders() = 0;
    // A folder that could not be watched (the thread's side).
    virtual void FolderFailed(const QString& folder) { (void)folder; }
    // The folders were quiet for the quiet time after a change.
    virtual void Quiet() = 0;
    // Whether the notification is opened again after a quiet time (a folder
    // that was replaced is then watched anew).
    virtual bool ReopenAfterQuiet() const { return false; }
    // The device event was quiet for a second.
    virtual void DeviceQuiet() {}
    virtual void ClearCallbacks() = 0;
    // Runs job on the user-interface thread, unless the watcher was stopped by then.
    void Post(std::function<void()> job);

    shell::WaitEvents m_events;
    mutable QMutex m_lock;

private:
    void reopen(shell::ChangeNotifier& notifier);

    unsigned m_filter;
    int m_quietMs;
    bool m_stopped = false;  // user-interface thread only
    TShWatcherRelay* m_relay;
};

// Watches the folders of a namespace tree for folders made, removed or
// renamed, and passes volume events on to the tree.
class TShDirWatcher : public TShWatcherThread {
    Q_OBJECT
public:
    using DeviceEvent = std::function<void(TShDirWatcher* sender, std::unique_ptr<TDeviceChangeData> data)>;
    using FolderEvent = std::function<void(TShDirWatcher* sender)>;

    // Keeps the folders that exist (each ending in "/", sorted) and runs.
    TShDirWatcher(const QStringList& folders, unsigned notifyFilter, DeviceEvent onDevice, FolderEvent onFolderChange);

    // None (an empty list) empties the list; a list replaces the current one
    // only when it differs from it. Either way the thread opens its
    // notifications again only when the list changed.
    void SetFolders(const QStringList& folders);
    QStringList Folders() const;
    // Hands a volume event to the tree (it replaces one not yet delivered).
    void DeviceChanged(std::unique_ptr<TDeviceChangeData> data);

protected:
    QStringList CurrentFolders() override;
    void FolderFailed(const QString& folder) override;
    void Quiet() override;
    void DeviceQuiet() override;
    void ClearCallbacks() override;

private:
    QStringList m_folders;
    std::unique_ptr<TDeviceChangeData> m_pending;
    DeviceEvent m_onDevice;
    FolderEvent m_onFolderChange;
};

// Watches the one folder of a shell list.
class TShFilesWatcher : public TShWatcherThread {
    Q_OBJECT
public:
    using FolderEvent = std::function<void(TShFilesWatcher* sender, const QString& folder)>;

    TShFilesWatcher(const QString& folder, unsigned notifyFilter, FolderEvent onFolderChange);

    // When path differs from the current folder: the folder becomes path when
    // it exists, else ''.
    void SetFolder(const QString& path);
    QString GetFolder() const;

protected:
    QStringList CurrentFolders() override;
    void Quiet() override;
    bool ReopenAfterQuiet() const override { return true; }
    void ClearCallbacks() override;

private:
    QString m_folder;
    FolderEvent m_onFolderChange;
};

// A control that hears of volume arrivals and removals.
class IShellControl {
public:
    virtual ~IShellControl() = default;
    virtual void ShDeviceChanged(const TDeviceChangeData& data) = 0;
};

// Every namespace tree and shell list that is alive. While it holds a
// control it watches the mount table and tells each control of a volume that
// came or went.
class TShellCtrlList : public QObject {
    Q_OBJECT
public:
    static TShellCtrlList& Instance();

    void Register(IShellControl* control);
    void Unregister(IShellControl* control);
    int Count() const { return int(m_controls.size()); }

    // Reads the mount table again and sends an event for each volume that came
    // or went since the last reading.
    void MountsChanged();

private:
    TShellCtrlList();
    ~TShellCtrlList() override;
    void broadcast(const TDeviceChangeData& data);

    QList<IShellControl*> m_controls;
    QList<shell::MountEntry> m_mounts;
    std::unique_ptr<QSocketNotifier> m_monitor;
    int m_monitorFd = -1;
};

// The folder of a path as the watchers keep it: an existing folder, ending in "/".
QString WatchedFolderForm(const QString& path);
