#include "app/pi/pi_routes.hpp"

#include "app/pi/pi_actions.hpp"
#include "app/pi/pi_scan_thread.hpp"
#include "app/server/action_answers.hpp"
#include "app/market/blocking_task.hpp"

namespace brelvix::app {
namespace {

void add_form(Router& router, const std::shared_ptr<const ServerState>& state, std::string_view path,
              PiFormService service) {
  router.add(
      "POST", path,
      [state, service = std::move(service)](HttpRequest& request) {
        return run_action_then_redirect(state->pool, "/pi",
                                        [form = read_form_pairs(request.body), service] {
                                          return save_pi_form(form, service);
                                        });
      },
      BodyKind::Form);
}

}  // namespace

void add_pi_routes(Router& router, const std::shared_ptr<const ServerState>& state) {
  // Reads no body, so any body and content type will do: the start returns at once, and a
  // start during a scan changes nothing.
  router.add("POST", "/pi/rescan", [state](HttpRequest&) {
    await_task(state->pool, [] { start_pi_scan(); return true; }, false);
    return redirect_with_note("/pi", "", true);
  });
  add_form(router, state, "/pi/settings", change_pi_settings);
  add_form(router, state, "/pi/systems", change_pi_systems);
  add_form(router, state, "/pi/terms", change_pi_terms);
  add_form(router, state, "/pi/planet-tax", change_pi_planet_tax);
}

}  // namespace brelvix::app
