/*
 * Turns the industry screen's posted forms into changes of stored preferences. Small functions
 * read a form and build the new JSON value from the stored one, and the handlers run them inside
 * `core::pref_update`, so a change applies to the value current in that transaction. Plan and
 * target forms are parsed beforehand and a bad one returns its error with nothing written, while
 * the other forms let fields that don't read fall back to what is stored. The settings handler
 * alone also starts a scan, once its write has succeeded.
 */
#include "app/industry/industry_actions.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/industry/industry_page_prefs.hpp"
#include "base/text.hpp"
#include "core/settings.hpp"
#include "domain/industry/build_plan.hpp"
#include "domain/industry/make_settings.hpp"
#include "domain/industry/slot_settings.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;

// The note when the preference was stored, else the store's error.
template <class Stored>
NoteResult stored_or_failure(const std::expected<Stored, std::string>& stored, std::string_view note) {
  // Only the error side is looked at, so this fits whatever value type the store hands back on
  // success.
  return stored ? NoteResult::success(std::string(note)) : NoteResult::failure(stored.error());
}

}  // namespace

std::string industry_rescan_tab(std::string_view tab) {
  if (tab.empty()) return "build";
  return std::ranges::find(INDUSTRY_TAB_WORDS, tab) == INDUSTRY_TAB_WORDS.end() ? std::string() : std::string(tab);
}

std::string_view industry_kinds_tab(const FormPairs& pairs) {
  std::string_view tab = form_first_as_sent(pairs, "tab").value_or("");
  return tab == "build" || tab == "slots" ? tab : "make";
}

std::expected<PlanRequest, std::string> read_plan_form(const FormPairs& pairs) {
  PlanRequest request;
  // Any action other than "remove", a missing one included, is read as an add.
  if (form_first(pairs, "action") == "remove") {
    std::optional<uint64_t> index = form_whole_number(pairs, "index");
    if (!index) return std::unexpected(std::string(BAD_LINE));
    request.remove = true;
    request.index = *index;
    return request;
  }
  // A plan line below 1 would be stored but never shown, nor its Remove button.
  std::optional<int64_t> type_id = form_integer(pairs, "type_id");
  if (!type_id || *type_id < 1) return std::unexpected(std::string(BAD_ITEM));
  request.type_id = *type_id;
  // A missing or unreadable count becomes 1, and so does anything lower: "0" and "-5" both give
  // one run, "20" stays 20.
  request.runs = std::max<int64_t>(1, form_integer(pairs, "runs").value_or(1));
  request.builder = std::string(form_first(pairs, "builder"));
  return request;
}

// Builds the changed plan without storing it. `handle_industry_plan` calls it inside the
// transaction, so `plan` is the stored value at that moment and a remove's index counts into that
// value.
json apply_plan_request(const json& plan, const PlanRequest& request) {
  if (request.remove) return domain::without_plan_line(plan, request.index);
  return domain::with_plan_line(plan, request.type_id, request.runs, request.builder);
}

std::expected<TargetRequest, std::string> read_target_form(const FormPairs& pairs) {
  std::optional<int64_t> type_id = form_integer(pairs, "type_id");
  if (!type_id) return std::unexpected(std::string(BAD_ITEM));
  // Zero and negative quantities pass on purpose, since they are how a target is removed; only
  // text that doesn't read as an integer is refused.
  std::optional<int64_t> units = form_integer(pairs, "qty");
  if (!units) return std::unexpected(std::string(BAD_QUANTITY));
  return TargetRequest{*type_id, *units};
}

json make_bar_from_form(const json& stored, const FormPairs& pairs) {
  return domain::make_settings_json(stored, form_decimal(pairs, "min_margin_pct"), form_decimal(pairs, "min_daily"),
                                    form_decimal(pairs, "shown"));
}

json hidden_kinds_from_form(const json& stored, const FormPairs& pairs) {
  // The filter sends every kind it lists; without one listed, nothing it shows was unticked.
  if (!form_first_as_sent(pairs, "all")) return stored.is_array() ? stored : json::array();
  // "all" carries the kinds listed and "show" the ticked ones. With a, b and c listed and a and c
  // ticked, the new hidden list is b alone, and it replaces the stored list.
  return form_unticked(pairs, "all", "show");
}

json slot_settings_from_form(const json& stored, const FormPairs& pairs) {
  // Unset and empty mean different things here: unset says the form listed no pilots, while an
  // empty list says every listed pilot was ticked and none is to be skipped.
  std::optional<std::vector<std::string>> skip;
  if (form_first_as_sent(pairs, "pilot")) skip = form_unticked(pairs, "pilot", "use");
  return domain::slot_settings_json(stored, {form_decimal(pairs, "bp_max_m"), form_decimal(pairs, "min_daily"),
                                             form_decimal(pairs, "min_margin_pct"), form_decimal(pairs, "ore_pct"),
                                             form_decimal(pairs, "away_hours"), std::move(skip)});
}

// The form's values over the stored preference, in one transaction.
NoteResult update_from_form(std::string_view key, const FormPairs& pairs, json (*change)(const json&, const FormPairs&),
                            std::string_view note) {
  // The callback itself has no failure path, so an error in `stored` comes from the store and not
  // from the form.
  auto stored = core::pref_update(key, [&](const json& current) -> std::expected<json, std::string> {
    return change(current, pairs);
  });
  return stored_or_failure(stored, note);
}

NoteResult handle_industry_make(const FormPairs& pairs) {
  return update_from_form(MAKE_KEY, pairs, make_bar_from_form, "Bar updated.");
}

NoteResult handle_industry_kinds(const FormPairs& pairs) {
  // The note is empty because the page frame draws no alert for an empty one, so changing the
  // filter shows no message.
  return update_from_form(HIDDEN_KINDS_KEY, pairs, hidden_kinds_from_form, "");
}

NoteResult handle_industry_slots(const FormPairs& pairs) {
  return update_from_form(SLOTS_KEY, pairs, slot_settings_from_form, "Slot plan updated.");
}

json industry_settings_with_form(const json& stored, const FormPairs& pairs) {
  // The value must be an object before the edits below: nlohmann's `erase` by key throws on
  // anything else, a null included.
  json settings = stored.is_object() ? stored : json::object();
  // An emptied field means "from your jobs"; a station id that doesn't read changes nothing.
  if (std::optional<std::string_view> home = form_first_as_sent(pairs, "home")) {
    std::optional<int64_t> station = form_integer(pairs, "home");
    // For example, 42 is stored, while 0, -5 or blanks remove the key. "abc" meets neither branch,
    // because it has no number and isn't blank, so the old station stays.
    if (station && *station >= 1) {
      settings["home"] = *station;
    } else if (station || base::trim(*home).empty()) {
      settings.erase("home");
    }
  }
  if (std::optional<int64_t> hub = form_integer(pairs, "buy_hub")) settings["buy_hub"] = *hub;
  for (const char* key : {"facility", "me_rig", "te_rig"}) {
    if (std::string_view text = form_first(pairs, key); !text.empty()) settings[key] = text;
  }
  // A value that is not finite doesn't read, so it never replaces the stored one with null.
  for (const char* key : {"per_jump", "load_m3", "collateral_cap", "own_per_m3", "share_pct", "structure_tax_pct"}) {
    if (std::optional<double> number = form_decimal(pairs, key); number && *number >= 0) settings[key] = *number;
  }
  return settings;
}

NoteResult handle_industry_settings(const FormPairs& pairs, const std::function<void()>& start_scan) {
  auto stored = core::pref_update(INDUSTRY_SETTINGS_KEY, [&](const json& settings) -> std::expected<json, std::string> {
    return industry_settings_with_form(settings, pairs);
  });
  // A failed write returns before `start_scan`, so no scan is started for settings that weren't
  // saved. On success the scan starts after the transaction, when the new values are already in
  // the store.
  if (!stored) return NoteResult::failure(stored.error());
  start_scan();
  return NoteResult::success("Saved. Rescanning with the new settings.");
}

NoteResult handle_industry_plan(const FormPairs& pairs) {
  auto request = read_plan_form(pairs);
  if (!request) return NoteResult::failure(request.error());
  // The request is captured by reference, which is fine only because the callback is used within
  // this call.
  auto stored = core::pref_update(
      PLAN_KEY, [&](const json& plan) -> std::expected<json, std::string> { return apply_plan_request(plan, *request); });
  return stored_or_failure(stored, request->remove ? "Removed from the plan." : "Added to the plan.");
}

NoteResult handle_industry_target(const FormPairs& pairs) {
  auto request = read_target_form(pairs);
  if (!request) return NoteResult::failure(request.error());
  auto stored = core::pref_update(TARGETS_KEY, [&](const json& targets) -> std::expected<json, std::string> {
    return domain::with_stock_target(targets, request->type_id, request->units);
  });
  // The same limit of 1 that `TargetRequest` documents picks the wording, so 0 or -3 reports a
  // removal.
  return stored_or_failure(stored, request->units < 1 ? "Target removed." : "Target saved.");
}

}  // namespace brelvix::app
