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
  m_tuner.SetAutoFunctions(m_settings.logging.autoLog != 0, m_settings.logging.autoDump != 0);
}

}  // namespace farlo
