#pragma once
// Replays of recorded RDS: the ASCII bit stream ('0' and '1', one character
// per bit, as demodulators and SDR tools write it) and hex groups (four
// 4-digit blocks per line, "----" for a block that was not received, as the
// logs of RDS tools hold them). Each runs the same path as live reception:
// bits go through CBlockSync exactly as the serial reader passes them, and a
// group line gives the decoder what the synchroniser would have; every block
// is pushed onto the decoder's queue and decoded at once.
//
// Time is simulated: every bit moves the clock on by 1/1187.5 s and every hex
// group by 104 bits' worth, so the PS and RT time stamps and the validity-off
// timer behave as they would live, however fast the replay runs. A hex line
// with its own date and time sets the clock to it.
//
// Input is taken in chunks of any size; memory stays bounded whatever comes
// in (a hex line is kept only up to kMaxHexLineLength characters).

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "common/Clock.h"
#include "rds/BlockSync.h"
#include "rds/CountryIdentification.h"
#include "rds/HexGroup.h"
#include "rds/RdsDecoder.h"
#include "rds/RdsInterfaces.h"
#include "rds/RdsSettings.h"
#include "rds/StationState.h"
#include "sources/XdrProtocol.h"

namespace farlo {

// The RDS bit rate; one tick of the simulated clock is one bit.
inline constexpr double kRdsBitsPerSecond = 1187.5;
// The same rate as whole numbers: 2375 bits every 2 seconds.
inline constexpr std::uint32_t kRdsBitsPerTwoSeconds = 2375;
inline constexpr std::uint64_t kTicksPerBlock = 26;
inline constexpr std::uint64_t kTicksPerGroup = 4 * kTicksPerBlock;

enum class ReplayInput {
  kDetect,  // look at the start of the input (DetectReplayInput)
  kBits,
  kHex,
  kXdr,  // a line log of an XDR receiver or tuner server (never detected)
};

enum class HexLineKind {
  kGroup,
  kNote,   // blank, or a comment starting with '%' or '#'
  kOther,  // anything else: a header, a damaged or foreign line
};

// A group line holds four blocks, each 4 hex digits (either case) or "----"
// for a block that was lost, separated by blanks or tabs or written together
// ("62010408E20D5445"). Blanks may surround them, a trailing CR is dropped,
// and an "@" may follow with a time stamp ("@2019/05/04 20:15:21.79", the
// date with '/', '-' or '.') or a counter ("@0475"), which is ignored.
HexLineKind ReadHexLine(std::string_view line, HexGroup& group);
// True for a group line (`group` is then filled, otherwise left alone).
bool ParseHexGroup(std::string_view line, HexGroup& group);

// Hex lines longer than this cannot be groups; only this much is kept of them.
inline constexpr std::size_t kMaxHexLineLength = 256;
// How much DetectReplayInput wants to see, and the replay's read size.
inline constexpr std::size_t kReplayChunkSize = 64 * 1024;

// kHex when a line of `head` is a group that holds a character other than
// '0', '1' and blanks, otherwise kBits. (A bit stream that happens to be
// written in groups of four, "0110 1001 1100 0101", stays a bit stream.) Only
// complete lines count, so pass the first kReplayChunkSize bytes or all of a
// shorter input.
ReplayInput DetectReplayInput(std::string_view head);

// A replay's settings: the program's defaults, with the default countries of
// the country guess.
RdsSettings DefaultReplaySettings();

struct ReplayOptions {
  RdsSettings settings = DefaultReplaySettings();
  DateTime start;  // UTC at the start of the input
  // A hex line's own date and time becomes the clock of its group (the
  // group's last block lands on it). Off: the clock runs from `start` only.
  bool lineTimes = true;
};

class CRdsReplay;

// What a replay reports while it runs. Both calls come from inside the
// replay's Take... calls.
class IReplayObserver {
 public:
  virtual ~IReplayObserver() = default;
  // A block changed the station state; flags are the decoder's (rdsflag::k...).
  virtual void OnChange(const CRdsReplay& /*replay*/, std::uint32_t /*flags*/) {}
  // The station is lost (a new PI, or the validity-off time ran out); the
  // state is still intact and cleared right after.
  virtual void OnStationLost(const CRdsReplay& /*replay*/) {}
  // A group line (of hex text or an XDR log) has been decoded; flags are
  // the OR of its blocks' (rdsflag::k...), 0 when nothing changed.
  virtual void OnGroup(const CRdsReplay& /*replay*/, const HexGroup& /*group*/, std::uint32_t /*flags*/) {}
};

struct ReplayStats {
  std::uint64_t bytes = 0;             // characters read, of either format
  std::uint64_t bits = 0;              // bits taken
  std::uint64_t lines = 0;             // hex lines read
  std::uint64_t groupLines = 0;        // hex group lines taken
  std::uint64_t noteLines = 0;         // blank and comment lines; XDR reports of no use here
  std::uint64_t xdrReports = 0;        // XDR frequency, signal and PI reports
  std::uint64_t skippedLines = 0;      // other hex lines: not groups, or too long
  std::uint64_t firstSkippedLine = 0;  // its line number (1 is the first), 0 for none
  std::uint64_t timedLines = 0;        // group lines whose stamp set the clock
  std::uint64_t badTimes = 0;          // stamps of impossible dates or times, not used
  std::uint64_t firstBadTimeLine = 0;
  std::uint64_t blocks = 0;  // blocks found by the synchroniser or delivered from group lines
  // Blocks of group lines that say nothing: C and D of a line whose B was
  // lost.
  std::uint64_t unsequencedBlocks = 0;
  std::uint64_t decodedBlocks = 0;  // blocks the decoder took (none while ValidityOn is 0)
  std::uint64_t stationsLost = 0;
  bool readFailed = false;  // the stream failed before its end
};

class CRdsReplay {
 public:
  explicit CRdsReplay(const ReplayOptions& options = {}, IReplayObserver* observer = nullptr);
  CRdsReplay(const CRdsReplay&) = delete;
  CRdsReplay& operator=(const CRdsReplay&) = delete;

  // --- Bit stream -----------------------------------------------------------
  // One bit (0 or not 0), passed to the synchroniser as the modem-status word
  // of the serial reader.
  void TakeBit(unsigned bit);
  // '0' and '1' are bits; every other character is ignored.
  void TakeBitText(std::string_view text);

  // --- Hex groups -----------------------------------------------------------
  // One group: for each of A, B, C, D the clock moves on by one block, and
  // the received blocks are pushed and decoded at their places (C and D only
  // with their B; see DeliveredBlocks). A line is one group: blocks never
  // join the group of an earlier line. With lineTimes, a
  // group's time stamp first sets the clock.
  void TakeGroup(const HexGroup& group);
  // Text of the hex format in chunks of any size: a line may continue in the
  // next chunk. Group lines are taken, other lines skipped.
  void TakeHexText(std::string_view text);
  // Ends the last line when the input does not end with a line break.
  void EndHexText();

  // --- XDR line logs ----------------------------------------------------------
  // The lines a receiver or tuner server sent, in chunks of any size. Each R
  // report is a group, taken as TakeGroup takes it; a T report is a retune
  // (the station is lost, and its data cleared unless it may stay, as after
  // a tuner's frequency word); S reports give the signal level. Lines that
  // are no report count as skipped.
  void TakeXdrText(std::string_view text);
  void EndXdrText();
  // The frequency text of the last T report, "" before one.
  const std::string& FrequencyText() const { return m_frequencyText; }
  // The last S report's level in dBf, when there was one.
  bool HasSignal() const { return m_hasSignal; }
  double SignalLevel() const { return m_signalLevel; }

  // --- Streams --------------------------------------------------------------
  // Reads `in` to its end in chunks of kReplayChunkSize and returns the input
  // format used (kDetect looks at the first chunk). A stream that fails
  // (a folder, a read error) ends the input and sets Stats().readFailed; no
  // exception of the stream leaves.
  ReplayInput Replay(std::istream& in, ReplayInput input);
  // The same for a text held in memory.
  ReplayInput Replay(std::string_view text, ReplayInput input);

  const CRdsDecoder& Decoder() const { return m_decoder; }
  const RdsStationState& State() const { return m_decoder.State(); }
  const CTickClock& Clock() const { return m_clock; }
  const CBlockSync& Sync() const { return m_sync; }
  const ReplayStats& Stats() const { return m_stats; }
  // Simulated time since the start, in bits.
  std::uint64_t Ticks() const { return m_ticks; }

 private:
  // The validity-off timer (timer 1) on the simulated clock. The quality
  // timer has no use in a replay and is not kept.
  class CTimers final : public IRdsTimers {
   public:
    void Arm(RdsTimerId id, std::uint32_t milliseconds) override;
    void Stop(RdsTimerId id) override;
    void SetNow(const std::uint64_t* ticks) { m_now = ticks; }

    bool armed = false;
    std::uint64_t period = 0;  // ticks, at least 1
    std::uint64_t due = 0;     // tick at which it fires next

   private:
    const std::uint64_t* m_now = nullptr;
  };

  class CNotifications final : public IRdsNotifications {
   public:
    explicit CNotifications(CRdsReplay& replay) : m_replay(replay) {}
    void OnStationLost() override;
    void OnQualityReset() override;

   private:
    CRdsReplay& m_replay;
  };

  void Advance(std::uint64_t ticks);
  void MoveClockTo(const DateTime& time, double fraction);
  // The decoder's change flags.
  std::uint32_t Decode(std::uint8_t index, std::uint32_t word);
  void EndHexLine();
  // One line of hex text, ended; `tooLong` when only its start was kept.
  void TakeHexLine(std::string_view line, bool tooLong);
  void TakeXdrReport(const xdr::Report& report);
  void TakeText(std::string_view text, ReplayInput input);
  void EndText(ReplayInput input);

  IReplayObserver* m_observer;
  bool m_lineTimes;
  ReplayStats m_stats;
  std::uint64_t m_ticks = 0;
  CTickClock m_clock;  // local time is UTC
  CTimers m_timers;
  CNotifications m_notifications;
  CCountryIdentification m_country;
  CRdsDecoder m_decoder;
  CBlockSync m_sync;

  xdr::CLineReader m_xdr;
  std::string m_frequencyText;
  bool m_hasSignal = false;
  double m_signalLevel = 0.0;

  // The hex line being collected, at most kMaxHexLineLength characters.
  std::string m_line;
  bool m_lineTooLong = false;
};

}  // namespace farlo
