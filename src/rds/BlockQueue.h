#pragma once
// The block queue between the serial reader thread (the one producer) and
// the user-interface thread (the one consumer): 120 entries of a block
// index (1 to 4) and its 16-bit word, oldest first. A full queue drops new
// blocks; a group that arrives whole (an XDR report, a hex line) goes in
// whole or not at all, so a consumer that falls behind never sees the
// blocks of two groups joined. Lock-free single-producer, single-consumer
// ring: a push never blocks and never allocates.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace farlo {

struct RdsBlock {
  std::uint8_t index = 0;  // 1 A, 2 B, 3 C or C', 4 D
  std::uint32_t word = 0;  // the 16-bit information word
};

class CBlockQueue {
 public:
  static constexpr std::size_t kCapacity = 120;

  // Producer only. False when the queue is full (the block is dropped).
  bool TryPush(const RdsBlock& block) noexcept {
    const std::uint64_t head = m_head.load(std::memory_order_relaxed);
    const std::uint64_t tail = m_tail.load(std::memory_order_acquire);
    if (head - tail >= kCapacity) return false;
    m_entries[head % kCapacity] = block;
    m_head.store(head + 1, std::memory_order_release);
    return true;
  }

  // Producer only: all `count` blocks, or none when they do not all fit.
  bool TryPushAll(const RdsBlock* blocks, std::size_t count) noexcept {
    const std::uint64_t head = m_head.load(std::memory_order_relaxed);
    const std::uint64_t tail = m_tail.load(std::memory_order_acquire);
    if (count > kCapacity || head - tail > kCapacity - count) return false;
    for (std::size_t i = 0; i < count; ++i) m_entries[(head + i) % kCapacity] = blocks[i];
    m_head.store(head + count, std::memory_order_release);
    return true;
  }

  // Consumer only. False when the queue is empty.
  bool TryPop(RdsBlock& block) noexcept {
    const std::uint64_t tail = m_tail.load(std::memory_order_relaxed);
    const std::uint64_t head = m_head.load(std::memory_order_acquire);
    if (tail == head) return false;
    block = m_entries[tail % kCapacity];
    m_tail.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Consumer only: drops every queued block.
  void Clear() noexcept { m_tail.store(m_head.load(std::memory_order_acquire), std::memory_order_release); }

  // The number of queued blocks. Exact on the consumer thread when no push
  // runs; from the producer's view it can only be too high.
  std::size_t Size() const noexcept {
    const std::uint64_t tail = m_tail.load(std::memory_order_acquire);
    const std::uint64_t head = m_head.load(std::memory_order_acquire);
    return static_cast<std::size_t>(head - tail);
  }

 private:
  std::array<RdsBlock, kCapacity> m_entries{};
  // Positions count pushes and takes since construction; they never wrap in
  // practice (64 bits at 46 blocks per second).
  alignas(64) std::atomic<std::uint64_t> m_head{0};  // written by the producer
  alignas(64) std::atomic<std::uint64_t> m_tail{0};  // written by the consumer
};

}  // namespace farlo
