#pragma once
// "Station Edit": everything known of the selected station, with its PI,
// polarisation, power, status, station text and its web and postal addresses
// editable. A new PI offers "This station only" / "All" (every station of the
// country whose text holds the scope text). OK checks the fields, rewrites the
// list file and the address list, and brings the shown rows up to date; a
// check or a save that fails keeps the dialog open with its message.
// The station's local time ("LT") is refreshed twice a second.

#include <QDialog>
#include <string>

#include "stations/StationEdit.h"

class QLineEdit;
class QRadioButton;
class QLabel;
class QTimer;

namespace farlo {

class IPrompts;
class IClock;

class CStationEditDlg : public QDialog {
  Q_OBJECT

 public:
  CStationEditDlg(CStationDatabase& db, StationEditData opened, const IClock& clock, bool summer, IPrompts& prompts,
                  QWidget* parent = nullptr);

  // After OK: what was saved.
  const StationEditOutcome& Outcome() const { return m_outcome; }
  // The fields as the dialog holds them now.
  StationEditFields Fields() const;
  // Whether the scope choice is shown.
  bool ScopeShown() const;

  void accept() override;

 private:
  QLineEdit* AddEdit(const char* name, const QString& accessible, const std::string& text, int maxLength);
  void OnPiChanged();
  void RefreshLocalTime();

  IPrompts& m_prompts;
  CStationDatabase& m_db;
  StationEditData m_data;
  const IClock& m_clock;
  bool m_summer;
  QLineEdit* m_pi = nullptr;
  QLineEdit* m_polarisation = nullptr;
  QLineEdit* m_power = nullptr;
  QLineEdit* m_status = nullptr;
  QLineEdit* m_stationText = nullptr;
  QLineEdit* m_web = nullptr;
  QLineEdit* m_postal = nullptr;
  QLineEdit* m_localTime = nullptr;
  QRadioButton* m_thisOnly = nullptr;
  QRadioButton* m_all = nullptr;
  QLineEdit* m_scopeText = nullptr;
  QLabel* m_scopeCountry = nullptr;
  QWidget* m_scope = nullptr;
  QTimer* m_timer = nullptr;
  StationEditOutcome m_outcome;
};

}  // namespace farlo
