/*
 * Registers the industry screen's POST routes. Apart from Rescan, they go through add_form_action,
 * which reads the body against a field table, picks the tab to return to and passes the action to
 * industry_action_redirect with the server's pool. Rescan has a handler of its own, as it only
 * sets off the scan and carries no note. The settings action is also given that scan starter.
 */
#include "app/industry/industry_routes.hpp"

#include <array>
#include <functional>
#include <string_view>

#include "app/industry/industry_actions.hpp"
#include "app/industry/settings_tab.hpp"
#include "app/market/blocking_task.hpp"
#include "app/server/action_answers.hpp"
#include "app/server/form_reader.hpp"

namespace brelvix::app {
namespace {

constexpr std::array<FormField, 1> TAB_FORM = {{{"tab", FieldKind::Text, false}}};

// What each form of the screen sends, its checkboxes aside.
constexpr std::array<FormField, 3> MAKE_FORM = {
    {{"min_margin_pct", FieldKind::Decimal}, {"min_daily", FieldKind::Decimal}, {"shown", FieldKind::Decimal}}};
constexpr std::array<FormField, 2> KINDS_FORM = {{{"tab"}, {"all"}}};
constexpr std::array<FormField, 6> SLOTS_FORM = {{{"bp_max_m", FieldKind::Decimal},
                                                  {"min_daily", FieldKind::Decimal},
                                                  {"min_margin_pct", FieldKind::Decimal},
                                                  {"ore_pct", FieldKind::Decimal},
                                                  {"away_hours", FieldKind::Decimal},
                                                  {"pilot"}}};
// Adding and removing post to the same route and share one field list; these texts are the choices
// given for its action field.
constexpr std::string_view PLAN_ACTIONS[] = {"add", "remove"};
constexpr std::array<FormField, 5> PLAN_FORM = {{{"action", FieldKind::Text, false, PLAN_ACTIONS},
                                                 {"index", FieldKind::Unsigned},
                                                 {"type_id", FieldKind::Integer},
                                                 {"runs", FieldKind::Integer},
                                                 {"builder"}}};
constexpr std::array<FormField, 2> TARGET_FORM = {{{"type_id", FieldKind::Integer}, {"qty", FieldKind::Integer}}};
// The length is spelled out: one field too many doesn't compile, but a length raised without a
// field leaves a default entry at the end.
constexpr std::array<FormField, 11> SETTINGS_FORM = {{{"home"},
                                                      {"buy_hub", FieldKind::Integer},
                                                      {"per_jump", FieldKind::Decimal},
                                                      {"load_m3", FieldKind::Decimal},
                                                      {"collateral_cap", FieldKind::Decimal},
                                                      {"own_per_m3", FieldKind::Decimal},
                                                      {"share_pct", FieldKind::Decimal},
                                                      {"facility", FieldKind::Text, false, FACILITY_CHOICES},
                                                      {"me_rig", FieldKind::Text, false, RIG_CHOICES},
                                                      {"te_rig", FieldKind::Text, false, RIG_CHOICES},
                                                      {"structure_tax_pct", FieldKind::Decimal}}};

using FormAction = std::function<NoteResult(const FormPairs&)>;

// A form whose tab is fixed, or picked from the form by `tab_of`; a body that doesn't read as
// the page's form goes back to that tab with the refusal and stores nothing.
void add_form_action(Router& router, const std::shared_ptr<const ServerState>& state, std::string_view path,
                     std::span<const FormField> page, FormAction action,
                     std::function<std::string_view(const FormPairs&)> tab_of) {
  // The handler outlives this call, so it captures by value. The page is only a view, which holds
  // because the tables passed in are constants with static storage.
  router.add(
      "POST", std::string(path),
      [state, page, action, tab_of](HttpRequest& request) {
        auto form = read_page_form(request.body, page);
        // The tab is needed even for a refused form, so such a body is read again as bare pairs.
        // It is copied into a string because tab_of returns a view, which may point into pairs
        // that are gone once this statement ends.
        std::string tab(tab_of(form ? *form : read_form_pairs(request.body)));
        if (!form) return redirect_with_note("/industry?tab=" + tab, form.error(), false);
        // The task owns the action and the pairs, so it refers to none of this handler's locals.
        return industry_action_redirect(state->pool, tab, [action, form = std::move(*form)] { return action(form); });
      },
      BodyKind::Form);
}

// Ignores the pairs, so it also works for a refused body. It keeps the view and not the text: pass
// a literal, or something that lives as long as the routes.
std::function<std::string_view(const FormPairs&)> fixed_tab(std::string_view tab) {
  return [tab](const FormPairs&) { return tab; };
}

}  // namespace

void add_industry_routes(Router& router, const std::shared_ptr<const ServerState>& state) {
  router.add(
      "POST", "/industry/rescan",
      [state](HttpRequest& request) {
        auto form = TypedForm::read(request.body, TAB_FORM);
        // Unlike the other forms, an unreadable body is answered with the reader's own error, not
        // a redirect, and starts no scan.
        if (!form) return form.error();
        // The starter returns at once; its outcome never changes the redirect.
        await_task(state->pool, [start = state->scans.industry] { start(); return true; }, false);
        return redirect_with_note("/industry?tab=" + industry_rescan_tab(form->text("tab")), "", true);
      },
      BodyKind::Form);
  add_form_action(router, state, "/industry/make", MAKE_FORM, handle_industry_make, fixed_tab("make"));
  // The one form here whose tab comes from its pairs; the function also gets the pairs of a
  // refused body, so it can't count on the tab being there.
  add_form_action(router, state, "/industry/kinds", KINDS_FORM, handle_industry_kinds, industry_kinds_tab);
  add_form_action(router, state, "/industry/slots", SLOTS_FORM, handle_industry_slots, fixed_tab("slots"));
  add_form_action(router, state, "/industry/plan", PLAN_FORM, handle_industry_plan, fixed_tab("supply"));
  // Wrapped in a lambda because the handler takes the scan starter as well, which a FormAction has
  // no place for.
  add_form_action(
      router, state, "/industry/settings", SETTINGS_FORM,
      [state](const FormPairs& pairs) { return handle_industry_settings(pairs, state->scans.industry); },
      fixed_tab("settings"));
  add_form_action(router, state, "/industry/target", TARGET_FORM, handle_industry_target, fixed_tab("supply"));
}

}  // namespace brelvix::app
