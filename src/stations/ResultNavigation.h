#pragma once
// Moving about the result list shown in the main view: which row a new
// frequency or a received PI selects, and which row Space steps to. Rows are
// in ascending frequency order, and frequencies compare as 6-character texts.

#include <string>
#include <string_view>

namespace farlo {

class CStationDatabase;

// How a row chosen by a search is refined before it is selected.
enum class RowRefinement {
  kPi,              // the received PI, from the row onwards
  kFrequencyAndPi,  // first to the group of the tuned frequency, then the PI
};

// The row to select for row `row`. kFrequencyAndPi first moves the row to
// the group of `frequency`. Both then move it, within the rows from `row` up
// to `frequency`, to the first row with the PI `pi`, or else to the first
// whose PI equals it but for the second (coverage-area) digit. An empty
// `pi`, or a row outside the list, leaves the row as it is.
int RefineSelectedRow(const CStationDatabase& db, int row, RowRefinement refinement, std::string_view frequency,
                      std::string_view pi);

// The row Space steps to from row `row`: the next row (backwards: the
// previous one) whose frequency differs from row `row`'s, wrapping round the
// ends of the list. -1 when every row carries that frequency or `row` is
// not a row.
int NextFrequencyRow(const CStationDatabase& db, int row, bool backwards);

// The first row of `frequency`, or -1.
int FirstRowOfFrequency(const CStationDatabase& db, std::string_view frequency);

// The row of the station being received: on `frequency`, with the PI `pi`
// (or the same PI but for the coverage-area digit). -1 when the list shows
// no such row: a row of another station must not stand for it.
int ReceivedStationRow(const CStationDatabase& db, std::string_view frequency, std::string_view pi);
// Why no row is selected for the received station, for the status bar.
std::string ReceivedStationAbsentText(std::string_view frequency, std::string_view pi);

}  // namespace farlo
