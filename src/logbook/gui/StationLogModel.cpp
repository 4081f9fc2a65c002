/*
 * Presents a CStationLog's rows as a flat table, reading each cell from the log when the view
 * asks. The model holds only a reference to the log, so the log may change only inside Reset,
 * Reorder, Remove or RowChanged, which send the Qt notifications around the caller's change.
 */
#include "logbook/gui/StationLogModel.h"

#include "logbook/StationLog.h"
#include "platform/QtText.h"

namespace farlo {

namespace {

// Above 64 separate runs, Remove uses one reset instead of one removal per run.
constexpr std::size_t kMaxRemovalRuns = 64;

// 'r' aligns right, 'c' centres, and any other code aligns left.
Qt::Alignment AlignmentOf(char align) {
  switch (align) {
    case 'r':
      return Qt::AlignRight | Qt::AlignVCenter;
    case 'c':
      return Qt::AlignCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

}  // namespace

CStationLogModel::CStationLogModel(const CStationLog& log, QObject* parent) : QAbstractTableModel(parent), m_log(log) {}

int CStationLogModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_log.RowCount(); }

int CStationLogModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : logcol::kCount; }

QVariant CStationLogModel::data(const QModelIndex& index, int role) const {
  // Rows at or past the log's row count yield nothing, so a view that lags behind the log reads no
  // row that is gone.
  if (!index.isValid() || index.row() >= m_log.RowCount()) return {};
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
    return FromCp1252(LogRowField(m_log.Row(index.row()), index.column()));
  }
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(AlignmentOf(LogColumn(index.column()).align));
  return {};
}

QVariant CStationLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= logcol::kCount) return {};
  if (role == Qt::DisplayRole) return QString::fromLatin1(LogColumn(section).header);
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(AlignmentOf(LogColumn(section).align));
  return {};
}

void CStationLogModel::Reset(const std::function<void()>& change) {
  beginResetModel();
  if (change) change();
  endResetModel();
}

void CStationLogModel::Reorder(const std::function<void()>& change) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  if (change) change();
  // Rows are not followed through a sort: the window clears its selection.
  const QModelIndexList persistent = persistentIndexList();
  // After a sort, every persistent index becomes invalid rather than following its row.
  changePersistentIndexList(persistent, QModelIndexList(persistent.size()));
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CStationLogModel::Remove(const std::vector<int>& rows,
                              const std::function<void(const std::vector<int>&)>& remove) {
  // Rows 2, 3, 4, 7 give the runs (2,4) and (7,7). A row not above the last run's end is skipped,
  // so duplicates and out-of-order rows are dropped.
  std::vector<std::pair<int, int>> runs;  // first and last row of each run
  for (int r : rows) {
    if (!runs.empty() && runs.back().second + 1 == r) {
      runs.back().second = r;
    } else if (runs.empty() || r > runs.back().second) {
      runs.emplace_back(r, r);
    }
  }
  // Each removal moves the rows after it, so a scattered selection of many
  // runs goes in one reset instead.
  if (runs.size() > kMaxRemovalRuns) {
    Reset([&] { remove(rows); });
    return;
  }
  // Runs are removed from the last one backwards, so the earlier runs keep their row numbers:
  // (7,7) goes before (2,4).
  for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
    beginRemoveRows({}, it->first, it->second);
    std::vector<int> run;
    for (int r = it->first; r <= it->second; ++r) run.push_back(r);
    remove(run);
    endRemoveRows();
  }
}

// Repaints every column of the row.
void CStationLogModel::RowChanged(int row) { emit dataChanged(index(row, 0), index(row, logcol::kCount - 1)); }

}  // namespace farlo
