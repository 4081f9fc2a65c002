#pragma once
// The "Properties" sheet: six pages on a copy of the document's settings.
// OK checks every page, then each page stores its controls into the copy
// and writes its settings (RDS, Finder, Remote, Alarms, Logging, Own
// locator); Cancel writes nothing, not even what a dialog opened from a
// page confirmed. Putting the copy back into the document
// and telling the main view is the caller's part, once the sheet accepted.

#include <QDialog>
#include <array>

#include "config/Config.h"
#include "config/DocumentSettings.h"
#include "config/SettingsStore.h"
#include "config/gui/SetupPage.h"

class QTabWidget;

namespace farlo {

class CSetupRDS;
class CSetupFinder;
class CSetupRemote;
class CSetupAlarm;
class CSetupLogging;
class CSetupLocator;

class CSetupSheet : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kPageCount = 6;

  // `services.config` must be set; the settings are copied. The pages and
  // the dialogs they open ask through `prompts`.
  CSetupSheet(const DocumentSettings& settings, const SetupServices& services, IPrompts& prompts,
              QWidget* parent = nullptr);

  // The edited copy (what OK stored).
  const DocumentSettings& Result() const { return m_copy; }
  QTabWidget* Tabs() const { return m_tabs; }
  CSetupPage* Page(int index) const { return m_pages[static_cast<std::size_t>(index)]; }

  void accept() override;
  void reject() override;

 private:
  DocumentSettings m_copy;
  // What the PI barring dialogs confirmed: written on OK, dropped on Cancel.
  CStagedSettingsStore m_pendingStore;
  CConfig m_pending;
  SetupServices m_services;
  QTabWidget* m_tabs;
  std::array<CSetupPage*, kPageCount> m_pages{};
};

}  // namespace farlo
