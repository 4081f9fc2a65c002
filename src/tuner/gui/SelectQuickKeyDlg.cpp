/*
 * Lists one line for each country row and a final empty choice, and preselects the first line
 * whose text contains the current code in parentheses. On OK or on a double click, accept turns
 * the current line's text back into a code with CodeOfItem. When no line is current, Code() keeps
 * the code the dialog was given.
 */
#include "tuner/gui/SelectQuickKeyDlg.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "config/SetupRules.h"
#include "platform/QtText.h"
#include "geo/CountryTable.h"

namespace farlo {

CSelectQuickKeyDlg::CSelectQuickKeyDlg(const std::string& code, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this)), m_code(code) {
  setObjectName(QStringLiteral("selectQuickKeyDlg"));
  setWindowTitle(QStringLiteral("Select QuickKey"));
  m_list->setObjectName(QStringLiteral("list1082"));
  m_list->setAccessibleName(QStringLiteral("Countries"));
  for (int row = 0; row < kCountryCount; ++row) m_list->addItem(FromCp1252(CountryItemText(row)));
  m_list->addItem(FromCp1252(kEmptyQuickKeyItem));
  // An emptied key shows as the empty choice.
  const QString wanted = QLatin1Char('(') + FromCp1252(code.empty() ? std::string("   ") : code) + QLatin1Char(')');
  for (int i = 0; i < m_list->count(); ++i) {
    // The first matching line wins; when no line matches, none is selected.
    if (m_list->item(i)->text().contains(wanted)) {
      m_list->setCurrentRow(i);
      m_list->scrollToItem(m_list->item(i));
      break;
    }
  }
  // A double click goes through accept, so it reads the code in the same way as OK.
  connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list, 1);
  layout->addWidget(buttons);
  m_list->setMinimumSize(260, 320);
  m_list->setFocus();
}

void CSelectQuickKeyDlg::accept() {
  if (QListWidgetItem* item = m_list->currentItem()) m_code = CodeOfItem(ToCp1252(item->text()));
  QDialog::accept();
}

}  // namespace farlo
