#include "ui/FarloView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "config/Config.h"
#include "config/SettingFormats.h"
#include "config/SettingIds.h"
#include "config/SetupRules.h"
#include "geo/Coordinates.h"
#include "logbook/ScreenDump.h"
#include "platform/QtSelection.h"
#include "platform/QtText.h"
#include "rds/RdsFlags.h"
#include "rds/RdsTables.h"
#include "rds/CountryGuess.h"
#include "geo/CountryTable.h"
#include "stations/PowerFilter.h"
#include "stations/ResultNavigation.h"
#include "stations/StationDatabase.h"
#include "stations/StationEntry.h"
#include "ui/FarloApp.h"
#include "ui/FarloDoc.h"
#include "ui/LiveSource.h"
#include "ui/MainFrame.h"
#include "ui/Prompts.h"
#include "ui/StationListModel.h"
#include "ui/StretchColumn.h"
#include "ui/TimerService.h"

namespace farlo {

namespace {

constexpr std::size_t kEonColumns = 7;
constexpr std::size_t kStationColumns = 10;
// The typical widest text of each column.
constexpr std::array<const char*, kEonColumns> kEonSamples = {"100.00", "FFFF", "WWWWWWWW", "Pop M", "00 00:00", "1",
                                                               "1"};
constexpr std::array<const char*, kStationColumns> kStationSamples = {
    "100.00", "H", "FFFF", "WWW", "Station", "100.000", "KP20", "dB", "St", "N"};

QString Number(std::uint32_t value) { return QString::number(value); }

// How long the status bar tells why no station is selected.
constexpr int kStatusReasonMs = 15000;

}  // namespace

CFarloView::CFarloView(CFarloApp& app, QWidget* parent) : QWidget(parent), m_app(app), m_doc(app.Doc()) {
  setObjectName(QStringLiteral("view"));
  m_model = new CStationListModel(app.Stations(), this);
  m_model->SetNoteQuery([this](const std::string& code) { return HasNote(m_noteIndex, code); });
  BuildPanels();

  connect(m_clearRds, &QPushButton::clicked, this, &CFarloView::ClearRds);
  connect(m_findStn, &QPushButton::clicked, this, [this] { FindStn(); });
  connect(m_findAfs, &QPushButton::clicked, this, [this] { FindAfs(); });
  connect(m_freq, &QPushButton::clicked, this, [this] { FrequencyEntry(m_doc.FrequencyText()); });
  connect(m_eonList->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    if (column == 0) OnEonFrequencyHeader();
  });
  connect(m_eonList, &QTreeWidget::itemClicked, this, [this] { m_stationList->setFocus(); });
  connect(m_stationList->horizontalHeader(), &QHeaderView::sectionClicked, this, &CFarloView::OnStationHeader);
  connect(m_stationList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { OnRowSelected(current.row()); });
  connect(m_stationList, &QTableView::doubleClicked, this, [this] { TuneToSelected(); });
  connect(m_stationList, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    if (!m_stationList->indexAt(pos).isValid()) return;
    QMenu* menu = StationsMenu();
    menu->popup(m_stationList->viewport()->mapToGlobal(pos));
  });
  connect(m_areaButtons, &QButtonGroup::idClicked, this, &CFarloView::OnAreaButton);
  m_app.Timers().SetHandler(RdsTimerId::FrequencyLookup, [this] { OnTunerFrequency(1); });

  m_clearRds->setEnabled(false);
  m_findStn->setEnabled(false);
  m_findAfs->setEnabled(false);
}

CFarloView::~CFarloView() { m_app.Timers().SetHandler(RdsTimerId::FrequencyLookup, nullptr); }

bool CFarloView::OnInitialUpdate() {
  CConfig& config = m_app.Config();
  // Column widths: three characters per column. The stored widths were
  // measured with a smaller font than many desktops use; a column never
  // starts narrower than its typical text.
  const auto eonWidths = ParseColumnWidths(config.ReadStringSetting(setting::EONlbCols), kEonColumns);
  const QFontMetrics eonMetrics(m_eonList->font());
  for (std::size_t i = 0; i < eonWidths.size(); ++i) {
    const int least = eonMetrics.horizontalAdvance(QString::fromLatin1(kEonSamples[i])) + 12;
    m_eonList->setColumnWidth(static_cast<int>(i), std::max(eonWidths[i], least));
  }
  const auto stationWidths = ParseColumnWidths(config.ReadStringSetting(setting::StnsLbCols), kStationColumns);
  const QFontMetrics stationMetrics(m_stationList->font());
  for (std::size_t i = 0; i < stationWidths.size(); ++i) {
    const int least = stationMetrics.horizontalAdvance(QString::fromLatin1(kStationSamples[i])) + 12;
    m_stationList->setColumnWidth(static_cast<int>(i), std::max(stationWidths[i], least));
  }

  m_mapArea = config.ReadStringSetting(setting::MapArea);
  NormaliseSearchArea(config, m_doc.Settings());
  if (QAbstractButton* b = m_areaButtons->button(m_doc.Settings().searchArea)) b->setChecked(true);

  SetDisplay(ctl::kFrequency, m_doc.FrequencyText());
  RefreshTunerPanels();
  ApplyQualityLayout();
  ShowQuality(0, 0);
  SetDisplay(ctl::kQuality, "0");
  SetDisplay(ctl::kAverage, "0");
  PushDisplay();

  const std::string& initCountry = m_doc.Settings().finder.initCountry;
  CStationDatabase& db = m_app.Stations();
  if (db.FindFileByCode(initCountry) < 0) {
    char text[128];
    std::snprintf(text, sizeof text, "\n  Initial CountryFile %s.lst missing  \n\n", initCountry.c_str());
    m_app.Prompts().Message(this, FromCp1252(text));
    return false;
  }
  RunSearch(search::kCountry, MakeCountryKey(m_doc.FrequencyText(), initCountry), false);
  m_noteIndex = ScanNotes(m_doc.ProgramFolder());
  m_app.ScreenDump().ScanArchive();
  RefreshQuickKeys();
  m_bearingGroup->setVisible(m_doc.Settings().finder.showBearingAndDistance != 0);
  m_stationList->setFocus();
  return true;
}

void CFarloView::SaveSettings() {
  CConfig& config = m_app.Config();
  std::vector<int> eon;
  for (std::size_t i = 0; i < kEonColumns; ++i) eon.push_back(m_eonList->columnWidth(static_cast<int>(i)));
  config.WriteStringSetting(setting::EONlbCols, FormatColumnWidths(eon));
  std::vector<int> stations;
  for (std::size_t i = 0; i < kStationColumns; ++i) {
    // The station text's own width, not what a wide window stretched it to.
    stations.push_back(i == 4 ? m_stationStretch->BaseWidth() : m_stationList->columnWidth(static_cast<int>(i)));
  }
  config.WriteStringSetting(setting::StnsLbCols, FormatColumnWidths(stations));
  // The tuner state to start with next time; the live one while a dump is shown.
  TunerState state = m_doc.Tuner().State();
  if (m_app.ScreenDump().IsDumpViewActive()) PutTunerSettings(m_app.ScreenDump().SavedLiveTuner(), state);
  config.WriteIntSetting(setting::LastFMmode, state.fmMode);
  config.WriteIntSetting(setting::LastAntenna, state.antenna);
  config.WriteIntSetting(setting::LastFilter, state.filter);
  config.WriteIntSetting(setting::LastAttenuator, state.attenuator);
}

// ---------------------------------------------------------------- reception

bool CFarloView::DrainBlocks(int maxBlocks) {
  CRdsDecoder& decoder = m_app.Decoder();
  const auto start = std::chrono::steady_clock::now();
  m_batching = true;
  int taken = 0;
  while (decoder.QueuedBlocks() > 0 && (maxBlocks < 0 || taken < maxBlocks)) {
    const std::uint32_t flags = decoder.DecodeNextBlock();
    ++taken;
    if (flags != 0) ApplyFlags(flags, BlockSource::kLive);
  }
  m_batching = false;
  PushDisplay();
  m_blocksDecoded += static_cast<std::uint64_t>(taken);
  m_decodeTime += std::chrono::steady_clock::now() - start;
  return decoder.QueuedBlocks() > 0;
}

void CFarloView::OnRdsCleared() {
  m_eonTuning = 0;
  m_identifiedCountry.clear();
  m_countryTip.clear();
  m_findAfs->setEnabled(false);
  m_findStn->setEnabled(false);
  m_clearRds->setEnabled(false);
  m_afEdit->clear();
  m_eonList->clear();
  for (int id : {ctl::kPi, ctl::kPty, ctl::kTp, ctl::kTa, ctl::kMs, ctl::kCt, ctl::kPin, ctl::kDi, ctl::kEcc, ctl::kPs,
                 ctl::kCountry, ctl::kBasedOn, ctl::kLanguage, ctl::kRt, ctl::kEonFrequency}) {
    SetDisplay(id, {});
  }
  if (!m_batching) PushDisplay();
}

void CFarloView::OnDecoderSettingsApplied() {
  const RdsStationState& s = m_app.Decoder().State();
  ShowCountryText();
  SetDisplay(ctl::kPs, s.psText);
  SetDisplay(ctl::kPty, s.ptyName);
  SetDisplay(ctl::kRt, s.rtText);
  for (std::size_t i = 0; i < s.eon.size(); ++i) {
    if (s.eon[i].InUse()) RefreshEonRow(i, eonfield::kPs | eonfield::kPtyTa);
  }
  if (!m_batching) PushDisplay();
}

void CFarloView::OnRdsBlock(std::uint32_t flags, BlockSource source) {
  ApplyFlags(flags, source);
  if (!m_batching) PushDisplay();
}

void CFarloView::CopyBlockBTexts(std::uint32_t flags) {
  const RdsStationState& s = m_app.Decoder().State();
  if ((flags & rdsflag::kDi) != 0) SetDisplay(ctl::kDi, s.diText);
  if ((flags & rdsflag::kMs) != 0) SetDisplay(ctl::kMs, s.msText);
  if ((flags & rdsflag::kPty) != 0) SetDisplay(ctl::kPty, s.ptyName);
  if ((flags & rdsflag::kTa) != 0) SetDisplay(ctl::kTa, s.taText);
  if ((flags & rdsflag::kTp) != 0) SetDisplay(ctl::kTp, s.tpText);
}

void CFarloView::ApplyFlags(std::uint32_t flags, BlockSource source) {
  const RdsStationState& s = m_app.Decoder().State();
  if ((flags & rdsflag::kCountry) != 0) {
    ShowCountryText();
    SetDisplay(ctl::kBasedOn, s.basedOn);
  }
  if ((flags & rdsflag::kNewPi) != 0) {
    SetDisplay(ctl::kPi, s.piText);
    m_findStn->setEnabled(true);
    m_clearRds->setEnabled(true);
    ShowReceivedStation();
    if (source == BlockSource::kLive) {
      const LoggingSettings& logging = m_doc.Settings().logging;
      const std::string notice = m_app.ScreenDump().ScreenDumpNotice(s.piText, logging.screenDumpNotification != 0,
                                                                     m_doc.Settings().rds.validityOn);
      if (!notice.empty()) ShowMessageText(notice);
    }
  }
  CopyBlockBTexts(flags);
  if ((flags & rdsflag::kAf) != 0) {
    m_afEdit->setPlainText(FromCp1252(s.afText));
    m_findAfs->setEnabled(true);
    // Without a frequency the AFs are what identifies the station.
    if (!FrequencyKnown() && SelectedRow() < 0) ShowReceivedStation();
  }
  if ((flags & rdsflag::kCt) != 0) SetDisplay(ctl::kCt, s.ctText);
  if ((flags & rdsflag::kEcc) != 0) SetDisplay(ctl::kEcc, s.eccText);
  if ((flags & rdsflag::kEon) != 0) {
    if (source == BlockSource::kLive) {
      RefreshEonRow(s.eonLastIndex, s.eonChangeBits);
    } else {
      m_eonTuning = 0;
      for (std::size_t i = 0; i < s.eon.size(); ++i) {
        if (s.eon[i].InUse()) RefreshEonRow(i, eonfield::kAll);
      }
    }
  }
  if ((flags & rdsflag::kLic) != 0) SetDisplay(ctl::kLanguage, s.languageText);
  if ((flags & rdsflag::kPin) != 0) SetDisplay(ctl::kPin, s.pinText);
  if ((flags & rdsflag::kPs) != 0) SetDisplay(ctl::kPs, s.psText);
  if ((flags & rdsflag::kRt) != 0) SetDisplay(ctl::kRt, s.rtText);
}

void CFarloView::RefreshEonRow(std::size_t index, std::uint32_t bits) {
  const RdsStationState& s = m_app.Decoder().State();
  if (index >= s.eon.size()) return;
  while (static_cast<std::size_t>(m_eonList->topLevelItemCount()) <= index) {
    auto* item = new QTreeWidgetItem(m_eonList);
    item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    for (int c = 1; c < 7; ++c) item->setTextAlignment(c, Qt::AlignCenter);
  }
  QTreeWidgetItem* item = m_eonList->topLevelItem(static_cast<int>(index));
  const RdsEonEntry& e = s.eon[index];
  const auto tuning = static_cast<std::size_t>(m_eonTuning);
  if ((bits & eonfield::kTuningFrequency) != 0) SetDisplay(ctl::kEonFrequency, s.eonTuningTexts[tuning]);
  if ((bits & eonfield::kMappedFrequency) != 0) item->setText(0, FromCp1252(e.mappedTexts[tuning]));
  if ((bits & eonfield::kPi) != 0) item->setText(1, FromCp1252(PiDigits(e.pi)));
  if ((bits & eonfield::kPs) != 0) item->setText(2, FromCp1252(ShownText(e.psText)));
  if ((bits & eonfield::kPin) != 0) item->setText(4, FromCp1252(e.pinText));
  if ((bits & eonfield::kTp) != 0) item->setText(5, FromCp1252(e.tpText));
  if ((bits & eonfield::kPtyTa) != 0) {
    item->setText(3, FromCp1252(ShownText(e.ptyName)));
    item->setText(6, FromCp1252(e.taText));
  }
}

void CFarloView::OnEonFrequencyHeader() {
  const RdsStationState& s = m_app.Decoder().State();
  int next = m_eonTuning + 1;
  while (next < static_cast<int>(s.eonTuningCodes.size()) &&
         s.eonTuningCodes[static_cast<std::size_t>(next)] == kNoAfCode) {
    ++next;
  }
  m_eonTuning = next < static_cast<int>(s.eonTuningCodes.size()) ? next : 0;
  const auto tuning = static_cast<std::size_t>(m_eonTuning);
  for (int i = 0; i < m_eonList->topLevelItemCount(); ++i) {
    m_eonList->topLevelItem(i)->setText(0, FromCp1252(s.eon[static_cast<std::size_t>(i)].mappedTexts[tuning]));
  }
  SetDisplay(ctl::kEonFrequency, s.eonTuningTexts[tuning]);
  PushDisplay();
}

// The panels are labels without a buddy, which show an '&' as it is: the
// state's "&&" (there for labels that take '&' as a mnemonic) becomes one.
void CFarloView::SetDisplay(int id, const std::string& text) { m_display[id] = FromCp1252(ShownText(text)); }

void CFarloView::PushDisplay() {
  for (const auto& [id, text] : m_display) {
    QLabel* panel = m_panels[id];
    if (panel != nullptr && panel->text() != text) {
      panel->setText(text);
      panel->setToolTip(text);  // the whole text where a fixed width clips it
    }
  }
  // The country guess may name many countries: one a line.
  if (QLabel* country = m_panels[ctl::kCountry]; country != nullptr && country->toolTip() != m_countryTip) {
    country->setToolTip(m_countryTip);
  }
}

QString CFarloView::PanelText(int id) const {
  auto it = m_panels.find(id);
  return it == m_panels.end() ? QString() : it->second->text();
}

void CFarloView::ShowQuality(std::uint32_t quality, std::uint32_t average) {
  const auto q = static_cast<std::uint8_t>(quality & 0xFFFF);
  const auto a = static_cast<std::uint8_t>(average & 0xFFFF);
  if (q != m_lastQuality) {
    m_display[ctl::kQuality] = Number(q);
    m_qualityBar->setValue(q);
    m_lastQuality = q;
    PushDisplay();
  }
  if (a != m_lastAverage) {
    m_display[ctl::kAverage] = Number(a);
    m_panels[ctl::kAverage]->setText(Number(a));
    m_lastAverage = a;
  }
}

void CFarloView::ApplyQualityLayout() {
  const bool withAverage = m_doc.Settings().rds.qualityAvgOn != 0;
  QHBoxLayout* target = withAverage ? m_qualityAvgLayout : m_qualityLayout;
  target->addWidget(m_qualityBar);
  target->addWidget(m_qualityPercentBox);
  if (withAverage) m_qualityAvgLayout->addWidget(m_averageBox);
  m_averageBox->setVisible(withAverage);
  m_qualityAvgGroup->setVisible(withAverage);
  m_qualityGroup->setVisible(!withAverage);
}

void CFarloView::OnStationLost() {
  LogStationContext context = LogContext();
  // The decoder reports the loss before it clears its state: the PI is still
  // the lost station's, while the panel may not show it yet.
  farlo::OnStationLost(ReceivedPi(), SelectedRow(), m_doc.Settings().logging, context, this);
}

void CFarloView::WriteAutomaticDump(const std::string& piText) {
  m_app.ScreenDump().WriteScreenDump(piText, DumpMode::kAutomatic, m_doc.Settings().logging.autoDump != 0);
}

void CFarloView::OnTunerFrequency(int immediate) {
  m_frequencyEntered = true;
  SetDisplay(ctl::kFrequency, m_doc.FrequencyText());
  PushDisplay();
  if (immediate == 0) {
    m_app.Timers().Start(RdsTimerId::FrequencyLookup,
                         static_cast<std::uint32_t>(std::max(0, m_doc.Tuner().Record().onFrequencyDelayMs)), true);
    return;
  }
  m_app.Timers().StopTimer(RdsTimerId::FrequencyLookup);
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
  SetDisplay(ctl::kFrequency, frequencyText);
  PushDisplay();
  LookUpFrequency(frequencyText);
}

void CFarloView::LookUpFrequency(const std::string& frequencyText) {
  if (RunSearch(search::kFrequency, MakeFrequencyKey(frequencyText), false, RowRefinement::kFrequencyAndPi)) return;
  // The list keeps what it showed, but its rows are of another frequency:
  // none of them is the station now tuned.
  SelectAndShow(-1, RowRefinement::kPi);
  ShowStatusReason(ReceivedStationAbsentText(frequencyText, ReceivedPi()));
}

bool CFarloView::FrequencyKnown() const {
  if (m_frequencyEntered) return true;
  const CMainFrame* frame = m_app.Frame();
  return frame == nullptr || frame->SourceKnowsFrequency();
}

void CFarloView::OnSourceOpened() {
  // The stored frequency is not what such a source receives.
  if (FrequencyKnown()) return;
  SetDisplay(ctl::kFrequency, {});
  PushDisplay();
}

void CFarloView::ShowReceivedStation() {
  const std::string& pi = ReceivedPi();
  m_identifiedCountry.clear();
  int row = -1;
  std::string reason;
  if (FrequencyKnown()) {
    row = ReceivedStationRow(m_app.Stations(), m_doc.FrequencyText(), pi);
    if (row < 0) reason = ReceivedStationAbsentText(m_doc.FrequencyText(), pi);
  } else {
    // Only the PI and its AFs tell which station this is; a transmitter is
    // named only when they leave exactly one.
    SetDisplay(ctl::kFrequency, {});
    row = FindByAlternativeFrequencies(pi);
    if (row < 0) reason = "PI " + pi + ": frequency unknown";
  }
  if (row >= 0) {
    m_identifiedCountry = std::string(EntryField(m_app.Stations().GetResultEntry(row), field::kCountry));
    SelectAndShow(row, RowRefinement::kPi);
  } else {
    SelectAndShow(-1, RowRefinement::kPi);
    if (!pi.empty()) ShowStatusReason(reason);
  }
  ShowCountryText();
}

int CFarloView::FindByAlternativeFrequencies(const std::string& pi) {
  const std::string& afText = m_app.Decoder().State().afText;
  if (pi.empty() || afText.empty()) return -1;
  const SearchResult found =
      m_app.Stations().Search(search::kFindAfs, MakeFindAfsKey(m_doc.FrequencyText(), pi, afText));
  if (!found.Found()) return -1;
  ShowSearchResult(SearchResult{-1, found.changes});
  return m_app.Stations().GetResultCount() == 1 ? 0 : -1;
}

void CFarloView::ShowCountryText() {
  const std::string& guess = m_app.Decoder().State().countryText;
  const int row = CountryRowOfCode(m_identifiedCountry);
  const std::string first = row < kCountryCount ? GetCountryName(GetCountryRow(row)) : std::string();
  SetDisplay(ctl::kCountry, CountryGuessWithFirst(guess, first));
  m_countryTip = FromCp1252(CountryGuessLines(guess));
}

void CFarloView::ShowStatusReason(const std::string& text) {
  if (auto* frame = qobject_cast<QMainWindow*>(window())) {
    frame->statusBar()->showMessage(FromCp1252(text), kStatusReasonMs);
  }
}

void CFarloView::RefreshTunerPanels() {
  const CTunerMonitor& tuner = m_doc.Tuner();
  const auto show = [this](int id, bool shown, const std::string& text) {
    SetDisplay(id, shown ? text : std::string());
  };
  show(ctl::kFmMode, tuner.FmModeIsShown(), tuner.FmModeStateText());
  show(ctl::kAntenna, tuner.AntennaIsShown(), tuner.AntennaStateText());
  show(ctl::kFilter, tuner.FilterIsShown(), tuner.FilterStateText());
  show(ctl::kAttenuator, tuner.AttenuatorIsShown(), tuner.AttenuatorStateText());
  if (!m_batching) PushDisplay();
}

void CFarloView::EnableClearRds(bool enable) { m_clearRds->setEnabled(enable); }

// ---------------------------------------------------------------- searches

bool CFarloView::CtrlHeld() const { return (QApplication::keyboardModifiers() & Qt::ControlModifier) != 0; }

int CFarloView::SelectedRow() const {
  const std::vector<int> rows = SelectedRows(*m_stationList->selectionModel());
  return rows.empty() ? -1 : rows.front();
}

const std::string& CFarloView::ReceivedPi() const { return m_app.Decoder().State().piText; }

std::string CFarloView::RowFrequency(int row) const {
  return std::string(EntryField(m_app.Stations().GetResultEntry(row), field::kFrequency));
}

bool CFarloView::RunSearch(int kind, const std::string& key, bool refine, RowRefinement refinement) {
  const SearchArea area{m_doc.Settings().searchArea, m_mapArea};
  return ShowSearchResult(m_app.Stations().Search(kind, key, refine, area), refinement);
}

bool CFarloView::ShowSearchResult(const SearchResult& result, RowRefinement refinement) {
  if ((result.changes & change::kResultList) != 0) OnResultChanged();
  if ((result.changes & change::kPowerLabelShow) != 0) {
    const CStationDatabase& db = m_app.Stations();
    m_powerLabel->setText(FromCp1252(PowerFilterLabelText(db.GetPowerFilterLow(), db.GetPowerFilterHigh())));
  } else if ((result.changes & change::kPowerLabelClear) != 0) {
    m_powerLabel->clear();
  }
  if ((result.changes & change::kActiveList) != 0) OnActiveListChanged();
  if (result.Found()) SelectAndShow(result.select, refinement);
  return result.Found();
}

void CFarloView::OnResultChanged() { m_model->Reload(); }

void CFarloView::OnActiveListChanged() {
  // The search switched to "All files" and saved it; the document's copy,
  // the status pane and the quick keys follow.
  m_doc.Settings().finder.activeList = m_app.Stations().GetActiveList();
  RefreshQuickKeys();
  if (CMainFrame* frame = m_app.Frame()) frame->RefreshStatusPanes();
}

bool CFarloView::PowerFilterShown() const { return !m_powerLabel->text().isEmpty(); }

void CFarloView::SelectAndShow(int row, RowRefinement refinement) {
  const int n = m_app.Stations().GetResultCount();
  m_stationList->setUpdatesEnabled(false);
  row = RefineSelectedRow(m_app.Stations(), row, refinement, m_doc.FrequencyText(), ReceivedPi());
  if (row >= 0 && row < n) {
    const int rowHeight = std::max(1, m_stationList->verticalHeader()->defaultSectionSize());
    const int perPage = std::max(1, m_stationList->viewport()->height() / rowHeight);
    QScrollBar* bar = m_stationList->verticalScrollBar();
    if (row < 6) {
      m_stationList->scrollToTop();
    } else if (row + perPage - 6 > n - 1) {
      m_stationList->scrollToBottom();
    } else {
      bar->setValue(row - 5);
    }
    const QModelIndex index = m_model->index(row, 0);
    m_stationList->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  } else {
    // No row: neither the selection nor bearing and distance may stay with
    // a station that is not the one received.
    m_stationList->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    OnRowSelected(-1);
  }
  m_stationList->setUpdatesEnabled(true);
}

bool CFarloView::FindStn() {
  bool found = false;
  const std::string pi = ReceivedPi();
  if (!pi.empty()) {
    found = RunSearch(search::kFindStn, MakePiKey(m_doc.FrequencyText(), pi), CtrlHeld());
    if (!found) m_app.Prompts().Message(this, QString::fromLatin1(kMatchNotFoundStn));
  }
  m_stationList->setFocus();
  return found;
}

bool CFarloView::FindAfs() {
  const std::string pi = ReceivedPi();
  const bool found = RunSearch(search::kFindAfs,
                               MakeFindAfsKey(m_doc.FrequencyText(), pi, m_app.Decoder().State().afText), CtrlHeld());
  if (!found) m_app.Prompts().Message(this, QString::fromLatin1(kMatchNotFoundAfs));
  m_stationList->setFocus();
  return found;
}

void CFarloView::OnStationHeader(int column) {
  if (column == 1 || column == 7 || column == 9) return;
  const int row = SelectedRow();
  if (row < 0) return;
  // The whole display line: every kind reads its own columns from it, and
  // the search then finds this very station again to select it.
  RunSearch(column, m_app.Stations().FormatDisplayLine(row), CtrlHeld());
}

void CFarloView::OnQuickKey(int k) {
  const QString label = m_quickKeys[static_cast<std::size_t>(k)]->text();
  RunSearch(search::kCountry, MakeCountryKey(m_doc.FrequencyText(), ToCp1252(label)), CtrlHeld());
}

void CFarloView::RefreshQuickKeys() {
  const FinderSettings& finder = m_doc.Settings().finder;
  const auto set = static_cast<std::size_t>(std::clamp(m_app.Stations().GetActiveList(), 0, 9));
  for (std::size_t k = 0; k < m_quickKeys.size(); ++k) {
    const std::string& code = finder.quickKeys[set][k];
    m_quickKeys[k]->setText(FromCp1252(code));
    m_quickKeys[k]->setEnabled(!code.empty() && m_app.Stations().FindFileByCode(code) >= 0 &&
                               m_app.Stations().IsCountryActive(code));
  }
}

void CFarloView::OnAreaButton(int choice) {
  m_stationList->setFocus();
  if (!(choice == 6 && m_mapArea.empty())) {
    m_doc.Settings().searchArea = choice;
    m_app.Config().WriteIntSetting(setting::AreaSize, choice);
  }
  if (QAbstractButton* b = m_areaButtons->button(m_doc.Settings().searchArea)) b->setChecked(true);
}

void CFarloView::ReloadMapArea() {
  m_mapArea = m_app.Config().ReadStringSetting(setting::MapArea);
  NormaliseSearchArea(m_app.Config(), m_doc.Settings());
  if (QAbstractButton* b = m_areaButtons->button(m_doc.Settings().searchArea)) b->setChecked(true);
}

void CFarloView::OnRowSelected(int row) {
  ShowBearingAndDistance(row);
  RefreshNotesMarkers(row);
}

void CFarloView::ShowBearingAndDistance(int row) {
  std::string distance;
  std::string bearing;
  // No own location in use (-1) means no bearing, not the first location's.
  const std::string own = ActiveOwnCoordinates(m_doc.Settings());
  if (own.size() == 14 && row >= 0 && row < m_app.Stations().GetResultCount()) {
    const std::string station =
        LocatorToCoordinates(EntryField(m_app.Stations().GetResultEntry(row), field::kLocator));
    distance = GetDistance(own, station);
    bearing = GetBearing(own, station);
  }
  SetDisplay(ctl::kDistance, distance);
  SetDisplay(ctl::kBearing, bearing);
  PushDisplay();
}

void CFarloView::RefreshNotes() {
  m_noteIndex = ScanNotes(m_doc.ProgramFolder());
  RefreshNotesMarkers(SelectedRow());
  m_stationList->setFocus();
}

void CFarloView::RefreshNotesMarkers(int row) {
  std::string code;
  if (row >= 0 && row < m_app.Stations().GetResultCount()) {
    code = std::string(EntryField(m_app.Stations().GetResultEntry(row), field::kCountry));
  }
  const bool on = NotesIndicatorOn(m_doc.Settings().alarms.noteReminder, m_noteIndex, code);
  m_panels[ctl::kNotesMarker1]->setVisible(on);
  m_panels[ctl::kNotesMarker2]->setVisible(on);
}

}  // namespace farlo
