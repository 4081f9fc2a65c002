#pragma once
// "Power filter": the range of transmitter powers the station list is thinned
// to ("Set filter", 22 ranges), whether stations without a listed power pass,
// and the countries the filter applies to ("Set countries"). OK stores all
// three settings at once; Cancel stores nothing, the countries included.
// Opened from the "Stations" context menu, Ctrl+O and the Finder setup page.

#include <QDialog>
#include <string>

#include "config/DocumentSettings.h"

class QButtonGroup;
class QCheckBox;

namespace farlo {

class IPrompts;
class CConfig;

class CPowerFilterDlg : public QDialog {
  Q_OBJECT

 public:
  CPowerFilterDlg(CConfig& config, IPrompts& prompts, QWidget* parent = nullptr);

  // The three settings as the dialog shows them (after OK: as stored).
  PowerFilterSettings Settings() const;
  // The countries as edited so far, stored only by OK.
  const std::string& Countries() const { return m_countries; }

  void accept() override;

 private:
  void SetCountries();

  IPrompts& m_prompts;
  CConfig& m_config;
  QButtonGroup* m_ranges;
  QCheckBox* m_noPower;
  std::string m_countries;
};

}  // namespace farlo
