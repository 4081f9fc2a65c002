/*
 * Shared base of the setup pages: Load and Check only forward to the page's binder, and the Make
 * helpers create controls parented to the page, so Qt deletes them with it, each named from its
 * numeric control id, such as "check1009".
 */
#include "config/gui/SetupPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace farlo {

CSetupPage::CSetupPage(DocumentSettings& copy, const SetupServices& services, QWidget* parent)
    : QWidget(parent), m_copy(copy), m_services(services) {}

void CSetupPage::Load() { m_binder.Load(); }

SetupProblem CSetupPage::Check() { return m_binder.CheckFields(); }

QCheckBox* CSetupPage::MakeCheck(int id, const QString& caption) {
  auto* box = new QCheckBox(caption, this);
  box->setObjectName(QStringLiteral("check%1").arg(id));
  return box;
}

QLineEdit* CSetupPage::MakeEdit(int id, const QString& accessibleName, int maxLength) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QStringLiteral("edit%1").arg(id));
  edit->setAccessibleName(accessibleName);
  // A length of 0 or less keeps QLineEdit's default limit.
  if (maxLength > 0) edit->setMaxLength(maxLength);
  return edit;
}

QPushButton* CSetupPage::MakeButton(int id, const QString& caption) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(QStringLiteral("button%1").arg(id));
  // Not auto-default, so giving it focus does not make Enter press it inside the dialog.
  button->setAutoDefault(false);
  return button;
}

QGroupBox* CSetupPage::MakeGroup(int id, const QString& caption) {
  auto* group = new QGroupBox(caption, this);
  if (id > 0) group->setObjectName(QStringLiteral("group%1").arg(id));
  return group;
}

}  // namespace farlo
