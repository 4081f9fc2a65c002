/*
 * Builds the power filter window from the stored settings and writes them back only when OK is
 * pressed. The constructor reads the range index, the no-power flag and the country flags from the
 * configuration. SetCountries changes only the window's copy of the country flags. accept collects
 * all three through Settings and writes them before closing; on Cancel nothing is written, so the
 * configuration keeps its old values.
 */
#include "stations/gui/PowerFilterDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "config/Config.h"
#include "config/SettingIds.h"
#include "geo/CountryTable.h"
#include "stations/PowerFilter.h"
#include "stations/gui/SelectCountriesDlg.h"
#include "ui/Prompts.h"

namespace farlo {

namespace {
// The ranges in columns by their low bound, as they are read: up to, from 1,
// from 5, from 10 and more kW.
constexpr int kColumnStarts[] = {0, 5, 11, 16, kPowerRangeCount};
}  // namespace

CPowerFilterDlg::CPowerFilterDlg(CConfig& config, IPrompts& prompts, QWidget* parent)
    : QDialog(parent),
      m_prompts(prompts),
      m_config(config),
      m_ranges(new QButtonGroup(this)),
      m_noPower(new QCheckBox(this)) {
  setObjectName(QStringLiteral("powerFilterDlg"));
  setWindowTitle(QStringLiteral("Power filter"));
  setAccessibleName(windowTitle());

  auto* group = new QGroupBox(QStringLiteral("Set filter"), this);
  group->setObjectName(QStringLiteral("groupSetFilter"));
  auto* grid = new QGridLayout(group);
  int column = 0;
  for (int i = 0; i < kPowerRangeCount; ++i) {
    while (i >= kColumnStarts[column + 1]) ++column;
    auto* radio = new QRadioButton(QString::fromLatin1(GetPowerRange(i).caption), group);
    radio->setObjectName(QStringLiteral("radioRange%1").arg(i));
    radio->setAccessibleName(
        QStringLiteral("Range %1").arg(QString::fromLatin1(GetPowerRange(i).caption).simplified()));
    // The button id is the range index, so checkedId gives the index to store.
    m_ranges->addButton(radio, i);
    grid->addWidget(radio, i - kColumnStarts[column], column);
  }
  const int stored = config.ReadIntSetting(setting::PwrFilterNbr);
  // A stored value outside 0 to kPowerRangeCount - 1 falls back to the first range, so one button
  // is always checked and checkedButton below is not null.
  m_ranges->button(stored >= 0 && stored < kPowerRangeCount ? stored : 0)->setChecked(true);

  m_noPower->setText(QStringLiteral("Display stations having no listed power"));
  m_noPower->setObjectName(QStringLiteral("checkNoPower"));
  m_noPower->setChecked(config.ReadIntSetting(setting::PwrFilterNoPwr) != 0);
  m_countries = config.ReadStringSetting(setting::PwrFilterCountryList);

  auto* setCountries = new QPushButton(QStringLiteral("Set &countries"), this);
  setCountries->setObjectName(QStringLiteral("buttonSetCountries"));
  connect(setCountries, &QPushButton::clicked, this, &CPowerFilterDlg::SetCountries);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* row = new QHBoxLayout;
  row->addWidget(m_noPower);
  row->addStretch(1);
  row->addWidget(setCountries);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(row);
  layout->addWidget(buttons);
  m_ranges->checkedButton()->setFocus();
}

PowerFilterSettings CPowerFilterDlg::Settings() const {
  PowerFilterSettings s;
  // checkedId is -1 when no button is checked; max turns that into range 0.
  s.rangeIndex = std::max(0, m_ranges->checkedId());
  s.showNoPower = m_noPower->isChecked() ? 1 : 0;
  s.countryList = m_countries;
  return s;
}

void CPowerFilterDlg::SetCountries() {
  CSelectCountriesDlg dlg(CSelectCountriesDlg::TitleFor(QStringLiteral("Power filtered countries")), m_countries, this);
  // Only an accepted country window replaces the copy, and the copy reaches the configuration only
  // through accept below.
  if (m_prompts.RunModal(dlg) == QDialog::Accepted) m_countries = dlg.Flags();
}

void CPowerFilterDlg::accept() {
  const PowerFilterSettings s = Settings();
  m_config.WriteIntSetting(setting::PwrFilterNbr, s.rangeIndex);
  m_config.WriteIntSetting(setting::PwrFilterNoPwr, s.showNoPower);
  m_config.WriteStringSetting(setting::PwrFilterCountryList, s.countryList);
  QDialog::accept();
}

}  // namespace farlo
