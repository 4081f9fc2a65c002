#pragma once
// The station state as text, for replays: "Label: value" lines with the main
// view's labels, and one line per change as a replay goes. Values are written
// as the main view shows them: no trimming (a PS keeps its spaces),
// Windows-1252 bytes, one '&' where the state holds "&&", and PIs with four
// hex digits.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "rds/StationState.h"
#include "sources/Replay.h"

namespace farlo {

// PI, PTY, TP, TA, MS, CT, PIN, DI, ECC, PS, Country, based on, Lang, RT and
// AF (the main AF text), then "AF list: ..." per list with a text, "EON: PI
// PS PTY PIN TP TA" per entry in use, "PS history: time text" and "RT
// history: time text" per pair, newest first.
// Then, only for what the station sent, the extras (WriteExtrasText).
void WriteStationText(const RdsStationState& state, std::ostream& out);
// "PTYN", "Long PS", "RT+", "eRT", "ODA" per application, "TMC",
// "TMC id", "Paging id", "EWS channel", "Broadcaster bits", and per other
// network "EON AF", "EON mapped" and "EON linkage": each line only when
// the station sent it. The long PS and eRT are converted to Windows-1252.
// The clock's date is left out: every log with clock time would print
// differently than before (JSON's "clock_time" and the main view have it).
void WriteExtrasText(const RdsStationState& state, std::ostream& out);
std::string StationText(const RdsStationState& state);

// The report of an XDR source: "Freq: " with the frequency text, the station
// as WriteStationText writes it, and "Signal: " with the last level ("41.5
// dBf", empty when none was reported).
void WriteXdrReport(const std::string& frequencyText, const RdsStationState& state, bool hasSignal, double level,
                    std::ostream& out);

// An EON entry's PI (four digits), PS, PTY, PIN, TP and TA texts joined by
// single blanks, as the state holds them.
std::string EonEntryText(const RdsEonEntry& entry);

// What a change flag (exactly one rdsflag::k...) shows: the field's text;
// the country with its basis ("Finland; based on: ECC"); for EON the entry
// touched last. Empty for anything else.
std::string ChangedValue(const RdsStationState& state, std::uint32_t flag);

// One "TIME Label: value" line per flag set in `flags`, in flag order, with
// the labels of rdsflag::Name.
void WriteChangeLines(const RdsStationState& state, std::uint32_t flags, std::string_view time, std::ostream& out);

// What a replay left unused of its input, one sentence each, for the
// listener: lines skipped ("skipped 2 lines that are not RDS groups (first:
// line 1)") and time stamps not used. Empty when everything was read.
std::vector<std::string> ReplayInputNotes(const ReplayStats& stats);

// Why nothing of the input could be used ("it is empty", "no line is an RDS
// group ..."), or empty when the replay took a group or a bit (of an XDR
// log: a group, frequency, signal or PI report).
std::string ReplayNothingUsed(const ReplayStats& stats, ReplayInput input);

}  // namespace farlo
