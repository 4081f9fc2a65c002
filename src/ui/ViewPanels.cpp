// The main view's widgets, in the order and grouping of the form: the RDS
// panels on top, AF, EON and quality in the middle, the buttons, then the
// station list with the quick keys beside it.
#include <QButtonGroup>
#include <QFont>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "ui/FarloView.h"
#include "ui/SignalLevelLabel.h"
#include "ui/StationListModel.h"
#include "ui/StretchColumn.h"

namespace farlo {

namespace {

// Captions are right-aligned and vertically centred, so each one sits flush against the field to
// its right.
QLabel* Caption(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace

// Makes a sunken plain-text label named "panel<id>" and records it in m_panels under its control
// identifier, so it can be found by id; a second panel with the same id would replace the first in
// the map.
QLabel* CFarloView::AddPanel(int id, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QStringLiteral("panel%1").arg(id));
  label->setFrameShape(QFrame::StyledPanel);
  label->setFrameShadow(QFrame::Sunken);
  label->setTextFormat(Qt::PlainText);
  // The minimum height comes from the font the label has at this point; a font set later, as for
  // PS and the frequency, does not change it.
  label->setMinimumHeight(label->fontMetrics().height() + 6);
  m_panels[id] = label;
  return label;
}

QWidget* CFarloView::BuildTopPanels() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

  // Row 0: PI, PTY, TP, TA, MS, the frequency, CT. Each field has a fixed
  // width, so a field that empties or a long text does not move the others.
  int col = 0;
  // Pairs of panel and width in characters, applied only after every panel's font is set.
  std::vector<std::pair<QLabel*, int>> widths;
  // Puts an optional caption at col, then the panel spanning span columns, and moves col past
  // both. Row 0 traced: PI caption 0, panel 1; PTY 2, panel 3-4; TP 5-6; TA 7-8; MS 9-10;
  // frequency at 11 with no caption; CT caption 12, panel 13-14. This leaves col at 15, and row 1
  // also ends at 15.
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
  // The frequency gets the view font at 1.4 times its point size, in bold, so a 10-point font
  // becomes 14 points.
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
  // PS uses the fixed-width family at the frequency's enlarged size, in bold.
  QFont psFont = fixed;
  psFont.setPointSizeF(big.pointSizeF());
  psFont.setBold(true);
  ps->setFont(psFont);
  add(1, "Country", ctl::kCountry, 1, 22);
  add(1, "based on", ctl::kBasedOn, 1, 4);
  add(1, "Lang", ctl::kLanguage, 1, 14);

  // Widths in the panel's own font, measured once its font is set.
  for (const auto& [panel, chars] : widths) {
    // Each width is measured with the panel's final font, so PS's ten characters are ten of its
    // larger bold characters. With an average width of 7 pixels, PI's 5 characters give 7 × 5 + 8
    // = 43 pixels.
    panel->setFixedWidth(panel->fontMetrics().averageCharWidth() * chars + 8);
  }

  // Row 2: RT across the whole width, and the only field that a wider
  // window makes wider (the empty last column takes the room).
  grid->addWidget(Caption("RT", box), 2, 0);
  // RT is registered like the other panels but left out of widths, so it gets a minimum of 64
  // fixed-width characters and no maximum.
  QLabel* rt = AddPanel(ctl::kRt, box);
  rt->setFont(fixed);
  rt->setMinimumWidth(rt->fontMetrics().averageCharWidth() * 64);
  // col is 15 here, so RT spans columns 1 to 15. Column 15 holds nothing in rows 0 and 1, so its
  // stretch factor hands all spare width to RT.
  grid->addWidget(rt, 2, 1, 1, col);
  grid->setColumnStretch(col, 1);
  return box;
}

// AF, EON, quality with bearing, and the tuner panels sit left to right in one row; only the EON
// column has a stretch factor.
QWidget* CFarloView::BuildMiddlePanels() {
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
  // The AF box is capped at 32 average characters wide and seven text lines high.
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
  // Capped with the AF box's fixed-font line height, so both lists stop at the same height of
  // seven lines.
  m_eonList->setMaximumHeight(m_afEdit->fontMetrics().height() * 7);
  eonBox->addWidget(m_eonList);
  row->addLayout(eonBox, 1);

  // Quality: one group with the percentage alone, one with the average too.
  auto* qualityBox = new QVBoxLayout;
  m_qualityBar = new QProgressBar(box);
  m_qualityBar->setObjectName(QStringLiteral("bar%1").arg(ctl::kQualityBar));
  m_qualityBar->setRange(0, 100);
  m_qualityBar->setTextVisible(false);
  // m_qualityPercentBox and m_averageBox are children of box but are put in no layout here. The
  // two quality groups get layouts of their own but no widgets, and the progress bar is likewise
  // placed in no layout.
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
  m_signalLevel = new CSignalLevelLabel(box);
  qualityBox->addWidget(m_signalLevel);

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
  // Looks up the bearing panel through m_panels, which AddPanel filled just above, and allows it
  // six average characters.
  m_panels[ctl::kBearing]->setMinimumWidth(m_panels[ctl::kBearing]->fontMetrics().averageCharWidth() * 6);
  qualityBox->addWidget(m_bearingGroup);
  qualityBox->addStretch(1);
  row->addLayout(qualityBox);

  // Four caption-and-panel rows. The loop leaves r at 4, and the stretch on that row keeps the
  // four rows packed at the top.
  auto* tuner = new QGridLayout;
  const std::array<std::pair<const char*, int>, 4> tunerPanels = {
      {{"Ant", ctl::kAntenna}, {"Attn", ctl::kAttenuator}, {"IF-filter", ctl::kFilter}, {"FM", ctl::kFmMode}}};
  int r = 0;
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

// Five command buttons, two hidden notes markers, a stretch, then seven area radio buttons at the
// right.
QWidget* CFarloView::BuildButtonRow() {
  auto* box = new QWidget(this);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  const auto button = [&](const char* text, int id) {
    auto* b = new QPushButton(QString::fromLatin1(text), box);
    b->setObjectName(QStringLiteral("button%1").arg(id));
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
  };
  m_clearRds = button("Clear RDS", ctl::kClearRds);
  m_findStn = button("Find Stn", ctl::kFindStn);
  m_findAfs = button("Find AFs", ctl::kFindAfs);
  m_freq = button("Freq", ctl::kFreq);
  m_notes = button("Notes", ctl::kNotes);
  m_notes->setEnabled(false);  // until the commands are bound
  // The markers are registered panels with their frame removed and fixed red text. Both start
  // hidden, so they take no room in the row until shown.
  for (int id : {ctl::kNotesMarker1, ctl::kNotesMarker2}) {
    QLabel* marker = AddPanel(id, box);
    marker->setFrameShape(QFrame::NoFrame);
    marker->setText(QStringLiteral("*****"));
    marker->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    marker->hide();
    row->addWidget(marker);
  }
  row->addStretch(1);

  m_areaButtons = new QButtonGroup(box);
  const std::array<const char*, 7> areas = {"1 sqr", "9 sqrs", "25 sqrs", "49 sqrs", "81 sqrs", "121 sqrs", "Map"};
  for (int i = 0; i < 7; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(areas[static_cast<std::size_t>(i)]), box);
    radio->setObjectName(QStringLiteral("radio%1").arg(ctl::kArea0 + i));
    // The group id is the offset from ctl::kArea0, so the same index names the radio. For example,
    // "Map" is i = 6, so it gets id 6 and object name "radio1126", which equals ctl::kMap.
    m_areaButtons->addButton(radio, i);
    row->addWidget(radio);
  }
  return box;
}

QWidget* CFarloView::BuildQuickKeys() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(2);
  // Every key is as wide as "WWW" in the view font, plus 10 pixels.
  const int width = fontMetrics().horizontalAdvance(QStringLiteral("WWW")) + 10;
  for (int k = 0; k < ctl::kQuickKeyCount; ++k) {
    auto* b = new QPushButton(box);
    b->setObjectName(QStringLiteral("button%1").arg(ctl::kQuickKey0 + k));
    b->setAutoDefault(false);
    // A key never takes focus, so clicking it leaves the focus where it was, such as on the
    // station list.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedWidth(width);
    // Key k goes to row k / 5, column k % 5; for example, key 7 lands in row 1, column 2, and the
    // 60 keys fill rows 0 to 11.
    grid->addWidget(b, k / 5, k % 5);
    m_quickKeys[static_cast<std::size_t>(k)] = b;
    // k is captured by value, so each button reports its own index, from 0 to 59.
    connect(b, &QPushButton::clicked, this, [this, k] { OnQuickKey(k); });
  }
  // The power filter's range below the quick keys: their column is wider
  // than any range, so showing it never widens the window (whose width is
  // stored at the end of the run).
  m_powerLabel = new QLabel(box);
  m_powerLabel->setObjectName(QStringLiteral("powerFilterLabel"));
  m_powerLabel->setAccessibleName(QStringLiteral("Power filter"));
  m_powerLabel->setTextFormat(Qt::PlainText);
  m_powerLabel->setAlignment(Qt::AlignCenter);
  // The Ignored horizontal policy makes the layout disregard the label's own width hint, so a long
  // range is cut off rather than widening the column.
  m_powerLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // The label takes row 12 (60 / 5) across all five columns. Row 13 takes the spare height, so the
  // keys stay at the top.
  grid->addWidget(m_powerLabel, ctl::kQuickKeyCount / 5, 0, 1, 5);
  grid->setRowStretch(ctl::kQuickKeyCount / 5 + 1, 1);
  return box;
}

// Stacks the top, middle and button rows, then the station list beside the quick keys. The lower
// row's stretch factor gives it all the extra height.
void CFarloView::BuildPanels() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(BuildTopPanels());
  layout->addWidget(BuildMiddlePanels());
  layout->addWidget(BuildButtonRow());

  auto* lower = new QHBoxLayout;
  m_stationList = new QTableView(this);
  m_stationList->setObjectName(QStringLiteral("list%1").arg(ctl::kStationList));
  lower->addWidget(m_stationList, 1);
  lower->addWidget(BuildQuickKeys());
  layout->addLayout(lower, 1);

  // Both setups use widgets made above (m_stationList here, m_eonList in BuildMiddlePanels), so
  // they run last.
  SetupStationList();
  SetupEonList();
}

void CFarloView::SetupStationList() {
  // Uses m_model, which must already exist when this runs.
  m_stationList->setModel(m_model);
  m_stationList->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_stationList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_stationList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_stationList->setShowGrid(false);
  m_stationList->setWordWrap(false);
  // A right click emits customContextMenuRequested instead of opening a built-in menu.
  m_stationList->setContextMenuPolicy(Qt::CustomContextMenu);
  m_stationList->setStyleSheet(QStringLiteral("QTableView { background: white; }"));
  m_stationList->verticalHeader()->hide();
  // Fixed row heights: the view never measures rows, so any count is instant.
  m_stationList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_stationList->verticalHeader()->setDefaultSectionSize(m_stationList->fontMetrics().height() + 4);
  m_stationList->horizontalHeader()->setSectionsClickable(true);
  m_stationList->horizontalHeader()->setHighlightSections(false);
  m_stationList->horizontalHeader()->setStretchLastSection(false);
  // The view's eventFilter sees the list's events before the list does; the EON list below is
  // filtered the same way.
  m_stationList->installEventFilter(this);
  // A wider window widens the station text, not the codes beside it.
  m_stationStretch = new CStretchColumn(m_stationList, 4);
}

// Seven columns, one for each header label. The first header, " Freq", is right-aligned, while the
// others are centred by the default alignment.
void CFarloView::SetupEonList() {
  m_eonList->setObjectName(QStringLiteral("list%1").arg(ctl::kEonList));
  m_eonList->setColumnCount(7);
  m_eonList->setHeaderLabels({QStringLiteral(" Freq"), QStringLiteral("PI"), QStringLiteral("PS"),
                              QStringLiteral("PTY"), QStringLiteral("PIN"), QStringLiteral("TP"),
                              QStringLiteral("TA")});
  m_eonList->setRootIsDecorated(false);
  // Uniform row heights let the tree size every row from the first one instead of measuring each
  // row.
  m_eonList->setUniformRowHeights(true);
  m_eonList->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_eonList->setStyleSheet(QStringLiteral("QTreeWidget { background: white; }"));
  m_eonList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m_eonList->header()->setSectionsClickable(true);
  m_eonList->header()->setDefaultAlignment(Qt::AlignCenter);
  m_eonList->header()->setStretchLastSection(false);
  m_eonList->headerItem()->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
  // The EON list takes focus from a click but not from Tab.
  m_eonList->setFocusPolicy(Qt::ClickFocus);
  m_eonList->installEventFilter(this);
}

}  // namespace farlo
