#pragma once
// The "Logging" page: automatic logging and screen dumps with their
// cross-checks, notification and barring lists.

#include "config/gui/SetupPage.h"

namespace farlo {

class CSetupLogging : public CSetupPage {
  Q_OBJECT

 public:
  CSetupLogging(DocumentSettings& copy, const SetupServices& services, QWidget* parent = nullptr);

  void Store(CConfig& config) override;
};

}  // namespace farlo
