// Feeds one outside JSON document to the readers of the public answers the industry scans
// use: the cost indices of /industry/systems, a /universe/structures record and the adjusted
// prices of /markets/prices. None may throw or crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "domain/industry/esi_readers.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
  if (answer.is_discarded()) return 0;
  using namespace brelvix::domain;
  for (int64_t system : {int64_t{30000142}, int64_t{0}}) {
    read_cost_index(answer, system, "manufacturing", CostIndexEntry::first_of_activity);
    read_cost_index(answer, system, "invention", CostIndexEntry::first_with_number);
  }
  read_structure_record(answer);
  collect_adjusted_prices(answer);
  return 0;
}
