// The main view's answers to a confirmed "Properties" sheet: each setting
// takes effect at once, without a restart.
#include "ui/FarloView.h"
#include "ui/RdsPanels.h"
#include "ui/StationBrowser.h"

namespace farlo {

void CFarloView::SetBearingAndDistanceShown(bool shown) { m_rds->SetBearingAndDistanceShown(shown); }

void CFarloView::OnNotesReminderChanged() { m_browser->RefreshNotesMarkers(); }

void CFarloView::OnQuickKeysChanged() {
  m_browser->RefreshQuickKeys();
  m_browser->FocusList();
}

void CFarloView::OnOwnLocationChanged() {
  m_rds->ShowBearingAndDistance(SelectedRow());
  update();
}

}  // namespace farlo
