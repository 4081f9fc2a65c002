/*
 * Keeps working copies of the settings and keeps the tuner in step with them. OnNewDocument
 * creates the folders, loads every setting and hands the tuner its record, its state and its
 * automatic functions. ReplaceSettings takes over a new copy of the settings but keeps the current
 * tuner state and search area.
 */
#include "ui/FarloDoc.h"

#include <utility>

#include "config/Config.h"

namespace farlo {

CFarloDoc::CFarloDoc(CConfig& config, CProgramFolder folder) : m_config(config), m_folder(std::move(folder)) {}

void CFarloDoc::OnNewDocument() {
  m_folder.CreateStartupFolders();
  m_settings = LoadDocumentSettings(m_config);
  m_tuner.SetRecord(m_settings.tuner);
  m_tuner.SetState(m_settings.tunerState);
  // Any nonzero autoLog or autoDump setting counts as on.
  m_tuner.SetAutoFunctions({.autoLog = m_settings.logging.autoLog != 0, .autoDump = m_settings.logging.autoDump != 0});
}

void CFarloDoc::ReplaceSettings(const DocumentSettings& settings) {
  const TunerState startState = m_settings.tunerState;
  const int searchArea = m_settings.searchArea;
  m_settings = settings;
  // Both fields are restored over the sheet's values, and the tuner state is not handed to the
  // tuner again.
  m_settings.tunerState = startState;
  m_settings.searchArea = searchArea;
  m_tuner.SetRecord(m_settings.tuner);
  m_tuner.SetAutoFunctions({.autoLog = m_settings.logging.autoLog != 0, .autoDump = m_settings.logging.autoDump != 0});
}

}  // namespace farlo
