#include "ui/FarloApp.h"

#include <utility>

#include "config/SettingFormats.h"
#include "config/SettingIds.h"
#include "ui/FarloDoc.h"
#include "ui/MainFrame.h"

namespace farlo {

CFarloApp::CFarloApp(ISettingsStore& store, CProgramFolder folder) : m_config(store), m_folder(std::move(folder)) {}

CFarloApp::~CFarloApp() = default;

bool CFarloApp::InitInstance() {
  m_doc = std::make_unique<CFarloDoc>(m_config, m_folder);
  m_doc->OnNewDocument();
  m_frame = std::make_unique<CMainFrame>(m_config, *m_doc);

  switch (ShowStateOf(m_config.ReadStringSetting(setting::MainWndRect))) {
    case WindowShow::Minimised:
      m_frame->showMinimized();
      break;
    case WindowShow::Maximised:
      m_frame->showMaximized();
      break;
    case WindowShow::Normal:
      m_frame->show();
      break;
  }
  return true;
}

}  // namespace farlo
