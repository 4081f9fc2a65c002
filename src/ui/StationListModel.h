#pragma once
// The main view's station list as a table model over the station database's
// result list: rows are read when painted, so 30,000 rows cost nothing at
// a search.

#include <QAbstractTableModel>
#include <functional>
#include <string>

namespace farlo {

class CStationDatabase;

class CStationListModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kColumns = 10;
  // The station text: the one column a wider window widens, whose stored
  // width is its own and not what the window stretched it to.
  static constexpr int kTextColumn = 4;

  // The typical widest text of a column: no column starts narrower.
  static const char* ColumnSample(int column);
  // Whether a click on the column's header searches for the selected
  // station's value in it (polarisation, "dB" and the notes marker do not).
  static bool ColumnSearches(int column);

  explicit CStationListModel(const CStationDatabase& db, QObject* parent = nullptr);

  // The result list was replaced.
  void Reload();
  // Whether the notes marker ("N") of a country code is on.
  void SetNoteQuery(std::function<bool(const std::string&)> query) { m_hasNote = std::move(query); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The text of a cell, as shown.
  QString CellText(int row, int column) const;

 private:
  const CStationDatabase& m_db;
  int m_rows = 0;
  std::function<bool(const std::string&)> m_hasNote;
};

}  // namespace farlo
