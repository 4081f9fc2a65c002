#include "config/gui/SetupCommands.h"


#include "config/Config.h"
#include "config/SettingIds.h"
#include "config/SetupRules.h"
#include "config/SetupStore.h"
#include "config/gui/SetupSheet.h"
#include "logbook/Sidetone.h"
#include "sources/SerialPort.h"
#include "stations/StationSearch.h"
#include "ui/CommandBinder.h"
#include "ui/FarloApp.h"
#include "ui/FarloDoc.h"
#include "ui/FarloView.h"
#include "ui/MainFrame.h"

namespace farlo {

CSetupCommands::CSetupCommands(CFarloApp& app, CMainFrame& frame) : QObject(&frame), m_app(app), m_frame(frame) {
  setObjectName(QStringLiteral("setupCommands"));
  CCommandBinder& commands = m_frame.Commands();
  commands.Bind(Command::kProperties, this, [this] { OpenProperties(); });
  commands.Bind(Command::kListInUse, this, [this] { CycleActiveList(true); });
}

SetupServices CSetupCommands::Services() {
  SetupServices services;
  services.config = &m_app.Config();
  services.recorder = &m_app.Doc().Tuner().Recorder();
  services.tunerTest = [this](bool start) { TunerTest(start); };
  services.testAlarm = [this](int speed, int frequency) { return m_app.Sidetone().TestAlarm(speed, frequency); };
  services.hasAudioOutput = [this] { return m_app.Sidetone().HasOutput(); };
  services.applyRds = [this](const RdsSettings& rds) { m_app.Decoder().ApplySettings(rds, true); };
  return services;
}

void CSetupCommands::TunerTest(bool start) {
  // The recorder lives in the document; the parser on the reader thread
  // only hands it chunks while recording is on.
  CTunerRecorder& recorder = m_app.Doc().Tuner().Recorder();
  if (start) {
    recorder.Start();
  } else {
    recorder.Stop();
  }
  if (CSerialPort* port = m_frame.Port()) port->TunerWordParser().SetRecording(start);
}

CSetupSheet* CSetupCommands::OpenProperties() {
  DocumentSettings settings = m_app.Doc().Settings();
  // The searches switch to "All files" by themselves; the stored list is the one in force.
  settings.finder.activeList = m_app.Config().ReadIntSetting(setting::ActiveList);
  auto* sheet = new CSetupSheet(settings, Services(), m_frame.View());
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  connect(sheet, &QDialog::accepted, this, [this, sheet] { OnSheetConfirmed(*sheet); });
  sheet->open();
  return sheet;
}

void CSetupCommands::OnSheetConfirmed(const CSetupSheet& sheet) {
  CFarloDoc& doc = m_app.Doc();
  doc.ReplaceSettings(sheet.Result());
  CFarloView* view = m_frame.View();
  // RDS
  view->ApplyQualityLayout();
  // Finder
  NotifyFinder();
  // Remote: the four tuner panels, shown or hidden by the new record.
  view->RefreshTunerPanels();
  // Alarms
  view->OnNotesReminderChanged();
  // Own locator
  view->OnOwnLocationChanged();
  m_frame.RefreshStatusPanes();
}

void CSetupCommands::NotifyFinder() {
  CFarloView* view = m_frame.View();
  view->SetBearingAndDistanceShown(m_app.Doc().Settings().finder.showBearingAndDistance != 0);
  view->OnQuickKeysChanged();
  // The power filter applies to the list shown, as a click on its column does.
  view->OnStationHeader(search::kPowerFilter);
}

void CSetupCommands::CycleActiveList(bool next) {
  CConfig& config = m_app.Config();
  FinderSettings& finder = m_app.Doc().Settings().finder;
  StoreActiveList(config, finder, CycledActiveList(config.ReadIntSetting(setting::ActiveList), next));
  NotifyFinder();
  m_frame.RefreshStatusPanes();
}

}  // namespace farlo
