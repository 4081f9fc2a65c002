#pragma once
// CRdsDecoder: turns the blocks that the synchroniser finds into the RDS
// station state. It owns the block queue (filled on the serial reader
// thread) and the station state (decoded and read on the user-interface
// thread). It reaches the rest of the program only through the interfaces
// of RdsInterfaces.h and the clock.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/Clock.h"
#include "rds/BlockQueue.h"
#include "rds/RdsFlags.h"
#include "rds/RdsInterfaces.h"
#include "rds/RdsSettings.h"
#include "rds/StationState.h"

namespace farlo {

// The links of a decoder; a null link is replaced by a no-op (and the clock
// by the system clock). The objects must outlive the decoder.
struct RdsDecoderLinks {
  IRdsNotifications* notifications = nullptr;
  IRdsTimers* timers = nullptr;
  IRdsAlarm* alarm = nullptr;
  const ICountryIdentification* country = nullptr;
  const ITunerSource* tuner = nullptr;
  const IClock* clock = nullptr;
};

// Whether a clear of the decoder waits for something received since the
// last one.
enum class ClearWhen { kIfReceived, kAlways };
// kQuiet keeps the validity-off timer running, and a quiet clear that is
// not kAlways tells nobody.
enum class ClearNotice { kSend, kQuiet };

class CRdsDecoder {
 public:
  static constexpr std::size_t kQueueCapacity = CBlockQueue::kCapacity;
  // A PI counts as a repetition only from block C' or from a block A followed
  // by its block B, and only when no more than this many blocks came since
  // the repetition before; otherwise it starts the count again.
  static constexpr std::uint32_t kMaxBlocksBetweenRepeats = 50;

  // Built with default settings and initialised quietly (the state cleared,
  // nothing sent).
  explicit CRdsDecoder(const RdsDecoderLinks& links = {});
  CRdsDecoder(const CRdsDecoder&) = delete;
  CRdsDecoder& operator=(const CRdsDecoder&) = delete;

  // Replaces the links. Only while no push can run (before the reader
  // thread starts or after it has ended).
  void SetLinks(const RdsDecoderLinks& links);

  // --- Producer side (serial reader thread) ---------------------------------
  // Queues a block (index 1 to 4, 16-bit word) and tells the notifications.
  // Drops it, returning false, when the queue holds 120 blocks, when
  // ValidityOn is 0 or when the index is not 1 to 4. Never blocks, never
  // allocates.
  // Once a block was dropped, the rest of its group is dropped with it (up
  // to the next block A), so no later block joins an earlier group.
  bool PushBlock(std::uint8_t blockIndex, std::uint32_t word);
  // Queues the delivered blocks of one group together, each in its place,
  // or none of them when they do not all fit: the group is then lost whole.
  // Same rules as PushBlock otherwise.
  bool PushGroup(const std::array<std::uint16_t, 4>& words, const std::array<bool, 4>& delivered);
  // Groups (or the rest of groups) dropped because the queue was full.
  std::uint64_t LostGroups() const { return m_lostGroups.load(std::memory_order_relaxed); }
  // The current PI (0xFFFFFFFF when none) for the synchroniser's quality
  // history; written whole on the decoding thread.
  const std::atomic<std::uint32_t>& SharedCurrentPi() const { return m_sharedPi; }

  // --- Consumer side (user-interface thread) -------------------------------
  // Takes the oldest queued block, decodes it and returns the change flags
  // (rdsflag::k...), or 0 when the queue is empty or nothing changed.
  std::uint32_t DecodeNextBlock();
  // Decodes one block directly, bypassing the queue (replays, tests).
  std::uint32_t DecodeBlock(std::uint8_t blockIndex, std::uint32_t word);

  // Clears the station state. kIfReceived does nothing when nothing has been
  // received since the last clear. kQuiet keeps the validity-off timer
  // running, and with kIfReceived sends nothing.
  void Clear(ClearWhen when, ClearNotice notice = ClearNotice::kSend);
  // Clears even when nothing has been received (construction, end of the
  // screen-dump view).
  void Initialise(ClearNotice notice);
  // Copies the settings; with activate on also re-arms the timers, and then
  // clears (ValidityOn 0) or rebuilds the texts and sends OnSettingsApplied.
  void ApplySettings(const RdsSettings& settings, bool activate);
  // Whether the RDS data may be kept after the tuner was retuned.
  bool MayKeepAfterRetune() const;
  // Timer 1 has fired: below a ValidityOff of 60 the station is lost and the
  // state cleared.
  void OnValidityOffTimer();

  std::uint32_t CurrentPi() const { return m_state.pi; }
  const std::string& CurrentPiText() const { return m_state.piText; }
  const RdsStationState& State() const { return m_state; }
  // For the screen-dump view, which writes a stored dump's texts into the
  // state; a clear ends that.
  RdsStationState& MutableState() { return m_state; }
  const RdsSettings& Settings() const { return m_settings; }

  // Blocks waiting in the queue, and blocks taken from it since construction.
  std::size_t QueuedBlocks() const { return m_queue.Size(); }
  std::uint64_t BlocksTaken() const { return m_blocksTaken; }

  // The group now arriving is over (a replay's line has ended): its missing
  // blocks count as lost now rather than when the next group begins.
  void EndGroup() {
    if (m_blerLastIndex == 0) return;
    EndBlerGroup(4u - m_blerReceived);
    m_blerLastIndex = 0;
  }
  // A group of which no block arrived (a replay's line of four lost
  // blocks): it counts towards the block error rate.
  void CountLostGroup();

 private:
  // The group now arriving, split from block B (or from block D of 15B).
  struct GroupContext {
    std::uint8_t segment = 0;  // bits 1-0
    std::uint8_t bit2 = 0;
    std::uint8_t bit3 = 0;
    std::uint8_t bit4 = 0;
    std::uint8_t version = 0;    // bit 11: 0 A, 1 B
    std::uint8_t groupType = 0;  // bits 15-12
    std::uint8_t address = 0;    // bits 3-0: RT segment address, EON variant
  };

  // Clear(); a new PI adopted while decoding keeps the blocks queued behind
  // it (emptyQueue off).
  void ClearStation(ClearWhen when, ClearNotice notice, bool emptyQueue);
  void TakeBlockA(std::uint32_t word);
  // Counts a PI towards its repetitions and adopts it at ValidityOn; a PI
  // equal to the current one keeps the station when keepStation is set (or
  // when just adopted).
  bool ValidatePi(std::uint32_t word, bool keepStation);
  // Takes the tuner frequency and re-arms the validity-off timer.
  void KeepStation();
  // Starts the alarm for the PI just adopted; kNewPi and the country flag.
  std::uint32_t AdoptedFlags();
  std::uint32_t IdentificationStep();
  void SplitGroupContext(std::uint32_t word);
  std::uint32_t BlockBUpdates(std::uint32_t word);
  std::uint32_t DecodeAf(std::uint8_t first, std::uint8_t second);
  std::uint32_t DecodePs();
  std::uint32_t DecodeProgrammeItem();
  std::uint32_t DecodeRt();
  std::uint32_t DecodeCt();
  // A clock time that can be one: a time of day, an offset within 14 hours
  // and a date near the receive date (the decoder's clock).
  bool IsPlausibleClockTime(std::int64_t mjd, int utcHour, int utcMinute, int halfHours) const;
  std::uint32_t DecodeEon();
  // The other networks' AFs, mapped frequencies and linkage; field bits.
  std::uint32_t DecodeEonExtras(std::size_t index, int variant);
  // RdsDecoderExtras.cpp: what lies beyond the basic fields.
  std::uint32_t DecodeSlowLabellingExtras(int variant);
  void SetClockDate(std::int64_t mjd, int utcHour, int utcMinute, int signedHalfHours);
  std::uint32_t DecodeOdaAnnouncement();
  std::uint32_t DecodeOdaGroup();
  std::uint32_t DecodeRtPlus();
  std::uint32_t DecodeErt();
  std::uint32_t DecodeTmc();
  std::uint32_t DecodePtyn();
  std::uint32_t DecodeLongPs();
  // Applies the RT+ tags to the RadioText; kExtras when the items changed.
  std::uint32_t ApplyRtPlus();
  // The RadioText has started a new text (A/B flag toggled): only tags sent
  // since the last RadioText group can belong to it.
  void RtPlusOnNewText();
  // Counts a block (1 to 4) towards the block error rate; inline, as it runs
  // for every block.
  void CountBlock(std::uint8_t blockIndex) {
    if (blockIndex - 1u >= 4u) return;
    // A block that does not follow the one before begins the next group.
    if (blockIndex <= m_blerLastIndex) EndBlerGroup(4u - m_blerReceived);
    m_blerLastIndex = blockIndex;
    ++m_blerReceived;
  }
  void EndBlerGroup(std::uint32_t lost);
  void RebuildPsText();
  void RebuildRtText();
  void RebuildEonPsText(RdsEonEntry& entry);
  void RebuildAfListText(RdsAfList& list);
  void RebuildMainAfText();
  std::string NowText() const;
  std::int32_t TunerKhz() const;
  std::uint32_t ValidityOffMs() const;
  bool Rbds() const { return m_settings.rbds != 0; }

  IRdsNotifications* m_notify;
  IRdsTimers* m_timers;
  IRdsAlarm* m_alarm;
  const ICountryIdentification* m_country;
  const ITunerSource* m_tuner;
  // The last frequency text read and its kHz: a station is kept at every
  // block A, and the text rarely changes between them.
  mutable std::string m_khzText;
  mutable std::int32_t m_khz = 0;
  mutable bool m_khzKnown = false;
  const IClock* m_clock;

  CBlockQueue m_queue;
  // Producer only: a block of the group now arriving was dropped.
  bool m_droppingGroup = false;
  // Producer only: the index of the block pushed last.
  std::uint8_t m_lastPushed = 0;
  std::atomic<std::uint64_t> m_lostGroups{0};
  RdsSettings m_settings;
  // ValidityOn as the producer reads it.
  std::atomic<std::int32_t> m_validityOn{3};
  std::atomic<std::uint32_t> m_sharedPi{kNoPi};
  RdsStationState m_state;

  GroupContext m_group;
  // Which blocks of the group now arriving have been seen: group handlers
  // only combine blocks of one group, even from replays that miss blocks.
  bool m_haveGroup = false;   // block B (context) of this group
  bool m_haveBlockC = false;  // block C of this group
  std::uint8_t m_cHigh = 0, m_cLow = 0, m_dHigh = 0, m_dLow = 0;
  std::uint64_t m_blocksTaken = 0;
  // The PI of the last block A, until the next block shows whether its B
  // followed (kNoPi when none waits).
  std::uint32_t m_pendingPi = kNoPi;
  // Blocks decoded since the last repetition of a PI, counted up to one past
  // kMaxBlocksBetweenRepeats.
  std::uint32_t m_blocksSinceRepeat = 0;
  // Block error rate: the index of the block taken last and the blocks of
  // its group so far.
  std::uint8_t m_blerLastIndex = 0;
  std::uint8_t m_blerReceived = 0;
};

}  // namespace farlo
