/*
 * Builds a small form showing an item's name above an edit field that holds the item's frequency
 * text after Trim, plus OK and Cancel. On OK, accept converts the typed text to CP1252, passes it
 * through NormaliseFrequencyText and stores it as the result that FrequencyText() returns.
 */
#include "tuner/gui/FixFrequencyDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "common/FixedColumns.h"
#include "platform/QtText.h"
#include "rds/FrequencyText.h"

namespace farlo {

CFixFrequencyDlg::CFixFrequencyDlg(const std::string& itemName, const std::string& frequencyText, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("FixFrequencyDlg"));
  setWindowTitle(QStringLiteral("Fix Frequency"));
  auto* name = new QLabel(FromCp1252(itemName), this);
  name->setObjectName(QStringLiteral("static1225"));
  // The old text is put in the field so it can be corrected rather than typed from nothing.
  m_edit = new QLineEdit(FromCp1252(std::string(Trim(frequencyText))), this);
  m_edit->setObjectName(QStringLiteral("edit1029"));
  m_edit->setAccessibleName(QStringLiteral("New freq"));
  m_edit->setMaxLength(7);
  auto* freqLabel = new QLabel(QStringLiteral("New freq:"), this);
  freqLabel->setBuddy(m_edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Enter new frequency for"), this), 0, 0, 1, 3);
  grid->addWidget(name, 1, 0, 1, 3);
  grid->addWidget(freqLabel, 2, 0);
  grid->addWidget(m_edit, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("MHz"), this), 2, 2);
  grid->addWidget(buttons, 3, 0, 1, 3);
  // With all text selected and the field focused, the first key typed replaces the old frequency.
  m_edit->selectAll();
  m_edit->setFocus();
}

void CFixFrequencyDlg::accept() {
  // m_result is written only here, so after Cancel FrequencyText() still returns an empty string.
  m_result = ToCp1252(m_edit->text());
  // A text that is no frequency is returned as typed and refused by the caller.
  NormaliseFrequencyText(m_result);
  QDialog::accept();
}

}  // namespace farlo
