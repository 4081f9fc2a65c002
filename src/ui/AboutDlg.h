#pragma once

#include <QDialog>

namespace farlo {

// "About Farlo": the program icon, the version text and "OK".
class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

// What a title bar needs, so that the title is not cut: the width of the
// title in a larger bold face and four places the size of a title-bar
// button (the icon and up to three buttons), and at least `content`.
inline constexpr int kTitleBarButtonWidth = 32;
QSize MinimumSizeForTitle(const QWidget* window, QSize content);

}  // namespace farlo
