#pragma once
// The rows of a CStationLog as a table model: the Station Log window shows
// hundreds of thousands of rows, so cells are made only when painted.

#include <QAbstractTableModel>
#include <functional>
#include <vector>

namespace farlo {

class CStationLog;

class CStationLogModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit CStationLogModel(const CStationLog& log, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Runs a change of the rows as a whole (load).
  void Reset(const std::function<void()>& change);
  // Runs a change of the rows' order (sort): the view keeps its columns.
  void Reorder(const std::function<void()>& change);
  // Removes rows (ascending, each once) through `remove`, which is called
  // with the rows to take out now; the view is told run by run.
  void Remove(const std::vector<int>& rows, const std::function<void(const std::vector<int>&)>& remove);
  // One row changed (edit).
  void RowChanged(int row);

 private:
  const CStationLog& m_log;
};

}  // namespace farlo
