#include "ui/FarloDoc.h"

#include <utility>

#include "config/Config.h"

namespace farlo {

CFarloDoc::CFarloDoc(CConfig& config, CProgramFolder folder) : m_config(config), m_folder(std::move(folder)) {}

void CFarloDoc::OnNewDocument() {
  m_folder.CreateStartupFolders();
  m_settings = LoadDocumentSettings(m_config);
}

}  // namespace farlo
