#pragma once
// "Station Log": the entries of a set of day files as a sortable table.
// Rows can be edited and deleted; the day files change only when the window
// is closed with OK, through RewriteDayFiles. "Print to file" writes the
// summary, "Map" shows the logged areas of the selected rows.

#include <QDialog>
#include <filesystem>
#include <vector>

#include "logbook/StationLog.h"

class QLabel;
class QMenu;
class QPushButton;
class QTableView;

namespace farlo {

class IMainWindowHost;
struct WindowContext;
class CStationLogModel;

inline constexpr const char* kDiscardLogChanges = "\n   Discard the changes to the loggings?   \n";
inline constexpr const char* kLogRewriteFailed = "\n   Day file could not be written:   \n%1\n";
inline constexpr const char* kLogFilesNotShown = "\n   Not everything in the chosen files is shown:   \n\n%1\n";
inline constexpr const char* kLogRowCut =
    "\n   This row's line is too long to be edited here (only its first %1 characters are shown).   \n"
    "   It is kept in the day file as it is; it can be deleted.   \n";

class CStationLogDlg : public QDialog {
  Q_OBJECT

 public:
  CStationLogDlg(const WindowContext& context, IMainWindowHost& host, QWidget* parent = nullptr);

  // The files to show and how they were chosen; then Load.
  void SetFiles(const std::vector<std::filesystem::path>& paths, CStationLog::Opening mode);
  // Reads the day files, with the progress window from three files on.
  // What could not be shown (files that are not day files or cannot be
  // read, lines that are not entries, cut lines) is told once, in one
  // message.
  void Load();

  const CStationLog& Log() const { return m_log; }
  QTableView* Table() const { return m_table; }
  QString CountText() const;
  std::vector<int> SelectedRows() const;

  // Header click: sorts by columns 0 to 7.
  void SortBy(int column);
  // "&Edit" on one row: the edit dialog; true when the row changed.
  bool EditRow(int row);
  // "&Delete": asks, then removes the selected rows.
  void DeleteSelected();
  void PrintToFile();
  // "Map": the logged areas of the selected rows, with their counts.
  void ShowMap();
  // The "Station Log" context menu as it would open now.
  QMenu* ContextMenu();

  void accept() override;
  void reject() override;
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  StationLookup Lookup() const;
  void RefreshCount();

  const WindowContext& m_context;
  IMainWindowHost& m_host;
  CStationLog m_log;
  CStationLogModel* m_model;
  QTableView* m_table;
  QLabel* m_count;
  QPushButton* m_print;
  QPushButton* m_map;
};

}  // namespace farlo
