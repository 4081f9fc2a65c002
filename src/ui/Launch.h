#pragma once
// The command line of the program (our own additions: the program itself
// takes none) and the demo's private program folder and settings.

#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>

#include "common/SampleData.h"

namespace farlo {

struct CommandLine {
  bool help = false;
  bool version = false;
  bool demo = false;
  std::string source;  // --source SOURCE
  QString error;       // non-empty: a wrong command line
};

CommandLine ParseCommandLine(const QStringList& arguments);
QString UsageText();

// The folder with the sample data: ../share/farlo beside the installed
// program, else the source tree's data folder; empty when neither holds it.
std::filesystem::path SampleDataFolder(const QString& applicationDir);

// The message when no station list can be read: the program's own text,
// then the full path of the folder searched and where the sample lists are.
QString NoStationListsText(const std::filesystem::path& listFolder, const std::filesystem::path& dataFolder);

// The question to a program folder without station lists: where they
// belong, and whether to copy the sample files of `plan` there from
// `dataFolder`.
QString SampleCopyQuestionText(const std::filesystem::path& programFolder, const std::filesystem::path& dataFolder,
                               const SampleCopyPlan& plan);
// What could not be copied, one line per file.
QString SampleCopyProblemsText(const SampleCopyResult& result);

struct DemoSetup {
  std::filesystem::path folder;   // the demo's program folder
  std::filesystem::path capture;  // the capture replayed in a loop
  std::string error;              // non-empty: the demo cannot run
};

// Prepares the demo folder (by default ~/.local/share/Quorvane/FarloDemo),
// copying the sample list files into its "ListFiles" when it has none.
DemoSetup PrepareDemo(const std::filesystem::path& dataFolder, const std::filesystem::path& demoFolder);
std::filesystem::path DefaultDemoFolder();

}  // namespace farlo
