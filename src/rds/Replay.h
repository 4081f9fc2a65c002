#pragma once
// Replays of recorded RDS: the ASCII bit stream ('0' and '1', one character
// per bit, as demodulators and SDR tools write it) and hex groups (four
// 4-digit blocks per line, "----" for a block that was not received). Each
// runs the same path as live reception: bits go through CBlockSync exactly as
// the serial reader passes them, every block is pushed onto the decoder's
// queue and decoded at once.
//
// Time is simulated: every bit moves the clock on by 1/1187.5 s and every hex
// group by 104 bits' worth, so the PS and RT time stamps and the validity-off
// timer behave as they would live, however fast the replay runs.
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
#include "rds/RdsDecoder.h"
#include "rds/RdsInterfaces.h"
#include "rds/RdsSettings.h"
#include "rds/StationState.h"
#include "stations/CountryIdentification.h"

namespace farlo {

// The RDS bit rate; one tick of the simulated clock is one bit.
inline constexpr double kRdsBitsPerSecond = 1187.5;
inline constexpr std::uint64_t kTicksPerBlock = 26;
inline constexpr std::uint64_t kTicksPerGroup = 4 * kTicksPerBlock;

enum class ReplayInput {
  kDetect,  // look at the start of the input (DetectReplayInput)
  kBits,
  kHex,
};

// One line of the hex format. Block i (0 A, 1 B, 2 C or C', 3 D) is in
// words[i] when received[i] is set.
struct HexGroup {
  std::array<std::uint16_t, 4> words{};
  std::array<bool, 4> received{};
};

// A group line is four blocks separated by blanks or tabs, each 4 hex digits
// (either case) or "----", with optional blanks around them and an optional
// trailing CR. False for anything else (such lines are skipped).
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
};

struct ReplayStats {
  std::uint64_t bits = 0;           // bits taken
  std::uint64_t groupLines = 0;     // hex group lines taken
  std::uint64_t skippedLines = 0;   // hex lines that were not groups (blank lines included)
  std::uint64_t blocks = 0;         // blocks found by the synchroniser or read from group lines
  std::uint64_t decodedBlocks = 0;  // blocks the decoder took (none while ValidityOn is 0)
  std::uint64_t stationsLost = 0;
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
  // One group: for each of A, B, C, D the clock moves on by one block and a
  // received block is pushed and decoded.
  void TakeGroup(const HexGroup& group);
  // Text of the hex format in chunks of any size: a line may continue in the
  // next chunk. Group lines are taken, other lines skipped.
  void TakeHexText(std::string_view text);
  // Ends the last line when the input does not end with a line break.
  void EndHexText();

  // --- Streams --------------------------------------------------------------
  // Reads `in` to its end in chunks of kReplayChunkSize and returns the input
  // format used (kDetect looks at the first chunk).
  ReplayInput Replay(std::istream& in, ReplayInput input);
  // The same for a text held in memory.
  ReplayInput Replay(std::string_view text, ReplayInput input);

  const CRdsDecoder& Decoder() const { return m_decoder; }
  const RdsStationState& State() const { return m_decoder.State(); }
  const CManualClock& Clock() const { return m_clock; }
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
  void Decode(std::uint8_t index, std::uint32_t word);
  void EndHexLine();

  IReplayObserver* m_observer;
  ReplayStats m_stats;
  std::uint64_t m_ticks = 0;
  CManualClock m_clock;
  CTimers m_timers;
  CNotifications m_notifications;
  CCountryIdentification m_country;
  CRdsDecoder m_decoder;
  CBlockSync m_sync;

  // The hex line being collected, at most kMaxHexLineLength characters.
  std::string m_line;
  bool m_lineTooLong = false;
};

}  // namespace farlo
