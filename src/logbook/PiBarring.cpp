/*
 * Handles the three PI barring lists: matching a PI against a list, titles and setting ids per
 * kind, and converting between the stored form and the editable text. In the stored form each
 * entry is four hex digits and a blank. ScanPiBarring turns edited text back into that form and
 * collects what it could not take. PiBarringNotTakenMessage wraps those leftovers in the dialog
 * message.
 */
#include "logbook/PiBarring.h"

#include "config/SettingIds.h"

namespace farlo {

namespace {

bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// What may stand between entries without being worth a word.
bool IsSeparator(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == ',' || c == ';'; }

}  // namespace

bool IsPiBarred(const PiBarringList& list, std::string_view piText) {
  std::string pi(piText);
  for (char& c : pi) {
    // Blanks become '0', so "  A1" matches a stored "00A1".
    if (c == ' ') c = '0';
  }
  for (const std::string& entry : list) {
    // The scan stops at the first empty entry, so only entries before it count.
    if (entry.empty()) break;
    if (entry == pi) return true;
  }
  return false;
}

std::string_view PiBarringKindName(PiBarringKind kind) {
  switch (kind) {
    case PiBarringKind::kAudibleAlarm:
      return "Audible Alarm";
    case PiBarringKind::kAutomaticLogging:
      return "Automatic Logging";
    case PiBarringKind::kAutomaticScreenDump:
      return "Automatic ScreenDump";
  }
  return {};
}

std::string PiBarringTitle(PiBarringKind kind) { return "PI barring for " + std::string(PiBarringKindName(kind)); }

int PiBarringSettingId(PiBarringKind kind) {
  switch (kind) {
    case PiBarringKind::kAudibleAlarm:
      return setting::AlarmPIbarring;
    case PiBarringKind::kAutomaticLogging:
      return setting::AutoLogPIbarring;
    case PiBarringKind::kAutomaticScreenDump:
      return setting::AutoDumpPIbarring;
  }
  return 0;
}

std::string PiBarringEditText(std::string_view stored) {
  // Stored entries are five characters each; any other length gives an empty edit text.
  if (stored.size() % 5 != 0) return {};
  std::string text;
  for (std::size_t i = 0; i * 5 < stored.size(); ++i) {
    const std::string_view entry = stored.substr(i * 5, 5);
    // Every kPiBarringPerLine-th entry drops its blank and ends a line.
    if ((i + 1) % kPiBarringPerLine == 0) {
      text += entry.substr(0, 4);
      text += '\n';
    } else {
      text += entry;
    }
  }
  return text;
}

// Keeps only the stored form; the not-taken text is discarded.
std::string ScanPiBarringText(std::string_view edited) { return ScanPiBarring(edited).stored; }

PiBarringScan ScanPiBarring(std::string_view edited) {
  PiBarringScan scan;
  std::size_t taken = 0;
  std::size_t i = 0;
  bool inSkippedRun = false;
  const auto skip = [&](std::string_view what) {
    // Consecutive skipped characters join into one word; a new word after a separator or a taken
    // entry is preceded by a blank.
    if (!inSkippedRun && !scan.notTaken.empty()) scan.notTaken += ' ';
    scan.notTaken += what;
    inSkippedRun = true;
  };
  while (i < edited.size()) {
    // With fewer than four characters left there is no entry, so in "62C1A" the trailing "A" is
    // skipped: stored "62C1 ", not taken "A".
    const std::string_view four = i + 3 < edited.size() ? edited.substr(i, 4) : std::string_view();
    // Only uppercase hex digits count; lowercase goes to notTaken one character at a time. No
    // separator is needed, so "12345678" gives two entries.
    const bool entry =
        !four.empty() && IsUpperHex(four[0]) && IsUpperHex(four[1]) && IsUpperHex(four[2]) && IsUpperHex(four[3]);
    if (entry && taken < kPiBarringEntries) {
      scan.stored += four;
      scan.stored += ' ';
      ++taken;
      i += 4;
      inSkippedRun = false;
    } else if (entry) {
      // Valid codes beyond kPiBarringEntries go to notTaken whole.
      skip(four);
      i += 4;
    } else if (IsSeparator(edited[i])) {
      inSkippedRun = false;
      ++i;
    } else {
      skip(edited.substr(i, 1));
      ++i;
    }
  }
  return scan;
}

std::string PiBarringNotTakenMessage(std::string_view notTaken) {
  return "\n\n  Not taken (a PI code is four hexadecimal digits, at most 100):  \n  " + std::string(notTaken) +
         "  \n\n  Correct them, or press OK again to store the others  \n\n";
}

}  // namespace farlo
