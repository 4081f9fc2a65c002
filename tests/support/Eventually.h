#pragma once
// For state that another thread brings about and that has no event to wait
// on: checks the condition until it holds, for at most `limit` (generous, for
// a loaded machine). A test that can wait on a notification does that
// instead.

#include <chrono>
#include <functional>
#include <thread>

namespace farlo::test {

inline bool Eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace farlo::test
