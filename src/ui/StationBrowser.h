#pragma once
// The lower half of the main view: the buttons, the notes markers and the
// area-size choice, the station list with its selection and focus, and the
// quick keys with the power filter's range below them. Searches are shown
// here: the list, the row selected and scrolled to, the power label.

#include <QWidget>
#include <array>
#include <string>

#include "logbook/Notes.h"
#include "stations/ResultNavigation.h"
#include "ui/ViewControls.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QTableView;

namespace farlo {

class CConfig;
class CFarloApp;
class CStationListModel;
class CStretchColumn;
struct SearchResult;

class CStationBrowser final : public QWidget {
  Q_OBJECT

 public:
  explicit CStationBrowser(CFarloApp& app, QWidget* parent = nullptr);

  // The list's column widths, stored three characters a column.
  void RestoreColumnWidths(const CConfig& config);
  void SaveColumnWidths(CConfig& config) const;

  QTableView* StationList() const { return m_stationList; }
  CStationListModel* StationModel() const { return m_model; }
  int SelectedRow() const;
  // The entry's frequency text of a result row.
  std::string RowFrequency(int row) const;
  void FocusList();
  // The "Notes" button works once the command it starts is bound.
  void EnableNotesButton();

  // Select and show a row, refined by frequency and PI; a row outside the
  // list selects none.
  void SelectAndShow(int row, RowRefinement refinement);
  // A search's outcome: the list, the power label and the row.
  bool ShowSearchResult(const SearchResult& result, RowRefinement refinement);
  // A search in the search area chosen, shown.
  bool RunSearch(int kind, const std::string& key, bool refine, RowRefinement refinement = RowRefinement::kPi);
  // Whether the list shown is thinned by the power filter (its label shows).
  bool PowerFilterShown() const;

  void OnStationHeader(int column);
  void OnQuickKey(int k);
  void RefreshQuickKeys();
  void OnAreaButton(int choice);
  // Takes up the stored map areas; the "Map" search area falls back to one
  // square when none is marked.
  void ReloadMapArea();
  // The note index read again; RefreshNotes also shows the selected row's
  // notes markers and gives the list the focus.
  void LoadNotes();
  void RefreshNotes();
  void RefreshNotesMarkers();

  // The buttons that act on the received station.
  void EnableClearRds(bool enable);
  void EnableFindStn(bool enable);
  void EnableFindAfs(bool enable);
  bool ClearRdsEnabled() const;
  bool FindStnEnabled() const;

  // Whether Ctrl is held: a search then refines the list shown.
  static bool CtrlHeld();

 signals:
  // The current row changed (-1 for none).
  void RowSelected(int row);
  // A search switched the active list (to "All files").
  void ActiveListChanged();
  void ClearRdsClicked();
  void FindStnClicked();
  void FindAfsClicked();
  void FrequencyClicked();
  void NotesClicked();

 private:
  QWidget* BuildButtonRow();
  QWidget* BuildQuickKeys();
  void SetupStationList();
  void OnActiveListChanged();
  void ShowNotesMarkers(int row);

  CFarloApp& m_app;
  CStationListModel* m_model = nullptr;
  QTableView* m_stationList = nullptr;
  CStretchColumn* m_stationStretch = nullptr;
  QPushButton* m_clearRds = nullptr;
  QPushButton* m_findStn = nullptr;
  QPushButton* m_findAfs = nullptr;
  QPushButton* m_freq = nullptr;
  QPushButton* m_notes = nullptr;
  std::array<QLabel*, 2> m_notesMarkers{};
  QLabel* m_powerLabel = nullptr;  // the power filter's range while it thins the list
  QButtonGroup* m_areaButtons = nullptr;
  std::array<QPushButton*, ctl::kQuickKeyCount> m_quickKeys{};
  std::string m_mapArea;
  NoteIndex m_noteIndex;
};

}  // namespace farlo
