#include "rds/BlockSync.h"

#include <algorithm>
#include <cmath>

namespace farlo {
namespace {

constexpr std::uint32_t kBlockMask = 0x3FFFFFF;  // 26 bits
constexpr std::uint32_t kBlockBits = 26;
constexpr std::uint32_t kCheckBits = 10;

// g(x) = x^10 + x^8 + x^7 + x^5 + x^4 + x^3 + 1, with the x^10 term.
constexpr std::uint32_t kGenerator = 0x5B9;

// Parity-check row of block bit i: x^(i-16) mod g(x). Bits 25..16 are x^9..x^0;
// each lower bit is the one above times x^-1. Multiplying by x^-1: add g when
// the constant term is set (g has one, so the sum is divisible by x), then
// divide by x.
constexpr std::uint32_t ParityRow(int bit) {
  if (bit >= 16) return 1u << (bit - 16);
  std::uint32_t row = 1;  // x^0, bit 16
  for (int i = 16; i > bit; --i) {
    if (row & 1u) row ^= kGenerator;
    row >>= 1;
  }
  return row;
}

// The syndrome is linear in the block, so it is the XOR of the contributions
// of its parts: bits 25..16 contribute themselves (rows 0x200..0x001), bits
// 15..8 and 7..0 come from one 256-entry table each.
struct SyndromeTables {
  std::array<std::uint16_t, 256> high{};  // block bits 15..8
  std::array<std::uint16_t, 256> low{};   // block bits 7..0
};

constexpr SyndromeTables MakeSyndromeTables() {
  SyndromeTables t;
  for (std::uint32_t v = 0; v < 256; ++v) {
    std::uint32_t high = 0;
    std::uint32_t low = 0;
    for (int b = 0; b < 8; ++b) {
      if (v & (1u << b)) {
        high ^= ParityRow(b + 8);
        low ^= ParityRow(b);
      }
    }
    t.high[v] = static_cast<std::uint16_t>(high);
    t.low[v] = static_cast<std::uint16_t>(low);
  }
  return t;
}

constexpr SyndromeTables kTables = MakeSyndromeTables();

constexpr std::uint32_t TableSyndrome(std::uint32_t block) {
  return ((block >> 16) & 0x3FF) ^ kTables.high[(block >> 8) & 0xFF] ^ kTables.low[block & 0xFF];
}

// The published parity-check rows, and the syndromes of the offset words
// A 0x0FC, B 0x198, C 0x168, C' 0x350 and D 0x1B4.
static_assert(ParityRow(25) == 0x200 && ParityRow(16) == 0x001);
static_assert(ParityRow(15) == 0x2DC && ParityRow(14) == 0x16E && ParityRow(0) == 0x31B);
static_assert(TableSyndrome(0x0FC) == CBlockSync::kSyndromeA);
static_assert(TableSyndrome(0x198) == CBlockSync::kSyndromeB);
static_assert(TableSyndrome(0x168) == CBlockSync::kSyndromeC);
static_assert(TableSyndrome(0x350) == CBlockSync::kSyndromeCPrime);
static_assert(TableSyndrome(0x1B4) == CBlockSync::kSyndromeD);

}  // namespace

CBlockSync::CBlockSync(const std::atomic<std::uint32_t>* currentPi) noexcept : m_currentPi(currentPi) { Schedule(); }

void CBlockSync::SetCurrentPiSource(const std::atomic<std::uint32_t>* currentPi) noexcept { m_currentPi = currentPi; }

std::uint32_t CBlockSync::Syndrome(std::uint32_t block26) noexcept { return TableSyndrome(block26 & kBlockMask); }

void CBlockSync::CatchUp() noexcept {
  const std::uint32_t taken = m_stepLength - m_countdown;
  m_bitCount += taken;
  m_since += taken;
  m_stepLength = m_countdown;
}

SyncedBlock CBlockSync::Step() noexcept {
  // The search for A on noisy input comes here at every bit: a bit that
  // finds no A, cannot be the B of a group behind and adds no silent entry
  // only counts.
  if (m_stepLength == 1 && m_aFound == 0 && m_groupBehind == 0 && m_bitCount + 1 >= kBlockBits &&
      m_since + 1 < kBitsPerSilentEntry && m_resets.load(std::memory_order_relaxed) == m_resetsSeen &&
      TableSyndrome(m_shift & kBlockMask) != kSyndromeA) {
    ++m_bitCount;
    ++m_since;
    m_countdown = 1;
    return SyncedBlock{};
  }
  // The bits before this one changed nothing but the counters.
  ++m_countdown;
  CatchUp();
  const std::uint32_t resets = m_resets.load(std::memory_order_relaxed);
  if (resets != m_resetsSeen) {
    // Counted from the reset: from the user-interface thread it lands at
    // most a bit late.
    m_resetsSeen = resets;
    m_since = 0;
  }

  m_word = m_shift & kBlockMask;
  ++m_bitCount;
  SyncedBlock result;
  const std::uint8_t index = SequenceStep();
  if (index != kBlockNone) {
    m_word >>= kCheckBits;
    result.index = index;
    result.word = static_cast<std::uint16_t>(m_word);
    m_shift = 0;
  }
  if (++m_since >= kBitsPerSilentEntry) AddEntry(0);
  Schedule();
  return result;
}

void CBlockSync::Schedule() noexcept {
  // The next bit that may find a block or end one: every bit once an A is
  // searched for, otherwise the next block boundary (B at 26, C at 52, D at
  // 78 bits after the end of A). A bit too early costs a Step; one too late
  // would lose a block.
  std::uint32_t next = 0;
  if (m_aFound == 0) {
    next = m_bitCount >= kBlockBits ? 1 : kBlockBits - m_bitCount;
  } else if (m_bitCount < 3 * kBlockBits) {
    next = (m_bitCount / kBlockBits + 1) * kBlockBits - m_bitCount;
  } else {
    next = 1;
  }
  // And the bit of the next silent entry.
  next = std::min(next, kBitsPerSilentEntry - m_since);
  m_countdown = m_stepLength = next;
}

std::uint32_t CBlockSync::BitsSinceEntry() const noexcept {
  if (m_resets.load(std::memory_order_relaxed) != m_resetsSeen) return 0;
  return m_since + (m_stepLength - m_countdown);
}

// B, C and D are looked for only at their fixed distances from the end of A;
// A is searched for at every bit once 26 bits have arrived since the last
// group or loss. Only exact syndromes count: there is no error correction.
//
// A group whose A and B were found stands in the stream, and so do its
// blocks: a damaged C loses that block, not the D behind it, and when the
// A of the next group is damaged its B is still taken at its place (52 bits
// after the end of the group) unless another A was found first. A damaged B
// ends the group: without its B nothing says what C and D carry.
std::uint8_t CBlockSync::SequenceStep() noexcept {
  if (m_aFound == 0) {
    if (m_bitCount < kBlockBits) return kBlockNone;
    const std::uint32_t syndrome = TableSyndrome(m_word);
    if (syndrome == kSyndromeA) {
      const std::uint32_t pi = m_currentPi != nullptr ? m_currentPi->load(std::memory_order_relaxed) : kNoPi;
      AddEntry(pi != kNoPi && (m_word >> kCheckBits) == pi ? 1 : 0);
      m_bitCount = 0;
      m_aFound = 1;
      m_groupBehind = 0;
      return kBlockA;
    }
    if (m_groupBehind != 0 && m_bitCount == 2 * kBlockBits) {
      m_groupBehind = 0;
      if (syndrome != kSyndromeB) return kBlockNone;
      // The group's A was lost; it would have ended 26 bits ago.
      m_bitCount = kBlockBits;
      m_aFound = m_bFound = 1;
      AddEntry(1);
      return kBlockB;
    }
    return kBlockNone;
  }
  if (m_bitCount == kBlockBits) {
    if (TableSyndrome(m_word) != kSyndromeB) return LoseSync();
    m_bFound = 1;
    AddEntry(1);
    return kBlockB;
  }
  if (m_bitCount == 2 * kBlockBits && m_bFound != 0) {
    const std::uint32_t syndrome = TableSyndrome(m_word);
    if (syndrome != kSyndromeC && syndrome != kSyndromeCPrime) {
      AddEntry(0);  // C is lost; D is still looked for at its place
      return kBlockNone;
    }
    m_cFound = 1;
    AddEntry(1);
    return kBlockC;
  }
  if (m_bitCount == 3 * kBlockBits && m_bFound != 0) {
    const bool good = TableSyndrome(m_word) == kSyndromeD;
    m_bitCount = 0;
    m_aFound = m_bFound = m_cFound = 0;
    m_groupBehind = 1;
    AddEntry(good ? 1 : 0);
    return good ? kBlockD : kBlockNone;
  }
  if (m_bitCount > 3 * kBlockBits) return LoseSync();
  return kBlockNone;
}

std::uint8_t CBlockSync::LoseSync() noexcept {
  m_bitCount = 0;
  m_aFound = m_bFound = m_cFound = 0;
  m_groupBehind = 0;
  AddEntry(0);
  return kBlockNone;
}

void CBlockSync::AddEntry(std::uint32_t good) noexcept {
  std::uint32_t head = m_head.load(std::memory_order_relaxed);
  head = head == 0 ? static_cast<std::uint32_t>(kHistorySize) - 1 : head - 1;
  m_history[head].store(good, std::memory_order_relaxed);
  m_head.store(head, std::memory_order_release);
  m_since = 0;
  const std::uint32_t count = m_historyCount.load(std::memory_order_relaxed);
  if (count < kHistorySize) m_historyCount.store(count + 1, std::memory_order_release);
}

void CBlockSync::RecordBlock(std::uint8_t index, std::uint16_t word, bool received) noexcept {
  CatchUp();
  if (!received) {
    AddEntry(0);
  } else if (index == kBlockA) {
    const std::uint32_t pi = m_currentPi != nullptr ? m_currentPi->load(std::memory_order_relaxed) : kNoPi;
    AddEntry(pi != kNoPi && word == pi ? 1 : 0);
  } else {
    AddEntry(1);
  }
  m_resetsSeen = m_resets.load(std::memory_order_relaxed);
  Schedule();
}

void CBlockSync::ResetQuality() noexcept {
  for (auto& entry : m_history) entry.store(0, std::memory_order_relaxed);
  m_historyCount.store(0, std::memory_order_release);
  m_resets.fetch_add(1, std::memory_order_relaxed);
  m_qualitySum = 0;
  m_qualityReadings = 0;
}

std::uint32_t CBlockSync::HistoryEntry(std::size_t i) const noexcept {
  if (i >= kHistorySize) return 0;
  const std::size_t head = m_head.load(std::memory_order_acquire);
  return m_history[(head + i) % kHistorySize].load(std::memory_order_relaxed);
}

CBlockSync::State CBlockSync::SyncState() const noexcept {
  if (m_cFound != 0) return State::kAfterC;
  if (m_bFound != 0) return State::kAfterB;
  if (m_aFound != 0) return State::kAfterA;
  return State::kSearching;
}

QualityReading CBlockSync::ComputeQuality() noexcept {
  const std::uint32_t count = m_historyCount.load(std::memory_order_acquire);
  const std::size_t head = m_head.load(std::memory_order_acquire);
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += m_history[(head + i) % kHistorySize].load(std::memory_order_relaxed);

  const std::uint32_t pi = m_currentPi != nullptr ? m_currentPi->load(std::memory_order_relaxed) : kNoPi;
  QualityReading reading;
  if (pi != kNoPi && count != 0) {
    reading.percent = static_cast<std::uint32_t>(std::lround(static_cast<double>(sum) / count * 100.0));
  }
  m_qualitySum += reading.percent;
  ++m_qualityReadings;
  reading.average = m_qualitySum / m_qualityReadings;
  return reading;
}

}  // namespace farlo
