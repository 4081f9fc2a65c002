/*
 * The main window's Properties and list-cycling commands, and the services the setup pages call
 * back into: the tuner recorder, the sidetone, the RDS decoder and the power filter window. The
 * sheet works on a copy of the document's settings, so Cancel leaves the document untouched. Only
 * an accepted sheet reaches OnSheetConfirmed, which hands the result to the host and then sends
 * one change notice per area.
 */
#include "config/gui/SetupCommands.h"

#include "config/Config.h"
#include "config/DocumentSettings.h"
#include "config/SettingIds.h"
#include "config/SetupRules.h"
#include "config/SetupStore.h"
#include "config/gui/SetupSheet.h"
#include "logbook/Sidetone.h"
#include "rds/RdsDecoder.h"
#include "tuner/TunerMonitor.h"
#include "ui/MainWindowHost.h"

namespace farlo {

CSetupCommands::CSetupCommands(const WindowContext& context, IMainWindowHost& host, QObject* owner)
    : QObject(owner), m_context(context), m_host(host) {
  setObjectName(QStringLiteral("setupCommands"));
  m_host.BindCommand(Command::kProperties, this, [this] { OpenProperties(); });
  // The command always calls CycleActiveList(true), so it only ever steps forward.
  m_host.BindCommand(Command::kListInUse, this, [this] { CycleActiveList(true); });
}

// Every callback captures `this`, so the services must not be used once this object is gone;
// `pending` is not set here.
SetupServices CSetupCommands::Services() {
  SetupServices services;
  services.config = &m_context.config;
  services.recorder = &m_context.tuner.Recorder();
  services.tunerTest = [this](bool start) { TunerTest(start); };
  services.testAlarm = [this](int speed, int frequency) { return m_context.sidetone.TestAlarm(speed, frequency); };
  services.hasAudioOutput = [this] { return m_context.sidetone.HasOutput(); };
  services.applyRds = [this](const RdsSettings& rds) { m_context.decoder.ApplySettings(rds, true); };
  services.openPowerFilter = [this](QWidget* parent, PowerFilterSettings& filter) {
    return m_host.OpenPowerFilter(parent, filter);
  };
  return services;
}

void CSetupCommands::TunerTest(bool start) {
  // The recorder lives with the tuner; the parser on the reader thread
  // only hands it chunks while recording is on.
  CTunerRecorder& recorder = m_context.tuner.Recorder();
  if (start) {
    recorder.Start();
  } else {
    recorder.Stop();
  }
  // The host is told only after the recorder has changed state, so its display matches the
  // recorder.
  m_host.SetTunerRecording(start);
}

CSetupSheet* CSetupCommands::OpenProperties() {
  DocumentSettings settings = m_context.settings;
  // The searches switch to "All files" by themselves; the stored list is the one in force.
  settings.finder.activeList = m_context.config.ReadIntSetting(setting::ActiveList);
  auto* sheet = new CSetupSheet(settings, Services(), m_host.Prompts(), m_host.DialogParent());
  // With WA_DeleteOnClose and open(), this returns at once; the returned pointer is only valid
  // until the sheet closes.
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  // Only `accepted` is connected, so rejecting the sheet changes nothing.
  connect(sheet, &QDialog::accepted, this, [this, sheet] { OnSheetConfirmed(*sheet); });
  sheet->open();
  return sheet;
}

void CSetupCommands::OnSheetConfirmed(const CSetupSheet& sheet) {
  // The settings are replaced first, so every notice that follows sees the new values.
  m_host.ReplaceSettings(sheet.Result());
  // RDS
  m_host.SettingsChanged(SettingsChange::kQualityLayout);
  // Finder
  NotifyFinder();
  // Remote: the four tuner panels, shown or hidden by the new record.
  m_host.SettingsChanged(SettingsChange::kTunerPanels);
  // Alarms
  m_host.SettingsChanged(SettingsChange::kNotesReminder);
  // Own locator
  m_host.SettingsChanged(SettingsChange::kOwnLocation);
  m_host.SettingsChanged(SettingsChange::kStatusPanes);
}

void CSetupCommands::NotifyFinder() { m_host.SettingsChanged(SettingsChange::kFinder); }

void CSetupCommands::CycleActiveList(bool next) {
  CConfig& config = m_context.config;
  FinderSettings& finder = m_context.settings.finder;
  // The stored list is read, stepped and stored back in one call, which updates both the
  // configuration and the document's finder settings.
  StoreActiveList(config, finder, CycledActiveList(config.ReadIntSetting(setting::ActiveList), next));
  NotifyFinder();
  m_host.SettingsChanged(SettingsChange::kStatusPanes);
}

}  // namespace farlo
