/*
 * Shows the countries of the active list in a sortable table and lets the user pick one whose
 * station list the caller should open. The constructor builds the rows once from the database into
 * m_rows. A header click re-sorts m_rows, and Fill rebuilds the tree from them while keeping the
 * selected country. Open refuses countries that have no stations, records the chosen code and
 * accepts. done stores the column widths on every close.
 */
#include "stations/gui/CountryInfoDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

#include "config/Config.h"
#include "config/SettingFormats.h"
#include "config/SettingIds.h"
#include "platform/QtText.h"
#include "ui/Prompts.h"

namespace farlo {

namespace {
// One header per column, in column order. The table size ties the count to kCountryInfoColumns.
constexpr const char* kTitles[kCountryInfoColumns] = {"Abbr", "Country", "PI", "ECC", "Lines"};
}  // namespace

CCountryInfoDlg::CCountryInfoDlg(const CStationDatabase& db, CConfig& config, IPrompts& prompts, QWidget* parent)
    : QDialog(parent),
      m_prompts(prompts),
      m_db(db),
      m_config(config),
      m_list(new QTreeWidget(this)),
      m_lines(new QLabel(this)),
      m_lists(new QLabel(this)) {
  setObjectName(QStringLiteral("countryInfoDlg"));
  setWindowTitle(QStringLiteral("Country Info"));
  setAccessibleName(windowTitle());

  m_list->setObjectName(QStringLiteral("listCountries"));
  m_list->setAccessibleName(QStringLiteral("Countries"));
  m_list->setRootIsDecorated(false);
  m_list->setUniformRowHeights(true);
  m_list->setAllColumnsShowFocus(true);
  m_list->setColumnCount(kCountryInfoColumns);
  QStringList titles;
  for (const char* t : kTitles) titles << QString::fromLatin1(t);
  m_list->setHeaderLabels(titles);
  m_list->header()->setSectionsClickable(true);
  m_list->header()->setStretchLastSection(false);
  const std::vector<int> widths =
      ParseColumnWidths(config.ReadStringSetting(setting::CountryInfoLbCols), kCountryInfoColumns);
  // Only the widths that were parsed are applied, so any columns past that count keep their
  // default width.
  for (std::size_t i = 0; i < widths.size(); ++i) m_list->setColumnWidth(static_cast<int>(i), widths[i]);
  m_list->setMinimumSize(380, 320);

  const CountryInfo info = BuildCountryInfo(db);
  // The rows are kept as a copy so that each sort can reorder them and Fill can rebuild the tree
  // from that order.
  m_rows = info.lines;
  m_lines->setObjectName(QStringLiteral("textLines"));
  m_lists->setObjectName(QStringLiteral("textLists"));
  m_lines->setText(FromCp1252(CountryInfoCountText(info.totalLines)));
  m_lists->setText(FromCp1252(CountryInfoCountText(info.lists)));
  // At this point no item is current, so Fill has no selection to restore. The first row is
  // selected on the next line instead.
  SortBy(countryinfo::kCode);
  if (m_list->topLevelItemCount() > 0) m_list->setCurrentItem(m_list->topLevelItem(0));

  // sectionClicked passes every column, including Lines; SortBy drops the ones it cannot sort.
  connect(m_list->header(), &QHeaderView::sectionClicked, this, &CCountryInfoDlg::SortBy);
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { Open(item); });
  // Enter on a line does what a double click does.
  connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { Open(item); });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->addWidget(m_list, 0, 0, 1, 4);
  grid->addWidget(m_lines, 1, 0, Qt::AlignRight);
  grid->addWidget(new QLabel(QStringLiteral("lines"), this), 1, 1);
  grid->addWidget(m_lists, 1, 2, Qt::AlignRight);
  grid->addWidget(new QLabel(QStringLiteral("lists"), this), 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Doubleclick line to open the list"), this), 2, 0, 1, 4);
  grid->addWidget(buttons, 3, 0, 1, 4);
  m_list->setFocus();
}

void CCountryInfoDlg::SortBy(int column) {
  // Only columns kCode through kEcc sort. Any other index, such as Lines, leaves the order and the
  // tree unchanged.
  if (column < countryinfo::kCode || column > countryinfo::kEcc) return;
  SortCountryInfo(m_rows, column);
  Fill();
}

void CCountryInfoDlg::Fill() {
  QString selected;
  // The selection is remembered by country code rather than by row, because sorting moves the
  // rows.
  if (QTreeWidgetItem* current = m_list->currentItem()) selected = current->text(countryinfo::kCode);
  m_list->clear();
  QTreeWidgetItem* again = nullptr;
  for (const CountryInfoLine& row : m_rows) {
    auto* item = new QTreeWidgetItem(m_list);
    for (int c = 0; c < kCountryInfoColumns; ++c) item->setText(c, FromCp1252(row.Text(c)));
    // Lines holds a count, so it is right-aligned to line up its digits.
    item->setTextAlignment(countryinfo::kLines, Qt::AlignRight | Qt::AlignVCenter);
    // If codes repeat, the last matching row wins. An empty code means nothing was selected.
    if (!selected.isEmpty() && item->text(countryinfo::kCode) == selected) again = item;
  }
  if (again != nullptr) {
    m_list->setCurrentItem(again);
    m_list->scrollToItem(again);
  }
}

void CCountryInfoDlg::Open(QTreeWidgetItem* item) {
  // A double click also activates the line: one opening is enough.
  if (item == nullptr || !m_chosen.empty()) return;
  // Only the code column identifies the country, whatever the other columns show.
  const std::string code = ToCp1252(item->text(countryinfo::kCode));
  // A country without stations has nothing to show: say why, and let the
  // listener choose another.
  const std::string missing = CountryListMissingText(m_db, code);
  if (!missing.empty()) {
    m_prompts.Message(this, FromCp1252(missing));
    return;
  }
  // Setting m_chosen before accept also makes the second signal from the same double click return
  // early.
  m_chosen = code;
  accept();
}

// Every close path, including the Close button, reject and accept, ends here. This means the
// widths are saved whether or not a country was chosen.
void CCountryInfoDlg::done(int result) {
  std::vector<int> widths;
  for (int i = 0; i < kCountryInfoColumns; ++i) widths.push_back(m_list->columnWidth(i));
  const std::string text = FormatColumnWidths(widths);
  // The setting is rewritten only when the formatted widths differ from what is stored.
  if (text != m_config.ReadStringSetting(setting::CountryInfoLbCols)) {
    m_config.WriteStringSetting(setting::CountryInfoLbCols, text);
  }
  QDialog::done(result);
}

}  // namespace farlo
