/*
 * Builds the RDS page from eight groups in two columns and binds each check box and number field
 * to a field of the copy's rds record, so the binder fills them on Load and takes them back on
 * Store. Each number field gets its own clamp rule from the setup rules, and the OFF field also
 * drives a note that follows its value. The country string is not bound: the Setup button edits it
 * in the copy through a dialog. Store then writes the record to the configuration and, when the
 * service is set, hands it to the decoder.
 */
#include "config/gui/SetupRDS.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/SetupRules.h"
#include "config/SetupStore.h"
#include "stations/gui/SelectCountriesDlg.h"
#include "ui/Prompts.h"

namespace farlo {

namespace {

// A number field between its caption and its unit.
void AddNumberRow(QGridLayout* grid, int row, const QString& caption, QLineEdit* edit, const QString& unit) {
  auto* label = new QLabel(caption);
  // The buddy lets the caption's mnemonic, such as Alt+N for "O&N", move focus to the field.
  label->setBuddy(edit);
  grid->addWidget(label, row, 0);
  grid->addWidget(edit, row, 1);
  grid->addWidget(new QLabel(unit), row, 2);
}

}  // namespace

CSetupRDS::CSetupRDS(DocumentSettings& copy, const SetupServices& services, QWidget* parent)
    : CSetupPage(copy, services, parent) {
  setObjectName(QStringLiteral("setupRDS"));
  RdsSettings& rds = m_copy.rds;

  QGroupBox* type = MakeGroup(0, QStringLiteral("RDS type"));
  QCheckBox* rbds = MakeCheck(1009, QStringLiteral("&RBDS"));
  (new QVBoxLayout(type))->addWidget(rbds);
  m_binder.Check(rbds, rds.rbds);

  QGroupBox* validity = MakeGroup(0, QStringLiteral("RDS Validity"));
  auto* validityGrid = new QGridLayout(validity);
  QLineEdit* on = MakeEdit(1013, QStringLiteral("RDS Validity ON"));
  QLineEdit* off = MakeEdit(1014, QStringLiteral("RDS Validity OFF"));
  AddNumberRow(validityGrid, 0, QStringLiteral("O&N"), on, QStringLiteral("sequential blocks"));
  AddNumberRow(validityGrid, 1, QStringLiteral("O&FF"), off, QStringLiteral("seconds"));
  auto* offNote = new QLabel(validity);
  offNote->setObjectName(QStringLiteral("validityOffNote"));
  // The note spans all three columns under the two number rows.
  validityGrid->addWidget(offNote, 2, 0, 1, 3);
  // The note follows the value, so what OFF does is read where it is typed.
  const auto showOffNote = [off, offNote] {
    offNote->setText(QString::fromLatin1(ValidityOffNote(CSettingBinder::NumberOf(off))));
  };
  // With the note as context, the connection ends when the note is destroyed.
  connect(off, &QLineEdit::textChanged, offNote, showOffNote);
  // Run once now so the note has text before the field's text first changes.
  showOffNote();
  m_binder.Number(on, rds.validityOn, 5, "RDS Validity ON", ClampValidityOn);
  m_binder.Number(off, rds.validityOff, 5, "RDS Validity OFF", ClampValidityOff);

  QGroupBox* ps = MakeGroup(0, QStringLiteral("Programme Service (PS)"));
  QCheckBox* fullPs = MakeCheck(1015, QStringLiteral("Full &PS required"));
  QCheckBox* underlinePs = MakeCheck(1016, QStringLiteral("Spaces shown as \"_\""));
  auto* psLayout = new QVBoxLayout(ps);
  psLayout->addWidget(fullPs);
  psLayout->addWidget(underlinePs);
  m_binder.Check(fullPs, rds.fullPs);
  m_binder.Check(underlinePs, rds.underlinePs);

  QGroupBox* eon = MakeGroup(0, QStringLiteral("Enhanced Other Networks (EON)"));
  QCheckBox* underlineEon = MakeCheck(1017, QStringLiteral("Spaces shown as \"_\" "));
  // The PS and EON boxes share a visible caption, so this one gets an accessible name of its own.
  underlineEon->setAccessibleName(QStringLiteral("EON spaces shown as underscore"));
  (new QVBoxLayout(eon))->addWidget(underlineEon);
  m_binder.Check(underlineEon, rds.underlineEonPs);

  QGroupBox* rt = MakeGroup(0, QStringLiteral("Radio Text (RT)"));
  QCheckBox* showCr = MakeCheck(1010, QStringLiteral("Show &CR"));
  QCheckBox* showLf = MakeCheck(1011, QStringLiteral("Show &LF"));
  auto* rtLayout = new QVBoxLayout(rt);
  rtLayout->addWidget(showCr);
  rtLayout->addWidget(showLf);
  m_binder.Check(showCr, rds.showCr);
  m_binder.Check(showLf, rds.showLf);

  QGroupBox* quality = MakeGroup(0, QStringLiteral("RDS Quality Meter"));
  auto* qualityGrid = new QGridLayout(quality);
  QLineEdit* interval = MakeEdit(1018, QStringLiteral("RDS Quality Meter interval"));
  AddNumberRow(qualityGrid, 0, QStringLiteral("&Interval"), interval, QStringLiteral("ms"));
  QCheckBox* average = MakeCheck(1188, QStringLiteral("&Average measurement"));
  qualityGrid->addWidget(average, 1, 0, 1, 3);
  m_binder.Number(interval, rds.qualityInterval, 5, "RDS Quality Meter interval", ClampQualityInterval);
  m_binder.Check(average, rds.qualityAvgOn);

  QGroupBox* daylight = MakeGroup(0, QStringLiteral("Daylight Saving"));
  QCheckBox* dst = MakeCheck(1008, QStringLiteral("&DST On"));
  (new QVBoxLayout(daylight))->addWidget(dst);
  m_binder.Check(dst, rds.dst);

  QGroupBox* country = MakeGroup(0, QStringLiteral("RDS Country string"));
  // Not bound: the country string is edited only through the dialog this button opens.
  QPushButton* setup = MakeButton(1054, QStringLiteral("&Setup"));
  (new QVBoxLayout(country))->addWidget(setup);
  connect(setup, &QPushButton::clicked, this, &CSetupRDS::SetupCountryString);

  auto* grid = new QGridLayout(this);
  grid->addWidget(type, 0, 0);
  grid->addWidget(validity, 1, 0);
  grid->addWidget(quality, 2, 0);
  grid->addWidget(daylight, 3, 0);
  grid->addWidget(ps, 0, 1);
  grid->addWidget(eon, 1, 1);
  grid->addWidget(rt, 2, 1);
  grid->addWidget(country, 3, 1);
  // An empty stretching row below keeps the groups at the top when the page grows.
  grid->setRowStretch(4, 1);
}

void CSetupRDS::SetupCountryString() {
  // The dialog starts from the copy's current flags.
  CSelectCountriesDlg dlg(QStringLiteral("Setup RDS Country -string"), m_copy.rds.countryString, this);
  // Only an accepted dialog writes back; a cancel leaves the flags as they were, and nothing
  // reaches the configuration until Store.
  if (Prompts().RunModal(dlg) == QDialog::Accepted) m_copy.rds.countryString = dlg.Flags();
}

void CSetupRDS::Store(CConfig& config) {
  // Controls first, so StoreRdsPage sees what was typed rather than what was loaded.
  m_binder.Store();
  StoreRdsPage(config, m_copy.rds);
  // An empty applyRds leaves the decoder as it is; the record has still reached the configuration.
  if (m_services.applyRds) m_services.applyRds(m_copy.rds);
}

}  // namespace farlo
