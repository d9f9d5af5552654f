#pragma once

// The look-up of a link list's local targets on a thread of its own, so that
// a slow or hanging folder never holds the window. The answers come back in
// batches to the thread that started the look-up; a look-up that was dropped
// (a newer one started, or Cancel) delivers nothing more.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

// One looked-up row: the file found among its candidates, empty when none is a regular file.
struct TLinkProbeResult {
    int row = 0;
    QString file;
};

class TLinkProbe : public QObject {
    Q_OBJECT
public:
    using Work = std::vector<std::pair<int, QStringList>>;

    explicit TLinkProbe(QObject* parent = nullptr);
    ~TLinkProbe() override;

    // Starts looking up the candidate files of each row; drops a look-up
    // still running. With no work, Finished comes at once.
    void Start(Work work);
    // Drops the running look-up.
    void Cancel();
    bool Running() const { return m_run != nullptr; }

signals:
    void Found(const std::vector<TLinkProbeResult>& results);
    // The last batch of the look-up was delivered.
    void Finished();

private:
    struct Run;
    void deliver(const std::shared_ptr<Run>& run, const std::vector<TLinkProbeResult>& results, bool last);

    std::shared_ptr<Run> m_run;
};
