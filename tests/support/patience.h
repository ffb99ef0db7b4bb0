#pragma once
#include <chrono>
#include <functional>
#include <thread>

namespace pb::test {

// How long a test waits for what it expects: it goes on as soon as that is seen, so only a
// hang waits this long, and a slow or busy machine fails nothing.
inline constexpr std::chrono::seconds kPatience{120};

// Asks until `done` holds (true), or until kPatience has passed (false), every `step`.
inline bool Eventually(const std::function<bool()>& done,
                       std::chrono::microseconds step = std::chrono::milliseconds(50)) {
  const auto until = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(step);
  }
  return true;
}

}  // namespace pb::test
