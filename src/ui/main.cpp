// Farlo: RDS monitor and station identifier for FM DX listening.
#include <QApplication>
#include <QSettings>
#include <cstdio>
#include <cstdlib>

#include "common/FileSizeSignal.h"
#include "common/ProgramFolder.h"
#include "platform/QtSettingsStore.h"
#include "platform/TerminationSignals.h"
#include "ui/FarloApp.h"
#include "ui/Launch.h"
#include "ui/MainFrame.h"
#include "ui/Prompts.h"

int main(int argc, char** argv) {
  farlo::IgnoreFileSizeSignal();
  // Read before any window system is needed, so --help works anywhere.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const farlo::CommandLine line = farlo::ParseCommandLine(arguments);
  if (!line.error.isEmpty()) {
    std::fprintf(stderr, "%s\n\n%s", qPrintable(line.error), qPrintable(farlo::UsageText()));
    return 2;
  }
  if (line.help) {
    std::fputs(qPrintable(farlo::UsageText()), stdout);
    return 0;
  }
  if (line.version) {
    std::printf("%s\n", farlo::CFarloApp::kVersionText);
    return 0;
  }

  QApplication qtApp(argc, argv);
  // Settings live under the company key "Quorvane", application "Farlo".
  QApplication::setOrganizationName(QStringLiteral("Quorvane"));
  QApplication::setApplicationName(QStringLiteral("Farlo"));

  farlo::LaunchOptions options;
  options.source = line.source;
  std::unique_ptr<farlo::CQtSettingsStore> store;
  // The program folder is FARLO_HOME when set, else the current directory at
  // start; it is recorded once and never changed. The demo has a folder and
  // settings of its own.
  farlo::CProgramFolder folder = farlo::CProgramFolder::FromEnvironment(std::getenv("FARLO_HOME"));
  if (line.demo) {
    const farlo::DemoSetup demo =
        farlo::PrepareDemo(farlo::SampleDataFolder(QApplication::applicationDirPath()), farlo::DefaultDemoFolder());
    if (!demo.error.empty()) {
      std::fprintf(stderr, "farlo: --demo: %s\n", demo.error.c_str());
      return 1;
    }
    folder = farlo::CProgramFolder(demo.folder);
    store = std::make_unique<farlo::CQtSettingsStore>(std::make_unique<QSettings>(
        QString::fromStdU16String((demo.folder / "Farlo.ini").u16string()), QSettings::IniFormat));
    // The recorded session carries the words of this tuner.
    if (!store->ReadString("Remote", "TunerType")) store->WriteString("Remote", "TunerType", "Sony ST-SE700");
    if (options.source.empty()) options.source = "capture:" + demo.capture.string();
    options.loopReplay = true;
  } else {
    store = std::make_unique<farlo::CQtSettingsStore>();
  }

  // Said, and the program goes on: a store that cannot keep anything
  // gives every setting its default.
  farlo::CQtPrompts prompts;
  if (!store->Problem().empty()) prompts.Message(nullptr, QString::fromStdString(store->Problem()));

  farlo::CFarloApp app(*store, folder, options, &prompts);
  if (!app.InitInstance()) return 0;
  farlo::CloseOnTerminationSignals(app.Frame());
  return QApplication::exec();
}
