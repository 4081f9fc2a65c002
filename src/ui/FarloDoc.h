#pragma once
// The document: Farlo's live state shared by the view, the frame and the
// dialogs. It is never saved to a file; its settings are working copies of
// the stored settings.

#include <cstdint>

#include "common/ProgramFolder.h"
#include "config/DocumentSettings.h"

namespace farlo {

class CConfig;

class CFarloDoc {
 public:
  CFarloDoc(CConfig& config, CProgramFolder folder);

  // Creates the start-up data folders and loads every setting in order.
  void OnNewDocument();

  const CProgramFolder& ProgramFolder() const { return m_folder; }
  DocumentSettings& Settings() { return m_settings; }
  const DocumentSettings& Settings() const { return m_settings; }

  const std::string& FrequencyText() const { return m_settings.tunerState.frequencyText; }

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
  std::uint32_t m_qualityPercentage = 0;
  std::uint32_t m_qualityAverage = 0;
  bool m_dumpShown = false;
};

}  // namespace farlo
