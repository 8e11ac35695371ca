/*
 * Turns a posted staple form into one change of the stored preference. An add first settles the
 * type id, then the name, and writes only when the type was found, so a refused form leaves the
 * preference untouched. Adds and removals by type id meet in `change_staple`, removals by member
 * name go straight to `change_staples`, and both write through `core::pref_update`.
 */
#include "app/market/staples_actions.hpp"

#include <functional>

#include <fmt/format.h>

#include "app/market/staples_evaluation.hpp"
#include "app/prefs/core_prefs.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "core/esi/universe_lookup.hpp"
#include "core/settings.hpp"

namespace brelvix::app {
namespace {

// The type a form names: its own type id, else the typed number, else the market item of
// that name. A typed number below 1 names no item: storing it would cost a failing request
// on every evaluation.
std::expected<int64_t, std::string> staple_type_of(const StapleForm& form) {
  // A posted id wins over whatever text came with it.
  if (form.type_id >= 1) return form.type_id;
  std::string_view item = base::trim(form.item);
  if (item.empty()) return std::unexpected(std::string(TYPE_AN_ITEM_NAME));
  // Numbers are tried before names, so "34" becomes type 34 without a name lookup, and "0" is
  // refused here instead of being searched for.
  if (auto typed = base::parse_i64(item)) {
    if (*typed < 1) return std::unexpected(std::string(TYPE_AN_ITEM_NAME));
    return *typed;
  }
  if (auto found = core::find_market_type_by_name(item)) return found->first;
  return std::unexpected(fmt::format("No market item called \"{}\". Pick one from the list as you type.", item));
}

// The posted name saves a lookup. When neither the form nor the lookup has a name, the number
// serves as one, so an add never fails for want of a name.
std::string staple_name_of(const StapleForm& form, int64_t type_id) {
  std::string_view given = base::trim(form.name);
  if (!given.empty()) return std::string(given);
  auto names = core::type_names_from_universe({type_id});
  if (auto named = names.find(type_id); named != names.end()) return named->second;
  return std::to_string(type_id);
}

std::expected<void, std::string> change_staples(const std::function<core::Json(const core::Json&)>& change) {
  auto stored = core::pref_update(STAPLES_PREF, [&](const core::Json& current) -> std::expected<core::Json, std::string> {
    return change(current);
  });
  if (!stored) return std::unexpected(stored.error());
  return {};
}

// An absent name means removal, a present one means add. The time is read once, before the
// preference is opened for the change.
std::expected<void, std::string> change_staple(int64_t type_id, std::optional<std::string_view> name) {
  double now = base::unix_now();
  return change_staples([&](const core::Json& current) { return staples_update(current, type_id, name, now); });
}

}  // namespace

std::expected<std::string, std::string> handle_staples_add(const StapleForm& form) {
  auto type_id = staple_type_of(form);
  if (!type_id) return std::unexpected(type_id.error());
  std::string name = staple_name_of(form, *type_id);
  if (auto stored = change_staple(*type_id, name); !stored) return std::unexpected(stored.error());
  return fmt::format("{} added to your staples.", name);
}

std::expected<void, std::string> handle_staples_remove(const StapleForm& form) {
  // The key goes first because a member it names has no usable type id, and `type_id` is then 0.
  if (!form.key.empty()) {
    return change_staples([&](const core::Json& current) { return staples_without_member(current, form.key); });
  }
  return change_staple(form.type_id, std::nullopt);
}

std::set<int64_t> collect_staple_type_ids(const nlohmann::json& staples) {
  std::set<int64_t> ids;
  if (!staples.is_object()) return ids;
  for (const auto& [key, value] : staples.items()) {
    // Keys that don't parse are skipped, and two keys that read as the same number give one id.
    if (auto type_id = base::parse_i64(key)) ids.insert(*type_id);
  }
  return ids;
}

}  // namespace brelvix::app
