#pragma once
// The "RDS" page: the decoder's settings record and the country flags of the
// country guess.

#include "config/gui/SetupPage.h"

namespace farlo {

class CSetupRDS : public CSetupPage {
  Q_OBJECT

 public:
  CSetupRDS(DocumentSettings& copy, const SetupServices& services, QWidget* parent = nullptr);

  // Clamps and writes the record, then hands it to the decoder at once.
  void Store(CConfig& config) override;

 private:
  void SetupCountryString();
};

}  // namespace farlo
