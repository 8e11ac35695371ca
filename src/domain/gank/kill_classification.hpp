// Tells a zKillboard entry apart as a gank, a CONCORD kill or a player fight, and spaces out
// requests to zKillboard after failures. Pure: the live feed and the sweep call these on every
// entry they read; malformed input gives nothing rather than an error. Both kinds of JSON read
// alike (simdjson's for the live feed's packages and ESI's killmails, nlohmann's for the rest),
// a key named twice counting by its last value.
#pragma once

#include <optional>
#include <vector>

#include <simdjson.h>

#include <nlohmann/json_fwd.hpp>

#include "domain/gank/party.hpp"
#include "domain/gank/records.hpp"

namespace brelvix::domain {

// The entry as a gank record; none without a killmail id or a killmail time text.
std::optional<GankKill> gank_parse_kill(const nlohmann::json& entry);
std::optional<GankKill> gank_parse_kill(const simdjson::dom::element& entry);

// The attackers that name a pilot (NPCs and structures are dropped), in array order.
std::vector<Attacker> gank_parse_attackers(const nlohmann::json& attackers);

// Labelled "ganked" by zKillboard, or a high-security kill with a pilot of -5.0 or below.
bool gank_is_gank(const nlohmann::json& entry);
bool gank_is_gank(const simdjson::dom::element& entry);

// A "pvp" kill that is no gank and has at least one pilot among the attackers.
std::optional<Fight> gank_parse_fight(const nlohmann::json& entry);
std::optional<Fight> gank_parse_fight(const simdjson::dom::element& entry);

// A pilot's ship destroyed with CONCORD among the attackers.
std::optional<Concorded> gank_parse_concorded(const nlohmann::json& entry);
std::optional<Concorded> gank_parse_concorded(const simdjson::dom::element& entry);

// Labelled "ganked" or as in high-sec: the only kills that can be ganks, whatever the
// killmail says.
bool gank_may_be_gank(const nlohmann::json& entry);

// The gank of a zKillboard list entry, which carries only zKillboard's figures, read with the
// killmail ESI gave for it as if that were the entry's "esi"; none when it is no gank.
std::optional<GankKill> gank_parse_joined_gank(const nlohmann::json& entry, const simdjson::dom::element& killmail);

// The wait in seconds before the next request: doubling from `base` up to `cap`, raised by a
// usable Retry-After (itself limited to a day).
double gank_next_backoff(double previous, double base, double cap,
                         std::optional<double> retry_after);

}  // namespace brelvix::domain
