/*
 * Builds the RDS panels above the station browser, connects the browser's buttons and the lists'
 * clicks, keys and context menu to the view's commands, and passes most widget work to those two
 * children. Decoded change flags arrive either in batches through DrainBlocks or one at a time
 * through OnRdsBlock. ApplyFlags turns a new PI into a selection of the received station and an AF
 * change into an enabled Find AFs button. A tuner frequency change goes through OnTunerFrequency,
 * which either restarts the lookup timer or searches the list at once. OnInitialUpdate fills the
 * panels and runs the first country search, and fails when the initial country file is missing.
 */
#include "ui/FarloView.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "config/Config.h"
#include "config/SettingIds.h"
#include "config/SetupRules.h"
#include "logbook/ScreenDump.h"
#include "platform/QtText.h"
#include "rds/RdsFlags.h"
#include "stations/ResultNavigation.h"
#include "stations/StationDatabase.h"
#include "stations/StationEntry.h"
#include "ui/FarloApp.h"
#include "ui/FarloDoc.h"
#include "ui/MainFrame.h"
#include "ui/Prompts.h"
#include "ui/RdsPanels.h"
#include "ui/StationBrowser.h"
#include "ui/TimerService.h"

namespace farlo {

namespace {

// How long the status bar tells why no station is selected.
constexpr int kStatusReasonMs = 15000;

}  // namespace

CFarloView::CFarloView(CFarloApp& app, QWidget* parent) : QWidget(parent), m_app(app), m_doc(app.Doc()) {
  setObjectName(QStringLiteral("view"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  m_rds = new CRdsPanels(app, this);
  m_browser = new CStationBrowser(app, this);
  layout->addWidget(m_rds);
  // The stretch factor of 1 gives the browser all spare height; the panels keep their own size.
  layout->addWidget(m_browser, 1);

  QTableView* list = m_browser->StationList();
  QTreeWidget* eon = m_rds->EonList();
  // Keys typed in either list act on the view; the EON list hands the focus on.
  list->installEventFilter(this);
  eon->installEventFilter(this);
  connect(m_browser, &CStationBrowser::ClearRdsClicked, this, &CFarloView::ClearRds);
  connect(m_browser, &CStationBrowser::FindStnClicked, this, [this] { FindStn(); });
  connect(m_browser, &CStationBrowser::FindAfsClicked, this, [this] { FindAfs(); });
  connect(m_browser, &CStationBrowser::FrequencyClicked, this, [this] { FrequencyEntry(m_doc.FrequencyText()); });
  connect(m_browser, &CStationBrowser::RowSelected, m_rds, &CRdsPanels::ShowBearingAndDistance);
  connect(m_browser, &CStationBrowser::ActiveListChanged, this, &CFarloView::ActiveListChanged);
  connect(eon, &QTreeWidget::itemClicked, m_browser, &CStationBrowser::FocusList);
  connect(list, &QTableView::doubleClicked, this, [this] { TuneToSelected(); });
  // The menu opens only when the click lands on a row; a click on empty list space opens nothing.
  connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& pos) {
    if (!list->indexAt(pos).isValid()) return;
    QMenu* menu = StationsMenu();
    menu->popup(list->viewport()->mapToGlobal(pos));
  });
  // The delayed lookup calls back with kAtOnce, so when the timer fires the search runs instead of
  // the timer being started again.
  m_app.Timers().SetHandler(RdsTimerId::FrequencyLookup, [this] { OnTunerFrequency(FrequencyLookup::kAtOnce); });
}

// The handler captures this, so it is removed here; a timer firing after the view is gone finds no
// handler that points into it.
CFarloView::~CFarloView() { m_app.Timers().SetHandler(RdsTimerId::FrequencyLookup, nullptr); }

bool CFarloView::OnInitialUpdate() {
  CConfig& config = m_app.Config();
  m_rds->RestoreColumnWidths(config);
  m_browser->RestoreColumnWidths(config);
  m_browser->ReloadMapArea();

  m_rds->SetText(ctl::kFrequency, m_doc.FrequencyText());
  m_rds->RefreshTunerPanels();
  m_rds->ApplyQualityLayout();
  // Quality and average start at zero until the first reading arrives.
  m_rds->ShowQuality(0, 0);
  m_rds->SetText(ctl::kQuality, "0");
  m_rds->SetText(ctl::kAverage, "0");
  m_rds->Push();

  const std::string& initCountry = m_doc.Settings().finder.initCountry;
  CStationDatabase& db = m_app.Stations();
  // A negative index means no list file has the code: the message is shown, and no search runs, so
  // the station list stays empty.
  if (db.FindFileByCode(initCountry) < 0) {
    char text[128];
    // The text is cut to fit the 128-byte buffer when the country code is long.
    std::snprintf(text, sizeof text, "\n  Initial CountryFile %s.lst missing  \n\n", initCountry.c_str());
    m_app.Prompts().Message(this, FromCp1252(text));
    return false;
  }
  // The first list is the initial country's stations; false makes it a fresh search, not a
  // refinement of the list shown.
  m_browser->RunSearch(search::kCountry, MakeCountryKey(m_doc.FrequencyText(), initCountry), false);
  m_browser->LoadNotes();
  m_app.ScreenDump().ScanArchive();
  m_browser->RefreshQuickKeys();
  m_rds->SetBearingAndDistanceShown(m_doc.Settings().finder.showBearingAndDistance != 0);
  m_browser->FocusList();
  return true;
}

void CFarloView::SaveSettings() {
  CConfig& config = m_app.Config();
  m_rds->SaveColumnWidths(config);
  m_browser->SaveColumnWidths(config);
  // The tuner state to start with next time; the live one while a dump is shown.
  TunerState state = m_doc.Tuner().State();
  // While a dump is shown, the document's tuner state belongs to the dump, so the saved live
  // tuner's settings replace it before writing.
  if (m_app.ScreenDump().IsDumpViewActive()) PutTunerSettings(m_app.ScreenDump().SavedLiveTuner(), state);
  config.WriteIntSetting(setting::LastFMmode, state.fmMode);
  config.WriteIntSetting(setting::LastAntenna, state.antenna);
  config.WriteIntSetting(setting::LastFilter, state.filter);
  config.WriteIntSetting(setting::LastAttenuator, state.attenuator);
}

// ---------------------------------------------------------------- reception

bool CFarloView::DrainBlocks(int maxBlocks) {
  // A negative maxBlocks decodes until the queue is empty. For example, with 10 blocks queued and
  // maxBlocks 4, four are decoded and true is returned. With 0, none are decoded, but the batch
  // still opens and closes.
  CRdsDecoder& decoder = m_app.Decoder();
  const auto start = std::chrono::steady_clock::now();
  m_rds->BeginBatch();
  int taken = 0;
  while (decoder.QueuedBlocks() > 0 && (maxBlocks < 0 || taken < maxBlocks)) {
    const std::uint32_t flags = decoder.DecodeNextBlock();
    ++taken;
    // Blocks whose flags are zero change nothing shown and are skipped; each taken block still
    // counts toward m_blocksDecoded.
    if (flags != 0) ApplyFlags(flags, BlockSource::kLive);
  }
  m_rds->EndBatch();
  m_blocksDecoded += static_cast<std::uint64_t>(taken);
  // The decode time and block count only accumulate and are never reset here.
  m_decodeTime += std::chrono::steady_clock::now() - start;
  return decoder.QueuedBlocks() > 0;
}

void CFarloView::OnRdsCleared() {
  m_browser->EnableFindAfs(false);
  m_browser->EnableFindStn(false);
  m_browser->EnableClearRds(false);
  m_rds->Clear();
}

void CFarloView::OnDecoderSettingsApplied() { m_rds->ShowSettingsTexts(); }

void CFarloView::OnRdsBlock(std::uint32_t flags, BlockSource source) {
  // A single block is not inside a batch, so the panels are refreshed right after its flags are
  // applied.
  ApplyFlags(flags, source);
  m_rds->Refresh();
}

void CFarloView::ApplyFlags(std::uint32_t flags, BlockSource source) {
  m_rds->ShowDecodedTexts(flags, source);
  if ((flags & rdsflag::kNewPi) != 0) {
    m_browser->EnableFindStn(true);
    m_browser->EnableClearRds(true);
    ShowReceivedStation();
    // The screen dump notice is checked only for live blocks, so replaying a dump does not report
    // one.
    if (source == BlockSource::kLive) {
      const std::string notice = m_app.ScreenDump().ScreenDumpNotice(
          ReceivedPi(), m_doc.Settings().logging.screenDumpNotification != 0, m_doc.Settings().rds.validityOn);
      if (!notice.empty()) ShowMessageText(notice);
    }
  }
  if ((flags & rdsflag::kAf) != 0) {
    m_browser->EnableFindAfs(true);
    // Without a frequency the AFs are what identifies the station.
    if (!FrequencyKnown() && SelectedRow() < 0) ShowReceivedStation();
  }
}

void CFarloView::OnStationLost() {
  LogStationContext context = LogContext();
  // The decoder reports the loss before it clears its state: the PI is still
  // the lost station's, while the panel may not show it yet.
  farlo::OnStationLost(ReceivedPi(), SelectedRow(), m_doc.Settings().logging, context, this);
}

void CFarloView::WriteAutomaticDump(const std::string& piText) {
  // A nonzero autoDump setting is passed on as true.
  m_app.ScreenDump().WriteScreenDump(piText, DumpMode::kAutomatic, m_doc.Settings().logging.autoDump != 0);
}

void CFarloView::OnTunerFrequency(FrequencyLookup lookup) {
  // Any report from the tuner counts as a frequency given, so FrequencyKnown holds from here on.
  m_frequencyEntered = true;
  m_rds->SetText(ctl::kFrequency, m_doc.FrequencyText());
  m_rds->Push();
  if (lookup == FrequencyLookup::kAfterDelay) {
    m_app.Timers().Start(RdsTimerId::FrequencyLookup,
                         static_cast<std::uint32_t>(std::max(0, m_doc.Tuner().Record().onFrequencyDelayMs)), true);
    return;
  }
  // Stopping the timer keeps a pending delayed lookup from repeating this immediate one.
  m_app.Timers().StopTimer(RdsTimerId::FrequencyLookup);
  // std::exchange clears m_steppedTo, so a stepped frequency is matched once only. For example, if
  // Space stepped to 98.10, the tuner then reports 98.10, and row 5 is the first row of 98.10, row
  // 5 is selected and no new search is run.
  const std::string stepped = std::exchange(m_steppedTo, std::string());
  const int row = FirstRowOfFrequency(m_app.Stations(), m_doc.FrequencyText());
  if (!stepped.empty() && stepped == m_doc.FrequencyText() && row >= 0) {
    SelectAndShow(row, RowRefinement::kFrequencyAndPi);
    return;
  }
  LookUpFrequency(m_doc.FrequencyText());
}

void CFarloView::ShowFrequency(const std::string& frequencyText) {
  m_frequencyEntered = true;
  m_rds->SetText(ctl::kFrequency, frequencyText);
  m_rds->Push();
  LookUpFrequency(frequencyText);
}

void CFarloView::LookUpFrequency(const std::string& frequencyText) {
  // When the search finds rows, RunSearch has already shown and selected them.
  if (m_browser->RunSearch(search::kFrequency, MakeFrequencyKey(frequencyText), false,
                           RowRefinement::kFrequencyAndPi)) {
    return;
  }
  // The list keeps what it showed, but its rows are of another frequency:
  // none of them is the station now tuned.
  SelectAndShow(-1, RowRefinement::kPi);
  ShowStatusReason(ReceivedStationAbsentText(frequencyText, ReceivedPi()));
}

bool CFarloView::FrequencyKnown() const {
  if (m_frequencyEntered) return true;
  const CMainFrame* frame = m_app.Frame();
  // Without a frame the frequency counts as known; otherwise the frame's source decides.
  return frame == nullptr || frame->SourceKnowsFrequency();
}

void CFarloView::OnSourceOpened() {
  // The stored frequency is not what such a source receives.
  if (FrequencyKnown()) return;
  m_rds->SetText(ctl::kFrequency, {});
  m_rds->Push();
}

void CFarloView::ShowReceivedStation() {
  const std::string& pi = ReceivedPi();
  int row = -1;
  std::string reason;
  // With a frequency, the row comes from the frequency and PI. Without one, the frequency panel is
  // blanked and only the PI and its AFs can name the station.
  if (FrequencyKnown()) {
    row = ReceivedStationRow(m_app.Stations(), m_doc.FrequencyText(), pi);
    if (row < 0) reason = ReceivedStationAbsentText(m_doc.FrequencyText(), pi);
  } else {
    // Only the PI and its AFs tell which station this is; a transmitter is
    // named only when they leave exactly one.
    m_rds->SetText(ctl::kFrequency, {});
    row = FindByAlternativeFrequencies(pi);
    if (row < 0) reason = "PI " + pi + ": frequency unknown";
  }
  std::string country;
  if (row >= 0) {
    // The country comes from the selected result entry; with no row it stays empty, which clears
    // the identified country shown.
    country = std::string(EntryField(m_app.Stations().GetResultEntry(row), field::kCountry));
    SelectAndShow(row, RowRefinement::kPi);
  } else {
    SelectAndShow(-1, RowRefinement::kPi);
    // An empty PI selects nothing without a status message.
    if (!pi.empty()) ShowStatusReason(reason);
  }
  m_rds->ShowIdentifiedCountry(country);
}

int CFarloView::FindByAlternativeFrequencies(const std::string& pi) {
  const std::string& afText = m_app.Decoder().State().afText;
  // Both a PI and an AF text are needed; either one empty gives -1 without searching.
  if (pi.empty() || afText.empty()) return -1;
  const SearchResult found =
      m_app.Stations().Search(search::kFindAfs, MakeFindAfsKey(m_doc.FrequencyText(), pi, afText));
  if (!found.Found()) return -1;
  // The matches are listed with no row selected. For example, if three transmitters share the PI
  // and AFs, all three are shown and -1 is returned; with exactly one, its row 0 is returned.
  ShowSearchResult(SearchResult{-1, found.changes});
  return m_app.Stations().GetResultCount() == 1 ? 0 : -1;
}

// The text is converted from CP1252 and shown for kStatusReasonMs, 15 seconds.
void CFarloView::ShowStatusReason(const std::string& text) { emit StatusMessage(FromCp1252(text), kStatusReasonMs); }

// ---------------------------------------------------------------- searches

const std::string& CFarloView::ReceivedPi() const { return m_app.Decoder().State().piText; }

bool CFarloView::FindStn() {
  bool found = false;
  const std::string pi = ReceivedPi();
  // With no PI there is no search and no message, but the focus still moves to the station list.
  if (!pi.empty()) {
    found = m_browser->RunSearch(search::kFindStn, MakePiKey(m_doc.FrequencyText(), pi), CStationBrowser::CtrlHeld());
    if (!found) m_app.Prompts().Message(this, QString::fromLatin1(kMatchNotFoundStn));
  }
  m_browser->FocusList();
  return found;
}

bool CFarloView::FindAfs() {
  const std::string pi = ReceivedPi();
  // Unlike FindStn, the search runs even when the PI or the AF text is empty; a miss shows the
  // not-found message.
  const bool found =
      m_browser->RunSearch(search::kFindAfs, MakeFindAfsKey(m_doc.FrequencyText(), pi, m_app.Decoder().State().afText),
                           CStationBrowser::CtrlHeld());
  if (!found) m_app.Prompts().Message(this, QString::fromLatin1(kMatchNotFoundAfs));
  m_browser->FocusList();
  return found;
}

// ---------------------------------------------------------------- the widgets' own calls, for callers

QString CFarloView::PanelText(int id) const { return m_rds->PanelText(id); }
// Each of these passes the call straight to the panels or the browser, whichever owns the widget.
QTableView* CFarloView::StationList() const { return m_browser->StationList(); }
QTreeWidget* CFarloView::EonList() const { return m_rds->EonList(); }
CStationListModel* CFarloView::StationModel() const { return m_browser->StationModel(); }
CSignalLevelLabel* CFarloView::SignalLevel() const { return m_rds->SignalLevel(); }
int CFarloView::EonTuningIndex() const { return m_rds->EonTuningIndex(); }
int CFarloView::SelectedRow() const { return m_browser->SelectedRow(); }
bool CFarloView::PowerFilterShown() const { return m_browser->PowerFilterShown(); }
void CFarloView::ShowQuality(std::uint32_t quality, std::uint32_t average) { m_rds->ShowQuality(quality, average); }
void CFarloView::ApplyQualityLayout() { m_rds->ApplyQualityLayout(); }
void CFarloView::RefreshTunerPanels() { m_rds->RefreshTunerPanels(); }
void CFarloView::EnableClearRds(bool enable) { m_browser->EnableClearRds(enable); }
void CFarloView::OnEonFrequencyHeader() { m_rds->OnEonFrequencyHeader(); }
void CFarloView::OnStationHeader(int column) { m_browser->OnStationHeader(column); }
void CFarloView::OnQuickKey(int k) { m_browser->OnQuickKey(k); }
void CFarloView::OnAreaButton(int choice) { m_browser->OnAreaButton(choice); }
void CFarloView::ReloadMapArea() { m_browser->ReloadMapArea(); }
void CFarloView::RefreshQuickKeys() { m_browser->RefreshQuickKeys(); }
void CFarloView::RefreshNotes() { m_browser->RefreshNotes(); }
void CFarloView::SelectAndShow(int row, RowRefinement refinement) { m_browser->SelectAndShow(row, refinement); }

// refine defaults to false, so a caller's search replaces the list unless it asks to narrow it.
bool CFarloView::ShowSearch(int kind, const std::string& key, bool refine) {
  return m_browser->RunSearch(kind, key, refine);
}

bool CFarloView::ShowSearchResult(const SearchResult& result, RowRefinement refinement) {
  return m_browser->ShowSearchResult(result, refinement);
}

}  // namespace farlo
