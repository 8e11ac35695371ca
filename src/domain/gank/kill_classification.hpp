// Tells a zKillboard entry apart as a gank, a CONCORD kill or a player fight, and spaces out
// requests to zKillboard after failures. Pure: the live feed and the sweep call these on every
// entry they read; malformed input gives nothing rather than an error.
#pragma once

#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "domain/gank/party.hpp"
#include "domain/gank/records.hpp"

namespace brelvix::domain {

// The entry as a gank record; none without a killmail id or a killmail time text.
std::optional<GankKill> gank_parse_kill(const nlohmann::json& entry);

// The attackers that name a pilot (NPCs and structures are dropped), in array order.
std::vector<Attacker> gank_parse_attackers(const nlohmann::json& attackers);

// Labelled "ganked" by zKillboard, or a high-security kill with a pilot of -5.0 or below.
bool gank_is_gank(const nlohmann::json& entry);

// A "pvp" kill that is no gank and has at least one pilot among the attackers.
std::optional<Fight> gank_parse_fight(const nlohmann::json& entry);

// A pilot's ship destroyed with CONCORD among the attackers.
std::optional<Concorded> gank_parse_concorded(const nlohmann::json& entry);

// The wait in seconds before the next request: doubling from `base` up to `cap`, raised by a
// usable Retry-After (itself limited to a day).
double gank_next_backoff(double previous, double base, double cap,
                         std::optional<double> retry_after);

}  // namespace brelvix::domain
