/*
 * Shows the PS and RT histories of an RdsStationState. The constructor builds a combo box and a
 * two-column tree, restores the tree's column widths from RThistoryLbCols and fills both through
 * Refresh; done stores the widths back. Refresh rebuilds a list only when its content differs from
 * what is shown, so unchanged histories keep their selection and scroll position. Each radiotext
 * row may carry one child row holding its RT+ text.
 */
#include "logbook/gui/PsRtHistoryDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "config/Config.h"
#include "config/SettingFormats.h"
#include "config/SettingIds.h"
#include "logbook/History.h"
#include "logbook/gui/LogbookUi.h"
#include "platform/QtText.h"

namespace farlo {

namespace {

const QString kRtPlusPrefix = QStringLiteral("RT+: ");

// The RT+ line below a text's row, without its prefix; empty for none.
QString RtPlusOf(const QTreeWidgetItem& item) {
  // Reads back the child that Refresh builds, dropping the prefix: a child text "RT+: x" gives
  // "x".
  return item.childCount() == 0 ? QString() : item.child(0)->text(1).mid(kRtPlusPrefix.size());
}

}  // namespace

CPsRtHistoryDlg::CPsRtHistoryDlg(const RdsStationState& state, CConfig& config, QWidget* parent)
    : QDialog(parent), m_state(state), m_config(config) {
  setObjectName(QStringLiteral("PsRtHistoryDlg"));
  setWindowTitle(QStringLiteral("PS & RT history"));
  m_ps = new QComboBox(this);
  m_ps->setObjectName(QStringLiteral("psList"));
  m_ps->setAccessibleName(QStringLiteral("PS"));
  m_rt = new QTreeWidget(this);
  m_rt->setObjectName(QStringLiteral("rtList"));
  m_rt->setAccessibleName(QStringLiteral("RT"));
  m_rt->setRootIsDecorated(false);
  m_rt->setUniformRowHeights(true);
  m_rt->setHeaderLabels({QStringLiteral(" UTC"), QStringLiteral("RT")});
  // Two widths are parsed, one for each column.
  ApplyColumnWidths(*m_rt->header(), ParseColumnWidths(m_config.ReadStringSetting(setting::RThistoryLbCols), 2));
  auto* psLabel = new QLabel(QStringLiteral("PS"), this);
  psLabel->setBuddy(m_ps);
  auto* rtLabel = new QLabel(QStringLiteral("RT"), this);
  rtLabel->setBuddy(m_rt);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  m_refresh = buttons->addButton(QStringLiteral("&Refresh"), QDialogButtonBox::ActionRole);
  m_refresh->setObjectName(QStringLiteral("refreshButton"));
  m_refresh->setAccessibleName(QStringLiteral("Refresh"));
  // F5 besides the button's Alt+R.
  auto* f5 = new QShortcut(QKeySequence::Refresh, this);
  connect(f5, &QShortcut::activated, this, &CPsRtHistoryDlg::Refresh);
  // Without auto-default, Enter keeps going to the dialog's default button even while Refresh has
  // focus.
  m_refresh->setAutoDefault(false);
  connect(m_refresh, &QPushButton::clicked, this, &CPsRtHistoryDlg::Refresh);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(psLabel);
  layout->addWidget(m_ps);
  layout->addWidget(rtLabel);
  layout->addWidget(m_rt);
  layout->addWidget(buttons);
  resize(520, 380);
  // Fitted after resize, so the window grows beyond 520 pixels only when the columns need it.
  FitWidthToColumns(*this, *m_rt, *m_rt->header());
  Refresh();
}

void CPsRtHistoryDlg::Refresh() {
  QStringList ps;
  for (const std::string& item : PsHistoryItems(m_state)) ps << FromCp1252(item);
  QStringList shown;
  for (int i = 0; i < m_ps->count(); ++i) shown << m_ps->itemText(i);
  if (ps != shown) {
    m_ps->clear();
    m_ps->addItems(ps);
    // Index -1 leaves the combo box without a current item when there are no PS texts.
    m_ps->setCurrentIndex(ps.isEmpty() ? -1 : 0);
  }
  const std::vector<RdsHistoryEntry> rows = RtHistoryRows(m_state);
  // Row by row, time, text and RT+ are compared; a different count or any difference rebuilds the
  // whole tree.
  bool same = static_cast<int>(rows.size()) == m_rt->topLevelItemCount();
  for (int i = 0; same && i < m_rt->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = m_rt->topLevelItem(i);
    same = item->text(0) == FromCp1252(rows[static_cast<std::size_t>(i)].time) &&
           item->text(1) == FromCp1252(rows[static_cast<std::size_t>(i)].text) &&
           RtPlusOf(*item) == FromCp1252(rows[static_cast<std::size_t>(i)].rtPlus);
  }
  if (same) return;
  m_rt->clear();
  QList<QTreeWidgetItem*> items;
  for (const RdsHistoryEntry& r : rows) {
    auto* item = new QTreeWidgetItem(QStringList{FromCp1252(r.time), FromCp1252(r.text)});
    // The RT+ items of a text on a line of their own below it.
    if (!r.rtPlus.empty())
      item->addChild(new QTreeWidgetItem(QStringList{QString(), kRtPlusPrefix + FromCp1252(r.rtPlus)}));
    items << item;
  }
  m_rt->addTopLevelItems(items);
  // New items start collapsed; expanding them all makes the RT+ child lines visible.
  m_rt->expandAll();
}

void CPsRtHistoryDlg::done(int result) {
  // done runs for OK, Esc and closing the window, so the widths are stored however the window
  // ends.
  StoreColumnWidths(*m_rt->header(), m_config, setting::RThistoryLbCols);
  QDialog::done(result);
}

}  // namespace farlo
