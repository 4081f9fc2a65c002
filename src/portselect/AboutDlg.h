#pragma once
// Ostrin's About dialog: caption
// "About Ostrin", the program icon, "Ostrin Version 1.0" and "OK".

#include <QDialog>

class QLabel;
class QPushButton;

namespace ostrin {

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);

  QLabel* IconLabel() const { return m_icon; }
  QLabel* VersionLabel() const { return m_version; }
  QPushButton* OkButton() const { return m_ok; }

 private:
  QLabel* m_icon = nullptr;
  QLabel* m_version = nullptr;
  QPushButton* m_ok = nullptr;
};

}  // namespace ostrin
