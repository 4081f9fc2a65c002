#pragma once
// "Country Info": the countries of the active list with their codes, names,
// PI digits, ECC and the number of stations loaded from their lists. A click
// on one of the first four headers sorts by that column; a double click on a
// line closes the window and names the country whose list the caller shows.
// The column widths come from "CountryInfoLbCols" and go back there when the
// window closes.

#include <QDialog>
#include <string>
#include <vector>

#include "stations/CountryInfo.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace farlo {

class IPrompts;
class CConfig;
class CStationDatabase;

class CCountryInfoDlg : public QDialog {
  Q_OBJECT

 public:
  CCountryInfoDlg(const CStationDatabase& db, CConfig& config, IPrompts& prompts, QWidget* parent = nullptr);

  // The code of the double-clicked line; empty when the window was closed
  // otherwise.
  const std::string& ChosenCode() const { return m_chosen; }
  // Sorts by a column as a header click does (the "Lines" column does not sort).
  void SortBy(int column);
  QTreeWidget* List() const { return m_list; }

  void done(int result) override;

 private:
  void Fill();
  void Open(QTreeWidgetItem* item);

  IPrompts& m_prompts;
  const CStationDatabase& m_db;
  CConfig& m_config;
  QTreeWidget* m_list;
  QLabel* m_lines;
  QLabel* m_lists;
  std::vector<CountryInfoLine> m_rows;
  std::string m_chosen;
};

}  // namespace farlo
