#pragma once
// The "Frequency" dialog: the frequency typed by hand or picked from the
// station's alternative frequencies.

#include <QDialog>
#include <string>

class QLineEdit;
class QListWidget;

namespace farlo {

class CFrequencyDlg : public QDialog {
  Q_OBJECT

 public:
  // initialText: one character (a typed digit, the caret after it) or the
  // frequency text; afText: the AF text, frequencies each followed by a blank.
  CFrequencyDlg(const std::string& initialText, const std::string& afText, QWidget* parent = nullptr);

  // Puts the focus on the AF list instead of the edit.
  void FocusAfList();
  // After OK: the normalised frequency text, or empty when it was rejected
  // (or the dialog was cancelled).
  const std::string& Result() const { return m_result; }

  // The list items for an AF text: "%6s", one more blank when the second
  // character is blank. A last frequency without its blank counts too.
  static QStringList AfItems(const std::string& afText);

  void accept() override;
  // Showing the dialog focuses the edit as a tab would, which selects its
  // text; a typed first digit must stay and the next keys follow it.
  void setVisible(bool visible) override;

 private:
  QLineEdit* m_edit;
  QListWidget* m_list;
  std::string m_result;
  bool m_typedDigit = false;  // started by a typed digit: caret after it
};

}  // namespace farlo
