// Small pieces of the gank watch page and its live alert box: how long ago a kill was, the
// killmail links of an alert row, links to the attackers named in it, and the places with the
// game's own ship-kill counts. Pure: the caller hands in zKillboard's site address.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "domain/gank/alert_rows.hpp"
#include "domain/gank/party.hpp"

namespace brelvix::domain {

// "just now", "{m}m ago" or "{h}h {m}m ago"; a time that doesn't read comes back escaped.
std::string gank_time_ago_text(std::string_view time, double now);

// One link per kill, at most `limit`, in row order: its HH:MM and its kind.
std::vector<std::string> render_gank_kill_links(std::span<const AlertKill> kills, size_t limit,
                                                std::string_view site);

// One link per attacker, at most `limit`, in order; the name from the map, else the id.
std::vector<std::string> render_gank_who_links(std::span<const Party> who, size_t limit,
                                               const std::map<int64_t, std::string>& names, std::string_view site);

struct AlertPlace {
  uint32_t count = 0;
  uint32_t jumps = 0;
  std::string name;
};

// "<b>{name}</b> {count} <span class="muted">({jumps}j)</span>" per place, in order.
std::vector<std::string> render_gank_alert_places(std::span<const AlertPlace> places);

}  // namespace brelvix::domain
