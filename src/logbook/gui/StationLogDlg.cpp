/*
 * Shows a CStationLog as a table through a CStationLogModel that reads the log's rows when asked
 * and holds no copy of them. Callers call SetFiles and then Load. Each change to the rows (load,
 * sort, edit, delete) runs inside a model call that tells the view before and after it. The day
 * files are written only from accept, through RewriteDayFiles, and only when the log reports
 * changes; reject asks before discarding them. done stores the column widths however the window
 * closes.
 */
#include "logbook/gui/StationLogDlg.h"

#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "common/ProgramFolder.h"
#include "config/Config.h"
#include "config/SettingIds.h"
#include "config/SetupRules.h"
#include "logbook/gui/LogbookUi.h"
#include "logbook/gui/StationLogEditDlg.h"
#include "logbook/gui/StationLogModel.h"
#include "platform/QtSelection.h"
#include "platform/QtText.h"
#include "ui/MainWindowHost.h"
#include "ui/Prompts.h"
#include "ui/ProgressDlg.h"

namespace farlo {

namespace {

// The print header names the own location, or says there is none in use.
LogSummaryOwner SummaryOwner(const DocumentSettings& s) {
  // With no active own location, the header uses the unknown text and empty coordinates.
  const OwnLocation* own = ActiveOwnLocation(s);
  if (own == nullptr) return LogSummaryOwner{kOwnLocationUnknownText, {}};
  return LogSummaryOwner{own->description, own->coordinates};
}

}  // namespace

CStationLogDlg::CStationLogDlg(const WindowContext& context, IMainWindowHost& host, QWidget* parent)
    : QDialog(parent), m_context(context), m_host(host) {
  setObjectName(QStringLiteral("StationLogDlg"));
  setWindowTitle(QStringLiteral("Station Log"));
  // The model keeps a reference to m_log, so every later change to m_log must go through one of
  // the model's wrapping calls.
  m_model = new CStationLogModel(m_log, this);

  m_table = new QTableView(this);
  m_table->setObjectName(QStringLiteral("logList"));
  m_table->setAccessibleName(QStringLiteral("Loggings"));
  m_table->setModel(m_model);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setWordWrap(false);
  m_table->verticalHeader()->hide();
  // Every row is one text line: a fixed height lets the view skip measuring
  // the rows, which matters with a season's worth of loggings.
  m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // One font line plus 4 pixels per row; a 16-pixel font gives 20-pixel rows.
  m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
  m_table->horizontalHeader()->setSectionsClickable(true);
  m_table->horizontalHeader()->setHighlightSections(false);
  m_table->setContextMenuPolicy(Qt::CustomContextMenu);
  // Delete, Return/Enter and the Menu key on the table are handled in eventFilter.
  m_table->installEventFilter(this);
  // The widths come from the StationLogLbCols setting, and done writes them back to it.
  ApplyColumnWidths(*m_table->horizontalHeader(),
                    StationLogColumnWidths(m_context.config.ReadStringSetting(setting::StationLogLbCols)));

  // Queued: the sort resets the model, which must not happen inside the
  // header's own mouse handling.
  connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, &CStationLogDlg::SortBy,
          Qt::QueuedConnection);
  // EditRow itself refuses a row outside the log, so a stale index does no harm.
  connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { EditRow(index.row()); });
  connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // With nothing selected, no menu opens.
    if (SelectedRows().empty()) return;
    ContextMenu()->popup(m_table->viewport()->mapToGlobal(pos));
  });

  m_count = new QLabel(QStringLiteral("0"), this);
  m_count->setObjectName(QStringLiteral("count"));
  m_count->setAccessibleName(QStringLiteral("Number of loggings"));
  auto* loggings = new QLabel(QStringLiteral("loggings"), this);
  m_print = new QPushButton(QStringLiteral("Print to file"), this);
  m_print->setObjectName(QStringLiteral("printButton"));
  m_map = new QPushButton(QStringLiteral("Map"), this);
  m_map->setObjectName(QStringLiteral("mapButton"));
  // Without this, a focused push button in a dialog can take the Enter key instead of OK.
  m_map->setAutoDefault(false);
  m_print->setAutoDefault(false);
  connect(m_print, &QPushButton::clicked, this, &CStationLogDlg::PrintToFile);
  connect(m_map, &QPushButton::clicked, this, &CStationLogDlg::ShowMap);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("buttons"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* row = new QHBoxLayout;
  row->addWidget(m_count);
  row->addWidget(loggings);
  row->addStretch();
  row->addWidget(m_print);
  row->addWidget(m_map);
  row->addWidget(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_table);
  layout->addLayout(row);
  resize(1000, 520);
  FitWidthToColumns(*this, *m_table, *m_table->horizontalHeader());
  // On the still-empty log, this leaves Print and Map disabled until Load brings rows.
  RefreshCount();
}

void CStationLogDlg::SetFiles(const std::vector<std::filesystem::path>& paths, CStationLog::Opening mode) {
  // Only records the files and mode; nothing is read until Load.
  m_log.SetFiles(paths, mode);
}

StationLookup CStationLogDlg::Lookup() const {
  // Built fresh on each call, so loads and edits use the own coordinates of the current settings.
  return StationLookup{&m_context.stations, ActiveOwnCoordinates(m_context.settings)};
}

void CStationLogDlg::Load() {
  const StationLookup lookup = Lookup();
  const int files = static_cast<int>(m_log.Files().size());
  std::unique_ptr<CProgressDlg> progress;
  // The progress window appears only from kLogProgressFromFiles files on. Begin may return
  // nothing, so every use checks the pointer.
  if (files >= static_cast<int>(kLogProgressFromFiles)) {
    progress = CProgressDlg::Begin(parentWidget(), QStringLiteral("Station Log"), files);
    if (progress) progress->SetLine(1, QStringLiteral("Loading data"));
  }
  // The whole load runs between the model's begin and end reset, so the view fetches the new rows
  // only once they are all in.
  m_model->Reset([&] {
    m_log.Load(lookup, [&](int done, int /*total*/) {
      if (progress) progress->SetDone(done);
    });
  });
  // The progress window closes before any problem message, so it cannot cover the message.
  progress.reset();
  RefreshCount();
  if (!m_log.Problems().empty()) {
    // Up to 512 files: the first reasons, and how many more there are.
    constexpr std::size_t kShown = 20;
    QStringList problems;
    // With 25 problems, the message lists the first 20 and then "(5 more)".
    for (std::size_t i = 0; i < m_log.Problems().size() && i < kShown; ++i) problems << FromCp1252(m_log.Problems()[i]);
    if (m_log.Problems().size() > kShown) problems << QStringLiteral("(%1 more)").arg(m_log.Problems().size() - kShown);
    m_host.Prompts().Message(this, QString::fromLatin1(kLogFilesNotShown).arg(problems.join(QLatin1Char('\n'))));
  }
  // A window opened for today scrolls to its last row.
  if (m_log.Mode() == CStationLog::Opening::kToday && m_log.HasRows()) {
    m_table->scrollTo(m_model->index(m_log.RowCount() - 1, 0));
  }
}

QString CStationLogDlg::CountText() const { return m_count->text(); }

void CStationLogDlg::RefreshCount() {
  m_count->setText(FromCp1252(m_log.CountText()));
  m_print->setEnabled(m_log.HasRows());
  m_map->setEnabled(m_log.HasRows());
}

std::vector<int> CStationLogDlg::SelectedRows() const { return farlo::SelectedRows(*m_table->selectionModel()); }

// Runs queued after a header click, through Reorder, so the view keeps its columns and redraws in
// the new order.
void CStationLogDlg::SortBy(int column) {
  // The sort replaces the rows, so the selection would point at others.
  m_table->clearSelection();
  m_model->Reorder([&] { m_log.Sort(column); });
}

bool CStationLogDlg::EditRow(int row) {
  if (row < 0 || row >= m_log.RowCount()) return false;
  // A row whose line was cut when read is refused with the byte limit, so the edit dialog never
  // sees only part of a line.
  if (m_log.RowCut(row)) {
    m_host.Prompts().Message(this, QString::fromLatin1(kLogRowCut).arg(kMaxLogLineBytes));
    return false;
  }
  // The window's rows carry no mismatch to confirm.
  CStationLogEditDlg dlg(m_log.FullEntryLine(row), 0, true, m_host.Prompts(), this);
  if (m_host.Prompts().RunModal(dlg) != QDialog::Accepted) return false;
  // The edited line is applied with the current lookup, and then only that row is repainted.
  m_log.EditRow(row, dlg.GetEditLine(), Lookup());
  m_model->RowChanged(row);
  return true;
}

void CStationLogDlg::DeleteSelected() {
  const std::vector<int> rows = SelectedRows();
  // Empty selection: no question is asked.
  if (rows.empty()) return;
  // No is the default answer, so pressing Enter on the question keeps the rows.
  if (!m_host.Prompts().Question(this, FromCp1252(kDeleteQuestion), DefaultAnswer::kNo)) return;
  // The selection is cleared before removal, because removing rows shifts the ones after them.
  m_table->clearSelection();
  m_model->Remove(rows, [this](const std::vector<int>& some) { m_log.DeleteRows(some); });
  RefreshCount();
}

void CStationLogDlg::PrintToFile() {
  const LogSummaryWrite result = m_log.WriteSummary(m_context.folder, SummaryOwner(m_context.settings));
  // A message appears only when the summary was written.
  if (result.written) m_host.Prompts().Message(this, FromCp1252(result.message));
}

void CStationLogDlg::ShowMap() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) {
    m_host.Prompts().Message(this, FromCp1252(kNoSelectedItems));
    return;
  }
  std::vector<MapEntry> entries;
  // Each logged area of the selected rows becomes one map entry with its logging count.
  for (const auto& [locator, count] : m_log.AreaTable(rows)) entries.push_back(MapEntry{count, locator});
  m_host.OpenMap(MapMode::kLoggingCount, entries, this);
}

QMenu* CStationLogDlg::ContextMenu() {
  // A new menu is built on each call and deletes itself when closed, so its enabled states match
  // the selection at that moment.
  auto* menu = new QMenu(QStringLiteral("Station Log"), this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const std::vector<int> rows = SelectedRows();
  QAction* edit = menu->addAction(QStringLiteral("&Edit"));
  edit->setEnabled(rows.size() == 1);
  connect(edit, &QAction::triggered, this, [this] {
    // The selection is read again when the action fires, not taken from when the menu was built.
    const std::vector<int> selected = SelectedRows();
    if (selected.size() == 1) EditRow(selected.front());
  });
  QAction* remove = menu->addAction(QStringLiteral("&Delete"));
  remove->setEnabled(!rows.empty());
  connect(remove, &QAction::triggered, this, &CStationLogDlg::DeleteSelected);
  return menu;
}

// All three keys are consumed even when they do nothing, so Return on the table never reaches the
// dialog's OK button.
bool CStationLogDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_table && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete) {
      DeleteSelected();
      return true;
    }
    // Only an unmodified Return or Enter edits, and only with exactly one row selected.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
      const std::vector<int> rows = SelectedRows();
      if (rows.size() == 1) EditRow(rows.front());
      return true;
    }
    if (key->key() == Qt::Key_Menu) {
      // A key has no pointer position, so the menu opens 8 pixels into the table's viewport.
      if (!SelectedRows().empty()) ContextMenu()->popup(m_table->viewport()->mapToGlobal(QPoint(8, 8)));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CStationLogDlg::accept() {
  // With no changes, the window closes without writing anything.
  if (m_log.Changed()) {
    const RewriteResult result = m_log.RewriteDayFiles();
    if (!result.Ok()) {
      // Nothing was deleted and the files that failed are as they were; the
      // window stays, so the listener can try again or discard.
      QStringList names;
      for (std::size_t i = 0; i < result.failed.size(); ++i) {
        QString name = QString::fromStdU16String(result.failed[i].filename().u16string());
        // reasons can be shorter than failed; a file without a reason is listed by name alone.
        if (i < result.reasons.size()) name += QStringLiteral(": ") + FromCp1252(result.reasons[i]);
        names << name;
      }
      m_host.Prompts().Message(this, QString::fromLatin1(kLogRewriteFailed).arg(names.join(QLatin1Char('\n'))));
      return;
    }
  }
  QDialog::accept();
}

void CStationLogDlg::reject() {
  // Closing without changes asks nothing; with changes, No (the default) keeps the window open.
  if (m_log.Changed() &&
      !m_host.Prompts().Question(this, QString::fromLatin1(kDiscardLogChanges), DefaultAnswer::kNo)) {
    return;
  }
  QDialog::reject();
}

void CStationLogDlg::done(int result) {
  // accept and reject both end here, so the widths are stored on every close.
  StoreColumnWidths(*m_table->horizontalHeader(), m_context.config, setting::StationLogLbCols);
  QDialog::done(result);
}

}  // namespace farlo
