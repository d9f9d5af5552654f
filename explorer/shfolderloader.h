#pragma once

// Reading a folder for the explorer lists away from the user-interface
// thread. The enumeration, the kinds and names of the items and their sorting
// run on a worker; the items come back to the user-interface thread in
// batches, in the order they are shown, so that neither a folder of a hundred
// thousand files nor a slow volume holds up typing in the editor. A load that
// a newer one replaced (the folder changed again before it ended) is dropped
// without being seen.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

template <typename T>
class QFutureWatcher;
class QFileSystemWatcher;
class QThreadPool;

// One shown item.
struct TItemInfo {
    QString Path;
    QString DisplayName;
    int LargeIcon = -1;
    int SmallIcon = -1;
    int Level = 0;
    int DrawFlags = 1;  // 1 plain; 5 blended (the current folder in the folder list)
    QString Mask;       // filter entries: the whole pattern text
    bool Folder = false;
};

// The threads that read folders and free what a list no longer shows.
QThreadPool* ShWorkerPool();

class TShFolderLoader : public QObject {
    Q_OBJECT
public:
    explicit TShFolderLoader(QObject* parent = nullptr);
    ~TShFolderLoader() override;

    // Starts reading folder (its folders, files and hidden items as asked),
    // forgetting a load under way.
    void Start(const QString& folder, bool folders, bool files, bool hidden);
    // Forgets a load under way: nothing more of it is delivered.
    void Cancel();
    // A load has been started and has not finished yet.
    bool Loading() const { return m_loading; }
    // The folder of the load under way or of the last one.
    const QString& Folder() const { return m_folder; }

    // Receives each batch on the user-interface thread: the folder items
    // first, then the file items, each in sorted order. The first batch of a
    // load (first) comes as soon as the folder was read, also when it is empty;
    // the receiver may move the items out.
    std::function<void(std::vector<TItemInfo>& batch, bool first)> OnBatch;

    struct Result;

signals:
    // The load is over: every batch was delivered (ok), or the folder could
    // not be read and nothing was delivered (errorCode the system's errno).
    void finished(bool ok, int errorCode);

private:
    // A part of the worker's answer (index), or its end (-1).
    void arrived(QFutureWatcher<std::shared_ptr<Result>>* watcher, int index);
    void deliver();

    QString m_folder;
    bool m_loading = false;
    QPointer<QFutureWatcher<std::shared_ptr<Result>>> m_watcher;
    std::vector<TItemInfo> m_pending;  // what the worker gave, delivered up to m_delivered
    size_t m_delivered = 0;
    bool m_started = false;     // the first batch went out
    bool m_workerDone = false;  // every part came
    quint64 m_generation = 0;   // counts the loads started and forgotten
    QTimer m_next;
};

// Watches one folder for changes of its entries on a thread of its own:
// starting to watch a folder of many entries takes the system a while.
class TShFolderWatch : public QObject {
    Q_OBJECT
public:
    explicit TShFolderWatch(QObject* parent = nullptr);
    ~TShFolderWatch() override;
    // Watches folder from now on ('' watches nothing).
    void Watch(const QString& folder);

signals:
    // An entry of the watched folder changed, or the folder went away (on
    // the user-interface thread).
    void touched();

private:
    QThread m_thread;
    QFileSystemWatcher* m_watcher;
};
