#pragma once
// The common part of the six pages of the "Properties" sheet: the sheet's
// copy of the settings, the services the pages reach the rest of the
// program through, the binder of their controls and the builders that give
// every control its object name ("check1009", "edit1013", ...).

#include <QWidget>
#include <functional>

#include "config/DocumentSettings.h"
#include "config/gui/SettingBinder.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace farlo {

class CConfig;
class CTunerRecorder;
class IPrompts;

// What the pages need from the running program; each may be left empty.
struct SetupServices {
  CConfig* config = nullptr;
  // How the pages ask the listener; the sheet sets it from its own.
  IPrompts* prompts = nullptr;
  // Where the dialogs opened from a page keep what they confirm until the
  // sheet is confirmed; `config` itself when empty.
  CConfig* pending = nullptr;
  CTunerRecorder* recorder = nullptr;                       // rows for "Remote test"
  std::function<void(bool)> tunerTest;                      // start (true) or stop the tuner recorder
  std::function<bool(int speed, int frequency)> testAlarm;  // the alarm "Test"
  std::function<bool()> hasAudioOutput;                     // false: the test is silent
  std::function<void(const RdsSettings&)> applyRds;         // the decoder takes the RDS record at once
  // The "Power filter" window on the copy's filter; true when confirmed.
  // Without it the Finder page's button says that the window is missing.
  std::function<bool(QWidget* parent, PowerFilterSettings& filter)> openPowerFilter;
};

class CSetupPage : public QWidget {
  Q_OBJECT

 public:
  CSetupPage(DocumentSettings& copy, const SetupServices& services, QWidget* parent = nullptr);

  // Fills the controls from the copy.
  virtual void Load();
  // The first thing that keeps the page from being stored.
  virtual SetupProblem Check();
  // Takes the controls into the copy and writes the page's settings.
  virtual void Store(CConfig& config) = 0;

 protected:
  QCheckBox* MakeCheck(int id, const QString& caption);
  QLineEdit* MakeEdit(int id, const QString& accessibleName, int maxLength = 0);
  QPushButton* MakeButton(int id, const QString& caption);
  // A group without a control identifier (id 0) gets no object name.
  QGroupBox* MakeGroup(int id, const QString& caption);
  IPrompts& Prompts() const { return *m_services.prompts; }

  DocumentSettings& m_copy;
  const SetupServices& m_services;
  CSettingBinder m_binder;
};

}  // namespace farlo
