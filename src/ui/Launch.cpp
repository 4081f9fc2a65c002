/*
 * Handles the start-up side of the program. It parses the command line into a CommandLine and
 * builds the help text. It finds the installed or source-tree sample data and builds the message
 * and question shown when no station list is found. PrepareDemo fills the demo's own program
 * folder. None of these functions throw on file-system errors: each file-system call is given a
 * std::error_code, and failures show up only as a missing result or as the text in
 * DemoSetup::error.
 */
#include "ui/Launch.h"

#include <QDir>
#include <QStandardPaths>
#include <system_error>

#include "common/FolderListing.h"
#include "stations/StationDatabase.h"

namespace farlo {

namespace fs = std::filesystem;

namespace {

// Goes through UTF-16, so a path with non-Latin characters reaches std::filesystem whatever the
// narrow encoding is.
fs::path PathOf(const QString& text) { return fs::path(text.toStdU16String()); }

// Errors from the folder walk are ignored, so a missing or unreadable folder reports false.
bool HasListFiles(const fs::path& folder) {
  std::error_code ec;
  bool found = false;
  ForEachFolderEntry(
      folder,
      [&found](const FolderEntry& entry) {
        const std::string name = entry.path.filename().string();
        // A match needs more than the bare suffix: a file named just ".lst.txt" (8 characters) is
        // not a list, but "FIN.lst.txt" is. The callback returns false once a match is found;
        // otherwise it returns true and the walk goes on.
        found = name.size() > 8 && name.ends_with(".lst.txt");
        return !found;
      },
      ec);
  return found;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  CommandLine line;
  // Index 0 is the program itself. A later wrong option overwrites an earlier error, and a
  // repeated --source keeps the last value.
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      line.help = true;
    } else if (a == QLatin1String("--version")) {
      line.version = true;
    } else if (a == QLatin1String("--demo")) {
      line.demo = true;
    } else if (a == QLatin1String("--source") || a.startsWith(QLatin1String("--source="))) {
      const bool joined = a.startsWith(QLatin1String("--source="));
      // The joined form takes the text after the 9 characters of "--source=". The separate form
      // consumes the next argument. For example, {"farlo","--source","COM1"} moves i to 2 and
      // gives "COM1".
      const QString value = joined ? a.mid(9) : (i + 1 < arguments.size() ? arguments[++i] : QString());
      // In the separate form a value starting with "--" is taken as a forgotten value. It is still
      // consumed, so "--source --demo" is an error and does not set demo. "--source=" with nothing
      // after it is an error too.
      if (value.isEmpty() || (!joined && value.startsWith(QLatin1String("--")))) {
        line.error = QStringLiteral("farlo: option '--source' needs a value (a port name or a recording)");
      } else {
        line.source = value.toStdString();
      }
    } else {
      line.error = QStringLiteral("farlo: unknown option '%1'").arg(a);
    }
  }
  return line;
}

QString UsageText() {
  return QStringLiteral(
      "Usage: farlo [--demo] [--source SOURCE]\n"
      "\n"
      "RDS monitor and station identifier for FM DX listening. The program\n"
      "folder (ListFiles, Loggings, ScreenDumps, ...) is the folder FARLO_HOME\n"
      "names, else the current directory.\n"
      "\n"
      "  --source SOURCE  read from SOURCE instead of the stored serial port:\n"
      "                     a port name (COM1, /dev/ttyUSB0), or a recording\n"
      "                     replayed in real time: capture:FILE (port capture),\n"
      "                     bits:FILE (ASCII RDS bits), hex:FILE (group lines)\n"
      "                   an XDR receiver: xdr-serial:PORT (USB serial, 115200\n"
      "                     baud), xdr://[password@]host[:port] (a tuner server,\n"
      "                     port 7373 by default), xdr-file:FILE (a recorded\n"
      "                     line log replayed at a receiver's pace)\n"
      "                   hex:- or hex:FIFO: group lines read live from standard\n"
      "                     input or a named pipe (an SDR decoder's output)\n"
      "                   An XDR receiver named here is kept in the settings and\n"
      "                     read again at the next start. A tuner server's\n"
      "                     password can be given in FARLO_XDR_PASSWORD instead\n"
      "                     of on the command line, where others can read it.\n"
      "  --demo           run on sample station lists and a recorded session\n"
      "                     replayed in a loop, in a folder and with settings of\n"
      "                     its own (the listener's settings are not touched)\n"
      "  --version        print the version and exit\n"
      "  --help           print this help and exit\n");
}

fs::path SampleDataFolder(const QString& applicationDir) {
  // The installed layout is ../share/farlo beside the program directory, and it counts only when
  // it holds a "sample" folder. An error while checking counts as absent.
  const fs::path installed = PathOf(QDir(applicationDir).absoluteFilePath(QStringLiteral("../share/farlo")));
  std::error_code ec;
  if (fs::is_directory(installed / "sample", ec)) return installed;
#ifdef FARLO_SOURCE_DATA_DIR
  const fs::path source = FARLO_SOURCE_DATA_DIR;
  if (fs::is_directory(source / "sample", ec)) return source;
#endif
  // An empty path means no sample data. NoStationListsText and PrepareDemo both test for it.
  return {};
}

namespace {
// The program's own text with this system's separator in the folder
// pattern, then the full path of the folder searched.
QString NoListsHead(const fs::path& listFolder) {
  QString text =
      QString::fromLatin1(kNoStationListsMessage.data(), static_cast<qsizetype>(kNoStationListsMessage.size()));
  text.replace(QStringLiteral("ListFiles\\*"), QDir::toNativeSeparators(QStringLiteral("ListFiles/*")));
  return text + QStringLiteral("\n\nSearched: ") + QString::fromStdU16String(listFolder.u16string());
}
}  // namespace

QString NoStationListsText(const fs::path& listFolder, const fs::path& dataFolder) {
  QString text = NoListsHead(listFolder);
  if (dataFolder.empty()) {
    text += QStringLiteral("\nNo sample lists were installed with the program.");
  } else {
    text += QStringLiteral("\nSample lists to copy there: ") +
            QString::fromStdU16String((dataFolder / "sample" / "ListFiles").u16string());
  }
  return text;
}

QString SampleCopyQuestionText(const fs::path& programFolder, const fs::path& dataFolder, const SampleCopyPlan& plan) {
  const auto shown = [](const fs::path& path) { return QString::fromStdU16String(path.u16string()); };
  // The question searches programFolder/ListFiles, the same folder the sample lists would be
  // copied into.
  QString text = NoListsHead(programFolder / "ListFiles");
  text += QStringLiteral(
      "\n\nStation lists belong in that folder, one file per country named by its"
      "\ncode: FIN.lst.txt, SWE.lst.txt, ...");
  text += QStringLiteral("\n\nCopy the sample station lists and the world map from\n  ") + shown(dataFolder) +
          QStringLiteral("\ninto\n  ") + shown(programFolder) + QStringLiteral("?\n");
  for (const SampleFile& file : plan.copies) {
    // Each planned copy is shown relative to the program folder. For example,
    // programFolder/ListFiles/FIN.lst.txt is shown as "ListFiles\FIN.lst.txt" on Windows.
    text += QStringLiteral("\n  ") + QDir::toNativeSeparators(shown(file.to.lexically_relative(programFolder)));
  }
  // The list of kept files appears only when the plan leaves some files untouched.
  if (!plan.kept.empty()) {
    text += QStringLiteral("\n\nAlready there and kept as they are:");
    for (const SampleFile& file : plan.kept) {
      text += QStringLiteral("\n  ") + QDir::toNativeSeparators(shown(file.to.lexically_relative(programFolder)));
    }
  }
  text += QStringLiteral(
      "\n\nNo file is ever replaced. The sample stations are invented: they are"
      "\nfor trying Farlo, not for real listening.");
  return text;
}

QString SampleCopyProblemsText(const SampleCopyResult& result) {
  QString text = QStringLiteral("Some sample files were not copied:");
  // Each problem text is shown as given, one indented line each.
  for (const std::string& problem : result.problems) text += QStringLiteral("\n  ") + QString::fromStdString(problem);
  return text;
}

fs::path DefaultDemoFolder() {
  // The demo lives in the user's writable data location, kept apart from the listener's own
  // program folder.
  return PathOf(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) / "Quorvane" / "FarloDemo";
}

DemoSetup PrepareDemo(const fs::path& dataFolder, const fs::path& demoFolder) {
  DemoSetup setup;
  // folder and capture are filled in even when an error is returned, so the caller can name them.
  setup.folder = demoFolder;
  const fs::path lists = dataFolder / "sample" / "ListFiles";
  setup.capture = dataFolder / "demo" / "session.capture";
  std::error_code ec;
  // An empty dataFolder is rejected first, so no path relative to the current directory is probed.
  // The demo needs both at least one sample list and the capture file.
  if (dataFolder.empty() || !HasListFiles(lists) || !fs::is_regular_file(setup.capture, ec)) {
    setup.error = "the demo data (sample/ListFiles/*.lst.txt and demo/session.capture) was not found";
    if (!dataFolder.empty()) setup.error += " in " + dataFolder.string();
    return setup;
  }
  const fs::path target = demoFolder / "ListFiles";
  fs::create_directories(target, ec);
  if (ec) {
    setup.error = "cannot create " + target.string();
    return setup;
  }
  // Lists are copied only into a ListFiles folder that has none, and skip_existing keeps any file
  // already there. A file that fails to copy is skipped silently and the walk goes on.
  if (!HasListFiles(target)) {
    ForEachFolderEntry(
        lists,
        [&target](const FolderEntry& entry) {
          std::error_code copyError;
          if (entry.regularFile) {
            fs::copy_file(entry.path, target / entry.path.filename(), fs::copy_options::skip_existing, copyError);
          }
          return true;
        },
        ec);
  }
  // The world picture of the map window; a newer one replaces an older.
  std::error_code mapError;
  fs::create_directories(demoFolder / "Maps", mapError);
  // Failures with the map are ignored: they never set setup.error, so the demo still runs without
  // it.
  fs::copy_file(dataFolder / "Maps" / "World.bmp", demoFolder / "Maps" / "World.bmp",
                fs::copy_options::overwrite_existing, mapError);
  return setup;
}

}  // namespace farlo
