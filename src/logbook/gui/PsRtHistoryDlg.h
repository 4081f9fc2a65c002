#pragma once
// "PS & RT history": the PS texts (a drop-down list) and radiotexts (a
// table) of the station being received, or of the dump being shown, each
// with its UTC time, newest first. The lists follow the station state while
// the window is open.

#include <QDialog>

class QComboBox;
class QTimer;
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
  // Fills both lists again from the station state when it changed.
  void Refresh();

  void done(int result) override;

 private:
  const RdsStationState& m_state;
  CConfig& m_config;
  QComboBox* m_ps;
  QTreeWidget* m_rt;
  QTimer* m_timer;
};

}  // namespace farlo
