/*
 * Watches folders on background threads, and tells the shell controls of volumes that come and go.
 * The shared loop in run gathers changes until a quiet time has passed, then calls hooks through
 * which the two watcher classes post their callbacks to the thread that created them. Setters
 * replace the folder list under m_lock and then raise evFolders, which makes the loop open its
 * notifications again. Stop ends the loop, after which the watcher frees itself. TShellCtrlList
 * needs no thread of its own: a socket notifier on the mount table leads to a comparison and a
 * broadcast.
 */
#include "explorer/shwatchers.h"

#include "platform/shell/pathbytes.h"

#include <QDeadlineTimer>
#include <QSocketNotifier>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Lives on the user-interface thread; what a watcher finds is queued to it.
class TShWatcherRelay : public QObject {
public:
    using QObject::QObject;
};

// stat follows links, so a link to a folder qualifies. An empty result means that the path is
// empty, missing or no folder.
QString WatchedFolderForm(const QString& path)
{
    if (path.isEmpty())
        return QString();
    struct stat st {};
    if (::stat(shell::PathToBytes(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return QString();
    return AddBackslash(path);
}

// ---- the waiting loop ----------------------------------------------------------

TShWatcherThread::TShWatcherThread(unsigned notifyFilter, int quietMs)
    : m_filter(notifyFilter), m_quietMs(quietMs), m_relay(new TShWatcherRelay)
{
    // This holds however the loop ends, by Stop or by a failed wait, so an owner's pointer is good
    // only until the thread has finished.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

TShWatcherThread::~TShWatcherThread()
{
    // Destroying the relay discards the jobs still queued to it, so none can run with a freed
    // self.
    delete m_relay;
}

void TShWatcherThread::Stop()
{
    if (m_stopped)
        return;
    // Set before the thread is woken: jobs already queued test this flag on the same thread and
    // then do nothing.
    m_stopped = true;
    ClearCallbacks();
    m_events.Set(evTerminate);
}

void TShWatcherThread::Post(std::function<void()> job)
{
    // The job runs later on the relay's thread, which is the one that constructed the watcher.
    // m_stopped is tested there at that moment, not when the job is posted, and so needs no lock.
    TShWatcherThread* self = this;
    QMetaObject::invokeMethod(
        m_relay,
        [self, job = std::move(job)] {
            if (!self->m_stopped)
                job();
        },
        Qt::QueuedConnection);
}

void TShWatcherThread::reopen(shell::ChangeNotifier& notifier)
{
    notifier.Clear();
    // This is a copy, so FolderFailed may remove entries from the real list while the loop runs.
    const QStringList folders = CurrentFolders();
    for (qsizetype i = folders.size() - 1; i >= 0; --i) {
        if (!notifier.Add(folders.at(i)))
            FolderFailed(folders.at(i));
    }
}

void TShWatcherThread::run()
{
    try {
        shell::ChangeNotifier notifier(m_filter);
        if (!notifier.IsValid())
            return;
        reopen(notifier);
        bool folderPending = false;
        bool devicePending = false;
        QDeadlineTimer folderDue;
        QDeadlineTimer burstDue;
        QDeadlineTimer deviceDue;
        for (;;) {
            // Stays -1 while nothing is due; otherwise the nearest deadline wins. With 400 ms left
            // for folders and 900 ms for the device, the wait is 400 ms.
            qint64 timeout = -1;
            if (folderPending)
                timeout = folderDue.remainingTime();
            if (devicePending) {
                const qint64 d = deviceDue.remainingTime();
                timeout = timeout < 0 ? d : std::min(timeout, d);
            }
            const shell::WaitResult r =
                shell::WaitForChange(m_events, notifier.Count() > 0 ? &notifier : nullptr, int(timeout));
            if (r == shell::WaitResult::Failed)
                break;
            // Tested first and not taken, so termination wins over changes and pending reports.
            if (m_events.IsSet(evTerminate))
                break;
            if (r == shell::WaitResult::Event) {
                if (m_events.Take(evDevice)) {
                    // Each further event starts the quiet second again.
                    devicePending = true;
                    deviceDue.setRemainingTime(1000);
                }
                if (m_events.Take(evFolders))
                    reopen(notifier);
            } else if (r == shell::WaitResult::Change) {
                const int d = notifier.Drain();
                if (d < 0)
                    break;  // the notification cannot be renewed: the watcher ends quietly
                if (d > 0) {
                    // Each change starts the quiet time again; a folder that
                    // never rests is still reported after four quiet times.
                    if (!folderPending)
                        burstDue.setRemainingTime(4 * qint64(m_quietMs));
                    folderPending = true;
                    // With a quiet time of 1500 ms the limit is 6000 ms after the first change. A
                    // change at 5000 ms gets min(1500, 1000) = 1000 ms, so the report is due at
                    // 6000 ms even if changes go on.
                    folderDue.setRemainingTime(std::min(qint64(m_quietMs), std::max<qint64>(0, burstDue.remainingTime())));
                }
            }
            // Checked after every wake, not just after a timeout, so a steady stream of events
            // cannot hold back a report that is due.
            if (folderPending && folderDue.hasExpired()) {
                folderPending = false;
                // The notification is opened again before the report goes
                // out, so that nothing done after the report is missed.
                if (ReopenAfterQuiet())
                    reopen(notifier);
                Quiet();
            }
            if (devicePending && deviceDue.hasExpired()) {
                devicePending = false;
                DeviceQuiet();
            }
        }
    } catch (...) {
        // The watcher ends; its owner hears of it through the end of the thread.
    }
}

// ---- the tree's watcher --------------------------------------------------------

namespace {

// Sorting and removing duplicates gives one form for each set of folders, so SetFolders can
// compare lists with ==.
QStringList existingFolders(const QStringList& folders)
{
    QStringList out;
    for (const QString& f : folders) {
        const QString w = WatchedFolderForm(f);
        if (!w.isEmpty() && !out.contains(w))
            out.push_back(w);
    }
    out.sort();
    return out;
}

} // namespace

TShDirWatcher::TShDirWatcher(const QStringList& folders, unsigned notifyFilter, DeviceEvent onDevice,
                             FolderEvent onFolderChange)
    : TShWatcherThread(notifyFilter, 1500),
      m_folders(existingFolders(folders)),
      m_onDevice(std::move(onDevice)),
      m_onFolderChange(std::move(onFolderChange))
{
    // Started here and not in the base constructor, because run calls CurrentFolders, which needs
    // this class and its list to be in place.
    start();
}

void TShDirWatcher::SetFolders(const QStringList& folders)
{
    // Built before the lock is taken, so slow file system access does not block the thread.
    const QStringList next = existingFolders(folders);
    {
        QMutexLocker lock(&m_lock);
        if (!folders.isEmpty() && next == m_folders)
            return;
        m_folders = next;
    }
    // Raised after the list is stored, so the woken thread reads the new one.
    m_events.Set(evFolders);
}

QStringList TShDirWatcher::Folders() const
{
    QMutexLocker lock(&m_lock);
    return m_folders;
}

void TShDirWatcher::DeviceChanged(std::unique_ptr<TDeviceChangeData> data)
{
    if (!m_onDevice)
        return;  // nobody to hand it to: the data is freed
    {
        QMutexLocker lock(&m_lock);
        // There is a single slot: of several events within the quiet second only the last is
        // delivered.
        m_pending = std::move(data);
    }
    m_events.Set(evDevice);
}

QStringList TShDirWatcher::CurrentFolders()
{
    QMutexLocker lock(&m_lock);
    return m_folders;
}

// Runs on the watcher's thread. The folder is not tried again until SetFolders names it; since the
// list now lacks it, the same folders then count as a change.
void TShDirWatcher::FolderFailed(const QString& folder)
{
    QMutexLocker lock(&m_lock);
    m_folders.removeAll(folder);
}

void TShDirWatcher::Quiet()
{
    Post([this] {
        if (m_onFolderChange)
            m_onFolderChange(this);
    });
}

void TShDirWatcher::DeviceQuiet()
{
    Post([this] {
        // Taken at delivery: if a newer event has replaced the data by now, this job delivers it
        // and a later job finds nothing. The lock is released before the callback, which may call
        // SetFolders and would otherwise deadlock.
        std::unique_ptr<TDeviceChangeData> data;
        {
            QMutexLocker lock(&m_lock);
            data = std::move(m_pending);
        }
        if (data && m_onDevice)
            m_onDevice(this, std::move(data));
    });
}

void TShDirWatcher::ClearCallbacks()
{
    m_onDevice = nullptr;
    m_onFolderChange = nullptr;
    QMutexLocker lock(&m_lock);
    m_pending.reset();
}

// ---- the list's watcher --------------------------------------------------------

TShFilesWatcher::TShFilesWatcher(const QString& folder, unsigned notifyFilter, FolderEvent onFolderChange)
    : TShWatcherThread(notifyFilter, 2000), m_folder(folder), m_onFolderChange(std::move(onFolderChange))
{
    start();
}

void TShFilesWatcher::SetFolder(const QString& path)
{
    {
        QMutexLocker lock(&m_lock);
        if (path == m_folder)
            return;
        // The path is kept as given; WatchedFolderForm serves only as the test for an existing
        // folder. An empty folder leaves the thread waiting for events alone.
        m_folder = WatchedFolderForm(path).isEmpty() ? QString() : path;
    }
    m_events.Set(evFolders);
}

QString TShFilesWatcher::GetFolder() const
{
    QMutexLocker lock(&m_lock);
    return m_folder;
}

QStringList TShFilesWatcher::CurrentFolders()
{
    QMutexLocker lock(&m_lock);
    return m_folder.isEmpty() ? QStringList() : QStringList{m_folder};
}

void TShFilesWatcher::Quiet()
{
    // Read now and carried with the job, so the callback learns which folder was set when the
    // report was made, even if SetFolder changes it before delivery.
    const QString folder = GetFolder();
    Post([this, folder] {
        if (m_onFolderChange)
            m_onFolderChange(this, folder);
    });
}

void TShFilesWatcher::ClearCallbacks()
{
    m_onFolderChange = nullptr;
}

// ---- the broadcast -----------------------------------------------------------

TShellCtrlList::TShellCtrlList() = default;
TShellCtrlList::~TShellCtrlList() = default;

TShellCtrlList& TShellCtrlList::Instance()
{
    // Never deleted, so a control destroyed late during program exit can still unregister.
    static TShellCtrlList* list = new TShellCtrlList;
    return *list;
}

void TShellCtrlList::Register(IShellControl* control)
{
    if (!control || m_controls.contains(control))
        return;
    m_controls.push_back(control);
    if (m_controls.size() == 1) {
        // The first control takes a fresh baseline, so mounts made while nobody was registered are
        // not reported as arrivals.
        m_mounts = shell::UserMounts();
        // The kernel marks the mount table as changed with a priority event.
        m_monitorFd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        if (m_monitorFd >= 0) {
            m_monitor = std::make_unique<QSocketNotifier>(m_monitorFd, QSocketNotifier::Exception);
            connect(m_monitor.get(), &QSocketNotifier::activated, this, [this] {
                char buffer[4096];
                ::lseek(m_monitorFd, 0, SEEK_SET);
                // The bytes are only read away; MountsChanged takes its own reading of the mounts.
                while (::read(m_monitorFd, buffer, sizeof buffer) > 0) {
                }
                MountsChanged();
            });
        }
    }
}

void TShellCtrlList::Unregister(IShellControl* control)
{
    m_controls.removeAll(control);
    if (m_controls.isEmpty()) {
        // The notifier goes before its descriptor is closed, since it must not watch a closed or
        // reused number.
        m_monitor.reset();
        if (m_monitorFd >= 0)
            ::close(m_monitorFd);
        m_monitorFd = -1;
    }
}

void TShellCtrlList::MountsChanged()
{
    const QList<shell::MountEntry> now = shell::UserMounts();
    const QList<shell::MountChange> changes = shell::DiffMounts(m_mounts, now);
    // Stored before the broadcast, so a control that calls MountsChanged from its handler does not
    // get the same changes again.
    m_mounts = now;
    for (const shell::MountChange& c : changes) {
        TDeviceChangeData data;
        data.EventType = c.arrival ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE;
        data.Kind = DBTF_MEDIA;
        data.PIDL = shell::KindItem(shell::ItemKind::Computer).Combined(shell::MountItem(c.mount.root));
        data.Caption = (c.arrival ? GetVolumeName(c.mount.root) : QString()) + QStringLiteral(" (")
                       + shell::ShowableName(c.mount.root) + QLatin1Char(')');
        broadcast(data);
    }
}

void TShellCtrlList::broadcast(const TDeviceChangeData& data)
{
    // A handler may register or unregister controls. The loop runs over a copy, and the check
    // skips a control that has left and may already be destroyed; one added meanwhile is not told.
    const QList<IShellControl*> controls = m_controls;
    for (IShellControl* c : controls) {
        if (m_controls.contains(c))
            c->ShDeviceChanged(data);
    }
}
