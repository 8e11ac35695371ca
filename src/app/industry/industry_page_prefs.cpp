/*
 * Each reader hands the stored text under its key straight to a domain parser and checks nothing
 * itself, so a change to a preference's format belongs in that parser, and the key must stay as
 * saved.
 */
#include "app/industry/industry_page_prefs.hpp"

#include "core/settings.hpp"

namespace brelvix::app {

domain::MakeSettings load_make_settings() { return domain::make_settings_from_json(core::pref_get(MAKE_KEY)); }

domain::TextSet load_hidden_kinds() {
  domain::TextSet hidden;
  domain::collect_json_strings(core::pref_get(HIDDEN_KINDS_KEY), hidden);
  return hidden;
}

domain::SlotSettings load_slot_settings() { return domain::slot_settings_from_json(core::pref_get(SLOTS_KEY)); }

std::vector<domain::PlanLine> read_plan_lines() { return domain::plan_lines_from_json(core::pref_get(PLAN_KEY)); }

std::map<int64_t, int64_t> read_stock_targets() {
  return domain::stock_targets_from_json(core::pref_get(TARGETS_KEY));
}

}  // namespace brelvix::app
