/*
 * Finds the best way from a chain system to each hub by joining two searches. The first labels the
 * systems reachable through the holes with their jump count and first hazard. The second measures
 * gate jumps from each labelled known-space system to the hub, and the best pairing becomes that
 * hub's route. Hubs out of reach are left out, and the rest are sorted.
 */
#include "domain/chain/hub_routes.hpp"

#include <algorithm>
#include <deque>
#include <tuple>

#include "domain/chain/gate_walks.hpp"
#include "domain/chain/link_adjacency.hpp"

namespace brelvix::domain {
namespace {

// How a system was reached through the chain: the first hazard on the way is kept.
struct Label {
  int distance = 0;
  bool hazard = false;
  std::string text;

  // Equal labels are not better, so a system is relabelled only on a strict gain. That is what
  // lets the walk end when the chain has loops.
  bool better_than(const Label& stored) const {
    if (hazard != stored.hazard) return !hazard;
    return distance < stored.distance;
  }
};

// Gives one word per link, the first that applies: a critical hole at its end of life reads
// "critical". An empty result means no hazard.
std::string_view hazard_word(const WhLink& link, std::optional<double> ship_mass,
                             const std::unordered_map<LinkKey, double, LinkKeyHash>& jump_mass_by_link) {
  if (link.note == NOTE_PROBABLY_COLLAPSED) return "probably collapsed";
  if (link.critical) return "critical";
  if (link.eol_at) return "end of life";
  if (ship_mass) {
    auto jump = jump_mass_by_link.find(link.key());
    // A mass of zero or less counts as unknown and raises no hazard. A ship exactly at the limit
    // fits; only a heavier one does not.
    if (jump != jump_mass_by_link.end() && *ship_mass > jump->second && *ship_mass > 0 && jump->second > 0)
      return "ship does not fit";
  }
  return {};
}

std::unordered_map<int64_t, Label> label_chain(const WhChain& chain, int64_t start, std::optional<double> ship_mass,
                                               const std::unordered_map<LinkKey, double, LinkKeyHash>& jump_mass) {
  const std::vector<WhLink>& links = chain.links;
  LinkAdjacency adjacency(links, [](const WhLink& link) { return link.note != NOTE_WH_GONE; });
  std::unordered_map<int64_t, Label> labels{{start, {}}};
  std::deque<int64_t> queue{start};
  while (!queue.empty()) {
    int64_t at = queue.front();
    queue.pop_front();
    Label from = labels[at];
    std::vector<size_t> next = adjacency.of(at);
    // Visiting neighbours in ascending id order makes ties resolve the same way whatever the order
    // of the links.
    std::ranges::sort(next, [&](size_t x, size_t y) { return other_side(links[x], at) < other_side(links[y], at); });
    for (size_t index : next) {
      int64_t other = other_side(links[index], at);
      std::string_view word = hazard_word(links[index], ship_mass, jump_mass);
      // Once a way is hazardous it keeps its first text: a critical hole followed by one at its
      // end of life stays "critical".
      Label candidate = from.hazard || word.empty() ? Label{from.distance + 1, from.hazard, from.text}
                                                    : Label{from.distance + 1, true, std::string(word)};
      auto stored = labels.find(other);
      // A system can be queued again. If it was reached by one critical hole and later by three
      // clean ones, the clean label replaces the first, and its neighbours are visited again to
      // pass the better label on.
      if (stored == labels.end() || candidate.better_than(stored->second)) {
        labels[other] = std::move(candidate);
        queue.push_back(other);
      }
    }
  }
  return labels;
}

std::optional<HubRoute> best_route(const HubTarget& target, const std::vector<int64_t>& exits,
                                   const std::unordered_map<int64_t, Label>& labels, const StarMap& map) {
  // Ranked by hazard, total jumps, security band of the exit and exit id, the lowest first. As
  // false sorts before true, a clean route of 12 jumps beats a hazardous one of 5. The id settles
  // the remaining ties.
  std::optional<std::tuple<bool, int, int, int64_t>> best;
  int best_gates = 0;
  for (int64_t exit : exits) {
    GateDistance gates = gate_distance_within(map, exit, target.system, HUB_ROUTE_GATE_LIMIT);
    if (!gates.found) continue;
    // The exits were taken from the keys of the labels, so this lookup finds an entry.
    const Label& label = labels.at(exit);
    std::tuple<bool, int, int, int64_t> rank{label.hazard, label.distance + gates.jumps, security_band(map, exit),
                                             exit};
    if (!best || rank < *best) {
      best = rank;
      best_gates = gates.jumps;
    }
  }
  if (!best) return std::nullopt;
  int64_t exit = std::get<3>(*best);
  const Label& label = labels.at(exit);
  return HubRoute{.name = std::string(target.name),
                  .system = target.system,
                  .station = target.station,
                  .exit = exit,
                  .wormhole_jumps = label.distance,
                  .gate_jumps = best_gates,
                  .hazard = label.hazard ? label.text : std::string()};
}

}  // namespace

std::vector<HubRoute> chain_route_hazards(const WhChain& chain, int64_t start, const StarMap& map,
                                          std::span<const HubTarget> targets, std::optional<double> ship_mass,
                                          const std::unordered_map<LinkKey, double, LinkKeyHash>& jump_mass_by_link) {
  if (!chain_contains_system(chain, start)) return {};
  auto labels = label_chain(chain, start, ship_mass, jump_mass_by_link);
  std::vector<int64_t> exits;
  for (const auto& [id, label] : labels) {
    // The start is labelled too, so in known space it is an exit itself, with no wormhole jumps.
    if (is_known_space(map, id)) exits.push_back(id);
  }
  std::ranges::sort(exits);

  std::vector<HubRoute> routes;
  for (const HubTarget& target : targets) {
    if (auto route = best_route(target, exits, labels, map)) routes.push_back(std::move(*route));
  }
  std::ranges::stable_sort(routes, [](const HubRoute& x, const HubRoute& y) {
    return std::tuple(!x.hazard.empty(), x.wormhole_jumps + x.gate_jumps, std::string_view(x.name)) <
           std::tuple(!y.hazard.empty(), y.wormhole_jumps + y.gate_jumps, std::string_view(y.name));
  });
  return routes;
}

}  // namespace brelvix::domain
