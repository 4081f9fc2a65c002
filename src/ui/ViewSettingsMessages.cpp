// The main view's answers to a confirmed "Properties" sheet: each setting
// takes effect at once, without a restart.
#include <QGroupBox>
#include <QTableView>

#include "ui/FarloView.h"

namespace farlo {

void CFarloView::OnSettingsMessage(int message, int wParam) {
  switch (message) {
    case viewmsg::kQualityLayout:
      ApplyQualityLayout();
      break;
    case viewmsg::kBearingAndDistance:
      m_bearingGroup->setVisible(wParam != 0);
      update();
      break;
    case viewmsg::kNotesReminder:
      RefreshNotesMarkers(SelectedRow());
      break;
    case viewmsg::kQuickKeys:
      RefreshQuickKeys();
      m_stationList->setFocus();
      break;
    case viewmsg::kOwnLocation:
      ShowBearingAndDistance(SelectedRow());
      update();
      break;
    default:
      break;
  }
}

}  // namespace farlo
