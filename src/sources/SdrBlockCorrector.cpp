#include "sources/SdrBlockCorrector.h"

#include <algorithm>

#include "rds/BlockSync.h"

namespace farlo {

namespace {

// The syndromes of the blocks A, B, C, D; C' is the third too.
constexpr std::uint32_t kSyndromes[4] = {CBlockSync::kSyndromeA, CBlockSync::kSyndromeB, CBlockSync::kSyndromeC,
                                         CBlockSync::kSyndromeD};

constexpr int kWeakest = 6;
constexpr float kWeakShare = 0.5f;
constexpr int kBadBlocksToUnlock = 8;

int BlockOf(std::uint32_t syndrome) {
  if (syndrome == CBlockSync::kSyndromeCPrime) return 2;
  for (int i = 0; i < 4; ++i)
    if (kSyndromes[i] == syndrome) return i;
  return -1;
}

// The error patterns a repair may undo (one bit, two neighbouring bits) and
// their syndromes.
struct Burst {
  std::uint32_t pattern;
  std::uint32_t syndrome;
};

constexpr std::size_t kBurstCount = 26 + 25 + 24;

std::array<Burst, kBurstCount> MakeBursts() {
  std::array<Burst, kBurstCount> bursts{};
  std::size_t n = 0;
  for (std::uint32_t i = 0; i < 26; ++i) {
    const std::uint32_t one = 1u << i;
    bursts[n++] = {one, CBlockSync::Syndrome(one)};
    if (i < 25) bursts[n++] = {one | (one << 1), CBlockSync::Syndrome(one | (one << 1))};
    // Two wrong symbols in a row: the bit between them comes out right.
    if (i < 24) bursts[n++] = {one | (one << 2), CBlockSync::Syndrome(one | (one << 2))};
  }
  return bursts;
}

const std::array<Burst, kBurstCount>& Bursts() {
  static const std::array<Burst, kBurstCount> bursts = MakeBursts();
  return bursts;
}

}  // namespace

CBlockCorrector::CBlockCorrector(ISink& sink) : m_sink(sink) {}

void CBlockCorrector::Reset() {
  m_count = 0;
  m_head = 0;
  m_locked = false;
  m_runs.fill(0);
  m_bad = 0;
}

std::uint32_t CBlockCorrector::Window() const {
  // Bit 25 is the oldest of the last 26.
  std::uint32_t word = 0;
  for (int i = 0; i < kBlockBits; ++i) word = (word << 1) | m_bits[static_cast<std::size_t>((m_head + i) % kBlockBits)];
  return word;
}

void CBlockCorrector::Flip(std::uint32_t pattern) {
  for (int i = 0; i < kBlockBits; ++i) {
    // Window bit 25 - i is ring slot (m_head + i) % 26.
    if ((pattern >> (kBlockBits - 1 - i)) & 1u) m_bits[static_cast<std::size_t>((m_head + i) % kBlockBits)] ^= 1u;
  }
}

void CBlockCorrector::TakeBit(unsigned bit, float reliability) {
  if (m_count == kBlockBits) {
    m_sink.TakeCorrectedBit(m_bits[static_cast<std::size_t>(m_head)]);
  } else {
    ++m_count;
  }
  m_bits[static_cast<std::size_t>(m_head)] = bit != 0 ? 1 : 0;
  m_reliability[static_cast<std::size_t>(m_head)] = reliability;
  m_head = (m_head + 1) % kBlockBits;
  if (m_count < kBlockBits) return;
  if (m_locked) {
    if (--m_toBoundary == 0) CheckBlock();
  } else {
    Search();
  }
}

void CBlockCorrector::Search() {
  // Three blocks in sequence, each 26 bits after the last: a run is kept for
  // each of the 26 places a block may end at.
  const auto phase = static_cast<std::size_t>(m_phase);
  m_phase = (m_phase + 1) % kBlockBits;
  const int block = BlockOf(CBlockSync::Syndrome(Window()));
  if (block < 0) {
    m_runs[phase] = 0;
    return;
  }
  m_runs[phase] = m_runs[phase] > 0 && m_next[phase] == block ? m_runs[phase] + 1 : 1;
  m_next[phase] = (block + 1) % 4;
  if (m_runs[phase] < 3) return;
  m_locked = true;
  m_bad = 0;
  m_toBoundary = kBlockBits;
  m_expected = m_next[phase];
  m_runs.fill(0);
}

void CBlockCorrector::CheckBlock() {
  m_toBoundary = kBlockBits;
  const int expected = m_expected;
  m_expected = (m_expected + 1) % 4;
  const std::uint32_t syndrome = CBlockSync::Syndrome(Window());
  const bool thirdBlock = expected == 2;
  if (syndrome == kSyndromes[expected] || (thirdBlock && syndrome == CBlockSync::kSyndromeCPrime)) {
    m_bad = 0;
    return;
  }
  // The least reliable bits of the block; a repair may flip only them.
  std::array<int, kBlockBits> order{};
  for (int i = 0; i < kBlockBits; ++i) order[static_cast<std::size_t>(i)] = i;
  std::partial_sort(order.begin(), order.begin() + kWeakest, order.end(), [this](int a, int b) {
    return m_reliability[static_cast<std::size_t>((m_head + a) % kBlockBits)] <
           m_reliability[static_cast<std::size_t>((m_head + b) % kBlockBits)];
  });
  // ... and clearly weaker than the block's bits on average.
  float sum = 0.0f;
  for (float r : m_reliability) sum += r;
  const float limit = kWeakShare * sum / kBlockBits;
  std::uint32_t weakest = 0;
  for (int i = 0; i < kWeakest; ++i) {
    const int bit = order[static_cast<std::size_t>(i)];
    if (m_reliability[static_cast<std::size_t>((m_head + bit) % kBlockBits)] < limit)
      weakest |= 1u << (kBlockBits - 1 - bit);
  }
  std::uint32_t repair = 0;
  int candidates = 0;
  for (const Burst& burst : Bursts()) {
    if ((burst.pattern & ~weakest) != 0) continue;
    const std::uint32_t error = syndrome ^ burst.syndrome;
    if (error == kSyndromes[expected] || (thirdBlock && error == CBlockSync::kSyndromeCPrime)) {
      repair = burst.pattern;
      ++candidates;
    }
  }
  if (candidates == 1) {
    Flip(repair);
    ++m_repaired;
    m_bad = 0;
    return;
  }
  if (++m_bad >= kBadBlocksToUnlock) {
    m_locked = false;
    m_runs.fill(0);
  }
}

}  // namespace farlo
