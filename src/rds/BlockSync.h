#pragma once
// The RDS block synchroniser: turns the bit stream sampled from the serial
// port's modem lines into RDS blocks, and keeps the short history of good and
// bad blocks from which the reception quality on screen is computed.
//
// Threads: TakeBit runs on the serial reader thread. ResetQuality and
// ComputeQuality run on the user-interface thread while the reader thread may
// be adding history entries; every value the two threads share is a
// std::atomic, so each entry and counter is always read and written whole.
// The reader thread writes them only when it adds an entry (at most once a
// block or once in 29 bits), never per bit, and a reset reaches it as a
// counter it compares at every bit. HistoryCount and HistoryEntry may be
// called from either thread; BitCount, BitsSinceEntry and SyncState are
// meant for the reader thread and for tests.
//
// Speed: replays feed hundreds of millions of bits a second through TakeBit.
// Between the bits where something can happen (a block boundary, a silent
// entry, every bit while an A block is searched for) it only shifts the bit
// in and counts down, inline; the rest is done in Step.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace farlo {

// Modem-status bits as the serial port reports them (the values of the
// Windows MS_DSR_ON and MS_RING_ON flags). DSR carries the RDS bit clock and
// RING the data bit.
inline constexpr std::uint32_t kModemDsrOn = 0x20;
inline constexpr std::uint32_t kModemRingOn = 0x40;

// One recognised block: its index (CBlockSync::kBlockA .. kBlockD, or
// kBlockNone when the bit completed no block) and its 16 information bits.
struct SyncedBlock {
  std::uint8_t index = 0;
  std::uint16_t word = 0;

  friend bool operator==(const SyncedBlock&, const SyncedBlock&) = default;
};

// One quality reading: the percentage of good entries in the history (0 when
// no station is identified or the history is empty) and the running average
// of all percentages computed since the last reset.
struct QualityReading {
  std::uint32_t percent = 0;
  std::uint32_t average = 0;

  friend bool operator==(const QualityReading&, const QualityReading&) = default;
};

class CBlockSync {
 public:
  // Block indices returned by TakeBit. C and C' both give kBlockC.
  static constexpr std::uint8_t kBlockNone = 0;
  static constexpr std::uint8_t kBlockA = 1;
  static constexpr std::uint8_t kBlockB = 2;
  static constexpr std::uint8_t kBlockC = 3;
  static constexpr std::uint8_t kBlockD = 4;

  // Syndromes of the offset words A, B, C, C' and D: a block whose 26 bits
  // carry the offset has exactly this syndrome.
  static constexpr std::uint32_t kSyndromeA = 0x3D8;
  static constexpr std::uint32_t kSyndromeB = 0x3D4;
  static constexpr std::uint32_t kSyndromeC = 0x25C;
  static constexpr std::uint32_t kSyndromeCPrime = 0x3CC;
  static constexpr std::uint32_t kSyndromeD = 0x258;

  // The decoder's value for "no station identified".
  static constexpr std::uint32_t kNoPi = 0xFFFFFFFF;

  static constexpr std::size_t kHistorySize = 90;
  // A bad entry is added when this many bits have passed without any entry.
  static constexpr std::uint32_t kBitsPerSilentEntry = 29;

  // Where the synchroniser stands in a group.
  enum class State : std::uint8_t {
    kSearching,  // looking for an A block at every bit
    kAfterA,     // B expected 26 bits after the end of A
    kAfterB,     // C or C' expected 52 bits after the end of A (then D at 78, even if C is lost)
    kAfterC,     // D expected 78 bits after the end of A
  };

  // currentPi: the decoder's current PI, written on the user-interface thread
  // and read here on the reader thread (kNoPi when no station is identified).
  // It must outlive the synchroniser or be replaced first; nullptr means that
  // no PI is ever known.
  explicit CBlockSync(const std::atomic<std::uint32_t>* currentPi = nullptr) noexcept;

  CBlockSync(const CBlockSync&) = delete;
  CBlockSync& operator=(const CBlockSync&) = delete;

  // Connects the decoder's current PI later (the serial port object that
  // embeds the synchroniser is built before it is wired to the decoder).
  void SetCurrentPiSource(const std::atomic<std::uint32_t>* currentPi) noexcept;

  // Takes one bit: the data bit is kModemRingOn of the modem-status word, all
  // other bits are ignored. Call it once per clock cycle, when DSR reads off.
  // Returns the recognised block, or index kBlockNone. Never allocates, never
  // blocks, and computes at most one syndrome.
  SyncedBlock TakeBit(std::uint32_t modemStatus) noexcept {
    m_shift = (m_shift << 1) | ((modemStatus & kModemRingOn) != 0 ? 1u : 0u);
    if (--m_countdown != 0 && m_resets.load(std::memory_order_relaxed) == m_resetsSeen) return SyncedBlock{};
    return Step();
  }

  // Eight bits at once, the first in bit 7, as eight TakeBit calls would
  // take them; only while CanTakeEight says that none of them can end a
  // block or add an entry.
  bool CanTakeEight() const noexcept {
    return m_countdown > 8 && m_resets.load(std::memory_order_relaxed) == m_resetsSeen;
  }
  void TakeEight(std::uint8_t bits) noexcept {
    m_shift = (m_shift << 8) | bits;
    m_countdown -= 8;
  }

  // Clears the quality history, its bit counter and the running average, as
  // at construction. The position in the bit stream is kept.
  void ResetQuality() noexcept;

  // Computes the current percentage, adds it to the running average and
  // returns both. User-interface thread only (it alone keeps the average).
  QualityReading ComputeQuality() noexcept;

  // A block that a receiver synchronised itself (an XDR receiver reports
  // whole groups): it enters the quality history as a block found here
  // would, block A good only with the current PI. `received` false for a
  // block lost or beyond the accepted error class. Reader thread.
  void RecordBlock(std::uint8_t index, std::uint16_t word, bool received) noexcept;

  // The syndrome of a 26-bit block (bit 25 received first): bits 25..16 give
  // 0x200..0x001 and each lower bit i the parity-check row x^(i-16) mod g(x).
  static std::uint32_t Syndrome(std::uint32_t block26) noexcept;

  // Observers.
  std::uint32_t HistoryCount() const noexcept { return m_historyCount.load(std::memory_order_acquire); }
  // Entry 0 is the newest; 0 = bad, 1 = good. Entries at or beyond the count are 0.
  std::uint32_t HistoryEntry(std::size_t i) const noexcept;
  std::uint32_t BitsSinceEntry() const noexcept;
  std::uint32_t BitCount() const noexcept { return m_bitCount + (m_stepLength - m_countdown); }
  State SyncState() const noexcept;

 private:
  // The bit that ended a countdown (or came after a reset), as a bit was
  // handled before there was a countdown.
  SyncedBlock Step() noexcept;
  // Adds the bits the fast path took to the counters.
  void CatchUp() noexcept;
  // Starts the countdown to the next bit where anything may happen.
  void Schedule() noexcept;
  std::uint8_t SequenceStep() noexcept;
  std::uint8_t LoseSync() noexcept;
  void AddEntry(std::uint32_t good) noexcept;

  const std::atomic<std::uint32_t>* m_currentPi;

  // Reader thread only. The counters stand as of the last Step; the fast
  // path has taken m_stepLength - m_countdown bits since.
  std::uint32_t m_countdown = 0;
  std::uint32_t m_stepLength = 0;
  std::uint32_t m_resetsSeen = 0;
  std::uint32_t m_since = 0;     // bits since the last entry or reset
  std::uint32_t m_bitCount = 0;  // bits since the end of the last A block, the last D or the last loss
  std::uint32_t m_shift = 0;     // new bits enter at bit 0; cleared after every block
  std::uint32_t m_word = 0;      // low 26 bits of the register; the information part after a block
  std::uint32_t m_aFound = 0;
  std::uint32_t m_bFound = 0;
  std::uint32_t m_cFound = 0;
  // A group with its A and B ended at the last reference point, so the next
  // group's B has a known place even if its A is lost.
  std::uint32_t m_groupBehind = 0;

  // Shared with the user-interface thread. The history is a ring: entry i
  // (0 = newest) lives at slot (m_head + i) % kHistorySize, so adding an
  // entry moves one index instead of 89 values.
  std::array<std::atomic<std::uint32_t>, kHistorySize> m_history{};
  std::atomic<std::uint32_t> m_head{0};
  std::atomic<std::uint32_t> m_historyCount{0};
  std::atomic<std::uint32_t> m_resets{0};  // ResetQuality calls, for the silence count

  // User-interface thread only.
  std::uint32_t m_qualitySum = 0;
  std::uint32_t m_qualityReadings = 0;
};

}  // namespace farlo
