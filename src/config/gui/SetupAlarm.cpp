/*
 * The Alarms page wires the sidetone switch, frequency and speed, and the notes-reminder box, to
 * the settings copy through the page's binder. Test plays the values as typed through the
 * services. PI barring opens the barring list on the pending configuration, or on the live one
 * when none is pending. Check adds a speed rule after the base page's checks. Store first moves
 * the controls into the copy and then writes the page.
 */
#include "config/gui/SetupAlarm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/SetupRules.h"
#include "config/SetupStore.h"
#include "logbook/gui/PiBarringDlg.h"
#include "ui/Prompts.h"

namespace farlo {

CSetupAlarm::CSetupAlarm(DocumentSettings& copy, const SetupServices& services, QWidget* parent)
    : CSetupPage(copy, services, parent) {
  setObjectName(QStringLiteral("setupAlarm"));
  AlarmSettings& alarms = m_copy.alarms;

  QGroupBox* audible = MakeGroup(0, QStringLiteral("Audible Alarm"));
  auto* grid = new QGridLayout(audible);
  QCheckBox* on = MakeCheck(1006, QStringLiteral("Set &On"));
  m_freq = MakeEdit(1004, QStringLiteral("Sidetone freq"));
  m_speed = MakeEdit(1005, QStringLiteral("Speed"));
  auto* freqLabel = new QLabel(QStringLiteral("Sidetone &freq"), audible);
  freqLabel->setBuddy(m_freq);
  auto* speedLabel = new QLabel(QStringLiteral("S&peed"), audible);
  speedLabel->setBuddy(m_speed);
  QPushButton* test = MakeButton(1008, QStringLiteral("&Test"));
  QPushButton* barring = MakeButton(1045, QStringLiteral("PI &barring"));
  grid->addWidget(on, 0, 0, 1, 3);
  grid->addWidget(freqLabel, 1, 0);
  grid->addWidget(m_freq, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Hz"), audible), 1, 2);
  grid->addWidget(speedLabel, 2, 0);
  grid->addWidget(m_speed, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("chars / min"), audible), 2, 2);
  grid->addWidget(test, 3, 0);
  grid->addWidget(barring, 3, 1);
  m_binder.Check(on, alarms.sidetoneOn);
  // No clamp is given, so the numbers are stored as typed; only the speed gets a range rule, in
  // Check.
  m_binder.Number(m_freq, alarms.sidetoneFreq, 5, "Sidetone freq");
  m_binder.Number(m_speed, alarms.sidetoneSpeed, 4, "Speed");
  connect(test, &QPushButton::clicked, this, &CSetupAlarm::Test);
  connect(barring, &QPushButton::clicked, this, [this] {
    // With neither configuration set, the button does nothing.
    CConfig* config = m_services.pending != nullptr ? m_services.pending : m_services.config;
    if (config == nullptr) return;
    CPiBarringDlg dlg(PiBarringKind::kAudibleAlarm, *config, Prompts(), this);
    Prompts().RunModal(dlg);
  });

  QGroupBox* notes = MakeGroup(0, QStringLiteral("Notes reminder"));
  QCheckBox* reminder = MakeCheck(1249, QStringLiteral("Show on &main screen"));
  (new QVBoxLayout(notes))->addWidget(reminder);
  m_binder.Check(reminder, alarms.noteReminder);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(audible);
  layout->addWidget(notes);
  layout->addStretch(1);
}

void CSetupAlarm::Test() {
  // The values as typed, not the stored ones.
  const int speed = CSettingBinder::NumberOf(m_speed);
  const int frequency = CSettingBinder::NumberOf(m_freq);
  // Nothing plays when either field is empty or zero, when no test service is set, or when the
  // test reports failure.
  if (speed <= 0 || frequency <= 0 || !m_services.testAlarm || !m_services.testAlarm(speed, frequency)) return;
  // The no-output message appears only after a test that played; a missing hasAudioOutput callback
  // counts as output being present.
  if (m_services.hasAudioOutput && !m_services.hasAudioOutput()) {
    Prompts().Message(this, QString::fromLatin1(kNoAudioOutputMessage));
  }
}

SetupProblem CSetupAlarm::Check() {
  // The base page's problem is returned before the speed rule is looked at.
  if (SetupProblem problem = CSetupPage::Check()) return problem;
  const std::string speed = CheckSidetoneSpeed(CSettingBinder::NumberOf(m_speed));
  if (!speed.empty()) return {speed, m_speed};
  return {};
}

void CSetupAlarm::Store(CConfig& config) {
  // The controls go into the copy first, because StoreAlarmPage reads m_copy.alarms.
  m_binder.Store();
  StoreAlarmPage(config, m_copy.alarms);
}

}  // namespace farlo
