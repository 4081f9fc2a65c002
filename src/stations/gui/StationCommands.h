#pragma once
// The station windows' commands in the main window: "Open Station List",
// "Create Location List", "Station Edit", "Partial Find", "Country Info" and
// "Power Filter", wherever the command table offers them (menus, keys). Each
// command opens its window and shows the outcome in the main view.

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "stations/PartialFind.h"

class QWidget;

namespace farlo {

class IMainWindowHost;
struct PowerFilterSettings;
struct WindowContext;

class CStationCommands : public QObject {
  Q_OBJECT

 public:
  // Binds the commands on `host`; `owner` ends the bindings.
  CStationCommands(const WindowContext& context, IMainWindowHost& host, QObject* owner);

  void OpenStationList();
  void CreateLocationList();
  void StationEdit();
  void PartialFind();
  void CountryInfo();
  void PowerFilter();
  // The "Power filter" window on `filter` (the setup sheet's copy) over
  // `parent`; it stores the filter at its own OK. True when confirmed.
  bool EditPowerFilter(QWidget* parent, PowerFilterSettings& filter);

  // The Partial Find check boxes as last left, kept for the program's run.
  const PartialFindOptions& PartialOptions() const { return m_partialOptions; }

 private:
  // After a search that may have switched to "All files".
  void AfterActiveListChange(unsigned changes);
  void ShowText(const std::string& text);

  const WindowContext& m_context;
  IMainWindowHost& m_host;
  PartialFindOptions m_partialOptions;
};

}  // namespace farlo
