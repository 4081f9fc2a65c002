#pragma once
// "Archived Screen Dumps": the stored dumps below "ScreenDumps", sortable by
// each column, with Show, Rename, Refresh, Fix frequency and Delete. Show
// closes the window; the opener then loads the chosen dump into the main
// view.

#include <QDialog>
#include <filesystem>
#include <vector>

#include "logbook/DumpArchive.h"

class QLabel;
class QMenu;
class QTreeWidget;

namespace farlo {

class IPrompts;
struct WindowContext;

inline constexpr const char* kInvalidDumpName = "\n   Not a valid name for a file   \n";
inline constexpr const char* kDumpRenameFailed = "\n   The Screen Dump could not be renamed   \n";

class CScreenDumpArchiveDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CScreenDumpArchiveDlg(const WindowContext& context, IPrompts& prompts, QWidget* parent = nullptr);

  QTreeWidget* List() const { return m_list; }
  QString CountText() const;
  const std::vector<DumpArchiveRow>& Rows() const { return m_rows; }
  int SortColumn() const { return m_sortColumn; }
  // The dump that Show chose; empty when the window closed otherwise.
  const std::filesystem::path& ChosenDump() const { return m_chosen; }

  void SortBy(int column);
  // The commands of the "Screen Dumps" context menu, on the selected rows.
  void Show();
  void Rename();
  void Refresh();
  void FixFrequency();
  void DeleteSelected();
  QMenu* ContextMenu();

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fill();
  std::vector<int> SelectedRows() const;
  const DumpArchiveRow* FirstSelected() const;

  IPrompts& m_prompts;
  const WindowContext& m_context;
  CDumpArchive& m_archive;
  QTreeWidget* m_list;
  QLabel* m_count;
  std::vector<DumpArchiveRow> m_rows;
  int m_sortColumn = 0;
  std::filesystem::path m_chosen;
};

}  // namespace farlo
