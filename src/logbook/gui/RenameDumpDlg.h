#pragma once
// "Rename Screen Dump": the new name text ("Station") of a stored dump.

#include <QDialog>
#include <QString>
#include <functional>
#include <string>

class QLineEdit;

namespace farlo {

class IPrompts;
class CRenameDumpDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CRenameDumpDlg(const std::string& nameText, IPrompts& prompts, QWidget* parent = nullptr);
  std::string Text() const;  // as typed, Windows-1252
  QLineEdit* Edit() const { return m_edit; }

  // OK hands the typed text to `rename`, which returns why it could not be
  // used (shown; the dialog stays open with the text) or an empty text.
  void SetRename(std::function<QString(const std::string&)> rename) { m_rename = std::move(rename); }
  void accept() override;

 private:
  IPrompts& m_prompts;
  QLineEdit* m_edit;
  std::function<QString(const std::string&)> m_rename;
};

}  // namespace farlo
