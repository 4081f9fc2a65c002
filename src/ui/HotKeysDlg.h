#pragma once
// The "HotKeys" dialog: the keyboard shortcuts of the main window, as the
// command table has them.

#include <QDialog>

namespace farlo {

class CHotKeysDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CHotKeysDlg(QWidget* parent = nullptr);
};

}  // namespace farlo
