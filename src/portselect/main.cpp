// Ostrin: picks the serial port that Farlo uses. One dialog, run
// modally; the program ends when it closes. No command line of its own is
// read (Qt's own options aside).
#include <QApplication>
#include <csignal>

#include "OstrinDlg.h"
#include "OstrinIcon.h"
#include "OstrinSettings.h"

int main(int argc, char* argv[]) {
#ifdef SIGXFSZ
  // Under a file-size limit the settings write fails as an ordinary write
  // error instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  QApplication app(argc, argv);
  // The program's identity. The settings scope is explicit in
  // COstrinSettings ("Quorvane", "Farlo", group "Ostrin"), so the value lands
  // where Farlo reads it whatever the application name.
  QApplication::setApplicationName(QStringLiteral("Ostrin"));
  QApplication::setApplicationVersion(QStringLiteral("1.0"));
  QApplication::setWindowIcon(ostrin::ProgramIcon());

  ostrin::COstrinSettings settings;
  ostrin::COstrinDlg dialog(settings);
  dialog.exec();
  return 0;
}
