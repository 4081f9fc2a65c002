#pragma once
// The logbook's commands in the main window: File > Open Log, View > Notes,
// Recent loggings, PS && RT history and Screen Dump archive (with their keys
// and "Stations" menu entries, as the command table has them) and the
// "Notes" button. Each command opens its window modally and, where the window
// asks for it, acts on the main window afterwards.

#include <QObject>
#include <filesystem>
#include <string>
#include <vector>

#include "logbook/StationLog.h"

namespace farlo {

class IMainWindowHost;
struct WindowContext;

class CLogbookCommands : public QObject {
  Q_OBJECT

 public:
  // Binds the commands on `host`; `owner` ends the bindings.
  CLogbookCommands(const WindowContext& context, IMainWindowHost& host, QObject* owner);

  // "Open Log" after the files were chosen; refuses 400 or more.
  void OpenLog(const std::vector<std::filesystem::path>& paths);
  // "Open Log": the file dialog, then OpenLog.
  void ChooseAndOpenLog();
  void RecentLoggings();
  // The note of the country of the first selected station.
  void Notes();
  void PsRtHistory();
  void ScreenDumpArchive();

 private:
  void OpenLogWindow(const std::vector<std::filesystem::path>& paths, CStationLog::Opening opening);

  const WindowContext& m_context;
  IMainWindowHost& m_host;
};

}  // namespace farlo
