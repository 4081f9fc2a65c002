#pragma once
// "Select active countries": the one dialog that edits every flag string
// (the Finder country lists, the power-filter countries and the
// "CountryString" flags of the country guess). One checkable line per row of
// the country table, in table order.

#include <QDialog>
#include <QString>
#include <string>

class QListWidget;

namespace farlo {

class CSelectCountriesDlg : public QDialog {
  Q_OBJECT

 public:
  // `title` is the caption of this use ("Setup list 1", "Setup RDS Country
  // -string", ...); `flags` the flag string to edit (a short one reads as '0').
  CSelectCountriesDlg(const QString& title, const std::string& flags, QWidget* parent = nullptr);

  // The edited flag string (243 characters). Before OK it is the one given,
  // completed to full length.
  const std::string& Flags() const { return m_flags; }

  // The caption for a named list: "Setup %s".
  static QString TitleFor(const QString& listName);

  void accept() override;

 private:
  void SetAll(bool checked);

  QListWidget* m_list;
  std::string m_flags;
};

}  // namespace farlo
