#pragma once
// "Fix Frequency": asks for the corrected frequency of one item (a stored
// screen dump). The typed text comes back normalised when it is a
// frequency, otherwise as typed; the caller refuses what it cannot use.

#include <QDialog>
#include <string>

class QLineEdit;

namespace farlo {

class CFixFrequencyDlg : public QDialog {
  Q_OBJECT

 public:
  CFixFrequencyDlg(const std::string& itemName, const std::string& frequencyText, QWidget* parent = nullptr);

  // After OK.
  const std::string& FrequencyText() const { return m_result; }
  QLineEdit* Edit() const { return m_edit; }

  void accept() override;

 private:
  QLineEdit* m_edit;
  std::string m_result;
};

}  // namespace farlo
