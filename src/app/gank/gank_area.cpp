/*
 * Works out which high-security systems the gank watch covers around a center. The short
 * gank_compute_area supplies the loaded star map and the home guess to the longer one, which
 * settles on a center name, finds its system and walks the gates up to twice, for the alert range
 * and for the watched area. A missing map, center or match is returned as an error text before any
 * walk.
 */
#include "app/gank/gank_area.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/gank/home_guess.hpp"
#include "app/live/star_map_holder.hpp"
#include "base/text.hpp"
#include "domain/chain/gate_walks.hpp"
#include "domain/gank/highsec_systems.hpp"

namespace brelvix::app {
namespace {

// Names are unique in the game; should two ever match, the smaller id wins.
const domain::StarSystem* system_named(const domain::StarMap& map, std::string_view name) {
  const domain::StarSystem* found = nullptr;
  for (const auto& [id, system] : map.systems) {
    if (base::equals_ignore_ascii_case(system.name, name) && (!found || id < found->id)) found = &system;
  }
  return found;
}

// The high-security systems within `limit` jumps of the center, through systems of any
// security, each with its fewest jumps.
std::map<int64_t, uint32_t> highsec_within(const domain::StarMap& map, int64_t center, int32_t limit) {
  std::map<int64_t, uint32_t> walk;
  for (auto [id, jumps] : domain::chain_gate_bfs(map, center, limit)) walk[id] = static_cast<uint32_t>(jumps);
  std::set<int64_t> kept;
  domain::gank_keep_highsec(
      walk,
      [&map](int64_t id) -> std::optional<double> {
        const domain::StarSystem* system = map.system(id);
        return system ? std::optional<double>(system->security) : std::nullopt;
      },
      kept);
  std::erase_if(walk, [&kept](const auto& entry) { return !kept.contains(entry.first); });
  return walk;
}

}  // namespace

std::expected<GankArea, std::string> gank_compute_area(const domain::Cfg& cfg) {
  auto map = starmap_get();
  return gank_compute_area(cfg, map.get(), gank_guess_home_system);
}

std::expected<GankArea, std::string> gank_compute_area(const domain::Cfg& cfg, const domain::StarMap* map,
                                                       const HomeGuess& guess_home) {
  if (!map) return std::unexpected(std::string(STAR_MAP_NOT_LOADED));
  std::string name(base::trim(cfg.center));
  // The configured name wins; the guess is asked for only when it is blank. A guessed id missing
  // from the map leaves the name empty, which ends in the error below.
  if (name.empty()) {
    if (auto home = guess_home()) {
      if (const domain::StarSystem* system = map->system(*home)) name = system->name;
    }
  }
  if (name.empty()) return std::unexpected(std::string(NO_HOME_KNOWN));
  const domain::StarSystem* center = system_named(*map, name);
  if (!center) return std::unexpected(fmt::format("No system called {}.", name));

  GankArea area;
  area.center = center->name;
  int32_t jumps = std::clamp(cfg.jumps, 0, MOST_AREA_JUMPS);
  area.jumps = static_cast<uint32_t>(jumps);
  // At 0 or less the alert map stays empty, which is how the live alert is off.
  if (cfg.alert_jumps >= 1) area.alert = highsec_within(*map, center->id, std::min(cfg.alert_jumps, MOST_ALERT_JUMPS));
  // The set gives each region once, in ascending order.
  std::set<int64_t> regions;
  for (const auto& [id, distance] : highsec_within(*map, center->id, jumps)) {
    area.systems.insert(id);
    if (const domain::StarSystem* system = map->system(id)) regions.insert(system->region_id);
  }
  area.regions.assign(regions.begin(), regions.end());
  // Uses the clamped jump count, so settings beyond the limit share one key; the alert range isn't
  // part of it.
  area.key = fmt::format("v2:{}:{}:{}", center->id, jumps, cfg.days);
  return area;
}

}  // namespace brelvix::app
