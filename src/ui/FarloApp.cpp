/*
 * Wires the application together. The constructor supplies its own prompts and tone player when
 * none are given, then creates the alarm, the timers and the view link. InitInstance loads the
 * station lists, offering the sample data once if none load, then creates the document, connects
 * the decoder, the tuner and the timers, builds the frame and shows it. The destructor tears down
 * in the reverse direction: the frame first, then the decoder's links, then the alarm.
 */
#include "ui/FarloApp.h"

#include <QCoreApplication>
#include <utility>

#include "common/SampleData.h"
#include "config/SettingFormats.h"
#include "config/SettingIds.h"
#include "logbook/ScreenDump.h"
#include "platform/QtText.h"
#include "platform/QtTonePlayer.h"
#include "ui/FarloDoc.h"
#include "ui/FarloView.h"
#include "ui/Launch.h"
#include "ui/MainFrame.h"
#include "ui/Prompts.h"
#include "ui/TimerService.h"
#include "ui/ViewLink.h"

namespace farlo {

CFarloApp::CFarloApp(ISettingsStore& store, CProgramFolder folder, LaunchOptions options, IPrompts* prompts)
    : m_config(store),
      m_folder(std::move(folder)),
      m_options(std::move(options)),
      m_prompts(prompts),
      m_stations(m_folder, m_config) {
  // A prompts object that is passed in is used as is; only a missing one is created and owned
  // here.
  if (m_prompts == nullptr) {
    m_ownPrompts = std::make_unique<CQtPrompts>();
    m_prompts = m_ownPrompts.get();
  }
  ITonePlayer* player = m_options.tonePlayer;
  if (player == nullptr) {
    m_ownTonePlayer = std::make_unique<CQtTonePlayer>();
    player = m_ownTonePlayer.get();
  }
  // The alarm plays through whichever player was chosen above.
  m_sidetone = std::make_unique<CSidetone>(*player);
  m_timers = std::make_unique<CTimerService>();
  m_link = std::make_unique<CViewLink>(*this);
}

CFarloApp::~CFarloApp() {
  // The frame stops the reader first; then nothing posts any more.
  m_frame.reset();
  // Clearing the links leaves the decoder pointing at nothing when the document, and the tuner it
  // owns, are destroyed before the decoder.
  m_decoder.SetLinks({});
  m_sidetone->StopAlarm();
}

CFarloView* CFarloApp::View() { return m_frame ? m_frame->View() : nullptr; }

bool CFarloApp::InitInstance() {
  // Without any usable list file there is nothing to identify stations with;
  // a new program folder may take the sample lists first.
  LoadResult loaded = m_stations.LoadStationLists();
  if (!loaded.Ok()) {
    // OfferSampleData shows its own messages; a refusal or a copy of nothing ends start-up here.
    if (!OfferSampleData()) return false;
    loaded = m_stations.LoadStationLists();
    // Lists were copied but still do not load: say where they belong and stop.
    if (!loaded.Ok()) {
      m_prompts->Message(nullptr, NoStationListsText(m_folder.Root() / kListFilesFolder, SampleData()));
      return false;
    }
  }

  m_doc = std::make_unique<CFarloDoc>(m_config, m_folder);
  m_doc->OnNewDocument();
  // The alarm gets the alarm settings only after OnNewDocument has loaded them.
  m_sidetone->SetDocument(&m_doc->Settings().alarms, &m_config);

  RdsDecoderLinks links;
  links.notifications = m_link.get();
  links.timers = m_timers.get();
  links.alarm = m_sidetone.get();
  links.country = &m_country;
  links.tuner = &m_doc->Tuner();
  links.clock = &m_clock;
  m_decoder.SetLinks(links);
  // The tuner reports to both the view link and the decoder.
  m_doc->Tuner().SetLinks({m_link.get(), &m_decoder});
  m_timers->SetHandler(RdsTimerId::ValidityOff, [this] { m_decoder.OnValidityOffTimer(); });
  // The screen dump is created after the decoder's links are set, because it uses the decoder, the
  // link and the clock.
  m_screenDump = std::make_unique<CScreenDump>(m_folder, m_decoder, *m_link, m_clock);

  m_frame = std::make_unique<CMainFrame>(*this);
  if (!m_frame->View()->OnInitialUpdate()) {
    // A failed initial update destroys the frame before it is ever shown.
    m_frame.reset();
    return false;
  }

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
  // Told once, over the window, so the listener sees which list is missing.
  const std::string problems = LoadProblemsMessage(loaded);
  // Problems from a partial load are shown only after the frame is visible, with the frame as the
  // message's parent.
  if (!problems.empty()) m_prompts->Message(m_frame.get(), FromCp1252(problems));
  return true;
}

std::filesystem::path CFarloApp::SampleData() const {
  // An empty sampleData option means the installed data found through SampleDataFolder next to the
  // executable.
  return m_options.sampleData.empty() ? SampleDataFolder(QCoreApplication::applicationDirPath()) : m_options.sampleData;
}

bool CFarloApp::OfferSampleData() {
  const std::filesystem::path data = SampleData();
  const std::filesystem::path listFolder = m_folder.Root() / kListFilesFolder;
  const SampleCopyPlan plan = PlanSampleCopy(data, m_folder);
  // Nothing to copy: say where the lists belong and give up.
  if (plan.copies.empty()) {
    m_prompts->Message(nullptr, NoStationListsText(listFolder, data));
    return false;
  }
  if (!m_prompts->Question(nullptr, SampleCopyQuestionText(m_folder.Root(), data, plan), DefaultAnswer::kYes)) {
    return false;
  }
  const SampleCopyResult copied = CopySampleData(plan);
  if (!copied.problems.empty()) m_prompts->Message(nullptr, SampleCopyProblemsText(copied));
  // True when at least one file was copied, even if problems were reported.
  return !copied.copied.empty();
}

}  // namespace farlo
