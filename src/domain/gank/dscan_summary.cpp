/*
 * Asks the caller's lookup for each row's class and counts the row in the first kind that matches:
 * ship, drone or fighter, structure, then probe or warp disruption. Names gather in ordered maps
 * that are turned into sorted lists at the end. A row that is unknown or fits no kind adds only to
 * the row total.
 */
#include "domain/gank/dscan_summary.hpp"

#include <algorithm>
#include <string_view>

namespace brelvix::domain {
namespace {

bool is_structure_category(std::string_view category) {
  return category == "Starbase" || category == "Structure" || category == "Deployable" ||
         category == "Sovereignty Structures";
}

// Goes by a part of the group name, upper and lower case told apart, where the other tests compare
// the whole category.
bool is_probe_group(std::string_view group) {
  return group.find("Probe") != std::string_view::npos ||
         group.find("Warp Disrupt") != std::string_view::npos;
}

}  // namespace

DscanCounts sort_dscan_counts(const std::map<std::string, uint64_t>& counts) {
  DscanCounts sorted(counts.begin(), counts.end());
  // The map yields names in ascending order and a stable sort keeps that among equal counts: a 2,
  // b 5, c 2 becomes b, a, c.
  std::ranges::stable_sort(sorted,
                           [](const auto& a, const auto& b) { return a.second > b.second; });
  return sorted;
}

DscanSummary summarize_dscan(std::span<const DscanRow> rows, const DscanClassifier& classify) {
  DscanSummary summary;
  std::map<std::string, uint64_t> ship_types;
  std::map<std::string, uint64_t> structures;
  std::map<std::string, uint64_t> probes;
  for (const DscanRow& row : rows) {
    ++summary.rows;
    auto kind = classify(row);
    if (!kind) continue;
    if (kind->category == "Ship") {
      // A ship of unknown distance counts as a ship but not as near.
      bool near = row.distance_km && *row.distance_km <= DSCAN_NEAR_KM;
      ++summary.ships;
      summary.ships_near += near;
      DscanShipGroup& group = summary.ship_groups[kind->group];
      ++group.ships;
      group.near += near;
      ++ship_types[row.type_name];
    } else if (kind->category == "Drone" || kind->category == "Fighter") {
      ++summary.drones;
    } else if (is_structure_category(kind->category)) {
      ++structures[row.type_name];
    } else if (is_probe_group(kind->group)) {
      ++probes[row.type_name];
    }
  }
  summary.ship_types = sort_dscan_counts(ship_types);
  summary.structures = sort_dscan_counts(structures);
  summary.probes = sort_dscan_counts(probes);
  return summary;
}

}  // namespace brelvix::domain
