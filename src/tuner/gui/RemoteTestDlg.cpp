/*
 * Lists the recorder's rows as they arrive: a 100 ms timer calls Poll, which asks for the rows
 * after the ones already shown and appends them with running numbers. The tunerTest callback is
 * called with true when the dialog opens and again after each ClearData, and with false when
 * ClearData stops it and when Finish runs. Finish runs once, from done or from the destructor,
 * whichever comes first: it stops the timer, saves the three column widths to the config and stops
 * recording.
 */
#include "tuner/gui/RemoteTestDlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "config/Config.h"
#include "config/SettingFormats.h"
#include "config/SettingIds.h"
#include "platform/QtText.h"
#include "tuner/TunerRecorder.h"

namespace farlo {

namespace {
constexpr int kColumns = 3;
}  // namespace

CRemoteTestDlg::CRemoteTestDlg(const CTunerRecorder& recorder, CConfig& config, std::function<void(bool)> tunerTest,
                               QWidget* parent)
    : QDialog(parent),
      m_recorder(recorder),
      m_config(config),
      m_tunerTest(std::move(tunerTest)),
      m_list(new QTreeWidget(this)),
      m_timer(new QTimer(this)) {
  setObjectName(QStringLiteral("remoteTestDlg"));
  setWindowTitle(QStringLiteral("Remote test"));
  m_list->setObjectName(QStringLiteral("list"));
  m_list->setAccessibleName(QStringLiteral("Received tuner words"));
  m_list->setRootIsDecorated(false);
  m_list->setUniformRowHeights(true);
  // The stored widths are the widths; no column grows with the window.
  m_list->header()->setStretchLastSection(false);
  m_list->setHeaderLabels({QStringLiteral(" Nr"), QStringLiteral("Hex"), QStringLiteral("Bits")});
  // One stored width is applied to each of the three columns, in the order Nr, Hex, Bits.
  const auto widths = ParseColumnWidths(m_config.ReadStringSetting(setting::RemoteTestCols), kColumns);
  for (int c = 0; c < kColumns; ++c) m_list->setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
  m_list->setMinimumSize(540, 300);

  auto* clear = new QPushButton(QStringLiteral("&Clear data"), this);
  clear->setObjectName(QStringLiteral("buttonClearData"));
  clear->setAutoDefault(false);
  connect(clear, &QPushButton::clicked, this, &CRemoteTestDlg::ClearData);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->addButton(clear, QDialogButtonBox::ActionRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list, 1);
  layout->addWidget(buttons);

  // An empty callback is skipped here and in ClearData and Finish, so the dialog still works
  // without one.
  if (m_tunerTest) m_tunerTest(true);
  connect(m_timer, &QTimer::timeout, this, &CRemoteTestDlg::Poll);
  m_timer->start(kPollMs);
}

CRemoteTestDlg::~CRemoteTestDlg() { Finish(); }

void CRemoteTestDlg::Poll() {
  // m_shown counts the rows listed since the last clear and is the index the recorder is asked to
  // read from.
  const std::vector<TunerRecorderRow> rows = m_recorder.RowsFrom(m_shown);
  // With no new rows, nothing is added and the view is not scrolled.
  if (rows.empty()) return;
  QTreeWidgetItem* last = nullptr;
  for (const TunerRecorderRow& row : rows) {
    ++m_shown;
    // Row numbers start at 1; the first row after a clear is numbered 1.
    last = new QTreeWidgetItem(m_list, {QString::number(m_shown), FromCp1252(row.hexText), FromCp1252(row.bitText)});
  }
  // Only the last new row is scrolled to, once per poll.
  m_list->scrollToItem(last);
}

void CRemoteTestDlg::ClearData() {
  // Recording stops before the list is emptied and starts again after m_shown is back at 0, so the
  // next Poll reads the recorder from index 0.
  if (m_tunerTest) m_tunerTest(false);
  m_list->clear();
  m_shown = 0;
  if (m_tunerTest) m_tunerTest(true);
}

void CRemoteTestDlg::done(int result) {
  // Finish runs before the base class closes the dialog, while the list and its column widths are
  // still there.
  Finish();
  QDialog::done(result);
}

void CRemoteTestDlg::Finish() {
  // This guard lets both done and the destructor call Finish; only the first call saves the widths
  // and stops recording.
  if (m_finished) return;
  m_finished = true;
  m_timer->stop();
  std::vector<int> widths;
  for (int c = 0; c < kColumns; ++c) widths.push_back(m_list->columnWidth(c));
  m_config.WriteStringSetting(setting::RemoteTestCols, FormatColumnWidths(widths));
  if (m_tunerTest) m_tunerTest(false);
}

}  // namespace farlo
