#pragma once
// Soft-decision correction of the demodulated bit stream, between a
// software radio's demodulator and the block synchroniser. Once it has
// found three blocks in a row in their places, it checks every following
// block at its boundary; a block whose syndrome is one of a short burst
// (one bit; the two neighbouring bits a single wrong symbol gives after
// differential decoding; two wrong symbols in a row) is repaired, but only
// when the bits to flip are among the block's least reliable and clearly
// weaker than its average bit, and only one repair fits. Noise that happens
// to match a burst pattern elsewhere in the block stays an error: repairs
// must not make up blocks that were not sent (scripts/sdr-compare.sh
// counts them on weak signals and on noise). The bits leave 26 bits late,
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

  // One bit and how sure the demodulator is of it (any scale, larger is
  // surer).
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

  ISink& m_sink;
  // The last 26 bits, newest at m_head - 1; and their reliabilities.
  std::array<std::uint8_t, kBlockBits> m_bits{};
  std::array<float, kBlockBits> m_reliability{};
  int m_head = 0;
  int m_count = 0;
  bool m_locked = false;
  int m_toBoundary = 0;  // bits until the next block ends
  int m_expected = 0;    // the block expected there, 0 = A .. 3 = D
  int m_bad = 0;         // bad blocks in a row
  // While searching, for each place in 26: the blocks found in sequence
  // ending there, and the block that would come next.
  std::array<int, kBlockBits> m_runs{};
  std::array<int, kBlockBits> m_next{};
  int m_phase = 0;
  std::uint64_t m_repaired = 0;
};

}  // namespace farlo
