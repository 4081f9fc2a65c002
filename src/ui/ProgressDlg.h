#pragma once
// The shared progress window of long loads (Create Location List, the Station
// Log): modeless, a title, four text lines and a bar stepped once per item.
//
// The work runs on the user-interface thread in the core; the window is told
// of every item from the core's progress callback and lets Qt paint and run
// its timers there, so live reception goes on and the window never freezes.
// User input is held back while a run lasts, and only one run can exist at a
// time: Begin() refuses a second one.

#include <QDialog>
#include <QString>
#include <array>
#include <memory>

class QLabel;
class QProgressBar;

namespace farlo {

class CProgressDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kLines = 4;

  // Shows the window with `title` and a bar of `steps` items; nullptr when a
  // run is already going on. The run ends when the returned object goes.
  static std::unique_ptr<CProgressDlg> Begin(QWidget* parent, const QString& title, int steps);
  ~CProgressDlg() override;

  // Whether a run is going on now.
  static bool Running();

  void SetLine(int index, const QString& text);  // index 0..3
  // A new count of items (a new phase); the bar starts again from 0.
  void SetSteps(int steps);
  // One item done: the bar moves and the window is painted.
  void Step();
  // Moves the bar to `done` of the current steps and paints.
  void SetDone(int done);

  QString Line(int index) const;
  int Done() const;
  int Steps() const;

 protected:
  // Closing by hand would leave the caller's loop without its window.
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  CProgressDlg(QWidget* parent, const QString& title, int steps);
  void Paint();

  std::array<QLabel*, kLines> m_lines{};
  QProgressBar* m_bar;
};

}  // namespace farlo
