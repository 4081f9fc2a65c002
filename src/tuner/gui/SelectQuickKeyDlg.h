#pragma once
// "Select QuickKey": one line per country of the country table and an empty
// choice; the chosen line's code in parentheses becomes the key's code.

#include <QDialog>
#include <string>

class QListWidget;

namespace farlo {

class CSelectQuickKeyDlg : public QDialog {
  Q_OBJECT

 public:
  CSelectQuickKeyDlg(const std::string& code, QWidget* parent = nullptr);

  // The code after OK: three characters ("   " for the empty choice).
  const std::string& Code() const { return m_code; }

  void accept() override;

 private:
  QListWidget* m_list;
  std::string m_code;
};

}  // namespace farlo
