#include "app/fitting/fittings_routes.hpp"

#include <array>

#include "app/fitting/fitting_last_store.hpp"
#include "app/server/action_answers.hpp"
#include "app/server/form_reader.hpp"
#include "core/log.hpp"

namespace brelvix::app {
namespace {

// The limits stay texts: one that doesn't read keeps the stored value rather than refusing.
constexpr std::array<FormField, 5> FIT_CALC_FORM = {{{"eft"}, {"pilot"}, {"activity"}, {"max_each"}, {"budget"}}};

}  // namespace

HttpResponse fittings_calc_route(const ServerState& state, HttpRequest& request) {
  auto form = TypedForm::read(request.body, FIT_CALC_FORM);
  if (!form) return form.error();
  domain::FitCalcForm posted{form->given("eft"), form->given("pilot"), form->text("activity"), form->text("max_each"),
                             form->text("budget")};
  // A failed save must not show the old fit as the one just posted.
  return run_action_then_redirect(
      state.pool, std::string(FIT_TAB_PATH),
      [posted = std::move(posted)] {
        auto saved = save_fitting_last(posted);
        if (saved) return NoteResult::success("");
        core::log("brelvix::fitting")->warn("fit not saved: {}", saved.error());
        return NoteResult::failure(std::string(FIT_NOT_SAVED));
      },
      FIT_NOT_SAVED);
}

void add_fittings_routes(Router& router, const std::shared_ptr<const ServerState>& state) {
  router.add(
      "POST", "/fittings/calc", [state](HttpRequest& request) { return fittings_calc_route(*state, request); },
      BodyKind::Form);
}

}  // namespace brelvix::app
