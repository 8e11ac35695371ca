/*
 * Finds a way from a wormhole system of a chain to a known-space system and turns it into text.
 * chain_exit_routes walks the links outward from the start, ranks the known-space systems it
 * reached, then follows the stored parents back from the winner to build the hops. Bookmark names
 * come last, because they count down to the exit and so need the route's full length. The two
 * label functions work on the finished hops alone.
 */
#include "domain/chain/way_out.hpp"

#include <algorithm>
#include <deque>
#include <tuple>
#include <unordered_map>

#include "domain/chain/bookmark_names.hpp"
#include "domain/chain/link_adjacency.hpp"

namespace brelvix::domain {
namespace {

struct Reached {
  int distance = 0;
  std::optional<int64_t> parent;
};

// Breadth-first walk, so the first time a system is reached is also by the fewest hops, and its
// parent is fixed then.
std::unordered_map<int64_t, Reached> walk_from(int64_t start, const std::vector<WhLink>& links) {
  LinkAdjacency adjacency(links);
  std::unordered_map<int64_t, Reached> reached{{start, {}}};
  std::deque<int64_t> queue{start};
  while (!queue.empty()) {
    int64_t at = queue.front();
    queue.pop_front();
    std::vector<int64_t> next;
    for (size_t index : adjacency.of(at)) next.push_back(other_side(links[index], at));
    // Sorting makes the choice among equally short paths depend on system ids rather than on link
    // order.
    std::ranges::sort(next);
    int distance = reached[at].distance;
    for (int64_t other : next) {
      // try_emplace refuses a system already reached, which ends loops in the chain and keeps the
      // shorter distance.
      if (reached.try_emplace(other, Reached{distance + 1, at}).second) queue.push_back(other);
    }
  }
  return reached;
}

const WhLink* link_between(const std::vector<WhLink>& links, int64_t one, int64_t other) {
  LinkKey key = link_key(one, other);
  auto found = std::ranges::find_if(links, [&](const WhLink& link) { return link.key() == key; });
  return found == links.end() ? nullptr : &*found;
}

std::string system_name(const StarMap& map, int64_t id) {
  const StarSystem* system = map.system(id);
  return system ? system->name : std::to_string(id);
}

}  // namespace

std::optional<ExitRoute> chain_exit_routes(const WhChain& chain, int64_t start, const StarMap& map) {
  const StarSystem* start_system = map.system(start);
  if (!chain_contains_system(chain, start) || !start_system || !is_wormhole_system(*start_system)) return std::nullopt;
  auto reached = walk_from(start, chain.links);

  std::optional<std::tuple<int, int, int64_t>> best;
  for (const auto& [id, depth] : chain.systems) {
    auto found = reached.find(id);
    if (id == start || found == reached.end() || !is_known_space(map, id)) continue;
    // Tuples compare left to right: fewer hops win, then the lower security band, then the lower
    // id as a tie-break.
    std::tuple<int, int, int64_t> rank{found->second.distance, security_band(map, id), id};
    if (!best || rank < *best) best = rank;
  }
  if (!best) return std::nullopt;
  int64_t exit = std::get<2>(*best);

  ExitRoute route{{}, start, exit};
  std::vector<const WhLink*> hop_links;
  // The start has no parent, so the walk back ends there; hops and links come out exit first and
  // are reversed together to stay paired.
  for (int64_t at = exit; reached[at].parent; at = *reached[at].parent) {
    int64_t parent = *reached[at].parent;
    route.hops.push_back({"", system_name(map, at), parent, at});
    hop_links.push_back(link_between(chain.links, parent, at));
  }
  std::ranges::reverse(route.hops);
  std::ranges::reverse(hop_links);

  std::string label = system_class_label(*map.system(exit));
  int hops = static_cast<int>(route.hops.size());
  for (int i = 0; i < hops; ++i) {
    const WhLink* link = hop_links[static_cast<size_t>(i)];
    // On a three-hop route the names get 3, 2, 1, so the last hole carries 1.
    route.hops[static_cast<size_t>(i)].bookmark =
        hop_bookmark_name(hops - i, label, link && link->eol_at.has_value(), link && link->critical);
  }
  return route;
}

std::string exit_hop_label(const ExitHop& hop) {
  if (!hop.bookmark.empty()) return hop.bookmark;
  if (!hop.to_name.empty()) return "to " + hop.to_name;
  return "next hole";
}

std::string exit_path_text(const ExitRoute& route) {
  std::string text;
  for (const ExitHop& hop : route.hops) {
    if (!text.empty()) text += " → ";
    text += exit_hop_label(hop);
  }
  return text;
}

}  // namespace brelvix::domain
