/*
 * Connects the PI page's POST requests to the actions behind them. A settings form is read against
 * its field list, then its service runs through save_pi_form, and the browser is sent back to /pi;
 * a form that can't be read goes back with the reason and its service never runs. The four forms
 * share this path and differ in address, fields and service. Rescan stands apart, as it reads no
 * form and just starts the scan.
 */
#include "app/pi/pi_routes.hpp"

#include <array>

#include "app/pi/pi_actions.hpp"
#include "app/pi/pi_scan_thread.hpp"
#include "app/server/action_answers.hpp"
#include "app/market/blocking_task.hpp"

namespace brelvix::app {
namespace {

// What each form of the page sends.
constexpr std::array<FormField, 8> SETTINGS_FORM = {{{"systems"},
                                                     {"min_sec", FieldKind::Decimal},
                                                     {"max_jumps", FieldKind::Integer},
                                                     {"per_head", FieldKind::Decimal},
                                                     {"per_head_low", FieldKind::Decimal},
                                                     {"per_head_null", FieldKind::Decimal},
                                                     {"visit_days", FieldKind::Decimal},
                                                     {"tax_pct", FieldKind::Decimal}}};
// The choices SYSTEMS_FORM lists for its `mode` field, which refers to this array and so needs it
// declared first.
constexpr std::string_view PLAN_MODES[] = {"set", "add", "remove"};
constexpr std::array<FormField, 2> SYSTEMS_FORM = {{{"system"}, {"mode", FieldKind::Text, false, PLAN_MODES}}};
constexpr std::array<FormField, 3> TERMS_FORM = {
    {{"ov_name"}, {"ov_tax", FieldKind::Decimal}, {"ov_head", FieldKind::Decimal}}};
constexpr std::array<FormField, 2> PLANET_TAX_FORM = {{{"pt_id", FieldKind::Integer}, {"pt_tax", FieldKind::Decimal}}};

// The handler keeps `page` as a span, which doesn't own the fields, and is called long after this
// function returns. A field list passed here must therefore live as long as the router; the
// constexpr arrays above last for the whole program.
void add_form(Router& router, const std::shared_ptr<const ServerState>& state, std::string_view path,
              std::span<const FormField> page, PiFormService service) {
  router.add(
      "POST", path,
      [state, page, service = std::move(service)](HttpRequest& request) {
        auto form = read_page_form(request.body, page);
        if (!form) return redirect_with_note("/pi", form.error(), false);
        // The form is moved and the service copied into the task, so it owns what it reads. The
        // service can't be moved out, because the same handler answers later requests too.
        return run_action_then_redirect(state->pool, "/pi",
                                        [form = std::move(*form), service] { return save_pi_form(form, service); });
      },
      BodyKind::Form);
}

}  // namespace

void add_pi_routes(Router& router, const std::shared_ptr<const ServerState>& state) {
  // Reads no body, so any body and content type will do: the start returns at once, and a
  // start during a scan changes nothing.
  router.add("POST", "/pi/rescan", [state](HttpRequest&) {
    // The task's outcome is not looked at: the redirect below is the same whatever it was, with no
    // note.
    await_task(state->pool, [] { start_pi_scan(); return true; }, false);
    return redirect_with_note("/pi", "", true);
  });
  // The field list and the service must belong together, as nothing in the types ties one to the
  // other: a service given another form's list would compile and then look for fields that were
  // not read.
  add_form(router, state, "/pi/settings", SETTINGS_FORM, change_pi_settings);
  add_form(router, state, "/pi/systems", SYSTEMS_FORM, change_pi_systems);
  add_form(router, state, "/pi/terms", TERMS_FORM, change_pi_terms);
  add_form(router, state, "/pi/planet-tax", PLANET_TAX_FORM, change_pi_planet_tax);
}

}  // namespace brelvix::app
