#pragma once
// The "Own locator" page: five own locations as degree and minute fields
// with their halves of the globe, a description and the Maidenhead locator
// computed from them, and the one in use.

#include <array>

#include "config/SetupRules.h"
#include "config/gui/SetupPage.h"

class QButtonGroup;

namespace farlo {

class CSetupLocator : public CSetupPage {
  Q_OBJECT

 public:
  CSetupLocator(DocumentSettings& copy, const SetupServices& services, QWidget* parent = nullptr);

  void Load() override;
  SetupProblem Check() override;
  void Store(CConfig& config) override;

  // "Calculate": the locator of every row whose six fields are filled.
  void Calculate();

 private:
  struct Row {
    std::array<QLineEdit*, 6> fields{};  // lat deg, lat min, N/S, lon deg, lon min, E/W
    QLineEdit* description = nullptr;
    QLineEdit* locator = nullptr;
  };
  OwnLocationFields FieldsOf(const Row& row) const;

  std::array<Row, setting::OwnLocationCount> m_rows;
  QButtonGroup* m_active = nullptr;
};

}  // namespace farlo
