// The wormhole statics table: which wormhole types a wormhole system always has open and the
// phenomenon it carries, neither of which the static data export holds. The table is a text
// of tab-separated rows (id, name, class, effect, statics) with "#" comment lines; this reads
// it and writes a system's facts line. Pure; the text itself is built into the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "domain/chain/star_map.hpp"

namespace brelvix::domain {

struct WhStaticsRow {
  std::string name;
  // 0 when the field doesn't read.
  int32_t wh_class = 0;
  // Empty without a phenomenon.
  std::string effect;
  // Wormhole type codes in the row's order.
  std::vector<std::string> statics;

  friend bool operator==(const WhStaticsRow&, const WhStaticsRow&) = default;
};

using WhStaticsMap = std::unordered_map<int64_t, WhStaticsRow>;

// Lines whose first field is no signed decimal id are skipped; a later row of an id replaces
// an earlier one.
WhStaticsMap parse_wh_statics(std::string_view text);

// "{class} · {effect} · statics {code label, ...}" ("Wolf-Rayet Star" shortened, "no statics"
// for a row without codes), each static's label where the star map says it leads; with no
// row, the class followed by " · statics aren't in the local list". Not escaped.
std::string wh_facts_text(const StarSystem& system, const WhStaticsRow* row, const StarMap& map);

}  // namespace brelvix::domain
