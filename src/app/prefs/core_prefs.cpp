/*
 * Reads and edits the JSON behind several preferences. The hub and the saved places are loaded and
 * stored here, whereas the staples, mission mark and vault functions only compute: they take the
 * current document and return the new one, and storing it is the caller's part. A document of the
 * wrong shape counts as empty instead of failing, so the next edit starts from a clean one. Names
 * and counts typed by the player are trimmed or stripped before they are judged.
 */
#include "app/prefs/core_prefs.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "base/unicode.hpp"
#include "core/app_db.hpp"
#include "core/settings.hpp"
#include "domain/places/saved_places.hpp"

namespace brelvix::app {
namespace {

// The id may be stored as a number or as text, so both 60003760 and " 60003760 " are found.
// Without a usable one the caller falls back to its default.
std::optional<int64_t> station_of(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  auto it = value.find("station_id");
  if (it == value.end()) return std::nullopt;
  if (it->is_number_integer()) return it->get<int64_t>();
  if (it->is_number_unsigned() && it->get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX)) {
    return static_cast<int64_t>(it->get<uint64_t>());
  }
  if (it->is_string()) return base::parse_i64(base::trim(it->get_ref<const std::string&>()));
  return std::nullopt;
}

std::vector<Json> elements_of(const Json& value) {
  return value.is_array() ? value.get<std::vector<Json>>() : std::vector<Json>{};
}

// The edit runs inside `pref_update` on the value it hands over, not on a copy read earlier, so a
// change made in between isn't overwritten. Anything but an array is edited as an empty list.
std::expected<void, std::string> update_bookmarks(const std::function<std::vector<Json>(std::vector<Json>)>& edit) {
  auto stored = core::pref_update("bookmarks", [&](const Json& current) -> std::expected<Json, std::string> {
    return Json(edit(elements_of(current)));
  });
  if (!stored) return std::unexpected(stored.error());
  return {};
}

Json object_or_empty(const Json& value) { return value.is_object() ? value : Json::object(); }

// The entry's text "name", else its member name as it stands.
std::string entry_name(std::string_view member, const Json& value) {
  if (value.is_object()) {
    auto it = value.find("name");
    if (it != value.end() && it->is_string()) return it->get<std::string>();
  }
  return std::string(member);
}

// Blanks and thousands commas are how people type counts.
std::string without_blanks_and_commas(std::string_view text) {
  std::string kept;
  for (size_t i = 0; i < text.size();) {
    char32_t c;
    size_t length = base::decode_utf8_char(text, i, c);
    // A byte that doesn't decode is kept and stepped over singly, so the loop always advances.
    // Dropping it would let damaged text read as a number; kept, it makes the parse fail. Valid
    // input such as "1, 234" becomes "1234".
    if (length == 0) {
      kept += text[i++];
      continue;
    }
    if (c != U',' && !base::is_white_space(c)) kept.append(text.substr(i, length));
    i += length;
  }
  return kept;
}

}  // namespace

const domain::TradeHub& market_hub_from_db(const std::filesystem::path& db_path) {
  auto stored = core::settings_get_json(db_path, "market_hub");
  // A failed read, a missing preference and an unusable station all end as station 0, which no hub
  // has, so the lookup gives its default hub.
  std::optional<int64_t> station = stored && *stored ? station_of(**stored) : std::nullopt;
  return domain::trade_hub_by_station(station.value_or(0));
}

const domain::TradeHub& current_market_hub() { return market_hub_from_db(core::app_db_path()); }

// Reading forgives an unknown station, but storing refuses it before anything is written. The
// result wraps a reference because `std::expected` can't hold one directly.
std::expected<std::reference_wrapper<const domain::TradeHub>, std::string> set_market_hub(int64_t station_id) {
  const domain::TradeHub* hub = domain::find_trade_hub(station_id);
  if (!hub) return std::unexpected(std::string("That isn't one of the five trade hubs."));
  if (auto stored = core::pref_put("market_hub", Json{{"station_id", station_id}}); !stored) {
    return std::unexpected(stored.error());
  }
  return std::cref(*hub);
}

std::expected<void, std::string> saved_place_add(std::string_view name, int64_t location_id, int64_t system_id) {
  std::string_view trimmed = base::trim(name);
  if (location_id <= 0 || system_id <= 0 || trimmed.empty()) {
    return std::unexpected(std::string("A bookmark needs a name, a location, and a system."));
  }
  // The entry's id comes from the location alone, for example "c:60003760", so saving the same
  // place under another name produces the same id.
  auto place = domain::SavedPlace::make("c:" + std::to_string(location_id), std::string(trimmed), location_id,
                                        system_id, std::string(domain::MY_BOOKMARKS_GROUP));
  return update_bookmarks([&](std::vector<Json> list) { return domain::saved_place_to_json(list, place); });
}

std::expected<void, std::string> saved_place_remove(int64_t location_id) {
  return update_bookmarks([&](std::vector<Json> list) { return domain::saved_places_to_json(list, location_id); });
}

// None when the member name is no number. The member "34" holding the name "Tritanium" gives {34,
// "Tritanium"}; without a text name it gives {34, "34"}.
std::optional<std::pair<int64_t, std::string>> staple_entry_name(std::string_view member, const Json& value) {
  auto type_id = base::parse_i64(member);
  if (!type_id) return std::nullopt;
  return std::pair{*type_id, entry_name(member, value)};
}

// The counterpart of `staples_by_name`: both decide by `parse_i64` on the member name, so an entry
// shows up in exactly one of the two lists. Keep the tests the same, or entries vanish or appear
// twice.
std::vector<std::pair<std::string, std::string>> staples_without_type_id(const Json& staples) {
  std::vector<std::pair<std::string, std::string>> entries;
  if (!staples.is_object()) return entries;
  for (const auto& [member, value] : staples.items()) {
    if (!base::parse_i64(member)) entries.emplace_back(member, entry_name(member, value));
  }
  return entries;
}

std::vector<std::pair<int64_t, std::string>> staples_by_name(const Json& staples) {
  std::vector<std::pair<int64_t, std::string>> pairs;
  if (!staples.is_object()) return pairs;
  for (const auto& [member, value] : staples.items()) {
    if (auto entry = staple_entry_name(member, value)) pairs.push_back(std::move(*entry));
  }
  // Case is ignored, and the stable sort leaves names that are then equal in the document's member
  // order.
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
    return base::utf8_lower(a.second) < base::utf8_lower(b.second);
  });
  return pairs;
}

Json staples_update(const Json& current, int64_t type_id, std::optional<std::string_view> name, double added) {
  Json staples = object_or_empty(current);
  std::vector<std::string> same_type;
  // The members are collected first because erasing during the loop would invalidate its iterator.
  // A name that is no number parses to none, never equals the type id and stays: removing 34 from
  // "+34", "34" and "ore" leaves "ore".
  for (const auto& item : staples.items()) {
    if (base::parse_i64(item.key()) == type_id) same_type.push_back(item.key());
  }
  for (const std::string& member : same_type) staples.erase(member);
  if (name) staples[std::to_string(type_id)] = Json{{"name", std::string(*name)}, {"added", added}};
  return staples;
}

Json staples_without_member(const Json& current, std::string_view member) {
  Json staples = object_or_empty(current);
  staples.erase(std::string(member));
  return staples;
}

// Only "skip" and "fav" are stored; any other mark, the empty one included, removes the mission's
// entry. Storing replaces the whole entry, so an earlier note is lost unless it is passed again.
// The note is trimmed before it is cut, so leading blanks don't use up its length.
Json mission_marks_update(const Json& current, std::string_view mission_key, std::string_view mark,
                          std::string_view note, std::string_view date) {
  Json marks = object_or_empty(current);
  std::string key(mission_key);
  if (mark == "skip" || mark == "fav") {
    marks[key] = Json{{"mark", std::string(mark)},
                      {"note", std::string(base::utf8_prefix(base::trim(note), 300))},
                      {"at", std::string(date)}};
  } else {
    marks.erase(key);
  }
  return marks;
}

namespace {

constexpr std::string_view VAULT_PREFIX = "vault:";

// The account of a vault field, none for any other field.
std::optional<std::string_view> vault_account(std::string_view name) {
  // A bare "vault:" names no account. The returned view points into `name`, so it must not outlive
  // the field.
  if (!name.starts_with(VAULT_PREFIX) || name.size() <= VAULT_PREFIX.size()) return std::nullopt;
  return name.substr(VAULT_PREFIX.size());
}

}  // namespace

Json plex_vault_update(const Json& stored, const std::vector<std::pair<std::string, std::string>>& fields,
                       const std::set<std::string>& accounts) {
  // Built from nothing so that accounts outside the set drop out. With stored A=5, B=7, C=9,
  // accounts A and B, and the fields A="1,200" and B="", the result is A=1200 alone: C isn't
  // copied and the emptied B is erased.
  Json vault = Json::object();
  for (const std::string& account : accounts) {
    if (stored.is_object() && stored.contains(account)) vault[account] = stored[account];
  }
  for (const auto& [name, value] : fields) {
    std::optional<std::string_view> account = vault_account(name);
    if (!account) continue;
    std::string typed = without_blanks_and_commas(value);
    // Text that is neither empty nor a number takes neither branch, which leaves the count copied
    // above. "-5" is stored as 0, and of repeated fields the last readable one wins.
    if (typed.empty()) {
      vault.erase(std::string(*account));
    } else if (auto count = base::parse_i64(typed)) {
      vault[std::string(*account)] = std::max<int64_t>(*count, 0);
    }
  }
  return vault;
}

// Uses the same tests as `plex_vault_update`, so true means at least one field would be applied
// there. One readable field is enough, and a form without vault fields gives false.
bool plex_vault_form_reads(const std::vector<std::pair<std::string, std::string>>& fields) {
  return std::ranges::any_of(fields, [](const auto& field) {
    std::string typed = without_blanks_and_commas(field.second);
    return vault_account(field.first) && (typed.empty() || base::parse_i64(typed));
  });
}

}  // namespace brelvix::app
