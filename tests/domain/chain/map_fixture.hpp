// Small star maps and links for the chain tests.
#pragma once

#include <algorithm>
#include <optional>
#include <string>

#include "domain/chain/star_map.hpp"
#include "domain/chain/wh_link.hpp"

namespace brelvix::domain::testing {

// Adding an id again replaces the system. Without a name it becomes "S" and the id, so systems
// added by number alone can still be told apart by name.
inline void add_system(StarMap& map, int64_t id, double security, std::optional<int32_t> wh_class = std::nullopt,
                       std::string name = "") {
  if (name.empty()) name = "S" + std::to_string(id);
  map.systems[id] = StarSystem{id, std::move(name), 0, 0, "", security, wh_class};
}

inline void add_gate(StarMap& map, int64_t a, int64_t b) {
  // Each gate is entered under both ends, and upper_bound keeps the neighbour lists sorted. Adding
  // the same gate twice lists it twice.
  for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
    auto& next = map.gates[from];
    next.insert(std::upper_bound(next.begin(), next.end(), to), to);
  }
}

// Gates first, first + 1, ..., last in a line.
inline void add_gate_line(StarMap& map, int64_t first, int64_t last) {
  // Stops before last, since each step joins id to id + 1: 3 to 5 adds 3-4 and 4-5, and equal ends
  // add nothing.
  for (int64_t id = first; id < last; ++id) add_gate(map, id, id + 1);
}

inline WhLink link(int64_t one, int64_t other, double last_seen = 100) {
  WhLink made;
  // link_key settles which id becomes a, so callers may name the ends in either order.
  LinkKey key = link_key(one, other);
  made.a = key.a;
  made.b = key.b;
  made.kind = "wormhole";
  made.first_seen = last_seen;
  made.last_seen = last_seen;
  return made;
}

}  // namespace brelvix::domain::testing
