#include "frame/linkcheck/linkprobe.h"

#include "frame/linkcheck/linkmodel.h"

#include <QMetaObject>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

// What the look-up thread shares with the window. The thread is never
// waited for (a look-up that hangs in a dead network folder must not hold the
// window or the exit), so it keeps this alive on its own and posts only
// while the receiver is still there.
struct TLinkProbe::Run {
    std::mutex lock;
    TLinkProbe* receiver = nullptr;  // null once the look-up was dropped
    std::atomic<bool> dropped{false};
};

TLinkProbe::TLinkProbe(QObject* parent) : QObject(parent) {}

TLinkProbe::~TLinkProbe() { Cancel(); }

void TLinkProbe::Cancel()
{
    if (!m_run)
        return;
    {
        std::lock_guard<std::mutex> guard(m_run->lock);
        m_run->receiver = nullptr;
    }
    m_run->dropped = true;
    m_run.reset();
}

void TLinkProbe::Start(Work work)
{
    Cancel();
    auto run = std::make_shared<Run>();
    run->receiver = this;
    m_run = run;
    if (work.empty()) {
        deliver(run, {}, true);
        return;
    }
    std::thread([run, work = std::move(work)] {
        using Clock = std::chrono::steady_clock;
        // Batches keep the window's share small: a few hundred rows, or what
        // a slow folder gave within a tenth of a second.
        constexpr std::size_t kBatch = 500;
        constexpr auto kLatency = std::chrono::milliseconds(100);
        std::vector<TLinkProbeResult> batch;
        auto sent = Clock::now();
        const auto post = [&](bool last) {
            std::lock_guard<std::mutex> guard(run->lock);
            TLinkProbe* receiver = run->receiver;
            if (!receiver)
                return false;
            QMetaObject::invokeMethod(
                receiver, [receiver, run, results = std::move(batch), last] { receiver->deliver(run, results, last); },
                Qt::QueuedConnection);
            batch.clear();
            sent = Clock::now();
            return true;
        };
        for (const auto& [row, files] : work) {
            if (run->dropped)
                return;
            batch.push_back({row, FindLinkedFile(files)});
            if ((batch.size() >= kBatch || Clock::now() - sent >= kLatency) && !post(false))
                return;
        }
        post(true);
    }).detach();
}

void TLinkProbe::deliver(const std::shared_ptr<Run>& run, const std::vector<TLinkProbeResult>& results, bool last)
{
    if (run != m_run)
        return;
    if (!results.empty())
        emit Found(results);
    // Found may have dropped this look-up (the list was emptied meanwhile).
    if (last && run == m_run) {
        m_run.reset();
        emit Finished();
    }
}
