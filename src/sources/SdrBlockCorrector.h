#pragma once
// Soft-decision correction of the demodulated bit stream, between a
// software radio's demodulator and the block synchroniser. Once it has
// found three blocks in a row in their places, it checks every following
// block at its boundary. A wrong symbol flips the two bits it is part of
// after differential decoding, so a damaged block is repaired by symbols:
// of all the flips of one or two symbols that give the block expected
// there, the likeliest (from the symbols' log-likelihood ratios) is made
// when it holds at least 97% of the likelihood of every explanation of the
// syndrome, three or more wrong symbols included; a repaired A block must
// carry the PI last received. Otherwise the block stays an error: repairs
// must not make up blocks that were not sent (scripts/sdr-compare.sh counts
// them on weak signals and on noise). The bits leave 26 bits late,
// repaired, for the synchroniser, which then finds the blocks as it would
// on a clean stream. Eight bad blocks in a row end the lock, and the search
// starts over.

#include <array>
#include <cstdint>

namespace farlo {

class CBlockCorrector {
 public:
  // Where the bits go on, one at a time, 26 bits after they came in.
  class ISink {
   public:
    virtual ~ISink() = default;
    virtual void TakeCorrectedBit(unsigned bit) = 0;
  };

  explicit CBlockCorrector(ISink& sink);

  // One bit and the log-likelihood ratio of the symbol that ends it (the
  // bit is whether that symbol differs from the one before): ln(P(right) /
  // P(wrong)), 0 when nothing is known.
  void TakeBit(unsigned bit, float reliability);
  void Reset();

  std::uint64_t Repaired() const { return m_repaired; }
  bool Locked() const { return m_locked; }

 private:
  static constexpr int kBlockBits = 26;
  void Search();
  void CheckBlock();
  std::uint32_t Window() const;
  void Flip(std::uint32_t pattern);
  // The reliability of symbol `symbol` of the block being checked: 0 is
  // the one before its first bit, 1 .. 26 end its bits.
  float SymbolReliability(int symbol) const;

  ISink& m_sink;
  // The last 26 bits, newest at m_head - 1; and their reliabilities.
  std::array<std::uint8_t, kBlockBits> m_bits{};
  std::array<float, kBlockBits> m_reliability{};
  float m_before = 0.0f;  // the symbol before the oldest bit
  int m_head = 0;
  int m_count = 0;
  bool m_locked = false;
  int m_toBoundary = 0;  // bits until the next block ends
  int m_expected = 0;    // the block expected there, 0 = A .. 3 = D
  int m_bad = 0;         // bad blocks in a row
  // The last block's repair flipped its last symbol, which ends the next
  // bit too.
  bool m_flipNext = false;
  // The PI of the last A block that came in whole; a repaired A must carry
  // it (0x10000: none yet).
  std::uint32_t m_pi = kNoPi;
  static constexpr std::uint32_t kNoPi = 0x10000;
  // While searching, for each place in 26: the blocks found in sequence
  // ending there, and the block that would come next.
  std::array<int, kBlockBits> m_runs{};
  std::array<int, kBlockBits> m_next{};
  int m_phase = 0;
  std::uint64_t m_repaired = 0;
};

}  // namespace farlo
