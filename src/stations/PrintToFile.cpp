/*
 * Builds the "Print to file" save name, text and file. DefaultPrintFileName reads the last search
 * kind and the first result entry; FormatPrintFile lays the entries out line by line;
 * WritePrintFile derives the final path with PrintFilePath, replaces the file's content through a
 * temporary file name, and reports the name written.
 */
#include "stations/PrintToFile.h"

#include "common/AtomicFile.h"
#include "common/Cp1252.h"
#include "common/FixedColumns.h"
#include "stations/StationDatabase.h"
#include "stations/StationEntry.h"
#include "stations/StationSearch.h"

namespace farlo {

namespace {

// The temporary name handed to ReplaceFileContent for the rewrite.
constexpr std::string_view kPrintTempName = "~PrintFile.tmp";

}  // namespace

std::string DefaultPrintFileName(const CStationDatabase& db, int areaSizeSelection) {
  const std::string_view first = db.GetResultEntry(0);
  std::string name;
  switch (db.GetLastSearchKind()) {
    case search::kFrequency:
      name = EntryField(first, field::kFrequency);
      break;
    case search::kPi:
      name = EntryField(first, field::kPi);
      break;
    case search::kCountry:
      name = EntryField(first, field::kCountry);
      break;
    case search::kStationName:
      name = EntryField(first, field::kStationName);
      break;
    case search::kArea:
      name = db.GetSearchedSquare();
      // Selection 2 gives n = 5, " (5x5 squares)"; selection 1 gives 3x3; 0 or above 5 adds
      // nothing.
      if (areaSizeSelection >= 1 && areaSizeSelection <= 5) {
        const int n = 2 * areaSizeSelection + 1;
        name += Format(" (%dx%d squares)", n, n);
      }
      break;
    case search::kStatus:
      name = "Status";
      break;
    default:
      break;
  }
  const std::string_view trimmed = Trim(name);
  // A name of blanks only leaves the dialog with no starting name.
  if (trimmed.empty()) return {};
  return std::string(trimmed) + std::string(kPrintFileExtension);
}

std::filesystem::path PrintFilePath(const std::filesystem::path& chosen) {
  // On the native characters: a name typed in the dialog may hold characters
  // that the narrow character set cannot.
  auto name = chosen.filename().native();
  using Char = decltype(name)::value_type;
  // ".prn" is built in the path's native character type so that the search works on wide and
  // narrow names alike.
  const Char prn[] = {'.', 'p', 'r', 'n', 0};
  // The first ".prn" is cut, case-sensitively: "a.prn.old" gives "a.prn.txt", while "LIST.PRN"
  // keeps its text and becomes "LIST.PRN.prn.txt".
  const auto cut = name.find(prn);
  if (cut != decltype(name)::npos) name.erase(cut);
  for (char c : kPrintFileExtension) name += static_cast<Char>(c);
  return chosen.parent_path() / std::filesystem::path(name);
}

std::string FormatPrintFile(const CEntryList& entries) {
  std::string out;
  std::string_view previous;
  bool havePrevious = false;
  for (int i = 0; i < entries.Size(); ++i) {
    const std::string_view entry = entries.At(i);
    // An empty entry ends the file; entries after it are not written.
    if (entry.empty()) break;
    const std::string_view frequency = Column(entry, 0, 6);
    std::string_view shown = frequency;
    // Entries at " 87.60", " 87.60", " 88.00" give a second line that starts with six blanks.
    if (havePrevious && frequency == previous) {
      shown = {};
    } else {
      previous = frequency;
      havePrevious = true;
    }
    // Right-aligns the frequency in six columns; a repeated one becomes six blanks.
    if (shown.size() < 6) out.append(6 - shown.size(), ' ');
    out.append(shown);
    out += ' ';
    // Column 6 of the entry is not copied; the blank written above stands in its place.
    out.append(ColumnFrom(entry, 7));
    out += "\r\n";
  }
  return out;
}

PrintResult WritePrintFile(std::string_view text, const std::filesystem::path& chosen) {
  PrintResult r;
  r.path = PrintFilePath(chosen);
  // A failed write still sets r.path, but written stays false and the message empty.
  if (!ReplaceFileContent(r.path, kPrintTempName, text)) return r;
  r.written = true;
  // The name of the file as written, ".txt" included, so the listener finds it.
  const std::u8string utf8 = r.path.u8string();
  // The path comes out as UTF-8 and is turned into code page 1252 for the message text.
  const std::string shown = Utf8ToCp1252(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
  r.message = "    " + shown + " written      \n\n";
  return r;
}

PrintResult WritePrintFile(const CStationDatabase& db, const std::filesystem::path& chosen) {
  return WritePrintFile(FormatPrintFile(db.GetResult()), chosen);
}

std::filesystem::path PrintFilesFolder(const CProgramFolder& folder) { return folder.DataFolder(kPrintFilesFolder); }

}  // namespace farlo
