// A skill queue answer of any shape, read against a fixed moment: the entries still to train
// are object elements of the answer, and the queue is empty exactly when there are none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "domain/pilot/skill_queue.hpp"

using namespace brelvix::domain;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr double NOW = 1787054400;  // 2026-08-18T12:00:00Z
  nlohmann::json answer = nlohmann::json::parse(data, data + size, nullptr, false);
  if (answer.is_discarded()) return 0;
  auto unfinished = unfinished_queue_entries(answer, NOW);
  if (unfinished.size() > (answer.is_array() ? answer.size() : 0)) std::abort();
  for (const nlohmann::json* entry : unfinished) {
    if (!entry->is_object()) std::abort();
  }
  if ((skill_queue_state(answer, NOW) == QueueState::empty) != unfinished.empty()) std::abort();
  return 0;
}
