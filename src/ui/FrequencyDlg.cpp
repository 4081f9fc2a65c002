#include "ui/FrequencyDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstdio>
#include <sstream>

#include "platform/QtText.h"
#include "rds/FrequencyText.h"

namespace farlo {

CFrequencyDlg::CFrequencyDlg(const std::string& initialText, const std::string& afText, QWidget* parent)
    : QDialog(parent), m_edit(new QLineEdit(this)), m_list(new QListWidget(this)) {
  setWindowTitle(QStringLiteral("Frequency"));
  m_edit->setObjectName(QStringLiteral("edit1029"));
  m_list->setObjectName(QStringLiteral("list1034"));
  m_list->setFlow(QListView::TopToBottom);
  m_list->setWrapping(true);
  m_list->setResizeMode(QListView::Adjust);
  m_list->setFont(QFont(QStringLiteral("Monospace")));
  m_list->addItems(AfItems(afText));
  m_list->setMinimumSize(260, 110);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->addWidget(m_edit, 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("MHz"), this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Set as:"), this), 1, 0, 1, 2);
  grid->addWidget(m_list, 2, 0, 1, 2);
  // Why a typed text is not taken; hidden until OK rejects one.
  auto* reason = new QLabel(this);
  reason->setObjectName(QStringLiteral("frequencyReason"));
  reason->setWordWrap(true);
  reason->hide();
  grid->addWidget(reason, 3, 0, 1, 2);
  grid->addWidget(buttons, 4, 0, 1, 2);

  if (initialText.size() == 1) {
    m_typedDigit = true;
    m_edit->setText(FromCp1252(initialText));
    m_edit->setCursorPosition(1);
  } else {
    m_edit->setText(FromCp1252(initialText.substr(0, 5)).trimmed());
  }
  m_edit->setFocus();

  // An AF is taken when it is chosen (clicked, or selected with the keys),
  // not when the list merely shows where it stands: opening the list must
  // not put its first AF into the edit, ready for Enter to retune to it.
  connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
    const QList<QListWidgetItem*> chosen = m_list->selectedItems();
    if (!chosen.isEmpty()) m_edit->setText(chosen.front()->text().trimmed());
  });
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    m_edit->setText(item->text().trimmed());
    accept();
  });
}

QStringList CFrequencyDlg::AfItems(const std::string& afText) {
  QStringList items;
  std::istringstream words(afText);
  std::string word;
  while (words >> word) {
    char text[32];
    std::snprintf(text, sizeof text, "%6s", word.c_str());
    std::string item = text;
    if (item.size() > 1 && item[1] == ' ') item.insert(0, 1, ' ');
    items << FromCp1252(item);
  }
  return items;
}

void CFrequencyDlg::FocusAfList() {
  m_list->setFocus();
  if (m_list->count() > 0 && m_list->currentRow() < 0) m_list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void CFrequencyDlg::setVisible(bool visible) {
  QDialog::setVisible(visible);
  if (visible && m_typedDigit) {
    m_edit->deselect();
    m_edit->setCursorPosition(static_cast<int>(m_edit->text().size()));
  }
}

void CFrequencyDlg::accept() {
  const FrequencyCheck check = CheckFrequencyText(ToCp1252(m_edit->text()));
  if (!check.ok && !m_edit->text().trimmed().isEmpty()) {
    // A text that is not a frequency is never taken; say why and let the
    // listener mend it (Cancel leaves the frequency as it was).
    if (auto* reason = findChild<QLabel*>(QStringLiteral("frequencyReason"))) {
      reason->setText(FromCp1252(check.reason));
      reason->show();
    }
    m_edit->setFocus();
    m_edit->selectAll();
    return;
  }
  m_result = check.ok ? check.text : std::string();
  QDialog::accept();
}

}  // namespace farlo
