/*
 * Answers the Rescan post of the LP page: it reads the form, runs the scan's starter on the
 * server's pool and redirects to a tab taken from a fixed set of words.
 */
#include "app/lp/lp_routes.hpp"

#include <array>

#include "app/market/blocking_task.hpp"
#include "app/server/action_answers.hpp"
#include "app/server/form_reader.hpp"

namespace brelvix::app {
namespace {

constexpr std::array<FormField, 1> TAB_FORM = {{{"tab", FieldKind::Text, false}}};

}  // namespace

std::string_view lp_rescan_tab(std::string_view tab) {
  if (tab.empty()) return "offers";
  // The view returned is the argument's own text, so the route copies it into the address before
  // the form goes.
  if (tab == "buy" || tab == "offers" || tab == "points") return tab;
  return "";
}

void add_lp_routes(Router& router, const std::shared_ptr<const ServerState>& state) {
  router.add(
      "POST", "/lp/rescan",
      [state](HttpRequest& request) {
        auto form = TypedForm::read(request.body, TAB_FORM);
        if (!form) return form.error();
        await_task(state->pool, [start = state->scans.lp] { start(); return true; }, false);
        return redirect_with_note("/lp?tab=" + std::string(lp_rescan_tab(form->text("tab"))), "", true);
      },
      BodyKind::Form);
}

}  // namespace brelvix::app
