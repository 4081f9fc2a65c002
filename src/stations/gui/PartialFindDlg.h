#pragma once
// "Partial Find": stations by any part of their station text, or by a PI
// pattern with "*" wildcards. The selected station gives the frequency and
// the suggestions. A refused text or a search that finds nothing keeps the
// dialog open with its message; a search that finds stations closes it, and
// the caller shows the new list and the count message.

#include <QDialog>
#include <string>

#include "stations/PartialFind.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace farlo {

class IPrompts;
class CStationDatabase;

class CPartialFindDlg : public QDialog {
  Q_OBJECT

 public:
  // `entry` is the selected station (may be empty), `frequency` the text the
  // frequency field starts with, `options` the check boxes as last left.
  CPartialFindDlg(CStationDatabase& db, const std::string& entry, const std::string& frequency,
                  const PartialFindOptions& options, bool countOfMatches, IPrompts& prompts, QWidget* parent = nullptr);

  // The check boxes as they are now (to remember for the next use).
  PartialFindOptions Options() const;
  // After OK: the search that found stations, and the count message (empty
  // when "Show count of matches" is off).
  const PartialFindOutcome& Outcome() const { return m_outcome; }

  void accept() override;

 private:
  void Choose(QListWidgetItem* item);

  IPrompts& m_prompts;
  CStationDatabase& m_db;
  bool m_countOfMatches;
  QLineEdit* m_frequency;
  QLineEdit* m_text;
  QListWidget* m_suggestions;
  QCheckBox* m_matchCase;
  QCheckBox* m_removeSpaces;
  QCheckBox* m_piSearch;
  PartialFindOutcome m_outcome;
};

}  // namespace farlo
