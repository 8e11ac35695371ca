// Sums up a read d-scan for the system panel: ships by group and type, how many are close,
// drones, structures, and probes or warp disruption. The caller supplies the type lookup.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "domain/gank/dscan_reader.hpp"

namespace brelvix::domain {

// Within this range a ship can reach the scanner's pilot at once.
inline constexpr double DSCAN_NEAR_KM = 10000;

using DscanCounts = std::vector<std::pair<std::string, uint64_t>>;

struct DscanShipGroup {
  uint64_t ships = 0;
  uint64_t near = 0;  // known distance at most 10,000 km

  bool operator==(const DscanShipGroup&) const = default;
};

struct DscanSummary {
  DscanCounts ship_types;
  DscanCounts structures;
  DscanCounts probes;  // probes and warp disruption
  std::map<std::string, DscanShipGroup> ship_groups;
  uint64_t ships = 0;
  uint64_t ships_near = 0;
  uint64_t drones = 0;  // drones and fighters
  uint64_t rows = 0;  // every row, known to the classifier or not
};

struct DscanClass {
  std::string group;
  std::string category;
};

// A row's group and category names; none when the type is unknown.
using DscanClassifier = std::function<std::optional<DscanClass>(const DscanRow&)>;

DscanSummary summarize_dscan(std::span<const DscanRow> rows, const DscanClassifier& classify);

// Most first, ties by name in byte order.
DscanCounts sort_dscan_counts(const std::map<std::string, uint64_t>& counts);

}  // namespace brelvix::domain
