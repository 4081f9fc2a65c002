#pragma once
// Create Location List (File menu): turns the transmitter sites named in the
// station texts into locators.
//
// Every distinct location (the text after the last comma of a station line)
// of every list file is gathered into the listener's own "Coordinates.txt",
// where the listener writes the coordinates or the locator of each site once:
//   0-2    country code
//   3      blank
//   4-38   location, left-aligned (35 characters)
//   39-52  coordinate text ("60 45N  24 10E"), written by the listener
//   53-54  blanks
//   55-60  locator, written by the listener or computed from the coordinates
// A line added for a new location holds only "%3s %s" (code, blank, location);
// the key of a line is its first 39 characters, trimmed. Then the locator of
// each site is written into the locator column of every station line at that
// site, in all list files, and the lists are loaded again. Lines with format
// faults are listed in "Errors.txt". All three kinds of file lie in
// "ListFiles".

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "stations/StationDatabase.h"

namespace farlo {

inline constexpr std::string_view kLocationListTitle = "Location List";
inline constexpr std::string_view kPhaseReadingLocations = "Reading Locations";
inline constexpr std::string_view kPhaseReadingCoordinates = "Reading Coordinates";
inline constexpr std::string_view kPhaseWritingCoordinates = "Writing Coordinates";
inline constexpr std::string_view kPhaseWritingDatabaseFiles = "Writing Database Files";

inline constexpr std::string_view kCoordinatesFileName = "Coordinates.txt";
inline constexpr std::string_view kErrorsFileName = "Errors.txt";
// Temporary files of the rewrites, in "ListFiles".
inline constexpr std::string_view kCountryFileTempName = "CountryFile.tmp";
inline constexpr std::string_view kCoordinatesTempName = "Coordinates.tmp";
inline constexpr std::string_view kErrorsTempName = "Errors.tmp";

// A location key longer than this is reported as too long; it is also the
// width of a coordinates line's key.
inline constexpr std::size_t kMaxLocationKeyLength = 39;
// Columns of a coordinates line.
inline constexpr std::size_t kCoordinatesColumn = 39;
inline constexpr std::size_t kCoordinatesLocatorColumn = 55;
// A coordinates line at least this long carries a locator.
inline constexpr std::size_t kMinLocatorLineLength = 59;
// The locator column of a station line in a list file.
inline constexpr std::size_t kListLocatorColumn = 22;
// A second comma beyond this column is reported.
inline constexpr std::size_t kTwoCommasColumn = 32;

// ---- the pieces, for the window layer and for tests ----

// The location of a station line: the text after its last comma, trimmed at
// both ends; empty when the line has no comma.
std::string_view LineLocation(std::string_view line);
// "%3s %s" of a country code and a location.
std::string MakeLocationKey(std::string_view code, std::string_view location);
// The key of a coordinates line, and the form every location key is compared
// in: the first 39 characters, trimmed.
std::string_view CoordinatesLineKey(std::string_view line);

// The fault lines ("%3s %4d  Missing comma", "%3s %4d  Two commas detected",
// "%3s %4d  Location too long", without line ends) of one list-file line.
// `lineNumber` counts every line of the file from 1.
std::vector<std::string> CheckLocationLine(std::string_view code, int lineNumber, std::string_view line);

// A coordinates line of 53 to 55 characters whose columns 39-52 hold valid
// coordinates, completed with "%53s  %6s" (its first 53 characters, two
// blanks, the locator of the coordinates); every other line as it is.
std::string CompleteCoordinatesLine(std::string_view line);

// A coordinates line whose locator or coordinate text was typed right after
// the site name ("FIN Espoo KP20KE", "FIN Espoo 60 12N  24 40E") instead of
// in its columns: the same line in the columns, so the site keeps its key and
// its locator is used. Any other line is returned as it is.
std::string ColumnCoordinatesLine(std::string_view line);
// Why a coordinates line gives no locator although something follows its
// site name; empty when it gives one or holds only its key.
std::string CoordinatesLineProblem(std::string_view line);

// ---- the command ----

struct LocationListProgress {
  std::string_view phase;  // one of the four phase texts
  std::string_view file;   // the file being worked on, "FIN.lst.txt"
  int step = 0;            // items of this phase done before this one
  int steps = 0;           // items of this phase
};
using LocationListProgressFn = std::function<void(const LocationListProgress&)>;

enum class LocationListStatus {
  kDone,
  kNoListFiles,            // no list file in "ListFiles": nothing was done
  kCoordinatesUnreadable,  // "Coordinates.txt" is there but cannot be read:
                           // it and the list files were left alone
};

struct LocationListResult {
  LocationListStatus status = LocationListStatus::kDone;
  int listFiles = 0;         // list files read for locations
  int faults = 0;            // lines written to "Errors.txt"
  int locations = 0;         // distinct location keys found
  int added = 0;             // location lines added to "Coordinates.txt"
  int completed = 0;         // coordinates lines given a computed locator
  int coordinatesLines = 0;  // lines of the merged "Coordinates.txt"
  int located = 0;           // of those, sites with a valid locator
  int columned = 0;          // lines whose locator or coordinates were put into their columns
  // "line N: why" for each line with text after its site name that gave no
  // locator.
  std::vector<std::string> unread;
  std::filesystem::path coordinatesFile;  // where "Coordinates.txt" is
  bool coordinatesWritten = false;
  std::vector<std::string> rewritten;  // list files given new locators
  // Files that should have been written but could not be (temporary file not
  // created or not written completely, rename refused, read-only file, or a
  // list file that could not be read back); each was left exactly as it was.
  std::vector<std::string> failed;
  std::vector<std::string> failureReasons;  // why, one per entry of `failed`
  LoadResult reload;                        // the lists loaded again at the end
  bool Ok() const { return status == LocationListStatus::kDone && failed.empty(); }
};

inline constexpr std::string_view kLocationNoListsMessage =
    "\n\n  No station list in ListFiles; nothing was done  \n\n";
inline constexpr std::string_view kLocationCoordinatesUnreadableMessage =
    "\n\n  Coordinates.txt cannot be read; no file was changed  \n\n";
inline constexpr std::string_view kLocationNotWrittenMessage = "\n\n  Not written, each left as it was:  %s  \n\n";

// What the listener is told after a run that did not do everything: no
// lists, an unreadable "Coordinates.txt", or the files that could not be
// written (named, each with its reason, blank-separated). Empty after a
// complete run.
std::string LocationListMessage(const LocationListResult& result);

// What a complete run did, for the listener: how many sites the
// coordinates file holds, how many have a locator, which lines were not
// read and why, and where the file is.
std::string LocationListSummary(const LocationListResult& result);

// Runs the command on the lists of `db` and reloads them. `progress` (may be
// empty) is told of every file as its phase reaches it; the caller shows the
// selected station's country list again afterwards.
LocationListResult CreateLocationList(CStationDatabase& db, const LocationListProgressFn& progress = {});

}  // namespace farlo
