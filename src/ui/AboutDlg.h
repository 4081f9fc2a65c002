#pragma once

#include <QDialog>

namespace farlo {

// "About Farlo": the program icon, the version text and "OK".
class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace farlo
