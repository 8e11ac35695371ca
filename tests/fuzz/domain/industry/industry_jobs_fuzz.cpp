// Feeds outside text to the reader of a pilot's ESI industry job list: nothing may throw or
// crash, and a non-array answer gives no jobs.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "domain/industry/industry_jobs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
  if (answer.is_discarded()) return 0;
  auto jobs = brelvix::domain::read_industry_jobs(answer);
  if (!answer.is_array() && !jobs.empty()) __builtin_trap();
  if (answer.is_array() && jobs.size() != answer.size()) __builtin_trap();
  return 0;
}
