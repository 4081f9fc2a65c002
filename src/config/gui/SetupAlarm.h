#pragma once
// The "Alarms" page: the audible PI alarm with its tone, speed, test and
// barring list, and the notes reminder.

#include "config/gui/SetupPage.h"

namespace farlo {

inline constexpr const char* kNoAudioOutputMessage = "\n\n  No sound output was found: the alarm plays silently  \n\n";

class CSetupAlarm : public CSetupPage {
  Q_OBJECT

 public:
  CSetupAlarm(DocumentSettings& copy, const SetupServices& services, QWidget* parent = nullptr);

  SetupProblem Check() override;
  void Store(CConfig& config) override;

 private:
  void Test();

  QLineEdit* m_freq = nullptr;
  QLineEdit* m_speed = nullptr;
};

}  // namespace farlo
