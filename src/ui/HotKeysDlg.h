#pragma once
// The "HotKeys" dialog: the keyboard shortcuts of the main window.

#include <QDialog>
#include <utility>
#include <vector>

namespace farlo {

class CHotKeysDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CHotKeysDlg(QWidget* parent = nullptr);

  // Key and text of each line, "Menus" first, then "Actions".
  static const std::vector<std::pair<const char*, const char*>>& MenuLines();
  static const std::vector<std::pair<const char*, const char*>>& ActionLines();
};

}  // namespace farlo
