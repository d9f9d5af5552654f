#include "explorer/shfolderloader.h"

#include "platform/shell/shellfolder.h"

#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <algorithm>
#include <iterator>

namespace {

// The first batch fills the first screen at once; the later ones are large
// enough to end a big folder in a few steps and small enough that each step
// is far below what a typist notices.
constexpr size_t kFirstBatch = 512;
constexpr size_t kBatch = 8192;
// How often the worker asks whether its answer is still wanted.
constexpr size_t kStopEvery = 4096;

// The order the lists show: by display name, letter case ignored, the exact
// name deciding a tie (the namespace's order). The folded names are made once
// per item. The first items can be put in order before the others, so that
// the first screen of a large folder need not wait for the whole sort.
class NameOrder {
public:
    explicit NameOrder(std::vector<TItemInfo>& items) : m_items(items)
    {
        m_keys.reserve(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            m_keys.emplace_back(items[i].DisplayName.toCaseFolded(), i);
    }
    size_t Size() const { return m_keys.size(); }
    // Puts the first n items in order (the others follow them in any order).
    void OrderFirst(size_t n)
    {
        if (n < m_keys.size())
            std::nth_element(m_keys.begin(), m_keys.begin() + qsizetype(n), m_keys.end(), less());
        std::sort(m_keys.begin(), m_keys.begin() + qsizetype(std::min(n, m_keys.size())), less());
    }
    // Puts the items from n on in order.
    void OrderFrom(size_t n)
    {
        if (n < m_keys.size())
            std::sort(m_keys.begin() + qsizetype(n), m_keys.end(), less());
    }
    // Moves the items [from, to) of the order to the end of out.
    void Take(size_t from, size_t to, std::vector<TItemInfo>& out)
    {
        for (size_t i = from; i < to && i < m_keys.size(); ++i)
            out.push_back(std::move(m_items[m_keys[i].second]));
    }

private:
    struct Less {
        const std::vector<TItemInfo>* items;
        bool operator()(const std::pair<QString, size_t>& a, const std::pair<QString, size_t>& b) const
        {
            const int c = a.first.compare(b.first);
            return c != 0 ? c < 0 : (*items)[a.second].DisplayName < (*items)[b.second].DisplayName;
        }
    };
    Less less() const { return Less{&m_items}; }
    std::vector<TItemInfo>& m_items;
    std::vector<std::pair<QString, size_t>> m_keys;
};

bool readFolder(const shell::ShellFolder& shellFolder, const QString& folder, bool folders, bool files, bool hidden,
                std::vector<TItemInfo>& outFolders, std::vector<TItemInfo>& outFiles, int* errorCode,
                const std::function<bool()>& stop)
{
    if (!shellFolder.IsValid())
        return false;
    unsigned flags = 0;
    if (folders)
        flags |= shell::SHCONTF_FOLDERS;
    if (files)
        flags |= shell::SHCONTF_NONFOLDERS;
    if (hidden)
        flags |= shell::SHCONTF_INCLUDEHIDDEN;
    std::vector<shell::ItemIDList> items;
    if (!shellFolder.EnumObjects(flags, items, errorCode))
        return false;
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    for (size_t i = 0; i < items.size(); ++i) {
        if (stop && i % kStopEvery == 0 && stop())
            return false;
        const shell::ItemIDList& item = items[i];
        // A file or folder item carries its kind: nothing is read again for it.
        const std::optional<shell::ItemKind> kind = shell::KindOf(item);
        TItemInfo info;
        info.DisplayName = shellFolder.DisplayNameOf(item, shell::SHGDN_INFOLDER);
        info.Path = base + info.DisplayName;
        bool isFolder = kind == shell::ItemKind::FsFolder;
        bool fileSystem = kind == shell::ItemKind::FsFile || isFolder;
        if (!fileSystem) {
            const unsigned attributes =
                shellFolder.AttributesOf(item, shell::SFGAO_FOLDER | shell::SFGAO_FILESYSTEM);
            isFolder = attributes & shell::SFGAO_FOLDER;
            fileSystem = attributes & shell::SFGAO_FILESYSTEM;
            const QString path = shellFolder.PathOf(item);
            if (!path.isEmpty())
                info.Path = path;
        }
        if (isFolder) {
            info.Folder = true;
            outFolders.push_back(std::move(info));
        } else if (fileSystem) {
            outFiles.push_back(std::move(info));
        }
    }
    return true;
}

} // namespace

QThreadPool* ShWorkerPool()
{
    // Apart from the program's other background work, so that a long job
    // elsewhere never keeps a folder from showing; gone with the application.
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(2);
    }
    return pool;
}

struct TShFolderLoader::Result {
    bool ok = true;
    int errorCode = 0;
    std::vector<TItemInfo> items;  // in their shown order, following the previous part's
};

namespace {

using Part = std::shared_ptr<TShFolderLoader::Result>;

// The worker's job: reads the folder and hands out its items in their shown
// order (the folders, then the files), a first screen's worth first.
void load(QPromise<Part>& promise, const shell::ShellFolder& shellFolder, const QString& folder, bool folders,
          bool files, bool hidden)
{
    const auto stop = [&promise] { return promise.isCanceled(); };
    std::vector<TItemInfo> foundFolders, foundFiles;
    auto first = std::make_shared<TShFolderLoader::Result>();
    if (!readFolder(shellFolder, folder, folders, files, hidden, foundFolders, foundFiles, &first->errorCode, stop)) {
        first->ok = false;
        promise.addResult(first);
        return;
    }
    NameOrder folderOrder(foundFolders), fileOrder(foundFiles);
    const size_t firstFolders = std::min(kFirstBatch, folderOrder.Size());
    const size_t firstFiles = std::min(kFirstBatch - firstFolders, fileOrder.Size());
    folderOrder.OrderFirst(firstFolders);
    fileOrder.OrderFirst(firstFiles);
    folderOrder.Take(0, firstFolders, first->items);
    fileOrder.Take(0, firstFiles, first->items);
    promise.addResult(first);
    if (firstFolders == folderOrder.Size() && firstFiles == fileOrder.Size())
        return;
    if (stop())
        return;
    auto rest = std::make_shared<TShFolderLoader::Result>();
    folderOrder.OrderFrom(firstFolders);
    fileOrder.OrderFrom(firstFiles);
    rest->items.reserve(folderOrder.Size() + fileOrder.Size() - firstFolders - firstFiles);
    folderOrder.Take(firstFolders, folderOrder.Size(), rest->items);
    fileOrder.Take(firstFiles, fileOrder.Size(), rest->items);
    promise.addResult(rest);
}

} // namespace

TShFolderLoader::TShFolderLoader(QObject* parent) : QObject(parent)
{
    m_next.setSingleShot(true);
    m_next.setInterval(0);
    connect(&m_next, &QTimer::timeout, this, &TShFolderLoader::deliver);
}

TShFolderLoader::~TShFolderLoader()
{
    Cancel();
}

void TShFolderLoader::Start(const QString& folder, bool folders, bool files, bool hidden)
{
    Cancel();
    m_folder = folder;
    m_loading = true;
    // The namespace folder is made here: it reads the mount table and the
    // settings of this thread. The worker only reads the folder itself.
    const shell::ShellFolder shellFolder(shell::IDListOfPath(folder));
    auto promise = std::make_shared<QPromise<Part>>();
    auto* watcher = new QFutureWatcher<Part>(this);
    connect(watcher, &QFutureWatcherBase::resultReadyAt, this, [this, watcher](int index) { arrived(watcher, index); });
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] { arrived(watcher, -1); });
    watcher->setFuture(promise->future());
    m_watcher = watcher;
    promise->start();
    ShWorkerPool()->start([promise, shellFolder, folder, folders, files, hidden] {
        load(*promise, shellFolder, folder, folders, files, hidden);
        promise->finish();
    });
}

void TShFolderLoader::Cancel()
{
    if (m_watcher) {
        m_watcher->disconnect(this);
        m_watcher->cancel();
        m_watcher->deleteLater();
    }
    m_watcher = nullptr;
    m_pending.clear();
    m_delivered = 0;
    m_started = false;
    m_workerDone = false;
    m_next.stop();
    m_loading = false;
    ++m_generation;
}

void TShFolderLoader::arrived(QFutureWatcher<Part>* watcher, int index)
{
    if (watcher != m_watcher)
        return;
    if (index < 0) {
        // The worker is done; what it gave is delivered or being delivered.
        m_watcher = nullptr;
        watcher->deleteLater();
        m_workerDone = true;
        if (!m_started) {
            // Nothing came (the load was stopped): the folder was not read.
            m_loading = false;
            emit finished(false, 0);
        } else if (!m_next.isActive()) {
            deliver();
        }
        return;
    }
    const Part part = watcher->resultAt(index);
    if (!part->ok) {
        m_watcher = nullptr;
        watcher->disconnect(this);
        watcher->deleteLater();
        m_loading = false;
        emit finished(false, part->errorCode);
        return;
    }
    if (m_delivered >= m_pending.size()) {
        m_pending = std::move(part->items);
        m_delivered = 0;
    } else {
        std::move(part->items.begin(), part->items.end(), std::back_inserter(m_pending));
    }
    part->items.clear();
    if (!m_next.isActive())
        deliver();
}

void TShFolderLoader::deliver()
{
    const bool first = !m_started;
    if (!first && m_delivered >= m_pending.size()) {
        // Between the parts, or at the end.
        if (m_workerDone) {
            m_pending.clear();
            m_delivered = 0;
            m_loading = false;
            emit finished(true, 0);
        }
        return;
    }
    m_started = true;
    const size_t count = std::min(m_pending.size() - m_delivered, first ? kFirstBatch : kBatch);
    std::vector<TItemInfo> batch;
    batch.reserve(count);
    std::move(m_pending.begin() + qsizetype(m_delivered), m_pending.begin() + qsizetype(m_delivered + count),
              std::back_inserter(batch));
    m_delivered += count;
    // The receiver may start another load from inside: nothing of this one
    // may follow then.
    const quint64 generation = m_generation;
    if (OnBatch)
        OnBatch(batch, first);
    if (generation != m_generation)
        return;
    if (m_delivered < m_pending.size() || m_workerDone)
        m_next.start();
}

TShFolderWatch::TShFolderWatch(QObject* parent) : QObject(parent), m_watcher(new QFileSystemWatcher)
{
    m_thread.setObjectName(QStringLiteral("folder watch"));
    m_watcher->moveToThread(&m_thread);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &TShFolderWatch::touched);
    m_thread.start();
}

TShFolderWatch::~TShFolderWatch()
{
    QFileSystemWatcher* watcher = m_watcher;
    QMetaObject::invokeMethod(watcher, [watcher] { delete watcher; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void TShFolderWatch::Watch(const QString& folder)
{
    QFileSystemWatcher* watcher = m_watcher;
    QMetaObject::invokeMethod(watcher, [watcher, folder] {
        if (!watcher->directories().isEmpty())
            watcher->removePaths(watcher->directories());
        if (!folder.isEmpty())
            watcher->addPath(folder);
    });
}
