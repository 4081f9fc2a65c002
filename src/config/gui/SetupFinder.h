#pragma once
// The "Finder" page: the initial country, the ten country lists with their
// names, flags and quick keys, the list in use, the search switches and the
// power filter.

#include <array>

#include "config/gui/SetupPage.h"

class QButtonGroup;
class QComboBox;

namespace farlo {

class CSetupFinder : public CSetupPage {
  Q_OBJECT

 public:
  CSetupFinder(DocumentSettings& copy, const SetupServices& services, QWidget* parent = nullptr);

  void Load() override;
  void Store(CConfig& config) override;

 private:
  QWidget* BuildLists();
  void OnInitialList(int index);
  void SetupList(int n);
  void EditQuickKeys(int n);
  QString ListName(int n) const;

  QComboBox* m_initialList = nullptr;
  QButtonGroup* m_inUse = nullptr;
  std::array<QLineEdit*, setting::CountryListCount> m_names{};
};

}  // namespace farlo
