/*
 * Holds fixed tables of sites and serves them as one flat list, as labelled groups and as a text
 * for the largest hull a site admits. combat_sites builds the list on first use and keeps it; the
 * groups point into that list instead of copying, so it must stay unchanged once built. Names and
 * factions are views of string literals, which stay valid however a site is copied.
 */
#include "domain/sites/combat_sites.hpp"

#include <array>

#include <fmt/format.h>

namespace brelvix::domain {
namespace {

constexpr std::array<std::string_view, 6> PIRATE_FACTIONS = {"Angel Cartel", "Blood Raiders", "Guristas",
                                                             "Sansha's Nation", "Serpentis", "Rogue Drones"};

// One name per pirate faction, in the order above; the Rogue Drones have no rating-1 complex.
constexpr std::array<std::array<std::string_view, 6>, 5> RATED_NAMES = {{
    {"Minmatar Contracted Bio-Farm", "Old Meanie - Cultivation Center", "Pith Robux Asteroid Mining & Co.",
     "Sansha Military Outpost", "Serpentis Drug Outlet", ""},
    {"Angel Creo-Corp Mining", "Blood Raider Human Farm", "Pith Merchant Depot", "Sansha Acclimatization Facility",
     "Serpentis Live Cargo Distribution Facilities", "Rogue Drone Infestation Sprout"},
    {"Angel Repurposed Outpost", "Blood Raider Intelligence Collection Point", "Guristas Guerilla Grounds",
     "Sansha's Command Relay Outpost", "Serpentis Narcotic Warehouses", "Rogue Drone Asteroid Infestation"},
    {"Angel Cartel Occupied Mining Colony", "Mul-Zatah Monastery", "Guristas Scout Outpost",
     "Sansha's Nation Occupied Mining Colony", "Serpentis Phi-Outpost", "Drone Infested Mine"},
    {"Angel's Red Light District", "Blood Raider Psychotropics Depot", "Guristas Hallucinogen Supply Waypoint",
     "Sansha's Nation Neural Paralytic Facility", "Serpentis Corporation Hydroponics Site",
     "Outgrowth Rogue Drone Hive (5/10)"},
}};

struct UnratedSite {
  std::string_view name;
  size_t faction;  // index into PIRATE_FACTIONS
  uint32_t size_limit;  // 0: unknown
  bool t3_cruisers;
};

// The count in the type must match the entries. One too many would compile and leave a zero-filled
// entry, which build_combat_sites would list as a nameless site of faction 0.
constexpr std::array<UnratedSite, 23> UNRATED_SITES = {{
    {"Angel Hideout", 0, 2, false},    {"Blood Hideout", 1, 2, false},     {"Gurista Hideout", 2, 5, false},
    {"Sansha Hideout", 3, 2, false},   {"Serpentis Hideout", 4, 2, false}, {"Haunted Yard", 5, 3, false},
    {"Angel Lookout", 0, 5, false},    {"Blood Lookout", 1, 0, true},      {"Gurista Lookout", 2, 2, false},
    {"Sansha Lookout", 3, 4, false},   {"Serpentis Lookout", 4, 4, true},  {"Desolate Site", 5, 3, true},
    {"Angel Watch", 0, 4, false},      {"Blood Watch", 1, 4, true},        {"Guristas Watch", 2, 4, false},
    {"Sansha Watch", 3, 4, false},     {"Serpentis Watch", 4, 4, true},    {"Chemical Yard", 5, 3, false},
    {"Angel Vigil", 0, 4, false},      {"Blood Vigil", 1, 4, false},       {"Guristas Vigil", 2, 4, false},
    {"Sansha Vigil", 3, 4, false},     {"Serpentis Vigil", 4, 4, false},
}};

constexpr std::array<std::string_view, 5> HULL_NAMES = {"Frigate", "Destroyer", "Cruiser", "Battlecruiser",
                                                        "Battleship"};

// Keeps the order of combat_sites() and stores addresses of its elements. Looping over a fresh
// build_combat_sites() result instead would leave them dangling when that vector is destroyed.
CombatSiteGroup group_of(std::string label, auto belongs) {
  CombatSiteGroup group{std::move(label), {}};
  for (const CombatSite& site : combat_sites()) {
    if (belongs(site)) group.sites.push_back(&site);
  }
  return group;
}

}  // namespace

std::vector<CombatSite> build_combat_sites() {
  std::vector<CombatSite> sites;
  for (uint32_t rating = 1; rating <= RATED_NAMES.size(); ++rating) {
    for (size_t k = 0; k < PIRATE_FACTIONS.size(); ++k) {
      std::string_view name = RATED_NAMES[rating - 1][k];
      // The one blank cell is skipped, so 5 x 6 cells give 29 rated sites, and the 23 unrated ones
      // bring the list to 52. The rating doubles as the size limit: rating 3 admits hulls up to
      // HULL_NAMES[2], Cruiser.
      if (!name.empty()) sites.push_back(CombatSite{rating, rating, name, PIRATE_FACTIONS[k], false});
    }
  }
  for (const UnratedSite& site : UNRATED_SITES) {
    std::optional<uint32_t> limit;
    // The table's 0 becomes an empty optional, so an unknown limit is not mistaken for a number.
    if (site.size_limit > 0) limit = site.size_limit;
    sites.push_back(CombatSite{std::nullopt, limit, site.name, PIRATE_FACTIONS[site.faction], site.t3_cruisers});
  }
  return sites;
}

std::span<const CombatSite> combat_sites() {
  // A local static is initialised on the first call, and only once even when threads race for it.
  static const std::vector<CombatSite> sites = build_combat_sites();
  return sites;
}

std::vector<CombatSiteGroup> list_combat_site_groups() {
  std::vector<CombatSiteGroup> groups;
  for (uint32_t rating = 1; rating <= RATED_NAMES.size(); ++rating) {
    // An empty rating equals no number, so unrated sites stay out of these groups and land in the
    // last one.
    groups.push_back(group_of(fmt::format("DED {}/10", rating), [rating](const CombatSite& s) { return s.rating == rating; }));
  }
  groups.push_back(group_of("Unrated complexes", [](const CombatSite& s) { return !s.rating; }));
  return groups;
}

std::string combat_site_size_label(const CombatSite& site) {
  // Guards the index below: limits 1 to 5 map to HULL_NAMES[0] to [4], and anything else reads as
  // unknown.
  if (!site.size_limit || *site.size_limit < 1 || *site.size_limit > HULL_NAMES.size()) {
    return site.t3_cruisers ? "Unknown (T3 cruisers allowed)" : "Unknown";
  }
  uint32_t limit = *site.size_limit;
  std::string_view hull = HULL_NAMES[limit - 1];
  // The top limit carries no cruiser note, whatever the flag says. Limits 3 and 4 always get one:
  // 4 with the flag gives "Battlecruiser + T3 cruiser", 3 without it "Cruiser (no T3 cruiser)".
  // Limits 1 and 2 get one only with the flag.
  if (limit == 5) return std::string(hull);
  if (site.t3_cruisers) return fmt::format("{} + T3 cruiser", hull);
  if (limit >= 3) return fmt::format("{} (no T3 cruiser)", hull);
  return std::string(hull);
}

}  // namespace brelvix::domain
