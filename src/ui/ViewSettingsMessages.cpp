// The main view's answers to a confirmed "Properties" sheet: each setting
// takes effect at once, without a restart.
#include <QGroupBox>
#include <QTableView>

#include "ui/FarloView.h"

namespace farlo {

void CFarloView::SetBearingAndDistanceShown(bool shown) {
  m_bearingGroup->setVisible(shown);
  update();
}

void CFarloView::OnNotesReminderChanged() { RefreshNotesMarkers(SelectedRow()); }

void CFarloView::OnQuickKeysChanged() {
  RefreshQuickKeys();
  m_stationList->setFocus();
}

void CFarloView::OnOwnLocationChanged() {
  ShowBearingAndDistance(SelectedRow());
  update();
}

}  // namespace farlo
