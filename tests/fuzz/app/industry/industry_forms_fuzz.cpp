// Feeds outside text to the industry screen's form readers, as a form body, and to its
// preference readers, as a stored document: nothing may throw or crash, and what they give
// stays within the bounds the pages count on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/industry/industry_actions.hpp"
#include "domain/industry/build_plan.hpp"
#include "domain/industry/industry_settings.hpp"
#include "domain/industry/make_settings.hpp"
#include "domain/industry/slot_settings.hpp"
#include "domain/json_fields.hpp"

namespace {

using namespace brelvix;

void check(bool holds) {
  if (!holds) __builtin_trap();
}

// What every industry page and scan counts on, whatever the stored document holds.
void check_industry_settings(const nlohmann::json& stored) {
  domain::IndustrySettings read = domain::industry_settings_from_json(stored);
  check(read.per_jump >= 0 && read.own_per_m3 >= 0 && read.load_m3 >= 1 && read.collateral_cap >= 1);
  check(read.share >= 0.001 && read.share <= 1 && read.structure_tax >= 0 && read.structure_tax <= 0.5);
  check(read.buy_hub > 0 && !read.facility.empty() && !read.me_rig.empty() && !read.te_rig.empty());
}

// The settings form over a stored document: a number it stores is finite (JSON has no
// infinity, so one would come back as null), and the build station, when set, is at least 1.
void save_settings(const nlohmann::json& stored, const app::FormPairs& pairs) {
  nlohmann::json settings = app::industry_settings_with_form(stored, pairs);
  check(!settings.contains("home") || settings["home"].get<int64_t>() >= 1);
  for (const auto& [key, value] : settings.items()) {
    check(!value.is_number_float() || std::isfinite(value.get<double>()) || stored.contains(key));
  }
  check_industry_settings(settings);
}

void read_as_form(std::string_view text) {
  app::FormPairs pairs = app::read_form_pairs(text);
  app::industry_kinds_tab(pairs);
  app::industry_rescan_tab(text);
  nlohmann::json bar = app::make_bar_from_form(nlohmann::json{{"shown", 1e300}}, pairs);
  check(bar["shown"].get<double>() >= 5 && bar["shown"].get<double>() <= 250);
  check(bar["min_margin_pct"].get<double>() >= 0 && bar["min_margin_pct"].get<double>() <= 100);
  check(std::isfinite(bar["min_daily"].get<double>()) && bar["min_daily"].get<double>() >= 0);
  check(app::hidden_kinds_from_form(nlohmann::json::object(), pairs).is_array());
  domain::SlotSettings slots = domain::slot_settings_from_json(app::slot_settings_from_form(nlohmann::json::array(), pairs));
  check(slots.away_hours >= 1 && slots.away_hours <= 720 && slots.bp_max >= 0 && slots.min_margin <= 1);
  save_settings(nlohmann::json::object(), pairs);
  save_settings(nlohmann::json{{"per_jump", 5}, {"home", 60003760}, {"custom", {1, 2}}}, pairs);
  if (auto plan = app::read_plan_form(pairs)) {
    check(plan->remove || (plan->type_id >= 1 && plan->runs >= 1));
    nlohmann::json changed = app::apply_plan_request(nlohmann::json::array({1, 2}), *plan);
    check(changed.is_array());
  }
  if (auto target = app::read_target_form(pairs)) {
    check(domain::with_stock_target(nlohmann::json(), target->type_id, target->units).is_object());
  }
}

void read_as_preference(std::string_view text) {
  nlohmann::json stored = nlohmann::json::parse(text, nullptr, false);
  if (stored.is_discarded()) return;
  domain::MakeSettings bar = domain::make_settings_from_json(stored);
  check(bar.shown >= 5 && bar.shown <= 250 && bar.min_margin >= 0 && bar.min_margin <= 1 && bar.min_daily >= 0);
  domain::SlotSettings slots = domain::slot_settings_from_json(stored);
  check(slots.away_hours >= 1 && slots.away_hours <= 720 && slots.ore_pct >= 0 && slots.ore_pct <= 100);
  check(slots.min_margin >= 0 && slots.min_margin <= 1 && slots.bp_max >= 0 && slots.min_daily >= 0);
  for (const domain::PlanLine& line : domain::plan_lines_from_json(stored)) {
    check(line.type_id > 0 && line.runs >= 1 && line.index < stored.size());
  }
  for (const auto& [type_id, units] : domain::stock_targets_from_json(stored)) check(units > 0);
  domain::TextSet hidden;
  domain::collect_json_strings(stored, hidden);
  check_industry_settings(stored);
  if (stored.is_object()) save_settings(stored, {{"share_pct", "12.5"}, {"home", ""}, {"facility", "sotiyo"}});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  read_as_form(text);
  read_as_preference(text);
  return 0;
}
