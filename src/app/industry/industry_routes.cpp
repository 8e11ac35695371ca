#include "app/industry/industry_routes.hpp"

#include <array>
#include <functional>
#include <string_view>

#include "app/industry/industry_actions.hpp"
#include "app/market/blocking_task.hpp"
#include "app/server/action_answers.hpp"
#include "app/server/form_reader.hpp"

namespace brelvix::app {
namespace {

constexpr std::array<FormField, 1> TAB_FORM = {{{"tab", FieldKind::Text, false}}};

using FormAction = NoteResult (*)(const FormPairs&);

// A form whose tab is fixed, or picked from the form by `tab_of`.
void add_form_action(Router& router, const std::shared_ptr<const ServerState>& state, std::string_view path,
                     FormAction action, std::function<std::string_view(const FormPairs&)> tab_of) {
  router.add(
      "POST", std::string(path),
      [state, action, tab_of](HttpRequest& request) {
        FormPairs pairs = read_form_pairs(request.body);
        std::string tab(tab_of(pairs));
        return industry_action_redirect(state->pool, tab, [action, pairs = std::move(pairs)] { return action(pairs); });
      },
      BodyKind::Form);
}

std::function<std::string_view(const FormPairs&)> fixed_tab(std::string_view tab) {
  return [tab](const FormPairs&) { return tab; };
}

}  // namespace

void add_industry_routes(Router& router, const std::shared_ptr<const ServerState>& state) {
  router.add(
      "POST", "/industry/rescan",
      [state](HttpRequest& request) {
        auto form = TypedForm::read(request.body, TAB_FORM);
        if (!form) return form.error();
        // The starter returns at once; its outcome never changes the redirect.
        await_task(state->pool, [start = state->scans.industry] { start(); return true; }, false);
        return redirect_with_note("/industry?tab=" + industry_rescan_tab(form->text("tab")), "", true);
      },
      BodyKind::Form);
  add_form_action(router, state, "/industry/make", handle_industry_make, fixed_tab("make"));
  add_form_action(router, state, "/industry/kinds", handle_industry_kinds, industry_kinds_tab);
  add_form_action(router, state, "/industry/slots", handle_industry_slots, fixed_tab("slots"));
  add_form_action(router, state, "/industry/plan", handle_industry_plan, fixed_tab("supply"));
  router.add(
      "POST", "/industry/settings",
      [state](HttpRequest& request) {
        return industry_action_redirect(state->pool, "settings", [state, pairs = read_form_pairs(request.body)] {
          return handle_industry_settings(pairs, state->scans.industry);
        });
      },
      BodyKind::Form);
  add_form_action(router, state, "/industry/target", handle_industry_target, fixed_tab("supply"));
}

}  // namespace brelvix::app
