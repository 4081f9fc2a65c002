#pragma once
// "PS & RT history": the PS texts (a drop-down list) and radiotexts (a
// table) of the station being received, or of the dump being shown, each
// with its UTC time, newest first. The lists show the histories as they
// were when the window opened: a station change empties the station state,
// and the texts being read must not vanish with it. "Refresh" (Alt+R, F5)
// takes the histories again.

#include <QDialog>

class QComboBox;
class QPushButton;
class QTreeWidget;

namespace farlo {

class CConfig;
struct RdsStationState;

class CPsRtHistoryDlg : public QDialog {
  Q_OBJECT

 public:
  CPsRtHistoryDlg(const RdsStationState& state, CConfig& config, QWidget* parent = nullptr);

  QComboBox* PsList() const { return m_ps; }
  QTreeWidget* RtList() const { return m_rt; }
  QPushButton* RefreshButton() const { return m_refresh; }
  // Fills both lists again from the station state as it is now.
  void Refresh();

  void done(int result) override;

 private:
  const RdsStationState& m_state;
  CConfig& m_config;
  QComboBox* m_ps;
  QTreeWidget* m_rt;
  QPushButton* m_refresh;
};

}  // namespace farlo
