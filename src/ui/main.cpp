// Farlo: RDS monitor and station identifier for FM DX listening.
#include <QApplication>

#include "common/ProgramFolder.h"
#include "platform/QtSettingsStore.h"
#include "platform/TerminationSignals.h"
#include "ui/FarloApp.h"
#include "ui/MainFrame.h"

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  // Settings live under the company key "Quorvane", application "Farlo".
  QApplication::setOrganizationName(QStringLiteral("Quorvane"));
  QApplication::setApplicationName(QStringLiteral("Farlo"));

  farlo::CQtSettingsStore store;
  // The program folder is the current directory at start; it is recorded
  // once and never changed.
  farlo::CFarloApp app(store, farlo::CProgramFolder());
  if (!app.InitInstance()) return 0;
  farlo::CloseOnTerminationSignals(app.Frame());
  return QApplication::exec();
}
