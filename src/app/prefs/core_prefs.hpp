// The preferences whose shape the core owns: the market hub, the saved places, the watched
// staples, the mission marks and the PLEX vault counts. The stored document is changed
// through `pref_update`, so two quick actions never lose one.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "domain/hubs.hpp"

namespace brelvix::app {

using Json = nlohmann::json;

// The chosen hub; Jita when nothing (readable) is stored.
const domain::TradeHub& market_hub_from_db(const std::filesystem::path& db_path);
const domain::TradeHub& current_market_hub();
std::expected<std::reference_wrapper<const domain::TradeHub>, std::string> set_market_hub(int64_t station_id);

std::expected<void, std::string> saved_place_add(std::string_view name, int64_t location_id, int64_t system_id);
std::expected<void, std::string> saved_place_remove(int64_t location_id);

// Staples: member name = type id in decimal; value = {added, name}.
std::vector<std::pair<int64_t, std::string>> staples_by_name(const Json& staples);
// Every member whose name reads as the type id goes, a hand-edited "+34" as well as "34";
// with a name the type's one member "34" is then set.
Json staples_update(const Json& current, int64_t type_id, std::optional<std::string_view> name, double added);
std::optional<std::pair<int64_t, std::string>> staple_entry_name(std::string_view member, const Json& value);
// The members whose name reads as no type id, (member name, entry name) in member order: no
// item can be priced for them, but the player sees them and can remove them.
std::vector<std::pair<std::string, std::string>> staples_without_type_id(const Json& staples);
// Without the member of exactly that name.
Json staples_without_member(const Json& current, std::string_view member);

Json mission_marks_update(const Json& current, std::string_view mission_key, std::string_view mark,
                          std::string_view note, std::string_view date);

// The vault the form's "vault:{account}" fields ask for: a whole number (blanks and thousands
// commas allowed, below 0 read as 0) is stored and an emptied field drops its account. Each of
// `accounts` whose field is missing or holds no number keeps its stored count; any other
// stored account has no pilot left and goes.
Json plex_vault_update(const Json& stored, const std::vector<std::pair<std::string, std::string>>& fields,
                       const std::set<std::string>& accounts);
// Whether a vault field reads: a whole number or an emptied field.
bool plex_vault_form_reads(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace brelvix::app
