/*
 * Serves the station database's current result list to a QTableView without copying it. Each cell
 * is read on demand: data finds the row's entry and cuts out the field named in the column's spec,
 * and the notes column asks the query set through SetNoteQuery. The row count is cached in m_rows
 * and changes only in Reload, inside a model reset, so the view never sees a count that differs
 * from the one it was last told.
 */
#include "ui/StationListModel.h"

#include <array>

#include "platform/QtText.h"
#include "stations/StationDatabase.h"
#include "stations/StationEntry.h"

namespace farlo {

namespace {

// One entry of the table below per view column, in column order; its index is the column number.
struct ColumnSpec {
  const char* title;
  int field;  // entry field shown; -1 for the notes marker
  Qt::Alignment alignment;
  const char* sample;  // the typical widest text
  bool searches;       // a header click searches by this column
};

// "dB" shows the list file's column 30, where listeners keep a signal note.
constexpr std::array<ColumnSpec, CStationListModel::kColumns> kColumnSpecs = {{
    {"  Freq", field::kFrequency, Qt::AlignRight, "100.00", true},
    {"Pol", field::kPolarisation, Qt::AlignHCenter, "H", false},
    {"PI", field::kPi, Qt::AlignHCenter, "FFFF", true},
    {"ID", field::kCountry, Qt::AlignHCenter, "WWW", true},
    {"Station", field::kStationText, Qt::AlignLeft, "Station", true},
    {"Pwr/kW", field::kPower, Qt::AlignRight, "100.000", true},
    {"Area", field::kSquare, Qt::AlignHCenter, "KP20", true},
    {"dB", field::kColumn30, Qt::AlignHCenter, "dB", false},
    {"St", field::kStatus, Qt::AlignHCenter, "St", true},
    {"N", -1, Qt::AlignHCenter, "N", false},
}};
// Keeps kTextColumn, the column the stretch helper widens, pointing at the station text.
static_assert(kColumnSpecs[CStationListModel::kTextColumn].field == field::kStationText);

}  // namespace

CStationListModel::CStationListModel(const CStationDatabase& db, QObject* parent)
    : QAbstractTableModel(parent), m_db(db), m_rows(db.GetResultCount()) {}

const char* CStationListModel::ColumnSample(int column) {
  return column >= 0 && column < kColumns ? kColumnSpecs[static_cast<std::size_t>(column)].sample : "";
}

bool CStationListModel::ColumnSearches(int column) {
  return column >= 0 && column < kColumns && kColumnSpecs[static_cast<std::size_t>(column)].searches;
}

void CStationListModel::Reload() {
  beginResetModel();
  // Wrapping the new count in begin/endResetModel makes attached views drop their rows and indices
  // and ask again.
  m_rows = m_db.GetResultCount();
  endResetModel();
}

int CStationListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int CStationListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QString CStationListModel::CellText(int row, int column) const {
  // Cells out of range give an empty string without reading the database.
  if (row < 0 || row >= m_rows || column < 0 || column >= kColumns) return {};
  const std::string_view entry = m_db.GetResultEntry(row);
  const ColumnSpec& spec = kColumnSpecs[static_cast<std::size_t>(column)];
  if (spec.field < 0) {
    // The "N" column shows "*" when a note query is set and reports a note for the row's country
    // code; with no query set it stays empty.
    return m_hasNote && m_hasNote(std::string(EntryField(entry, field::kCountry))) ? QStringLiteral("*") : QString();
  }
  return FromCp1252(EntryField(entry, spec.field));
}

QVariant CStationListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return CellText(index.row(), index.column());
  if (role == Qt::TextAlignmentRole) {
    // Horizontal alignment comes from the spec and is always centred vertically; any other role
    // gets an empty QVariant.
    return QVariant::fromValue(kColumnSpecs[static_cast<std::size_t>(index.column())].alignment | Qt::AlignVCenter);
  }
  return {};
}

QVariant CStationListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only horizontal headers have text; the vertical header gets nothing.
  if (orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
  if (role == Qt::DisplayRole) return QString::fromLatin1(kColumnSpecs[static_cast<std::size_t>(section)].title);
  if (role == Qt::TextAlignmentRole) {
    return QVariant::fromValue(kColumnSpecs[static_cast<std::size_t>(section)].alignment | Qt::AlignVCenter);
  }
  return {};
}

}  // namespace farlo
