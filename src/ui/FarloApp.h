#pragma once
// The application object: owns, for the whole run, the settings accessor,
// the RDS decoder, the station database, the timer service, the screen
// dumps, the alarm and the country identification, then the document and
// the main frame; and runs the start-up order.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "common/Clock.h"
#include "common/ProgramFolder.h"
#include "config/Config.h"
#include "logbook/Sidetone.h"
#include "rds/RdsDecoder.h"
#include "rds/CountryIdentification.h"
#include "stations/StationDatabase.h"

namespace farlo {

class CFarloDoc;
class CMainFrame;
class CFarloView;
class CScreenDump;
class CTimerService;
class CViewLink;
class IPrompts;
class ISettingsStore;

// What the command line chose.
struct LaunchOptions {
  std::string source;                 // empty: the stored port; see sources/SourceDevice.h
  bool loopReplay = false;            // start a replay again when it ends (the demo)
  bool openPort = true;               // false: no reader at all (tests that push blocks)
  ITonePlayer* tonePlayer = nullptr;  // nullptr: the sound card
  // The sample data offered to a program folder without station lists;
  // empty: the installed one, see SampleDataFolder in ui/Launch.h.
  std::filesystem::path sampleData{};
  // How long an XDR receiver on a serial port needs after its reset.
  std::chrono::milliseconds serialResetTime{2500};
};

class CFarloApp {
 public:
  // The store is the user's settings in production and a private store in
  // tests and the demo; the program folder is the current directory at start.
  // The windows ask the listener through `prompts` (message boxes and the
  // platform's dialogs when nullptr); it must outlive the application.
  CFarloApp(ISettingsStore& store, CProgramFolder folder, LaunchOptions options = {}, IPrompts* prompts = nullptr);
  ~CFarloApp();

  // Loads the station lists, creates the document (loading all settings)
  // and the frame, then shows the frame as the stored placement says.
  // Returns false when start-up ends the program (its message was shown);
  // the exit code is then 0.
  bool InitInstance();

  CConfig& Config() { return m_config; }
  CFarloDoc& Doc() { return *m_doc; }
  CMainFrame* Frame() { return m_frame.get(); }
  CFarloView* View();
  CRdsDecoder& Decoder() { return m_decoder; }
  CStationDatabase& Stations() { return m_stations; }
  CTimerService& Timers() { return *m_timers; }
  CScreenDump& ScreenDump() { return *m_screenDump; }
  CViewLink& Link() { return *m_link; }
  CSidetone& Sidetone() { return *m_sidetone; }
  const IClock& Clock() const { return m_clock; }
  const LaunchOptions& Options() const { return m_options; }
  IPrompts& Prompts() { return *m_prompts; }

  static constexpr const char* kVersionText = "Farlo ver 4.02a";

 private:
  // A program folder without station lists: says where they belong and
  // offers the sample data. True when the lists should be loaded again.
  bool OfferSampleData();
  std::filesystem::path SampleData() const;

  CConfig m_config;
  CProgramFolder m_folder;
  LaunchOptions m_options;
  std::unique_ptr<IPrompts> m_ownPrompts;
  IPrompts* m_prompts;
  CSystemClock m_clock;
  CCountryIdentification m_country;
  std::unique_ptr<ITonePlayer> m_ownTonePlayer;
  std::unique_ptr<CSidetone> m_sidetone;  // outlives the decoder, which stops it last
  std::unique_ptr<CTimerService> m_timers;
  std::unique_ptr<CViewLink> m_link;
  CRdsDecoder m_decoder;
  CStationDatabase m_stations;
  std::unique_ptr<CFarloDoc> m_doc;
  std::unique_ptr<CScreenDump> m_screenDump;
  std::unique_ptr<CMainFrame> m_frame;
};

}  // namespace farlo
