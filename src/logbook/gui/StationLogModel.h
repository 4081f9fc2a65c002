#pragma once
// The rows of a CStationLog as a table model: the Station Log window shows
// hundreds of thousands of rows, so cells are made only when painted.

#include <QAbstractTableModel>
#include <functional>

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

  // Runs a change of the rows as a whole (load, sort, delete).
  void Reset(const std::function<void()>& change);
  // One row changed (edit).
  void RowChanged(int row);

 private:
  const CStationLog& m_log;
};

}  // namespace farlo
