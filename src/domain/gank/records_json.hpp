// The JSON form of the gank watch's records. Settings and working memory are written whole,
// compactly, with every object's keys in byte order; a gank's attackers in their declared key
// order. Reading is strict: a record is an object (any key order, unknown keys skipped, a
// known key given twice refused) or an array of its fields in declared order, and any part of
// the wrong type makes the whole document invalid.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/format.hpp"
#include "domain/gank/records.hpp"

namespace brelvix::domain {

// None when the text is not a valid record.
std::optional<Cfg> parse_gank_cfg(std::string_view text);
std::optional<State> parse_gank_state(std::string_view text);

// The stored State as the gank watch reads it: the whole record when it is valid; else the
// empty State, keeping `applied` when that member reads by itself, since it is the only record
// of the marks this program put into the players' contacts.
State read_stored_gank_state(std::string_view text);

nlohmann::json serialize_gank_cfg(const Cfg& cfg);
nlohmann::json serialize_gank_state(const State& state);
nlohmann::json serialize_concorded(const Concorded& concorded);
nlohmann::json serialize_fight(const Fight& fight);

// {"character_id":…,"corporation_id":…,"alliance_id":…}, appended to `out`.
void write_attacker_json(const Attacker& attacker, std::string& out);
// The compact array of the stored gank's attackers.
std::string attackers_json_text(std::span<const Attacker> attackers);
// None when the text is not a JSON array of attackers as a whole.
std::optional<std::vector<Attacker>> parse_attackers_text(std::string_view text);

// The UTC time text every gank watch time and cut-off is written in: YYYY-MM-DDTHH:MM:SSZ,
// so that times compare as texts.
inline std::string iso_utc_from_secs(double secs) { return base::format_utc_datetime(secs); }

}  // namespace brelvix::domain
