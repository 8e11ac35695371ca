// EVE-Scout's answer of any shape: reading never crashes, every connection it keeps carries a
// system id, the nearest are at most the limit in order of jumps then hours, and every row is
// written with its texts escaped.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "domain/chain/scout_signatures.hpp"

using namespace brelvix::domain;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
  if (answer.is_discarded()) return 0;
  std::vector<ScoutSignature> signatures = parse_scout_signatures(answer);
  if (signatures.size() > (answer.is_array() ? answer.size() : 0)) std::abort();
  std::unordered_map<int64_t, int32_t> jumps;
  for (const ScoutSignature& signature : signatures) {
    jumps.emplace(signature.in_system_id, static_cast<int32_t>(static_cast<uint64_t>(signature.in_system_id) % 41));
  }
  std::vector<ScoutNearest> nearest = nearest_scout_connections(signatures, jumps, 5);
  if (nearest.size() > 5) std::abort();
  for (size_t i = 1; i < nearest.size(); ++i) {
    const ScoutNearest& before = nearest[i - 1];
    const ScoutNearest& after = nearest[i];
    if (before.jumps > after.jumps) std::abort();
    if (before.jumps == after.jumps && before.signature->remaining_hours < after.signature->remaining_hours) std::abort();
  }
  for (const ScoutNearest& entry : nearest) {
    std::string_view cls = entry.signature->in_system_class;
    if (cls != "hs" && cls != "ls" && cls != "ns") std::abort();
    std::string row = render_scout_row(entry);
    // Only the row's own markup may hold a tag; every outside text is escaped.
    size_t tags = 0;
    for (char c : row) tags += c == '<' ? 1 : 0;
    if (tags != 24) std::abort();
  }
  return 0;
}
