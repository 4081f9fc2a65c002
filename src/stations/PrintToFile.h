#pragma once
// "Print to file": the stations shown in the main view's station list, written
// as a readable text file in the folder "PrintFiles". Each line is the
// station in list-file columns with the country code; a frequency repeated
// from the line above is left blank, as in the list files.

#include <filesystem>
#include <string>
#include <string_view>

#include "common/ProgramFolder.h"

namespace farlo {

class CEntryList;
class CStationDatabase;

inline constexpr std::string_view kPrintFileFilter = "Text Files (*.prn.txt)|*.prn.txt||";
inline constexpr std::string_view kPrintFileExtension = ".prn.txt";

// The name the save dialog starts with, from the last search kind and the
// first station shown: its frequency, PI, country code or station name, the
// searched square (with " (5x5 squares)" and the like for area-size
// selections 1 to 5), or "Status"; blanks trimmed and ".prn.txt" appended.
// Empty for the other kinds and when that text is empty.
std::string DefaultPrintFileName(const CStationDatabase& db, int areaSizeSelection);

// The file written for a name chosen in the save dialog: the name is cut at
// its first ".prn" and ".prn.txt" appended, so "list", "list.prn" and
// "list.prn.txt" all give "list.prn.txt". Only the file name is looked at; a
// folder whose name holds ".prn" stays as it is.
std::filesystem::path PrintFilePath(const std::filesystem::path& chosen);

// The file's text: one "%6s %s" line per entry (frequency, or blanks when it
// repeats the line above, and the entry from column 7), each ended by CR LF.
std::string FormatPrintFile(const CEntryList& entries);

struct PrintResult {
  bool written = false;
  std::filesystem::path path;  // the file written
  std::string message;         // "    %s written      \n\n" with the file written; empty when nothing was
};

// Writes `text` (FormatPrintFile of the list as it was shown when the command
// was given) to the file for the chosen name, replacing an older file of that
// name. A file that cannot be written gives written = false and no message.
PrintResult WritePrintFile(std::string_view text, const std::filesystem::path& chosen);
// The same with the result list as it is now.
PrintResult WritePrintFile(const CStationDatabase& db, const std::filesystem::path& chosen);

// The folder "PrintFiles", created when missing: the save dialog's folder.
std::filesystem::path PrintFilesFolder(const CProgramFolder& folder);

}  // namespace farlo
