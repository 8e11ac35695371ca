// Thera and Turnur connections as EVE-Scout lists them: the reader of its public signature
// list, the nearest connections to a system by stargate jumps, and their table rows. Pure; the
// chain map fetches the list and walks the gates.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::domain {

struct ScoutSignature {
  // The k-space end of the connection.
  int64_t in_system_id = 0;
  // The hub end, Thera or Turnur.
  std::string out_system_name;
  std::string out_signature;
  std::string in_system_name;
  std::string in_region_name;
  // As EVE-Scout writes it: "hs", "ls", "ns", or other words.
  std::string in_system_class;
  std::string in_signature;
  // "small", "medium", "large", "xlarge", "capital", or other words.
  std::string max_ship_size;
  // 0 unless a JSON integer.
  int64_t remaining_hours = 0;
  std::string wh_type;
};

// The wormhole entries of the list that carry a signed 64-bit integer `in_system_id`, in
// list order; nothing for anything but an array.
std::vector<ScoutSignature> parse_scout_signatures(const nlohmann::json& answer);

struct ScoutNearest {
  const ScoutSignature* signature = nullptr;
  int32_t jumps = 0;
};

// The k-space connections (hs, ls, ns) whose system has jumps in the map: fewer jumps first,
// then more hours left, then list order; at most `limit`.
std::vector<ScoutNearest> nearest_scout_connections(std::span<const ScoutSignature> signatures,
                                                    const std::unordered_map<int64_t, int32_t>& jumps, size_t limit);

// The ships that fit a size word; an unknown word as it is.
std::string_view scout_ship_words(std::string_view max_ship_size);

// One table row: to, exit system with region and class, jumps, both signatures, ship size and
// hours left; every text escaped.
std::string render_scout_row(const ScoutNearest& nearest);
std::string render_scout_rows(std::span<const ScoutNearest> nearest);

}  // namespace brelvix::domain
