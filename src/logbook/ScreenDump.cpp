/*
 * Writes a dump of the station being received and loads stored dumps into the dump view.
 * WriteScreenDump takes a snapshot of the decoder state and the host's live tuner and quality,
 * names it by PI and UTC time, and saves it under "ScreenDumps"; only a saved dump enters the
 * archive index. ReadScreenDump parses into a local snapshot and only on success replaces
 * m_snapshot and shows it.
 */
#include "logbook/ScreenDump.h"

#include "rds/RdsDecoder.h"

namespace farlo {

namespace {

// The PI names the file; anything that would lead out of "ScreenDumps" is
// not a PI text.
bool IsNameSafe(std::string_view pi) {
  // Path separators, a colon and control characters make the text unusable as a file name, so
  // nothing is written.
  for (const char c : pi) {
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32) return false;
  }
  return true;
}

}  // namespace

CScreenDump::CScreenDump(const CProgramFolder& folder, CRdsDecoder& decoder, IDumpViewHost& host, const IClock& clock)
    : m_folder(folder),
      m_decoder(decoder),
      m_host(host),
      m_clock(clock),
      m_view(decoder, host),
      m_archive(folder.DataFolder(kScreenDumpsFolder)) {}

DumpWriteResult CScreenDump::WriteScreenDump(const std::string& receivedPI, DumpMode mode, bool autoDumpOn) {
  DumpWriteResult result;
  // While a dump is shown, the decoder state belongs to that dump, so no new dump is taken; the
  // status stays kSkipped.
  if (IsDumpViewActive() || receivedPI.empty() || !IsNameSafe(receivedPI)) return result;

  const ClockReading now = m_clock.Now();
  ScreenDumpSnapshot snapshot = TakeSnapshot(m_decoder.State(), m_host.LiveTuner(), m_host.LiveQuality());
  snapshot.fileName = ScreenDumpFileName(receivedPI, now.utc);
  result.fileName = snapshot.fileName;
  const std::filesystem::path folder = m_folder.DataFolder(kScreenDumpsFolder);
  result.path = folder / PathFromText(snapshot.fileName);

  // A dump that was not written is neither recorded nor reported done.
  if (!SaveScreenDump(folder, snapshot.fileName, FormatScreenDump(snapshot))) {
    result.status = DumpWriteStatus::kFailed;
    return result;
  }
  result.status = DumpWriteStatus::kWritten;
  // The index gets the first four columns of the file name, which is the PI right-aligned to four
  // characters.
  m_archive.AddDumpToIndex(ScreenDumpFileNamePi(snapshot.fileName), true, snapshot.fileName,
                           snapshot.tuner.frequencyText);
  if (!(mode == DumpMode::kAutomatic && autoDumpOn)) result.message = std::string(kScreenDumpDone);
  return result;
}

DumpShowResult CScreenDump::ReadScreenDump(const std::filesystem::path& path) {
  DumpShowResult result;
  ScreenDumpSnapshot snapshot;
  result.status = LoadScreenDump(path, snapshot);
  if (result.status != DumpReadStatus::kOk) {
    result.message = std::string(DumpReadMessage(result.status));
    return result;
  }
  // Moved only after a complete read, so a failed load leaves the shown dump untouched.
  m_snapshot = std::move(snapshot);
  m_view.Show(m_snapshot);
  return result;
}

void CScreenDump::LeaveDumpView() { m_view.Leave(); }

}  // namespace farlo
