#pragma once
// "Rename Screen Dump": the new name text ("Station") of a stored dump.

#include <QDialog>
#include <string>

class QLineEdit;

namespace farlo {

class CRenameDumpDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CRenameDumpDlg(const std::string& nameText, QWidget* parent = nullptr);
  std::string Text() const;  // as typed, Windows-1252
  QLineEdit* Edit() const { return m_edit; }

 private:
  QLineEdit* m_edit;
};

}  // namespace farlo
