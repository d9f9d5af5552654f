#pragma once

// The rows of the link checker's list. A check shows its rows at once; the
// local targets stay pending while a thread looks them up, and their states
// arrive batch by batch.

#include "frame/linkcheck/linkmodel.h"
#include "frame/linkcheck/linkprobe.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

enum TLinkColumn : int { lcolTarget = 0, lcolState = 1, lcolKind = 2, lcolPosition = 3 };

class TLinkListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TLinkListModel(QObject* parent = nullptr);

    // Shows rows and starts looking up the pending ones; a check still
    // running is dropped for the new one (CheckFinished comes once, for it).
    void SetRows(std::vector<TLinkRow> rows);
    // Empties the list and drops a running check.
    void Clear();
    bool Checking() const { return m_probe.Running(); }
    const TLinkRow& Row(int index) const { return m_rows[std::size_t(index)]; }
    const std::vector<TLinkRow>& Rows() const { return m_rows; }

    // Asked before answers are shown; false drops the check and empties the list.
    std::function<bool()> StillWanted;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The check ended: every row has its state, or the check was dropped.
    void CheckFinished();

private:
    void found(const std::vector<TLinkProbeResult>& results);

    std::vector<TLinkRow> m_rows;
    TLinkProbe m_probe;
};
