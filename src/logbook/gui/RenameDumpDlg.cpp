/*
 * A line edit starts with the trimmed dump name, and OK goes through an optional rename callback.
 * A non-empty reply is shown and keeps the dialog open; an empty reply, or no callback at all,
 * accepts.
 */
#include "logbook/gui/RenameDumpDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/FixedColumns.h"
#include "platform/QtText.h"
#include "ui/Prompts.h"

namespace farlo {

CRenameDumpDlg::CRenameDumpDlg(const std::string& nameText, IPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts) {
  setObjectName(QStringLiteral("RenameDumpDlg"));
  setWindowTitle(QStringLiteral("Rename Screen Dump"));
  // The name is shown trimmed, so Text() returns the trimmed form unless the user edits it.
  m_edit = new QLineEdit(FromCp1252(std::string(Trim(nameText))), this);
  m_edit->setObjectName(QStringLiteral("editStation"));
  m_edit->setAccessibleName(QStringLiteral("Station"));
  m_edit->setMinimumWidth(260);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Station"), m_edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

// Converted to Windows-1252 on each call; this is the form the rename callback receives.
std::string CRenameDumpDlg::Text() const { return ToCp1252(m_edit->text()); }

void CRenameDumpDlg::accept() {
  if (m_rename) {
    if (const QString refusal = m_rename(Text()); !refusal.isEmpty()) {
      m_prompts.Message(this, refusal);
      return;
    }
  }
  QDialog::accept();
}

}  // namespace farlo
