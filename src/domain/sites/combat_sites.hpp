// The pirate combat complexes as a built-in reference: the rated DED complexes and the unrated
// ones, the faction that owns each and the largest hull its acceleration gate lets through. The
// missions screen's Combat sites tab lists them in groups. Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brelvix::domain {

struct CombatSite {
  std::optional<uint32_t> rating;  // DED 1 to 5; none for the unrated complexes
  // The largest hull the gate admits: 1 Frigate, 2 Destroyer, 3 Cruiser, 4 Battlecruiser,
  // 5 Battleship; none when unknown.
  std::optional<uint32_t> size_limit;
  std::string_view name;
  std::string_view faction;
  bool t3_cruisers = false;  // strategic cruisers pass although the limit would stop them
};

struct CombatSiteGroup {
  std::string label;  // "DED 3/10" or "Unrated complexes"
  std::vector<const CombatSite*> sites;
};

// The 52 sites, rated ones by rating first; built once and shared for the process's life.
std::span<const CombatSite> combat_sites();
std::vector<CombatSite> build_combat_sites();

// "DED 1/10" to "DED 5/10", then "Unrated complexes".
std::vector<CombatSiteGroup> list_combat_site_groups();

// "Destroyer", "Cruiser (no T3 cruiser)", "Battlecruiser + T3 cruiser", "Unknown", ...
std::string combat_site_size_label(const CombatSite& site);

}  // namespace brelvix::domain
