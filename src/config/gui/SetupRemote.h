#pragma once
// The "Remote" page: the tuner model and how its words are used, with the
// controls that apply only to some models enabled for those.

#include <string>

#include "config/gui/SetupPage.h"

class QComboBox;

namespace farlo {

class CSetupRemote : public CSetupPage {
  Q_OBJECT

 public:
  CSetupRemote(DocumentSettings& copy, const SetupServices& services, QWidget* parent = nullptr);

  void Load() override;
  SetupProblem Check() override;
  void Store(CConfig& config) override;

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void UpdateEnabling();
  void OpenRemoteTest();
  void TrimLabels();

  QComboBox* m_tunerType = nullptr;
  QComboBox* m_keepWindow = nullptr;
  QWidget* m_showFmMode = nullptr;
  QWidget* m_sonyGroup = nullptr;
  QWidget* m_se520Group = nullptr;
  QLineEdit* m_antA = nullptr;
  QLineEdit* m_antB = nullptr;
  // The live receiver kept in the "Source" settings, edited as typed.
  QLineEdit* m_receiverEdit = nullptr;
  // A tuner server's password, masked; kept apart from the address.
  QLineEdit* m_passwordEdit = nullptr;
  std::string m_receiver;
};

}  // namespace farlo
