#pragma once
// "Station Log edit": one log entry in separate fields. Log Station shows it
// with the mismatch flags of its cross-checks; the Station Log window shows
// it for one row without flags. Date and UTC are read-only: an entry stays
// in its day file.

#include <QDialog>
#include <string>

class QLineEdit;

namespace farlo {

class IPrompts;
class CStationLogEditDlg : public QDialog {
  Q_OBJECT

 public:
  // `fullEntryLine` in the full entry line form; `mismatchFlags` 1 PI, 2
  // frequency; with `tunerIsNone` the flags are not asked about.
  // `mismatchText` names both sides of the flags; it is shown above the
  // fields and, when the flags are asked about, in the warning on OK.
  CStationLogEditDlg(const std::string& fullEntryLine, int mismatchFlags, bool tunerIsNone, IPrompts& prompts,
                     QWidget* parent = nullptr, const std::string& mismatchText = {});

  // The fields as an edit line, the frequency normalised first.
  std::string GetEditLine() const;

  QLineEdit* Field(const char* label) const;  // "Freq", "PI", ... "Notes"
  int MismatchFlags() const { return m_flags; }

  // OK refuses fields that cannot make an entry (an unknown frequency, a
  // PI that is not hexadecimal, an impossible date or time, characters the
  // file cannot hold) and says why, staying open.
  void accept() override;
  // The message OK would give now, or empty.
  QString Refusal() const;

 private:
  void NormaliseFrequency() const;

  QLineEdit* m_freq;
  QLineEdit* m_pi;
  QLineEdit* m_ps;
  QLineEdit* m_date;
  QLineEdit* m_utc;
  QLineEdit* m_id;
  QLineEdit* m_station;
  QLineEdit* m_notes;
  IPrompts& m_prompts;
  int m_flags;
  bool m_tunerIsNone;
  std::string m_mismatchText;
};

}  // namespace farlo
