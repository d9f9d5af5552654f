/*
 * Holds the link rows as a four-column table and fills in the state of pending rows as a
 * background probe answers. SetRows shows the rows and queues the pending ones by row number;
 * found applies each batch and reports the changed range to the views. Because answers refer to
 * rows by number, the probe is cancelled before the rows are replaced or removed. The end of a
 * check is announced by CheckFinished, passed on from the probe or emitted by Clear.
 */
#include "frame/linkcheck/linklistmodel.h"

#include "frame/linkcheck/sidebarimages.h"

#include <algorithm>

TLinkListModel::TLinkListModel(QObject* parent) : QAbstractTableModel(parent), m_probe(this)
{
    connect(&m_probe, &TLinkProbe::Found, this, &TLinkListModel::found);
    connect(&m_probe, &TLinkProbe::Finished, this, &TLinkListModel::CheckFinished);
}

void TLinkListModel::SetRows(std::vector<TLinkRow> rows)
{
    m_probe.Cancel();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    TLinkProbe::Work work;
    // Rows that are not pending already have their state and are left out. The index travels with
    // the files so that the answer can find its row.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].pending)
            work.emplace_back(int(i), m_rows[i].files);
    m_probe.Start(std::move(work));
}

void TLinkListModel::Clear()
{
    // Has to be read before Cancel, which ends the running state; CheckFinished is only emitted if
    // there was a check to end.
    const bool wasChecking = Checking();
    m_probe.Cancel();
    beginResetModel();
    m_rows.clear();
    endResetModel();
    if (wasChecking)
        emit CheckFinished();
}

void TLinkListModel::found(const std::vector<TLinkProbeResult>& results)
{
    if (StillWanted && !StillWanted()) {
        Clear();
        return;
    }
    // Start values that describe an empty range: with 10 rows, first is 10 and last is -1, so a
    // batch without a usable row signals nothing. Answers for rows 3 and 7 give 3 and 7, and one
    // signal covers rows 3 to 7.
    int first = int(m_rows.size());
    int last = -1;
    for (const TLinkProbeResult& r : results) {
        if (r.row < 0 || std::size_t(r.row) >= m_rows.size())
            continue;
        // An empty file name in the answer means that none of the candidates was found.
        SetLinkFound(m_rows[std::size_t(r.row)], !r.file.isEmpty());
        first = std::min(first, r.row);
        last = std::max(last, r.row);
    }
    if (last >= first)
        emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

int TLinkListModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent, which is one of its cells, has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TLinkListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant TLinkListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || std::size_t(index.row()) >= m_rows.size())
        return {};
    const TLinkRow& row = m_rows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case lcolTarget: return row.target;
        case lcolState: return row.state;
        case lcolKind: return row.kind;
        case lcolPosition: return QString::number(row.position);
        default: return {};
        }
    case Qt::DecorationRole:
        return index.column() == lcolTarget ? QVariant(SideBarImage(row.image)) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == lcolPosition ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    default:
        return {};
    }
}

QVariant TLinkListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole && section == lcolPosition)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case lcolTarget: return QStringLiteral("リンク先");
    case lcolState: return QStringLiteral("状態");
    case lcolKind: return QStringLiteral("種類");
    case lcolPosition: return QStringLiteral("位置");
    default: return {};
    }
}
