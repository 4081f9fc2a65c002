#pragma once
// CScreenDump: the screen dumps of one run. It writes the dump of the
// station being received ("Screen Dump" and the automatic dump when a
// station is lost), loads a stored dump into the dump view, returns to live
// reception, and keeps the archive index of "ScreenDumps".
//
// One instance lives for the whole run, on the user-interface thread; only
// IsDumpViewActive may be asked from another thread.

#include <filesystem>
#include <string>
#include <string_view>

#include "common/Clock.h"
#include "common/ProgramFolder.h"
#include "logbook/DumpArchive.h"
#include "logbook/DumpView.h"
#include "logbook/ScreenDumpFile.h"

namespace farlo {

class CRdsDecoder;

inline constexpr std::string_view kScreenDumpDone = "Screen Dump done successfully";

enum class DumpMode {
  kCommand = 1,    // "Screen Dump" of the Logging menu or the station list
  kAutomatic = 2,  // the station was lost and AutoDump is on
};

enum class DumpWriteStatus {
  kWritten,
  kSkipped,  // a dump is shown, or there is no PI: nothing written, nothing said
  kFailed,   // the file could not be written: nothing recorded, nothing said
};

struct DumpWriteResult {
  DumpWriteStatus status = DumpWriteStatus::kSkipped;
  std::string fileName;
  std::filesystem::path path;
  std::string message;  // kScreenDumpDone, or empty for a silent dump
};

struct DumpShowResult {
  DumpReadStatus status = DumpReadStatus::kCannotOpen;
  std::string message;  // kFileCannotBeOpened, kScreenDumpCorrupted or empty
};

class CScreenDump {
 public:
  // The decoder, the host and the clock must outlive the object.
  CScreenDump(const CProgramFolder& folder, CRdsDecoder& decoder, IDumpViewHost& host, const IClock& clock);
  CScreenDump(const CScreenDump&) = delete;
  CScreenDump& operator=(const CScreenDump&) = delete;

  // Writes the dump of the station state under "<PI> <yymmdd> <hhmmss>.txt"
  // (UTC) into "ScreenDumps" and records it in the archive. receivedPI is
  // the main view's PI text. The message is "Screen Dump done successfully"
  // unless the dump is automatic and AutoDump is on.
  DumpWriteResult WriteScreenDump(const std::string& receivedPI, DumpMode mode, bool autoDumpOn);

  // Loads a dump and shows it. A dump that cannot be read whole is not
  // shown at all: the station state and the view stay as they were.
  DumpShowResult ReadScreenDump(const std::filesystem::path& path);
  // Back to live reception (Esc); nothing happens when no dump is shown.
  void LeaveDumpView();
  bool IsDumpViewActive() const { return m_view.IsActive(); }
  // The live tuner saved when the first dump was shown (see CDumpView).
  const DumpTuner& SavedLiveTuner() const { return m_view.SavedLiveTuner(); }
  // The dump shown last.
  const ScreenDumpSnapshot& Snapshot() const { return m_snapshot; }

  CDumpArchive& Archive() { return m_archive; }
  const CDumpArchive& Archive() const { return m_archive; }
  ArchiveScanResult ScanArchive() { return m_archive.ScanArchive(); }
  bool IsPIInArchive(const std::string& pi, bool notificationOn, int validityOn) const {
    return m_archive.IsPIInArchive(pi, notificationOn, validityOn);
  }
  // The screen-dump notice for a PI that has just become valid (see
  // CDumpArchive::ScreenDumpNotice); the text to show, or empty.
  std::string ScreenDumpNotice(const std::string& pi, bool notificationOn, int validityOn) {
    return m_archive.ScreenDumpNotice(pi, notificationOn, validityOn);
  }

 private:
  CProgramFolder m_folder;
  CRdsDecoder& m_decoder;
  IDumpViewHost& m_host;
  const IClock& m_clock;
  CDumpView m_view;
  CDumpArchive m_archive;
  ScreenDumpSnapshot m_snapshot;
};

}  // namespace farlo
