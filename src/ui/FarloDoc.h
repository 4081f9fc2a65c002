#pragma once
// The document: Farlo's live state shared by the view, the frame and the
// dialogs. It is never saved to a file; its settings are working copies of
// the stored settings. It owns the tuner, whose frequency text is the
// program's current frequency.

#include <cstdint>
#include <string>

#include "common/ProgramFolder.h"
#include "config/DocumentSettings.h"
#include "tuner/TunerMonitor.h"

namespace farlo {

class CConfig;

class CFarloDoc {
 public:
  CFarloDoc(CConfig& config, CProgramFolder folder);

  // Creates the start-up data folders, loads every setting in order and
  // hands the tuner record and the last tuner state to the tuner.
  void OnNewDocument();

  const CProgramFolder& ProgramFolder() const { return m_folder; }
  DocumentSettings& Settings() { return m_settings; }
  const DocumentSettings& Settings() const { return m_settings; }

  // A confirmed "Properties" sheet: its copy of the settings becomes the
  // document's, the tuner takes the new record and automatic functions.
  // The start-up tuner state and the search area are not the sheet's.
  void ReplaceSettings(const DocumentSettings& settings);

  CTunerMonitor& Tuner() { return m_tuner; }
  const CTunerMonitor& Tuner() const { return m_tuner; }
  std::string FrequencyText() const { return m_tuner.FrequencyText(); }
  bool TunerIsNone() const { return m_tuner.Model() == TunerModel::kNone; }

  void SetQuality(std::uint32_t percentage, std::uint32_t average) {
    m_qualityPercentage = percentage;
    m_qualityAverage = average;
  }
  std::uint32_t QualityPercentage() const { return m_qualityPercentage; }
  std::uint32_t QualityAverage() const { return m_qualityAverage; }

  // True while a stored screen dump is shown instead of live reception.
  bool IsDumpShown() const { return m_dumpShown; }
  void SetDumpShown(bool shown) { m_dumpShown = shown; }

 private:
  CConfig& m_config;
  CProgramFolder m_folder;
  DocumentSettings m_settings;
  CTunerMonitor m_tuner;
  std::uint32_t m_qualityPercentage = 0;
  std::uint32_t m_qualityAverage = 0;
  bool m_dumpShown = false;
};

}  // namespace farlo
