/*
 * Groups wormhole links into connected chains and can re-root a chain at its known-space system
 * with the lowest security band. Grouping filters the links by time, gathers each connected set of
 * systems, picks its root and then hands over to the breadth-first walk that builds the record.
 * The adjacency yields indexes into the link list it was built from, so the filtered list and its
 * adjacency belong together and the list must not be reordered or changed between them.
 */
#include "domain/chain/chain_graph.hpp"

#include <algorithm>
#include <deque>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "domain/chain/link_adjacency.hpp"
#include "domain/system_security.hpp"

namespace brelvix::domain {
namespace {

bool contains(std::span<const int64_t> systems, int64_t id) { return std::ranges::find(systems, id) != systems.end(); }

// The component's root: its first preferred system, else the `a` side of its latest-seen
// link (the later one on equal times), else its smallest system.
int64_t component_root(const std::vector<int64_t>& component, std::span<const int64_t> preferred,
                       const std::vector<WhLink>& live) {
  std::unordered_set<int64_t> members(component.begin(), component.end());
  // The caller's order decides here, not the order in which the component was gathered.
  for (int64_t id : preferred) {
    if (members.contains(id)) return id;
  }
  const WhLink* latest = nullptr;
  for (const WhLink& link : live) {
    // Testing one side is enough: both ends of a live link fall into the same component.
    if (members.contains(link.a) && (!latest || link.last_seen >= latest->last_seen)) latest = &link;
  }
  // With no link the component is a lone preferred system, so its front is the system itself.
  return latest ? latest->a : component.front();
}

}  // namespace

int security_band(const StarMap& map, int64_t system_id) {
  const StarSystem* system = map.system(system_id);
  if (!system) return 9;
  // Checked before the security figure, which would otherwise put Pochven in one of the ordinary
  // bands.
  if (system->wh_class == POCHVEN_CLASS) return 3;
  return by_security_class(system->security, 0, 1, 2);
}

bool is_known_space(const StarMap& map, int64_t system_id) {
  const StarSystem* system = map.system(system_id);
  return system && !is_wormhole_system(*system);
}

std::vector<WhLink> live_links(std::span<const WhLink> links, double now) {
  std::vector<WhLink> live;
  for (const WhLink& link : links) {
    // Zero switches the filter off; callers that have already filtered pass it so that links
    // aren't judged twice.
    if (now == 0 || link.live_at(now)) live.push_back(link);
  }
  return live;
}

std::vector<WhChain> group_links_into_chains(std::span<const WhLink> links, double now,
                                             std::span<const int64_t> preferred) {
  std::vector<WhLink> live = live_links(links, now);
  LinkAdjacency adjacency(live);
  std::vector<int64_t> starts = adjacency.systems();
  // Preferred systems are added as starting points so that one without a live link still gets a
  // chain; sorting and removing duplicates then makes the order of starts independent of the
  // input.
  starts.insert(starts.end(), preferred.begin(), preferred.end());
  std::ranges::sort(starts);
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());

  std::vector<WhChain> chains;
  std::unordered_set<int64_t> visited;
  for (int64_t start : starts) {
    if (!visited.insert(start).second) continue;
    std::vector<int64_t> component{start};
    // The vector grows while it is read, so the loop uses an index and asks for the size again
    // each time; an iterator could be invalidated by push_back.
    for (size_t i = 0; i < component.size(); ++i) {
      for (size_t index : adjacency.of(component[i])) {
        int64_t other = other_side(live[index], component[i]);
        if (visited.insert(other).second) component.push_back(other);
      }
    }
    chains.push_back(walk_wh_chain(component_root(component, preferred, live), live, 0));
  }
  auto holds_preferred = [&](const WhChain& chain) {
    return std::ranges::any_of(chain.systems, [&](const auto& entry) { return contains(preferred, entry.first); });
  };
  std::ranges::stable_sort(chains, [&](const WhChain& x, const WhChain& y) {
    // False sorts before true, so chains with a preferred system lead. The sizes are swapped
    // between the two sides to put bigger chains first, while the roots are not, so the smaller
    // root wins a tie.
    return std::tuple(!holds_preferred(x), y.systems.size(), x.root) <
           std::tuple(!holds_preferred(y), x.systems.size(), y.root);
  });
  return chains;
}

WhChain walk_wh_chain(int64_t root, std::span<const WhLink> links, double now) {
  std::vector<WhLink> live = live_links(links, now);
  LinkAdjacency adjacency(live);
  WhChain chain{{{root, 0}}, {}, root};
  std::unordered_set<int64_t> visited{root};
  // Marks links, while `visited` marks systems. A link is met from both of its ends and must be
  // listed once, yet one that closes a loop must still be listed: with 1-2, 2-3 and 1-3 walked
  // from 1, systems 2 and 3 get depth 1 and all three links are kept.
  std::vector<bool> used(live.size(), false);
  // `systems` doubles as the queue: it is appended in the order systems are queued.
  for (size_t next = 0; next < chain.systems.size(); ++next) {
    // Taken by value on purpose: emplace_back below may move the vector's storage, and a reference
    // to this entry would dangle.
    auto [at, depth] = chain.systems[next];
    for (size_t index : adjacency.of(at)) {
      if (used[index]) continue;
      used[index] = true;
      chain.links.push_back(live[index]);
      int64_t other = other_side(live[index], at);
      if (visited.insert(other).second) chain.systems.emplace_back(other, depth + 1);
    }
  }
  return chain;
}

bool chain_contains_system(const WhChain& chain, int64_t system_id) {
  return std::ranges::any_of(chain.systems, [&](const auto& entry) { return entry.first == system_id; });
}

WhChain wh_chain_root(const WhChain& chain, const StarMap& map) {
  if (chain.systems.empty() || map.systems.empty()) return chain;
  std::optional<std::pair<int, int64_t>> best;
  for (const auto& [id, depth] : chain.systems) {
    if (!is_known_space(map, id)) continue;
    // Pairs compare by band first and then by id, so high-sec 500 beats low-sec 100, and high-sec
    // 300 beats high-sec 500.
    std::pair<int, int64_t> rank{security_band(map, id), id};
    if (!best || rank < *best) best = rank;
  }
  if (!best || best->second == chain.root) return chain;
  // Walks the chain's own links with the time filter off, so a link that has expired since the
  // chain was built doesn't split it.
  return walk_wh_chain(best->second, chain.links, 0);
}

}  // namespace brelvix::domain
