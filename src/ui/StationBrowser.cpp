/*
 * Builds the main view's lower half and turns search outcomes into what it shows. The constructor
 * lays out the button row, the table over a CStationListModel and the quick-key grid. It then
 * wires the buttons, header clicks, selection changes and area radios to slots and outgoing
 * signals. Searches go through RunSearch to the station database; ShowSearchResult reloads the
 * model, updates the power label and the active list, then SelectAndShow refines, scrolls to and
 * selects the row. The current-row handler keeps the notes markers in step and re-emits
 * RowSelected, and m_noteIndex, filled by LoadNotes, feeds both the markers and the model's notes
 * column.
 */
#include "ui/StationBrowser.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "config/Config.h"
#include "config/SettingFormats.h"
#include "config/SettingIds.h"
#include "config/SetupRules.h"
#include "platform/QtSelection.h"
#include "platform/QtText.h"
#include "stations/PowerFilter.h"
#include "stations/StationDatabase.h"
#include "stations/StationEntry.h"
#include "ui/FarloApp.h"
#include "ui/FarloDoc.h"
#include "ui/StationListModel.h"
#include "ui/StretchColumn.h"

namespace farlo {

CStationBrowser::CStationBrowser(CFarloApp& app, QWidget* parent) : QWidget(parent), m_app(app) {
  setObjectName(QStringLiteral("stationBrowser"));
  setAccessibleName(QStringLiteral("Station browser"));
  m_model = new CStationListModel(app.Stations(), this);
  // The model asks this for each country code when it paints the "N" column. It reads m_noteIndex
  // at call time, so a later LoadNotes is seen without setting the query again.
  m_model->SetNoteQuery([this](const std::string& code) { return HasNote(m_noteIndex, code); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(BuildButtonRow());
  auto* lower = new QHBoxLayout;
  m_stationList = new QTableView(this);
  m_stationList->setObjectName(QStringLiteral("list%1").arg(ctl::kStationList));
  lower->addWidget(m_stationList, 1);
  lower->addWidget(BuildQuickKeys());
  layout->addLayout(lower, 1);
  // Must run before the selection-model connection below: QTableView creates its selection model
  // in setModel, which SetupStationList calls.
  SetupStationList();

  // The five buttons and the area group exist only once BuildButtonRow above has run; their clicks
  // are forwarded as this widget's own signals.
  connect(m_clearRds, &QPushButton::clicked, this, &CStationBrowser::ClearRdsClicked);
  connect(m_findStn, &QPushButton::clicked, this, &CStationBrowser::FindStnClicked);
  connect(m_findAfs, &QPushButton::clicked, this, &CStationBrowser::FindAfsClicked);
  connect(m_freq, &QPushButton::clicked, this, &CStationBrowser::FrequencyClicked);
  connect(m_notes, &QPushButton::clicked, this, &CStationBrowser::NotesClicked);
  connect(m_stationList->horizontalHeader(), &QHeaderView::sectionClicked, this, &CStationBrowser::OnStationHeader);
  connect(m_stationList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            ShowNotesMarkers(current.row());
            emit RowSelected(current.row());
          });
  connect(m_areaButtons, &QButtonGroup::idClicked, this, &CStationBrowser::OnAreaButton);

  // The three station buttons start disabled until EnableClearRds, EnableFindStn and EnableFindAfs
  // turn them on.
  m_clearRds->setEnabled(false);
  m_findStn->setEnabled(false);
  m_findAfs->setEnabled(false);
}

void CStationBrowser::RestoreColumnWidths(const CConfig& config) {
  // Three characters per column. The stored widths were measured with a
  // smaller font than many desktops use; a column never starts narrower
  // than its typical text.
  const auto kColumns = static_cast<std::size_t>(CStationListModel::kColumns);
  const auto widths = ParseColumnWidths(config.ReadStringSetting(setting::StnsLbCols), kColumns);
  const QFontMetrics metrics(m_stationList->font());
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const int column = static_cast<int>(i);
    // Each stored width is raised to the sample's pixel width plus 12: a stored 30 with a sample
    // measuring 42 gives 54, while a stored 80 stays 80. The loop covers only the widths
    // ParseColumnWidths returns.
    const int least = metrics.horizontalAdvance(QString::fromLatin1(CStationListModel::ColumnSample(column))) + 12;
    // When this changes the text column's width, the stretch helper's sectionResized handler takes
    // the new width as its base, so the restored width becomes the one it never shrinks below.
    m_stationList->setColumnWidth(column, std::max(widths[i], least));
  }
}

void CStationBrowser::SaveColumnWidths(CConfig& config) const {
  std::vector<int> widths;
  for (int i = 0; i < CStationListModel::kColumns; ++i) {
    // The station text's own width, not what a wide window stretched it to.
    widths.push_back(i == CStationListModel::kTextColumn ? m_stationStretch->BaseWidth()
                                                         : m_stationList->columnWidth(i));
  }
  // Stored under the same setting RestoreColumnWidths reads.
  config.WriteStringSetting(setting::StnsLbCols, FormatColumnWidths(widths));
}

// Reads the application's modifier state at the moment of the call, so a search started by a click
// refines the list when Ctrl is held during that click.
bool CStationBrowser::CtrlHeld() { return (QApplication::keyboardModifiers() & Qt::ControlModifier) != 0; }

int CStationBrowser::SelectedRow() const {
  // Gives -1 when nothing is selected; with several rows selected, it takes the first of the rows
  // SelectedRows returns.
  const std::vector<int> rows = SelectedRows(*m_stationList->selectionModel());
  return rows.empty() ? -1 : rows.front();
}

std::string CStationBrowser::RowFrequency(int row) const {
  // The row indexes the database's current result list, the same list the model shows after its
  // last Reload.
  return std::string(EntryField(m_app.Stations().GetResultEntry(row), field::kFrequency));
}

void CStationBrowser::FocusList() { m_stationList->setFocus(); }

bool CStationBrowser::RunSearch(int kind, const std::string& key, bool refine, RowRefinement refinement) {
  // The area pairs the document's chosen size with the marked map area, so the "Map" choice
  // searches m_mapArea as ReloadMapArea last read it.
  const SearchArea area{m_app.Doc().Settings().searchArea, m_mapArea};
  return ShowSearchResult(m_app.Stations().Search(kind, key, refine, area), refinement);
}

bool CStationBrowser::ShowSearchResult(const SearchResult& result, RowRefinement refinement) {
  // The model reloads first so that its row count matches the new result list before a row is
  // selected in it. If both the show and the clear bits are set, the label is shown.
  if ((result.changes & change::kResultList) != 0) m_model->Reload();
  if ((result.changes & change::kPowerLabelShow) != 0) {
    const CStationDatabase& db = m_app.Stations();
    m_powerLabel->setText(FromCp1252(PowerFilterLabelText(db.GetPowerFilterLow(), db.GetPowerFilterHigh())));
  } else if ((result.changes & change::kPowerLabelClear) != 0) {
    m_powerLabel->clear();
  }
  // Handled before the row is selected, so the quick keys and listeners follow the new active list
  // before RowSelected fires.
  if ((result.changes & change::kActiveList) != 0) OnActiveListChanged();
  if (result.Found()) SelectAndShow(result.select, refinement);
  return result.Found();
}

void CStationBrowser::OnActiveListChanged() {
  // The search switched to "All files" and saved it; the document's copy,
  // the quick keys and whoever shows the active list follow.
  m_app.Doc().Settings().finder.activeList = m_app.Stations().GetActiveList();
  // RefreshQuickKeys picks the key set by the active list, so the keys are refilled here.
  RefreshQuickKeys();
  emit ActiveListChanged();
}

// True exactly while the label holds text, which ShowSearchResult sets on a power-filter result
// and clears when a result asks for it.
bool CStationBrowser::PowerFilterShown() const { return !m_powerLabel->text().isEmpty(); }

void CStationBrowser::SelectAndShow(int row, RowRefinement refinement) {
  // The count is taken before refinement; the row RefineSelectedRow returns is checked against it,
  // and anything outside 0..n-1 selects nothing.
  const int n = m_app.Stations().GetResultCount();
  // Repaints are held off until both the scroll and the selection are done, so the list never
  // draws a position in between.
  m_stationList->setUpdatesEnabled(false);
  row =
      RefineSelectedRow(m_app.Stations(), row, refinement, m_app.Doc().FrequencyText(), m_app.Decoder().State().piText);
  if (row >= 0 && row < n) {
    // Row height and rows per page are kept at least 1, so an empty or collapsed viewport never
    // divides by zero.
    const int rowHeight = std::max(1, m_stationList->verticalHeader()->defaultSectionSize());
    const int perPage = std::max(1, m_stationList->viewport()->height() / rowHeight);
    QScrollBar* bar = m_stationList->verticalScrollBar();
    // With 20 rows a page and 100 rows: row 3 scrolls to the top; row 90 gives 90 + 20 - 6 = 104 >
    // 99 and scrolls to the bottom; row 50 sets the bar to 45.
    if (row < 6) {
      m_stationList->scrollToTop();
    } else if (row + perPage - 6 > n - 1) {
      m_stationList->scrollToBottom();
    } else {
      bar->setValue(row - 5);
    }
    const QModelIndex index = m_model->index(row, 0);
    // ClearAndSelect with Rows replaces any earlier selection with the whole row. A changed
    // current row reaches the currentRowChanged handler, which updates the notes markers and emits
    // RowSelected.
    m_stationList->selectionModel()->setCurrentIndex(index,
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  } else {
    // No row: neither the selection nor what is shown of a row may stay
    // with a station that is not the one received.
    m_stationList->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    // Called here directly because currentRowChanged fires only on a change, and the current row
    // may already have been none.
    ShowNotesMarkers(-1);
    emit RowSelected(-1);
  }
  m_stationList->setUpdatesEnabled(true);
}

void CStationBrowser::OnStationHeader(int column) {
  // Only searching columns act, and only with a row selected; the column number itself is passed
  // to RunSearch as the search kind.
  if (!CStationListModel::ColumnSearches(column)) return;
  const int row = SelectedRow();
  if (row < 0) return;
  // The whole display line: every kind reads its own columns from it, and
  // the search then finds this very station again to select it.
  RunSearch(column, m_app.Stations().FormatDisplayLine(row), CtrlHeld());
}

void CStationBrowser::OnQuickKey(int k) {
  // The key's current label is the country code used, combined with the tuned frequency; holding
  // Ctrl makes the search refine the list shown.
  const QString label = m_quickKeys[static_cast<std::size_t>(k)]->text();
  RunSearch(search::kCountry, MakeCountryKey(m_app.Doc().FrequencyText(), ToCp1252(label)), CtrlHeld());
}

void CStationBrowser::RefreshQuickKeys() {
  const FinderSettings& finder = m_app.Doc().Settings().finder;
  CStationDatabase& db = m_app.Stations();
  // Quick-key sets are indexed by the active list clamped to 0..9: "All files" (10) uses set 9,
  // and -1 uses set 0.
  const auto set = static_cast<std::size_t>(std::clamp(db.GetActiveList(), 0, 9));
  for (std::size_t k = 0; k < m_quickKeys.size(); ++k) {
    const std::string& code = finder.quickKeys[set][k];
    m_quickKeys[k]->setText(FromCp1252(code));
    // A key is enabled only when its code is non-empty, names a file in the database and belongs
    // to an active country; otherwise it still shows its code but cannot be pressed.
    m_quickKeys[k]->setEnabled(!code.empty() && db.FindFileByCode(code) >= 0 && db.IsCountryActive(code));
  }
}

void CStationBrowser::OnAreaButton(int choice) {
  // Focus goes back to the list so that the keys the view filters on it keep working after a radio
  // is clicked.
  m_stationList->setFocus();
  // Choice 6 is the "Map" radio. With no marked map area it is refused: the setting and stored
  // value stay, and the radio of the previous choice is checked again, which undoes the click.
  if (!(choice == 6 && m_mapArea.empty())) {
    m_app.Doc().Settings().searchArea = choice;
    m_app.Config().WriteIntSetting(setting::AreaSize, choice);
  }
  if (QAbstractButton* b = m_areaButtons->button(m_app.Doc().Settings().searchArea)) b->setChecked(true);
}

void CStationBrowser::ReloadMapArea() {
  m_mapArea = m_app.Config().ReadStringSetting(setting::MapArea);
  // NormaliseSearchArea may change the document's search area, so the radio is checked from the
  // result and not from the earlier choice.
  NormaliseSearchArea(m_app.Config(), m_app.Doc().Settings());
  if (QAbstractButton* b = m_areaButtons->button(m_app.Doc().Settings().searchArea)) b->setChecked(true);
}

void CStationBrowser::LoadNotes() { m_noteIndex = ScanNotes(m_app.Doc().ProgramFolder()); }

void CStationBrowser::RefreshNotes() {
  // The index must be rescanned before the markers are recomputed, because ShowNotesMarkers reads
  // it.
  LoadNotes();
  RefreshNotesMarkers();
  m_stationList->setFocus();
}

void CStationBrowser::RefreshNotesMarkers() { ShowNotesMarkers(SelectedRow()); }

void CStationBrowser::ShowNotesMarkers(int row) {
  std::string code;
  // An out-of-range row, such as -1 for no selection, leaves the code empty before the indicator
  // is asked.
  if (row >= 0 && row < m_app.Stations().GetResultCount()) {
    code = std::string(EntryField(m_app.Stations().GetResultEntry(row), field::kCountry));
  }
  const bool on = NotesIndicatorOn(m_app.Doc().Settings().alarms.noteReminder, m_noteIndex, code);
  // Both markers always share the same visibility.
  for (QLabel* marker : m_notesMarkers) marker->setVisible(on);
}

void CStationBrowser::EnableClearRds(bool enable) { m_clearRds->setEnabled(enable); }
void CStationBrowser::EnableFindStn(bool enable) { m_findStn->setEnabled(enable); }
void CStationBrowser::EnableFindAfs(bool enable) { m_findAfs->setEnabled(enable); }
bool CStationBrowser::ClearRdsEnabled() const { return m_clearRds->isEnabled(); }
bool CStationBrowser::FindStnEnabled() const { return m_findStn->isEnabled(); }

// Enabling is one-way; nothing in this widget disables the button again.
void CStationBrowser::EnableNotesButton() { m_notes->setEnabled(true); }

// ---------------------------------------------------------------- building

QWidget* CStationBrowser::BuildButtonRow() {
  auto* box = new QWidget(this);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  // Shared maker: it names each button from its control id, turns autoDefault off and adds it to
  // the row in call order, so the buttons appear left to right as created.
  const auto button = [&](const char* text, int id) {
    auto* b = new QPushButton(QString::fromLatin1(text), box);
    b->setObjectName(QStringLiteral("button%1").arg(id));
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
  };
  m_clearRds = button("Clear RDS", ctl::kClearRds);
  m_findStn = button("Find Stn", ctl::kFindStn);
  m_findAfs = button("Find AFs", ctl::kFindAfs);
  m_freq = button("Freq", ctl::kFreq);
  m_notes = button("Notes", ctl::kNotes);
  m_notes->setEnabled(false);  // until the command is bound
  // Two identical red "*****" labels, named by the two marker ids and hidden until
  // ShowNotesMarkers turns them on.
  for (std::size_t i = 0; i < m_notesMarkers.size(); ++i) {
    auto* marker = new QLabel(box);
    marker->setObjectName(QStringLiteral("panel%1").arg(i == 0 ? ctl::kNotesMarker1 : ctl::kNotesMarker2));
    marker->setTextFormat(Qt::PlainText);
    marker->setMinimumHeight(marker->fontMetrics().height() + 6);
    marker->setText(QStringLiteral("*****"));
    marker->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    marker->hide();
    row->addWidget(marker);
    m_notesMarkers[i] = marker;
  }
  // The stretch pushes the area radios to the right end of the row.
  row->addStretch(1);

  m_areaButtons = new QButtonGroup(box);
  const std::array<const char*, 7> areas = {"1 sqr", "9 sqrs", "25 sqrs", "49 sqrs", "81 sqrs", "121 sqrs", "Map"};
  for (int i = 0; i < 7; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(areas[static_cast<std::size_t>(i)]), box);
    radio->setObjectName(QStringLiteral("radio%1").arg(ctl::kArea0 + i));
    // Button ids 0..6 are the search-area values themselves, so idClicked passes OnAreaButton the
    // choice, and the document's searchArea finds its radio again by id.
    m_areaButtons->addButton(radio, i);
    row->addWidget(radio);
  }
  return box;
}

QWidget* CStationBrowser::BuildQuickKeys() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(2);
  // Every quick key is three "W"s wide plus 10 pixels.
  const int width = fontMetrics().horizontalAdvance(QStringLiteral("WWW")) + 10;
  for (int k = 0; k < ctl::kQuickKeyCount; ++k) {
    auto* b = new QPushButton(box);
    b->setObjectName(QStringLiteral("button%1").arg(ctl::kQuickKey0 + k));
    b->setAutoDefault(false);
    // NoFocus keeps the keyboard focus on the station list when a key is clicked.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedWidth(width);
    // Five keys a row: key 7 goes to row 1, column 2.
    grid->addWidget(b, k / 5, k % 5);
    m_quickKeys[static_cast<std::size_t>(k)] = b;
    // k is captured by value, so each button reports its own index.
    connect(b, &QPushButton::clicked, this, [this, k] { OnQuickKey(k); });
  }
  // The power filter's range below the quick keys: their column is wider
  // than any range, so showing it never widens the window (whose width is
  // stored at the end of the run).
  m_powerLabel = new QLabel(box);
  m_powerLabel->setObjectName(QStringLiteral("powerFilterLabel"));
  m_powerLabel->setAccessibleName(QStringLiteral("Power filter"));
  m_powerLabel->setTextFormat(Qt::PlainText);
  m_powerLabel->setAlignment(Qt::AlignCenter);
  // With an Ignored width, the label's text never asks the grid for more room.
  m_powerLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // The label spans all five columns in row kQuickKeyCount / 5, and the stretch on the row after
  // it keeps the grid packed at the top.
  grid->addWidget(m_powerLabel, ctl::kQuickKeyCount / 5, 0, 1, 5);
  grid->setRowStretch(ctl::kQuickKeyCount / 5 + 1, 1);
  return box;
}

void CStationBrowser::SetupStationList() {
  m_stationList->setModel(m_model);
  m_stationList->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_stationList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_stationList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_stationList->setShowGrid(false);
  m_stationList->setWordWrap(false);
  // A right click emits customContextMenuRequested instead of opening a built-in menu.
  m_stationList->setContextMenuPolicy(Qt::CustomContextMenu);
  m_stationList->setStyleSheet(QStringLiteral("QTableView { background: white; }"));
  m_stationList->verticalHeader()->hide();
  // Fixed row heights: the view never measures rows, so any count is instant.
  m_stationList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Each row is one line of the list's font plus 4 pixels.
  m_stationList->verticalHeader()->setDefaultSectionSize(m_stationList->fontMetrics().height() + 4);
  m_stationList->horizontalHeader()->setSectionsClickable(true);
  m_stationList->horizontalHeader()->setHighlightSections(false);
  // The last section is not stretched; the room a wider view leaves goes to the text column
  // through the CStretchColumn made next, which is parented to the table.
  m_stationList->horizontalHeader()->setStretchLastSection(false);
  // A wider window widens the station text, not the codes beside it.
  m_stationStretch = new CStretchColumn(m_stationList, CStationListModel::kTextColumn);
}

}  // namespace farlo
