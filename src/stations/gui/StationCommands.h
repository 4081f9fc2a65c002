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

class CFarloApp;
class CFarloView;
class CMainFrame;

// The open dialog of "Open Station List", replaceable so tests choose a file
// without a modal dialog: (parent, folder, filter) -> chosen path, empty when
// cancelled.
using OpenListChooserFn = std::function<QString(QWidget*, const QString&, const QString&)>;
void SetOpenListChooser(OpenListChooserFn chooser);  // empty: the dialog again

class CStationCommands : public QObject {
  Q_OBJECT

 public:
  // Enables and connects the commands in `frame`'s menus and keys.
  CStationCommands(CFarloApp& app, CMainFrame& frame);
  ~CStationCommands() override;

  void OpenStationList();
  void CreateLocationList();
  void StationEdit();
  void PartialFind();
  void CountryInfo();
  void PowerFilter();

  // The Partial Find check boxes as last left, kept for the program's run.
  const PartialFindOptions& PartialOptions() const { return m_partialOptions; }

 private:
  CFarloView& View();
  // After a search that may have switched to "All files".
  void AfterActiveListChange(unsigned changes);
  void ShowText(const std::string& text);

  CFarloApp& m_app;
  CMainFrame& m_frame;
  PartialFindOptions m_partialOptions;
};

}  // namespace farlo
