#pragma once
// The application object: owns, for the whole run, the settings accessor,
// the document and the main frame, and runs the start-up order.

#include <memory>

#include "common/ProgramFolder.h"
#include "config/Config.h"

namespace farlo {

class CFarloDoc;
class CMainFrame;
class ISettingsStore;

class CFarloApp {
 public:
  // The store is the user's settings in production and a private store in
  // tests and the demo; the program folder is the current directory at start.
  CFarloApp(ISettingsStore& store, CProgramFolder folder);
  ~CFarloApp();

  // Creates the document (loading all settings) and the frame, then shows the
  // frame as the stored placement says. Returns false when start-up fails.
  bool InitInstance();

  CConfig& Config() { return m_config; }
  CFarloDoc& Doc() { return *m_doc; }
  CMainFrame* Frame() { return m_frame.get(); }

  static constexpr const char* kVersionText = "Farlo ver 4.02a";

 private:
  CConfig m_config;
  CProgramFolder m_folder;
  std::unique_ptr<CFarloDoc> m_doc;
  std::unique_ptr<CMainFrame> m_frame;
};

}  // namespace farlo
