/*
 * Builds the upper half of the main view from captioned, framed labels keyed by control id, plus
 * the AF text box, the EON tree and the quality, signal, lost-blocks, bearing and tuner widgets.
 * Texts go from the decoder's station state through SetText into m_display, and Push copies only
 * changed strings into the labels, hides extra lines and the lost-blocks box while their text is
 * empty, and sets the tooltips. Between BeginBatch and EndBatch, Refresh does nothing, so a batch
 * of decoded blocks repaints once at its end. EON rows follow the state's entry indices, and
 * m_eonTuning chooses which tuning frequency's mapped texts the first column shows.
 */
#include "ui/RdsPanels.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "config/Config.h"
#include "config/SettingFormats.h"
#include "config/SettingIds.h"
#include "config/SetupRules.h"
#include "geo/Coordinates.h"
#include "geo/CountryTable.h"
#include "platform/QtText.h"
#include "rds/CountryGuess.h"
#include "rds/RdsFlags.h"
#include "rds/RdsTables.h"
#include "rds/SentExtras.h"
#include "stations/StationDatabase.h"
#include "stations/StationEntry.h"
#include "ui/FarloApp.h"
#include "ui/FarloDoc.h"
#include "ui/SignalLevelLabel.h"

namespace farlo {

namespace {

// The stored widths cover the first seven; the mapped frequencies and the
// linkage follow, shown only once a network has them.
constexpr std::size_t kEonColumns = 7;
// Columns 7 and 8 sit past the stored widths, so RestoreColumnWidths and SaveColumnWidths never
// touch them; they start hidden and only RefreshEonRow unhides them.
constexpr int kEonMappedColumn = 7, kEonLinkageColumn = 8;
constexpr const char* kArrow = "\xE2\x86\x92";  // UTF-8
// The lines under RT: caption and control id, in order.
constexpr std::array<std::pair<const char*, int>, 6> kExtraLines = {{{"RT+", ctl::kRtPlus},
                                                                     {"PTYN", ctl::kPtyn},
                                                                     {"Long PS", ctl::kLongPs},
                                                                     {"eRT", ctl::kErt},
                                                                     {"ODA", ctl::kOda},
                                                                     {"TMC", ctl::kTmc}}};
// The typical widest text of each column.
constexpr std::array<const char*, kEonColumns> kEonSamples = {"100.00",   "FFFF", "WWWWWWWW", "Pop M",
                                                              "00 00:00", "1",    "1"};

QString Number(std::uint32_t value) { return QString::number(value); }

// Right-aligned so the caption sits against the panel in the next grid cell; parent owns the
// label.
QLabel* Caption(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace

// Both halves are built before SetupEonList because m_eonList is created inside BuildMiddlePanels.
// Only a click on the frequency header (column 0) cycles the tuning frequency; clicks on other
// headers do nothing here.
CRdsPanels::CRdsPanels(CFarloApp& app, QWidget* parent) : QWidget(parent), m_app(app) {
  setObjectName(QStringLiteral("rdsPanels"));
  setAccessibleName(QStringLiteral("RDS panels"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(BuildTopPanels());
  layout->addWidget(BuildMiddlePanels());
  SetupEonList();
  connect(m_eonList->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    if (column == 0) OnEonFrequencyHeader();
  });
}

void CRdsPanels::RestoreColumnWidths(const CConfig& config) {
  // Three characters per column. The stored widths were measured with a
  // smaller font than many desktops use; a column never starts narrower
  // than its typical text.
  const auto widths = ParseColumnWidths(config.ReadStringSetting(setting::EONlbCols), kEonColumns);
  // Worked case: a stored width of 40 for the PS column, whose sample "WWWWWWWW" measures 80 px,
  // gives max(40, 80 + 12) = 92.
  const QFontMetrics metrics(m_eonList->font());
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const int least = metrics.horizontalAdvance(QString::fromLatin1(kEonSamples[i])) + 12;
    m_eonList->setColumnWidth(static_cast<int>(i), std::max(widths[i], least));
  }
}

// Only the first kEonColumns widths are stored; the mapped and linkage columns keep whatever width
// they have.
void CRdsPanels::SaveColumnWidths(CConfig& config) const {
  std::vector<int> eon;
  for (std::size_t i = 0; i < kEonColumns; ++i) eon.push_back(m_eonList->columnWidth(static_cast<int>(i)));
  config.WriteStringSetting(setting::EONlbCols, FormatColumnWidths(eon));
}

// The flag is cleared before Push so later Refresh calls show at once again; every text queued
// during the batch is copied in this one pass.
void CRdsPanels::EndBatch() {
  m_batching = false;
  Push();
}

void CRdsPanels::Refresh() {
  if (!m_batching) Push();
}

// Resets the tuning index to the first frequency and forgets the identified country. It then
// queues empty texts for every RDS panel and extra line, so Push hides those lines, and hides the
// mapped and linkage columns, which RefreshEonRow only ever shows. The frequency, quality, tuner,
// bearing and distance panels keep their texts.
void CRdsPanels::Clear() {
  m_eonTuning = 0;
  m_identifiedCountry.clear();
  m_countryTip.clear();
  m_afEdit->clear();
  m_eonList->clear();
  for (int id : {ctl::kPi, ctl::kPty, ctl::kTp, ctl::kTa, ctl::kMs, ctl::kCt, ctl::kPin, ctl::kDi, ctl::kEcc, ctl::kPs,
                 ctl::kCountry, ctl::kBasedOn, ctl::kLanguage, ctl::kRt, ctl::kEonFrequency, ctl::kBler}) {
    SetText(id, {});
  }
  for (const auto& [caption, id] : kExtraLines) SetText(id, {});
  m_ctDate.clear();
  m_eonList->setColumnHidden(kEonMappedColumn, true);
  m_eonList->setColumnHidden(kEonLinkageColumn, true);
  Refresh();
}

// Rewrites only the texts that decoder settings shape: country, PS, PTY name, RT, and the PS and
// PTY/TA columns of each EON entry in use. Rows of unused entries are left untouched.
void CRdsPanels::ShowSettingsTexts() {
  const RdsStationState& s = m_app.Decoder().State();
  ShowCountryText();
  SetText(ctl::kPs, s.psText);
  SetText(ctl::kPty, s.ptyName);
  SetText(ctl::kRt, s.rtText);
  for (std::size_t i = 0; i < s.eon.size(); ++i) {
    if (s.eon[i].InUse()) RefreshEonRow(i, eonfield::kPs | eonfield::kPtyTa);
  }
  Refresh();
}

// Each set flag copies one block B text; a clear flag leaves that panel's queued text as it was.
void CRdsPanels::CopyBlockBTexts(std::uint32_t flags) {
  const RdsStationState& s = m_app.Decoder().State();
  if ((flags & rdsflag::kDi) != 0) SetText(ctl::kDi, s.diText);
  if ((flags & rdsflag::kMs) != 0) SetText(ctl::kMs, s.msText);
  if ((flags & rdsflag::kPty) != 0) SetText(ctl::kPty, s.ptyName);
  if ((flags & rdsflag::kTa) != 0) SetText(ctl::kTa, s.taText);
  if ((flags & rdsflag::kTp) != 0) SetText(ctl::kTp, s.tpText);
}

// Flags select which state texts are queued; nothing here repaints, since the caller's Refresh or
// the batch end pushes them. The block error rate is queued on every call whatever the flags.
void CRdsPanels::ShowDecodedTexts(std::uint32_t flags, BlockSource source) {
  const RdsStationState& s = m_app.Decoder().State();
  if ((flags & rdsflag::kCountry) != 0) {
    ShowCountryText();
    SetText(ctl::kBasedOn, s.basedOn);
  }
  if ((flags & rdsflag::kNewPi) != 0) SetText(ctl::kPi, s.piText);
  CopyBlockBTexts(flags);
  if ((flags & rdsflag::kAf) != 0) m_afEdit->setPlainText(FromCp1252(s.afText));
  if ((flags & rdsflag::kCt) != 0) {
    m_ctDate = FromCp1252(s.extras.ctDateText);
    SetText(ctl::kCt, s.ctText);
  }
  // The extra lines are rebuilt when either the extras or RT changed.
  if ((flags & (rdsflag::kExtras | rdsflag::kRt)) != 0) ShowExtrasTexts();
  ShowBlockErrorRate();
  if ((flags & rdsflag::kEcc) != 0) SetText(ctl::kEcc, s.eccText);
  if ((flags & rdsflag::kEon) != 0) {
    // A live block changed one EON entry, so only that row and its changed fields are rewritten.
    // Any other source resets the tuning index to the first frequency and rewrites every in-use
    // row with eonfield::kAll, so column 0 is rebuilt from that frequency's texts.
    if (source == BlockSource::kLive) {
      RefreshEonRow(s.eonLastIndex, s.eonChangeBits);
    } else {
      m_eonTuning = 0;
      for (std::size_t i = 0; i < s.eon.size(); ++i) {
        if (s.eon[i].InUse()) RefreshEonRow(i, eonfield::kAll);
      }
    }
  }
  if ((flags & rdsflag::kLic) != 0) SetText(ctl::kLanguage, s.languageText);
  if ((flags & rdsflag::kPin) != 0) SetText(ctl::kPin, s.pinText);
  if ((flags & rdsflag::kPs) != 0) SetText(ctl::kPs, s.psText);
  if ((flags & rdsflag::kRt) != 0) SetText(ctl::kRt, s.rtText);
}

// Rows are appended until one exists at index, so row i always shows state entry i; an index
// beyond the state's entries is ignored. Unused entries below index get blank rows. Each bit
// rewrites one or two columns, and the tuning-frequency bit updates the EON frequency panel rather
// than the row.
void CRdsPanels::RefreshEonRow(std::size_t index, std::uint32_t bits) {
  const RdsStationState& s = m_app.Decoder().State();
  if (index >= s.eon.size()) return;
  while (static_cast<std::size_t>(m_eonList->topLevelItemCount()) <= index) {
    auto* item = new QTreeWidgetItem(m_eonList);
    item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    for (int c = 1; c < 7; ++c) item->setTextAlignment(c, Qt::AlignCenter);
  }
  QTreeWidgetItem* item = m_eonList->topLevelItem(static_cast<int>(index));
  const RdsEonEntry& e = s.eon[index];
  // Column 0 and the EON frequency panel both read the entry for the tuning index the header click
  // chose.
  const auto tuning = static_cast<std::size_t>(m_eonTuning);
  if ((bits & eonfield::kTuningFrequency) != 0) SetText(ctl::kEonFrequency, s.eonTuningTexts[tuning]);
  if ((bits & eonfield::kMappedFrequency) != 0) item->setText(0, FromCp1252(e.mappedTexts[tuning]));
  if ((bits & eonfield::kPi) != 0) item->setText(1, FromCp1252(PiDigits(e.pi)));
  if ((bits & eonfield::kPs) != 0) item->setText(2, FromCp1252(ShownText(e.psText)));
  if ((bits & eonfield::kPin) != 0) item->setText(4, FromCp1252(e.pinText));
  if ((bits & eonfield::kTp) != 0) item->setText(5, FromCp1252(e.tpText));
  if ((bits & eonfield::kPtyTa) != 0) {
    item->setText(3, FromCp1252(ShownText(e.ptyName)));
    item->setText(6, FromCp1252(e.taText));
  }
  const RdsEonExtras& x = s.extras.eon[index];
  // The extra columns appear once any row has mappings or a linkage, and stay shown for every row
  // until Clear hides them.
  if ((bits & eonfield::kMappedFrequency) != 0 && !x.mappings.empty()) {
    item->setText(kEonMappedColumn, QString::fromUtf8(EonMappingsText(x, kArrow)));
    m_eonList->setColumnHidden(kEonMappedColumn, false);
  }
  if ((bits & eonfield::kLinkage) != 0 && x.hasLinkage) {
    item->setText(kEonLinkageColumn, FromCp1252(EonLinkageText(x.linkage)));
    m_eonList->setColumnHidden(kEonLinkageColumn, false);
  }
}

// Each extra line is queued even when empty; Push then hides a line whose text is empty, so a
// station that sends no ODA or TMC takes no room.
void CRdsPanels::ShowExtrasTexts() {
  const RdsSentExtras& x = m_app.Decoder().State().extras;
  SetText(ctl::kRtPlus, x.rtPlusText);
  SetText(ctl::kPtyn, x.ptynText);
  SetUtf8Text(ctl::kLongPs, x.longPsUtf8);
  SetUtf8Text(ctl::kErt, x.ertUtf8);
  std::string apps;
  // Worked case: two apps give their texts joined as "a, b"; no apps leaves the string empty and
  // hides the ODA line.
  for (const RdsOdaApp& app : x.apps) {
    if (!apps.empty()) apps += ", ";
    apps += OdaAppText(app);
  }
  SetText(ctl::kOda, apps);
  // TMC counts as received when tmcLtn or tmcSid is non-negative, a provider text exists or at
  // least one message was counted; otherwise the empty text hides the line.
  const bool tmc = x.tmcLtn >= 0 || x.tmcSid >= 0 || !x.tmcProviderText.empty() || x.tmcMessages > 0;
  SetText(ctl::kTmc, tmc ? TmcText(x) : std::string());
}

// A negative rate means no group has been counted yet; the empty text then makes Push hide the
// whole lost-blocks box.
void CRdsPanels::ShowBlockErrorRate() {
  const std::int32_t bler = m_app.Decoder().State().extras.BlerPercent();
  m_display[ctl::kBler] = bler < 0 ? QString() : Number(static_cast<std::uint32_t>(bler));
}

// Moves the tuning index to the next code that is not kNoAfCode, wrapping to 0 past the end. With
// four codes where code 2 is kNoAfCode, a click at index 1 skips to 3, and the next click wraps to
// 0. Index 0 is taken on wrap whatever its code. Every row's column 0 is rewritten and the result
// is pushed at once, even within a batch.
void CRdsPanels::OnEonFrequencyHeader() {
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
  SetText(ctl::kEonFrequency, s.eonTuningTexts[tuning]);
  Push();
}

// The panels are labels without a buddy, which show an '&' as it is: the
// state's "&&" (there for labels that take '&' as a mnemonic) becomes one.
void CRdsPanels::SetText(int id, const std::string& text) { m_display[id] = FromCp1252(ShownText(text)); }

// Unlike SetText, there is no CP1252 conversion and no ShownText step; the bytes are read as UTF-8
// as they are.
void CRdsPanels::SetUtf8Text(int id, const std::string& utf8) { m_display[id] = QString::fromUtf8(utf8); }

// Copies each queued text whose label exists and differs from it, so unchanged panels are not
// repainted. The queue is kept, not emptied, so repeat pushes find nothing to change.
void CRdsPanels::Push() {
  for (const auto& [id, text] : m_display) {
    QLabel* panel = m_panels[id];
    if (panel != nullptr && panel->text() != text) {
      panel->setText(text);
      panel->setToolTip(text);  // the whole text where a fixed width clips it
    }
  }
  // What a station does not send takes no room.
  for (const auto& [id, caption] : m_extraCaptions) {
    const bool shown = !m_panels[id]->text().isEmpty();
    // isVisibleTo(this) judges visibility relative to this widget, so the result does not depend
    // on whether the window itself is shown yet. Caption and panel are toggled together only when
    // the wanted state differs.
    if (m_panels[id]->isVisibleTo(this) != shown) {
      m_panels[id]->setVisible(shown);
      caption->setVisible(shown);
    }
  }
  // The box is wrong exactly when it is visible with an empty text or hidden with a text; only
  // then is it flipped.
  if (m_blerBox->isVisibleTo(this) == m_panels[ctl::kBler]->text().isEmpty()) {
    m_blerBox->setVisible(!m_panels[ctl::kBler]->text().isEmpty());
  }
  if (QLabel* ct = m_panels[ctl::kCt]; ct != nullptr) {
    // Worked case: CT text T with date text D gives the two-line tooltip T, newline, D; if either
    // is empty, the tooltip is just the CT text.
    const QString tip = ct->text().isEmpty() || m_ctDate.isEmpty() ? ct->text() : ct->text() + '\n' + m_ctDate;
    if (ct->toolTip() != tip) ct->setToolTip(tip);
  }
  // The country guess may name many countries: one a line.
  if (QLabel* country = m_panels[ctl::kCountry]; country != nullptr && country->toolTip() != m_countryTip) {
    country->setToolTip(m_countryTip);
  }
}

// Reads the label's current text, not the queued one, so a text set during a batch is not seen
// until a Push. An unknown id gives an empty string.
QString CRdsPanels::PanelText(int id) const {
  auto it = m_panels.find(id);
  return it == m_panels.end() ? QString() : it->second->text();
}

// The code is kept so later country refreshes from ShowDecodedTexts or ShowSettingsTexts still put
// this country first, until Clear forgets it.
void CRdsPanels::ShowIdentifiedCountry(const std::string& countryCode) {
  m_identifiedCountry = countryCode;
  ShowCountryText();
}

// The identified country's name goes first in the panel text; a row at or past kCountryCount gives
// no first name, so the guess alone is shown. The tooltip lists the guess one country a line and
// waits for Push.
void CRdsPanels::ShowCountryText() {
  const std::string& guess = m_app.Decoder().State().countryText;
  const int row = CountryRowOfCode(m_identifiedCountry);
  const std::string first = row < kCountryCount ? GetCountryName(GetCountryRow(row)) : std::string();
  SetText(ctl::kCountry, CountryGuessWithFirst(guess, first));
  m_countryTip = FromCp1252(CountryGuessLines(guess));
}

// A new quality value updates the bar and the number, then pushes every queued text at once, even
// within a batch. A new average only sets its own label directly, without Push. Values equal to
// m_lastQuality or m_lastAverage do nothing.
void CRdsPanels::ShowQuality(std::uint32_t quality, std::uint32_t average) {
  const auto q = static_cast<std::uint8_t>(quality & 0xFFFF);
  const auto a = static_cast<std::uint8_t>(average & 0xFFFF);
  if (q != m_lastQuality) {
    m_display[ctl::kQuality] = Number(q);
    m_qualityBar->setValue(q);
    m_lastQuality = q;
    Push();
  }
  if (a != m_lastAverage) {
    m_display[ctl::kAverage] = Number(a);
    m_panels[ctl::kAverage]->setText(Number(a));
    m_lastAverage = a;
  }
}

// Both groups exist from the start. The bar and the percentage are added to the layout of the
// group qualityAvgOn chooses, and the average box joins only the averaged group. The other group
// is hidden.
void CRdsPanels::ApplyQualityLayout() {
  const bool withAverage = m_app.Doc().Settings().rds.qualityAvgOn != 0;
  QHBoxLayout* target = withAverage ? m_qualityAvgLayout : m_qualityLayout;
  target->addWidget(m_qualityBar);
  target->addWidget(m_qualityPercentBox);
  if (withAverage) m_qualityAvgLayout->addWidget(m_averageBox);
  m_averageBox->setVisible(withAverage);
  m_qualityAvgGroup->setVisible(withAverage);
  m_qualityGroup->setVisible(!withAverage);
}

// Each tuner panel gets its state text only when the tuner reports it as shown, otherwise an empty
// text; Refresh defers the repaint while a batch runs.
void CRdsPanels::RefreshTunerPanels() {
  const CTunerMonitor& tuner = m_app.Doc().Tuner();
  const auto show = [this](int id, bool shown, const std::string& text) { SetText(id, shown ? text : std::string()); };
  show(ctl::kFmMode, tuner.FmModeIsShown(), tuner.FmModeStateText());
  show(ctl::kAntenna, tuner.AntennaIsShown(), tuner.AntennaStateText());
  show(ctl::kFilter, tuner.FilterIsShown(), tuner.FilterStateText());
  show(ctl::kAttenuator, tuner.AttenuatorIsShown(), tuner.AttenuatorStateText());
  Refresh();
}

void CRdsPanels::ShowBearingAndDistance(int row) {
  std::string distance;
  std::string bearing;
  const CStationDatabase& stations = m_app.Stations();
  // No own location in use (-1) means no bearing, not the first location's.
  const std::string own = ActiveOwnCoordinates(m_app.Doc().Settings());
  // Both values are set only with a 14-character own coordinate string and a row within the
  // current results; otherwise both panels are emptied. The station's locator field is converted
  // to coordinates before distance and bearing are computed, and the result is pushed at once,
  // even during a batch.
  if (own.size() == 14 && row >= 0 && row < stations.GetResultCount()) {
    const std::string station = LocatorToCoordinates(EntryField(stations.GetResultEntry(row), field::kLocator));
    distance = GetDistance(own, station);
    bearing = GetBearing(own, station);
  }
  SetText(ctl::kDistance, distance);
  SetText(ctl::kBearing, bearing);
  Push();
}

// Only the group's visibility changes; the texts inside are kept for the next time it is shown.
void CRdsPanels::SetBearingAndDistanceShown(bool shown) {
  m_bearingGroup->setVisible(shown);
  update();
}

// ---------------------------------------------------------------- building

QLabel* CRdsPanels::AddPanel(int id, QWidget* parent) {
  // Plain-text format keeps station texts containing markup-like characters from being read as
  // rich text. The minimum height leaves room for one text line plus the sunken frame. A repeated
  // id replaces the earlier label in m_panels.
  auto* label = new QLabel(parent);
  label->setObjectName(QStringLiteral("panel%1").arg(id));
  label->setFrameShape(QFrame::StyledPanel);
  label->setFrameShadow(QFrame::Sunken);
  label->setTextFormat(Qt::PlainText);
  label->setMinimumHeight(label->fontMetrics().height() + 6);
  m_panels[id] = label;
  return label;
}

QWidget* CRdsPanels::BuildTopPanels() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

  // Row 0: PI, PTY, TP, TA, MS, the frequency, CT. Each field has a fixed
  // width, so a field that empties or a long text does not move the others.
  int col = 0;
  // Widths are set only after every field exists, because some fonts (PI, frequency, PS) are set
  // after add returns, and each width must be measured in its panel's final font. Worked case:
  // five characters at an average of 7 px give 5 * 7 + 8 = 43 px.
  std::vector<std::pair<QLabel*, int>> widths;
  // Places an optional caption at col and the panel spanning span columns after it, then moves col
  // past both; with a null caption the panel takes col itself.
  const auto add = [&](int row, const char* caption, int id, int span, int chars) {
    if (caption != nullptr) grid->addWidget(Caption(caption, box), row, col++);
    QLabel* panel = AddPanel(id, box);
    widths.emplace_back(panel, chars);
    grid->addWidget(panel, row, col, 1, span);
    col += span;
    return panel;
  };
  add(0, "PI", ctl::kPi, 1, 5)->setFont(fixed);
  add(0, "PTY", ctl::kPty, 2, 18);
  add(0, "TP", ctl::kTp, 1, 3);
  add(0, "TA", ctl::kTa, 1, 3);
  add(0, "MS", ctl::kMs, 1, 7);
  QLabel* frequency = add(0, nullptr, ctl::kFrequency, 1, 7);
  QFont big = font();
  // The frequency panel has no caption and shows 1.4 times the widget font's point size in bold;
  // the PS panel reuses that size below.
  big.setPointSizeF(big.pointSizeF() * 1.4);
  big.setBold(true);
  frequency->setFont(big);
  frequency->setAlignment(Qt::AlignCenter);
  add(0, "CT", ctl::kCt, 2, 18);

  // Row 1: PIN, DI, ECC, PS, country, "based on", language.
  col = 0;
  add(1, "PIN", ctl::kPin, 1, 9);
  add(1, "DI", ctl::kDi, 1, 5);
  add(1, "ECC", ctl::kEcc, 1, 3);
  QLabel* ps = add(1, "PS", ctl::kPs, 2, 10);
  QFont psFont = fixed;
  psFont.setPointSizeF(big.pointSizeF());
  psFont.setBold(true);
  ps->setFont(psFont);
  add(1, "Country", ctl::kCountry, 1, 22);
  add(1, "based on", ctl::kBasedOn, 1, 4);
  add(1, "Lang", ctl::kLanguage, 1, 14);

  // Widths in the panel's own font, measured once its font is set.
  for (const auto& [panel, chars] : widths) {
    panel->setFixedWidth(panel->fontMetrics().averageCharWidth() * chars + 8);
  }

  // Row 2: RT across the whole width, and the only field that a wider
  // window makes wider (the empty last column takes the room).
  grid->addWidget(Caption("RT", box), 2, 0);
  QLabel* rt = AddPanel(ctl::kRt, box);
  rt->setFont(fixed);
  rt->setMinimumWidth(rt->fontMetrics().averageCharWidth() * 64);
  // RT spans columns 1 to 15 and so covers column 15, which no field of rows 0 and 1 uses; that
  // column's stretch gives all extra window width to RT and the extra lines.
  grid->addWidget(rt, 2, 1, 1, col);
  grid->setColumnStretch(col, 1);

  // The lines of what lies beyond, hidden until the station sends it.
  int row = 3;
  // Rows 3 to 8, one for each entry in kExtraLines, start hidden. Their captions are kept in
  // m_extraCaptions so Push shows caption and panel together once a text arrives.
  for (const auto& [caption, id] : kExtraLines) {
    QLabel* label = Caption(caption, box);
    QLabel* panel = AddPanel(id, box);
    panel->setAccessibleName(QString::fromUtf8(caption));
    label->setBuddy(panel);
    grid->addWidget(label, row, 0);
    grid->addWidget(panel, row, 1, 1, col);
    label->setVisible(false);
    panel->setVisible(false);
    m_extraCaptions[id] = label;
    ++row;
  }
  return box;
}

// Lays out the AF, EON, quality and tuner columns side by side; only the EON column has stretch,
// so it takes any extra width.
QWidget* CRdsPanels::BuildMiddlePanels() {
  auto* box = new QWidget(this);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);

  // AF.
  auto* afBox = new QVBoxLayout;
  afBox->addWidget(new QLabel(QStringLiteral("AF"), box));
  m_afEdit = new QPlainTextEdit(box);
  m_afEdit->setObjectName(QStringLiteral("edit%1").arg(ctl::kAf));
  m_afEdit->setReadOnly(true);
  m_afEdit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // The AF box is capped at about 32 characters wide and 7 lines high in the fixed font.
  m_afEdit->setMaximumWidth(m_afEdit->fontMetrics().averageCharWidth() * 32);
  m_afEdit->setMaximumHeight(m_afEdit->fontMetrics().height() * 7);
  afBox->addWidget(m_afEdit);
  row->addLayout(afBox);

  // EON: the selected tuning frequency and the list.
  auto* eonBox = new QVBoxLayout;
  auto* eonHead = new QHBoxLayout;
  eonHead->addWidget(new QLabel(QStringLiteral("EON"), box));
  QLabel* eonFrequency = AddPanel(ctl::kEonFrequency, box);
  eonFrequency->setMinimumWidth(eonFrequency->fontMetrics().averageCharWidth() * 8);
  eonHead->addWidget(eonFrequency);
  eonHead->addWidget(new QLabel(QStringLiteral("MHz"), box));
  eonHead->addStretch(1);
  eonBox->addLayout(eonHead);
  m_eonList = new QTreeWidget(box);
  // The list's height cap uses the AF box's fixed-font metrics, and SetupEonList later gives the
  // list that same fixed font, so the two boxes match in height.
  m_eonList->setMaximumHeight(m_afEdit->fontMetrics().height() * 7);
  eonBox->addWidget(m_eonList);
  row->addLayout(eonBox, 1);

  // Quality: one group with the percentage alone, one with the average too.
  auto* qualityBox = new QVBoxLayout;
  // The bar, the percentage and the average are not placed in either group here;
  // ApplyQualityLayout adds them to the group the settings choose, and until then both group
  // layouts are empty.
  m_qualityBar = new QProgressBar(box);
  m_qualityBar->setObjectName(QStringLiteral("bar%1").arg(ctl::kQualityBar));
  m_qualityBar->setRange(0, 100);
  m_qualityBar->setTextVisible(false);
  m_qualityPercentBox = new QWidget(box);
  auto* percent = new QHBoxLayout(m_qualityPercentBox);
  percent->setContentsMargins(0, 0, 0, 0);
  percent->addWidget(AddPanel(ctl::kQuality, m_qualityPercentBox));
  percent->addWidget(new QLabel(QStringLiteral("%"), m_qualityPercentBox));
  m_averageBox = new QWidget(box);
  auto* average = new QHBoxLayout(m_averageBox);
  average->setContentsMargins(0, 0, 0, 0);
  average->addWidget(new QLabel(QStringLiteral("Avg"), m_averageBox));
  average->addWidget(AddPanel(ctl::kAverage, m_averageBox));
  average->addWidget(new QLabel(QStringLiteral("%"), m_averageBox));
  m_qualityGroup = new QGroupBox(QStringLiteral("RDS Qual"), box);
  m_qualityGroup->setObjectName(QStringLiteral("group%1").arg(ctl::kQualityGroup));
  m_qualityLayout = new QHBoxLayout(m_qualityGroup);
  m_qualityAvgGroup = new QGroupBox(QStringLiteral("RDS Qual"), box);
  m_qualityAvgGroup->setObjectName(QStringLiteral("group%1").arg(ctl::kQualityAvgGroup));
  m_qualityAvgLayout = new QHBoxLayout(m_qualityAvgGroup);
  qualityBox->addWidget(m_qualityGroup);
  qualityBox->addWidget(m_qualityAvgGroup);
  // The signal level label hides itself on creation and appears only once it is given a level or a
  // text.
  m_signalLevel = new CSignalLevelLabel(box);
  qualityBox->addWidget(m_signalLevel);
  // Blocks lost over the last 12 groups, once a group has been counted.
  m_blerBox = new QWidget(box);
  auto* bler = new QHBoxLayout(m_blerBox);
  bler->setContentsMargins(0, 0, 0, 0);
  bler->addWidget(new QLabel(QStringLiteral("Lost blocks"), m_blerBox));
  QLabel* blerPanel = AddPanel(ctl::kBler, m_blerBox);
  blerPanel->setAccessibleName(QStringLiteral("Lost blocks, per cent of the last 12 groups"));
  blerPanel->setMinimumWidth(blerPanel->fontMetrics().averageCharWidth() * 4);
  bler->addWidget(blerPanel);
  bler->addWidget(new QLabel(QStringLiteral("%"), m_blerBox));
  // Stays hidden until Push finds a rate text.
  m_blerBox->setVisible(false);
  qualityBox->addWidget(m_blerBox);

  // Bearing and distance, and the tuner state below the quality.
  m_bearingGroup = new QGroupBox(box);
  m_bearingGroup->setObjectName(QStringLiteral("group%1").arg(ctl::kBearingGroup));
  auto* bearing = new QGridLayout(m_bearingGroup);
  bearing->addWidget(new QLabel(QStringLiteral("Bearing:"), m_bearingGroup), 0, 0);
  bearing->addWidget(AddPanel(ctl::kBearing, m_bearingGroup), 0, 1);
  bearing->addWidget(new QLabel(QStringLiteral("°"), m_bearingGroup), 0, 2);
  bearing->addWidget(new QLabel(QStringLiteral("Distance:"), m_bearingGroup), 1, 0);
  bearing->addWidget(AddPanel(ctl::kDistance, m_bearingGroup), 1, 1);
  bearing->addWidget(new QLabel(QStringLiteral("km"), m_bearingGroup), 1, 2);
  m_panels[ctl::kBearing]->setMinimumWidth(m_panels[ctl::kBearing]->fontMetrics().averageCharWidth() * 6);
  qualityBox->addWidget(m_bearingGroup);
  qualityBox->addStretch(1);
  row->addLayout(qualityBox);

  auto* tuner = new QGridLayout;
  const std::array<std::pair<const char*, int>, 4> tunerPanels = {
      {{"Ant", ctl::kAntenna}, {"Attn", ctl::kAttenuator}, {"IF-filter", ctl::kFilter}, {"FM", ctl::kFmMode}}};
  int r = 0;
  // Four tuner rows, 0 to 3, each with a caption beside a panel at least seven characters wide;
  // the stretch on row 4 keeps them at the top.
  for (const auto& [caption, id] : tunerPanels) {
    tuner->addWidget(Caption(caption, box), r, 0);
    QLabel* panel = AddPanel(id, box);
    panel->setMinimumWidth(panel->fontMetrics().averageCharWidth() * 7);
    tuner->addWidget(panel, r, 1);
    ++r;
  }
  tuner->setRowStretch(r, 1);
  row->addLayout(tuner);
  return box;
}

// Nine columns: the seven with stored widths plus the mapped and linkage columns, which start
// hidden. Headers are clickable so the constructor's handler can cycle the frequency column. The
// last section does not stretch, so restored widths hold. The fixed font set here is the one
// RestoreColumnWidths measures its samples in.
void CRdsPanels::SetupEonList() {
  m_eonList->setObjectName(QStringLiteral("list%1").arg(ctl::kEonList));
  m_eonList->setColumnCount(9);
  m_eonList->setHeaderLabels({QStringLiteral(" Freq"), QStringLiteral("PI"), QStringLiteral("PS"),
                              QStringLiteral("PTY"), QStringLiteral("PIN"), QStringLiteral("TP"), QStringLiteral("TA"),
                              QStringLiteral("Mapped"), QStringLiteral("Linkage")});
  m_eonList->setColumnHidden(kEonMappedColumn, true);
  m_eonList->setColumnHidden(kEonLinkageColumn, true);
  m_eonList->setRootIsDecorated(false);
  m_eonList->setUniformRowHeights(true);
  m_eonList->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_eonList->setStyleSheet(QStringLiteral("QTreeWidget { background: white; }"));
  m_eonList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m_eonList->header()->setSectionsClickable(true);
  m_eonList->header()->setDefaultAlignment(Qt::AlignCenter);
  m_eonList->header()->setStretchLastSection(false);
  m_eonList->headerItem()->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
  m_eonList->setFocusPolicy(Qt::ClickFocus);
}

}  // namespace farlo
