// What changes the `staples` preference: adding a staple by a typed name or type id (or a
// suggestion's known type and name) and removing one. Each change is one read, change and
// write of the whole preference inside `core::pref_update`, so two quick changes never
// lose one. Also the set of staple type ids the trade ticket reads.
#pragma once

#include <cstdint>
#include <expected>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::app {

inline constexpr std::string_view TYPE_AN_ITEM_NAME = "Type an item name.";

// The form both staples routes read; `type_id` is 0 when absent.
struct StapleForm {
  int64_t type_id = 0;
  std::string item;  // a typed item name or type id
  std::string name;  // the item's name as the page knows it
  std::string key;   // removing: a stored member name that reads as no type id
};

// "{name} added to your staples.", or the refusal or the store's error.
std::expected<std::string, std::string> handle_staples_add(const StapleForm& form);

// Removes the member named `key` when one is given, else every member that reads as the
// type id. Removing a type that isn't a staple still succeeds.
std::expected<void, std::string> handle_staples_remove(const StapleForm& form);

// The keys of the preference object that are whole signed 64-bit numbers.
std::set<int64_t> collect_staple_type_ids(const nlohmann::json& staples);

}  // namespace brelvix::app
