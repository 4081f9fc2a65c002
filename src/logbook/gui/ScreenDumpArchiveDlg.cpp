/*
 * Lists the dump archive in a multi-select tree whose items match m_rows, the rows from
 * CDumpArchive, index for index. Fill rebuilds both in the chosen sort column. Rename and
 * DeleteSelected patch rows in place, while Refresh and a successful Fix frequency refill. Show
 * records the chosen row's path in m_chosen before accepting, and done writes the sort column and
 * column widths back to the settings.
 */
#include "logbook/gui/ScreenDumpArchiveDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "config/Config.h"
#include "config/SettingFormats.h"
#include "config/SettingIds.h"
#include "logbook/ScreenDump.h"
#include "logbook/gui/LogbookUi.h"
#include "logbook/gui/RenameDumpDlg.h"
#include "platform/QtSelection.h"
#include "platform/QtText.h"
#include "tuner/gui/FixFrequencyDlg.h"
#include "ui/MainWindowHost.h"
#include "ui/Prompts.h"

namespace farlo {

namespace {

// One alignment per column, in caption order; used for the header and again for every row.
constexpr Qt::Alignment kAlign[kArchiveColumnCount] = {Qt::AlignRight, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignLeft,
                                                       Qt::AlignHCenter};

}  // namespace

CScreenDumpArchiveDlg::CScreenDumpArchiveDlg(const WindowContext& context, IPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_context(context), m_archive(context.screenDump.Archive()) {
  setObjectName(QStringLiteral("ScreenDumpArchiveDlg"));
  setWindowTitle(QStringLiteral("Archived Screen Dumps"));

  m_list = new QTreeWidget(this);
  m_list->setObjectName(QStringLiteral("dumpList"));
  m_list->setAccessibleName(QStringLiteral("Screen Dumps"));
  m_list->setRootIsDecorated(false);
  m_list->setUniformRowHeights(true);
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setContextMenuPolicy(Qt::CustomContextMenu);
  QStringList captions;
  for (std::string_view c : kArchiveColumnCaptions)
    captions << QString::fromLatin1(c.data(), static_cast<int>(c.size()));
  m_list->setHeaderLabels(captions);
  for (int i = 0; i < kArchiveColumnCount; ++i) m_list->headerItem()->setTextAlignment(i, kAlign[i]);
  m_list->header()->setSectionsClickable(true);
  ApplyColumnWidths(
      *m_list->header(),
      ParseColumnWidths(m_context.config.ReadStringSetting(setting::ScreenDumpArchiveCols), kArchiveColumnCount));
  // The filter sees the list's key presses before the tree handles them; see eventFilter.
  m_list->installEventFilter(this);
  // Queued: refilling the list must not happen inside the header's own
  // mouse handling.
  connect(m_list->header(), &QHeaderView::sectionClicked, this, &CScreenDumpArchiveDlg::SortBy, Qt::QueuedConnection);
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { Show(); });
  connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    if (SelectedRows().empty()) return;
    ContextMenu()->popup(m_list->viewport()->mapToGlobal(pos));
  });

  m_count = new QLabel(this);
  m_count->setObjectName(QStringLiteral("count"));
  auto* hint = new QLabel(QStringLiteral("Doubleclick line to open the Screen Dump"), this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addWidget(m_count);
  row->addStretch();
  row->addWidget(hint);
  row->addStretch();
  row->addWidget(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list);
  layout->addLayout(row);
  resize(620, 420);
  FitWidthToColumns(*this, *m_list, *m_list->header());

  // A stored sort column out of range is clamped, so -3 becomes 0.
  m_sortColumn = std::clamp(m_context.config.ReadIntSetting(setting::SortBy), 0, kArchiveColumnCount - 1);
  Fill();
}

QString CScreenDumpArchiveDlg::CountText() const { return m_count->text(); }

void CScreenDumpArchiveDlg::Fill() {
  // The archive returns the rows already ordered by m_sortColumn, and they are added in that
  // order, so item i always shows m_rows[i].
  m_rows = m_archive.Rows(m_sortColumn);
  m_list->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<int>(m_rows.size()));
  for (const DumpArchiveRow& r : m_rows) {
    auto* item = new QTreeWidgetItem(QStringList{FromCp1252(r.pi), FromCp1252(r.nameText), FromCp1252(r.frequency),
                                                 FromCp1252(r.folder), FromCp1252(r.dateText)});
    for (int i = 0; i < kArchiveColumnCount; ++i) item->setTextAlignment(i, kAlign[i] | Qt::AlignVCenter);
    items << item;
  }
  m_list->addTopLevelItems(items);
  m_count->setText(FromCp1252(CDumpArchive::CountText(m_rows.size())));
  // NoUpdate makes the first row current without selecting it; Show and the menu still need a
  // selection.
  if (!m_rows.empty()) m_list->setCurrentItem(m_list->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
}

void CScreenDumpArchiveDlg::SortBy(int column) {
  // Indexes outside the columns are ignored; a click refills even when the column is already the
  // sort column.
  if (column < 0 || column >= kArchiveColumnCount) return;
  m_sortColumn = column;
  Fill();
}

std::vector<int> CScreenDumpArchiveDlg::SelectedRows() const { return farlo::SelectedRows(*m_list->selectionModel()); }

const DumpArchiveRow* CScreenDumpArchiveDlg::FirstSelected() const {
  const std::vector<int> rows = SelectedRows();
  // Takes the first index SelectedRows returns, and checks that it lies inside m_rows.
  if (rows.empty() || rows.front() < 0 || rows.front() >= static_cast<int>(m_rows.size())) return nullptr;
  return &m_rows[static_cast<std::size_t>(rows.front())];
}

void CScreenDumpArchiveDlg::Show() {
  const DumpArchiveRow* row = FirstSelected();
  // A row without a path cannot be shown, so the window stays open.
  if (row == nullptr || row->path.empty()) return;
  m_chosen = row->path;
  accept();
}

void CScreenDumpArchiveDlg::Rename() {
  const DumpArchiveRow* row = FirstSelected();
  if (row == nullptr) return;
  // Index and path are taken by value because row points into m_rows.
  const int index = static_cast<int>(row - m_rows.data());
  const std::filesystem::path path = row->path;
  CRenameDumpDlg dlg(row->nameText, m_prompts, this);
  RenameResult result;
  // The rename is tried on OK, so a refused name keeps the dialog open with
  // the text typed, and the reason is shown.
  dlg.SetRename([&](const std::string& text) {
    result = m_archive.Rename(path, text);
    switch (result.status) {
      case RenameStatus::kRenamed:
      case RenameStatus::kUnchanged:
        return QString();
      case RenameStatus::kInvalidName:
        // An empty archive message falls back to the fixed texts from the header.
        return result.message.empty() ? QString::fromLatin1(kInvalidDumpName) : FromCp1252(result.message);
      default:
        return result.message.empty() ? QString::fromLatin1(kDumpRenameFailed) : FromCp1252(result.message);
    }
  });
  // Only kRenamed updates the row; Cancel or kUnchanged leaves it as it is.
  if (m_prompts.RunModal(dlg) != QDialog::Accepted || result.status != RenameStatus::kRenamed) return;
  DumpArchiveRow& changed = m_rows[static_cast<std::size_t>(index)];
  changed.nameText = result.nameText;
  changed.path = result.path;
  // Only the Station cell changes, and the row keeps its place even if the new name would sort
  // elsewhere.
  m_list->topLevelItem(index)->setText(static_cast<int>(ArchiveColumn::kStation), FromCp1252(result.nameText));
}

void CScreenDumpArchiveDlg::Refresh() {
  const ArchiveScanResult result = m_archive.ScanArchive();
  // The scan message is shown before refilling, and the list is refilled whether or not the scan
  // reported anything.
  if (!result.message.empty()) m_prompts.Message(this, FromCp1252(result.message));
  Fill();
}

void CScreenDumpArchiveDlg::FixFrequency() {
  const DumpArchiveRow* row = FirstSelected();
  if (row == nullptr) return;
  const std::filesystem::path path = row->path;
  // The dialog gets the row's PI and name as its caption and the row's current frequency.
  CFixFrequencyDlg dlg(row->pi + " " + row->nameText, row->frequency, this);
  if (m_prompts.RunModal(dlg) != QDialog::Accepted) return;
  const FixFrequencyResult result = m_archive.FixFrequency(path, dlg.FrequencyText());
  if (!result.message.empty()) m_prompts.Message(this, FromCp1252(result.message));
  // Any message is shown first; only kFixed refills the list.
  if (result.status == FixFrequencyStatus::kFixed) Fill();
}

void CScreenDumpArchiveDlg::DeleteSelected() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  if (!m_prompts.Question(this, FromCp1252(kDeleteSelectedItems), DefaultAnswer::kNo)) return;
  std::vector<std::filesystem::path> paths;
  for (int r : rows) paths.push_back(m_rows[static_cast<std::size_t>(r)].path);
  // The archive returns the paths it actually deleted.
  const std::vector<std::filesystem::path> deleted = m_archive.Delete(paths);
  // Rows whose file could not be deleted stay.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const auto r = static_cast<std::size_t>(*it);
    if (std::find(deleted.begin(), deleted.end(), m_rows[r].path) == deleted.end()) continue;
    // takeTopLevelItem only detaches the item, so it is deleted here, and the tree and m_rows lose
    // the same index together.
    delete m_list->takeTopLevelItem(*it);
    m_rows.erase(m_rows.begin() + *it);
  }
  m_count->setText(FromCp1252(CDumpArchive::CountAfterDelete(m_rows.size())));
}

QMenu* CScreenDumpArchiveDlg::ContextMenu() {
  auto* menu = new QMenu(QStringLiteral("Screen Dumps"), this);
  // Each request builds a new menu that is deleted when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const std::vector<int> rows = SelectedRows();
  const DumpArchiveRow* first = FirstSelected();
  // Show, Rename, Refresh and Fix frequency need exactly one selected row with a path; Delete
  // needs any selection.
  const bool single = rows.size() == 1 && first != nullptr && !first->path.empty();
  // Adds one action bound to a member command; a disabled action stays connected but cannot be
  // triggered.
  const auto item = [this, menu](const char* caption, bool enabled, void (CScreenDumpArchiveDlg::*handler)()) {
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, handler);
  };
  item("Show", single, &CScreenDumpArchiveDlg::Show);
  item("Rename", single, &CScreenDumpArchiveDlg::Rename);
  item("Refresh", single, &CScreenDumpArchiveDlg::Refresh);
  item("Fix frequency", single, &CScreenDumpArchiveDlg::FixFrequency);
  item("&Delete", !rows.empty(), &CScreenDumpArchiveDlg::DeleteSelected);
  return menu;
}

bool CScreenDumpArchiveDlg::eventFilter(QObject* watched, QEvent* event) {
  // Only keys on the list are taken; returning true keeps the tree from also handling them.
  if (watched == m_list && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        Show();
        return true;
      case Qt::Key_Delete:
        DeleteSelected();
        return true;
      case Qt::Key_F2:
        Rename();
        return true;
      case Qt::Key_F5:
        Refresh();
        return true;
      case Qt::Key_Menu:
        // A key press has no mouse position, so the menu opens near the viewport's top-left
        // corner.
        if (!SelectedRows().empty()) ContextMenu()->popup(m_list->viewport()->mapToGlobal(QPoint(8, 8)));
        return true;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CScreenDumpArchiveDlg::done(int result) {
  // Written on every way out, like the column widths.
  m_context.config.WriteIntSetting(setting::SortBy, m_sortColumn);
  StoreColumnWidths(*m_list->header(), m_context.config, setting::ScreenDumpArchiveCols);
  QDialog::done(result);
}

}  // namespace farlo
