#include "sources/SdrBlockCorrector.h"

#include <algorithm>
#include <cmath>

#include "rds/BlockSync.h"

namespace farlo {

namespace {

// The syndromes of the blocks A, B, C, D; C' is the third too.
constexpr std::uint32_t kSyndromes[4] = {CBlockSync::kSyndromeA, CBlockSync::kSyndromeB, CBlockSync::kSyndromeC,
                                         CBlockSync::kSyndromeD};

// A repair is made only when it is this likely to be the right one.
constexpr double kSureEnough = 0.97;
constexpr int kBadBlocksToUnlock = 8;
constexpr int kSymbols = 27;

int BlockOf(std::uint32_t syndrome) {
  if (syndrome == CBlockSync::kSyndromeCPrime) return 2;
  for (int i = 0; i < 4; ++i)
    if (kSyndromes[i] == syndrome) return i;
  return -1;
}

// The bits of the block (bit 25 the first) that symbol s flips: the symbol
// before the block only the first, the last symbol only the last (and the
// next block's first bit).
constexpr std::uint32_t SymbolPattern(int s) {
  if (s == 0) return 1u << 25;
  if (s == kSymbols - 1) return 1u;
  return 3u << (25 - s);
}

}  // namespace

CBlockCorrector::CBlockCorrector(ISink& sink) : m_sink(sink) {}

void CBlockCorrector::Reset() {
  m_count = 0;
  m_flipNext = false;
  m_pi = kNoPi;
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

float CBlockCorrector::SymbolReliability(int symbol) const {
  if (symbol == 0) return m_before;
  return m_reliability[static_cast<std::size_t>((m_head + symbol - 1) % kBlockBits)];
}

void CBlockCorrector::TakeBit(unsigned bit, float reliability) {
  if (m_count == kBlockBits) {
    m_sink.TakeCorrectedBit(m_bits[static_cast<std::size_t>(m_head)]);
    m_before = m_reliability[static_cast<std::size_t>(m_head)];
  } else {
    ++m_count;
  }
  m_bits[static_cast<std::size_t>(m_head)] = static_cast<std::uint8_t>((bit != 0) != m_flipNext ? 1 : 0);
  m_flipNext = false;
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
  if (block == 0) m_pi = Window() >> 10;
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
    if (expected == 0) m_pi = Window() >> 10;
    m_bad = 0;
    return;
  }
  // How likely each symbol is to be wrong, as the odds e^-LLR. The one
  // before the block cannot be wrong if the last block was good: that
  // block ended with it.
  std::array<double, kSymbols> odds{};
  for (int i = 0; i < kSymbols; ++i) odds[static_cast<std::size_t>(i)] = std::exp(-double{SymbolReliability(i)});
  if (m_bad == 0) odds[0] = 0.0;
  const std::uint32_t window = Window();
  const auto fits = [&](std::uint32_t pattern) {
    // A station keeps its PI: a repaired A must carry the one last received.
    if (expected == 0 && ((window ^ pattern) >> 10) != m_pi) return false;
    const std::uint32_t error = syndrome ^ CBlockSync::Syndrome(pattern);
    return error == kSyndromes[expected] || (thirdBlock && error == CBlockSync::kSyndromeCPrime);
  };
  // Every flip of one or two symbols that gives the block: the likeliest,
  // and the likelihood of them all.
  double best = 0.0;
  double total = 0.0;
  std::uint32_t repair = 0;
  bool flipsLast = false;
  const auto consider = [&](double likelihood, std::uint32_t pattern, bool last) {
    if (likelihood <= 0.0 || !fits(pattern)) return;
    total += likelihood;
    if (likelihood > best) {
      best = likelihood;
      repair = pattern;
      flipsLast = last;
    }
  };
  for (int a = 0; a < kSymbols; ++a) {
    const double oa = odds[static_cast<std::size_t>(a)];
    consider(oa, SymbolPattern(a), a == kSymbols - 1);
    for (int b = a + 1; b < kSymbols; ++b)
      consider(oa * odds[static_cast<std::size_t>(b)], SymbolPattern(a) ^ SymbolPattern(b), b == kSymbols - 1);
  }
  // Three or more wrong symbols give any syndrome alike: of all their
  // combinations, the share that gives this block (1 in 1024 per offset
  // word it may carry) competes with the flips found.
  std::array<double, kSymbols + 1> sums{};  // elementary symmetric sums of the odds
  sums[0] = 1.0;
  for (int i = 0; i < kSymbols; ++i)
    for (int k = i + 1; k >= 1; --k)
      sums[static_cast<std::size_t>(k)] += sums[static_cast<std::size_t>(k - 1)] * odds[static_cast<std::size_t>(i)];
  double more = 0.0;
  for (int k = 3; k <= kSymbols; ++k) more += sums[static_cast<std::size_t>(k)];
  more *= (thirdBlock ? 2.0 : 1.0) / 1024.0;
  if (best > 0.0 && best >= kSureEnough * (total + more)) {
    Flip(repair);
    m_flipNext = flipsLast;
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
