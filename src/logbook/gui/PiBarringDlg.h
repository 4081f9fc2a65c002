#pragma once
// "PI barring": edits one of the three PI barring lists (audible alarm,
// automatic logging, automatic screen dump). It reads its list from the
// settings when it opens and writes it there on OK. Whatever it could not
// take as a PI code is named before anything is stored.

#include <QDialog>
#include <string>

#include "logbook/PiBarring.h"

class QPlainTextEdit;

namespace farlo {

class IPrompts;
class CConfig;

class CPiBarringDlg : public QDialog {
  Q_OBJECT

 public:
  CPiBarringDlg(PiBarringKind kind, CConfig& config, IPrompts& prompts, QWidget* parent = nullptr);

  QPlainTextEdit* Edit() const { return m_edit; }
  void accept() override;

 private:
  // Typed letters become upper case and the text stops at the field's limit.
  void KeepUpperCaseAndLimit();

  IPrompts& m_prompts;
  PiBarringKind m_kind;
  CConfig& m_config;
  QPlainTextEdit* m_edit;
  std::string m_warnedText;  // the text whose left-over parts were last shown
};

}  // namespace farlo
