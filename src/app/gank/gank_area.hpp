// The watched area: the high-security systems within the set number of stargate jumps of the
// center (the "Around" setting, else the player's guessed home), the live-alert systems with
// their jump counts, and the key that tells one area's history from another's. Computed
// afresh by every caller; nothing is stored.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "domain/chain/star_map.hpp"
#include "domain/gank/records.hpp"

namespace brelvix::app {

inline constexpr std::string_view STAR_MAP_NOT_LOADED = "The star map isn't loaded yet (universe.db is missing).";
inline constexpr std::string_view NO_HOME_KNOWN =
    "Set the area (Around) in the settings below: no home of yours is known yet.";
inline constexpr int32_t MOST_AREA_JUMPS = 30;
inline constexpr int32_t MOST_ALERT_JUMPS = 10;

struct GankArea {
  std::string center;  // as the star map spells it
  uint32_t jumps = 0;  // the setting held within 0..30
  std::set<int64_t> systems;
  std::map<int64_t, uint32_t> alert;  // live-alert system to jumps; empty when the alert is off
  std::vector<int64_t> regions;  // of `systems`, ascending
  std::string key;  // "v2:{center id}:{jumps}:{days as stored}"

  // Ganks are kept for the watched systems and the live-alert ones.
  bool keeps_ganks_of(int64_t system) const { return systems.contains(system) || alert.contains(system); }
};

using HomeGuess = std::function<std::optional<int64_t>()>;

// Over the process's star map and the guessed home.
std::expected<GankArea, std::string> gank_compute_area(const domain::Cfg& cfg);
// Over the given map (none: not loaded); `guess_home` is asked only when no center is set.
std::expected<GankArea, std::string> gank_compute_area(const domain::Cfg& cfg, const domain::StarMap* map,
                                                       const HomeGuess& guess_home);

}  // namespace brelvix::app
