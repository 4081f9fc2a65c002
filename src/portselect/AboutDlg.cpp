/*
 * Builds a fixed-size About dialog: the icon at the top, the version text beside it, and an OK
 * button above a stretch, so the button sits at the top right.
 */
#include "AboutDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "OstrinIcon.h"

namespace ostrin {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About Ostrin"));
  setWindowIcon(ProgramIcon());

  m_icon = new QLabel(this);
  m_icon->setObjectName(QStringLiteral("aboutIcon"));
  m_icon->setPixmap(ProgramIcon().pixmap(32, 32));
  m_icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  m_version = new QLabel(QStringLiteral("Ostrin Version 1.0"), this);
  m_version->setObjectName(QStringLiteral("aboutVersion"));
  m_version->setTextFormat(Qt::PlainText);

  m_ok = new QPushButton(QStringLiteral("OK"), this);
  m_ok->setObjectName(QStringLiteral("aboutOk"));
  // As the default button, OK takes Enter and accepts the dialog.
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(m_ok);
  buttons->addStretch();

  auto* layout = new QHBoxLayout(this);
  layout->setSpacing(16);
  layout->addWidget(m_icon, 0, Qt::AlignTop);
  layout->addWidget(m_version, 1, Qt::AlignVCenter);
  layout->addLayout(buttons);
  // SetFixedSize pins the dialog to its layout's size, so it cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace ostrin
