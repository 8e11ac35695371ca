/*
 * Connects the dashboard's gank requests to their actions. Each handler hands its work to the
 * worker pool and waits for the result, then turns it into a JSON action reply or, for the alert
 * box, into HTML. An exception from the work is logged and answered here, so it doesn't leave the
 * handler. Form routes check the body before any work is submitted.
 */
#include "app/gank/gank_routes.hpp"

#include <array>
#include <exception>
#include <functional>
#include <expected>
#include <string>

#include <fmt/format.h>

#include "app/gank/contact_marking.hpp"
#include "app/gank/gank_alert_box.hpp"
#include "app/gank/gank_settings_actions.hpp"
#include "app/server/action_answers.hpp"
#include "app/server/form_reader.hpp"
#include "core/log.hpp"

namespace brelvix::app {
namespace {

using Outcome = std::expected<std::string, std::string>;

constexpr std::array<FormField, 2> NEVER_FORM = {{{"id", FieldKind::Integer, true}, {"on", FieldKind::Text, true, SWITCH_CHOICES}}};
// What the settings form sends besides its checkboxes.
constexpr std::array<FormField, 6> SETTINGS_FORM = {{{"center"},
                                                     {"jumps", FieldKind::Integer},
                                                     {"days", FieldKind::Integer},
                                                     {"min_group", FieldKind::Unsigned},
                                                     {"alert_jumps", FieldKind::Integer},
                                                     {"alert_hours", FieldKind::Integer}}};

// The work on the pool; a task that fails answers with what went wrong.
Outcome run_action(const ServerState& state, std::string_view task, std::function<Outcome()> work) {
  // Waiting on the result throws again whatever the task threw, so both a refused submit and a
  // failing task end in the catch below.
  try {
    return state.pool.submit(std::move(work)).get();
  } catch (const std::exception& error) {
    core::log("brelvix::gankers")->warn("{} task failed: {}", task, error.what());
    return std::unexpected(fmt::format("The {} task aborted: {}", task, error.what()));
  }
}

// The last argument stays false even for a failure, so these replies don't offer the EVE access
// link that a failed contact sync does.
HttpResponse reply(Outcome outcome) {
  if (outcome) return json_action_reply(true, std::move(*outcome), false).response();
  return json_action_reply(false, std::move(outcome.error()), false).response();
}

HttpResponse gankers_never_route(const ServerState& state, HttpRequest& request) {
  auto form = TypedForm::read(request.body, NEVER_FORM);
  if (!form) return form.error();
  // A body that doesn't fit NEVER_FORM was answered above, so the id is there to be taken.
  int64_t id = *form->integer("id");
  bool keep_off = form->text("on") == "1";
  return reply(run_action(state, "never-list", [id, keep_off] { return handle_gank_never_toggle(id, keep_off); }));
}

HttpResponse gankers_settings_route(const ServerState& state, HttpRequest& request) {
  auto pairs = read_page_form(request.body, SETTINGS_FORM);
  // A form that can't be read is answered as a failed action, in the same JSON form as a failed
  // save.
  if (!pairs) return reply(std::unexpected(pairs.error()));
  // The pairs are moved into the task, which then owns them and needs nothing from the request.
  return reply(run_action(state, "settings", [pairs = std::move(*pairs)] { return handle_gank_settings_form(pairs); }));
}

}  // namespace

HttpResponse gankers_apply_route(const ServerState& state, HttpRequest&) {
  std::expected<std::string, std::string> outcome;
  try {
    outcome = state.pool.submit([] { return gank_apply_contacts(true); }).get();
  } catch (const std::exception& error) {
    core::log("brelvix::gankers")->warn("contact sync task failed: {}", error.what());
    outcome = std::unexpected(fmt::format("The contact sync task aborted: {}", error.what()));
  }
  if (outcome) return json_action_reply(true, std::move(*outcome), false).response();
  // Passes true to offer the access link, the one difference from reply.
  return json_action_reply(false, std::move(outcome.error()), true).response();
}

HttpResponse gankers_alerts_route(const ServerState& state, HttpRequest&) {
  std::string box;
  try {
    box = state.pool.submit([] { return render_gank_watch_page(); }).get();
  } catch (const std::exception& error) {
    // The box stays empty and the answer is still 200, so a failure shows up only in the log.
    core::log("brelvix::gankers")->warn("live alert task failed: {}", error.what());
  }
  return HttpResponse::text(200, std::move(box), "text/html; charset=utf-8");
}

// Each handler holds its own copy of the shared pointer, so the server state lives at least as
// long as the routes that use it.
void add_gank_routes(Router& router, const std::shared_ptr<const ServerState>& state) {
  // The button posts no body, so none is read or refused.
  router.add("POST", "/gankers/apply", [state](HttpRequest& request) { return gankers_apply_route(*state, request); });
  router.add("GET", "/gankers/alerts", [state](HttpRequest& request) { return gankers_alerts_route(*state, request); });
  router.add("POST", "/gankers/never", [state](HttpRequest& request) { return gankers_never_route(*state, request); },
             BodyKind::Form);
  router.add("POST", "/gankers/settings",
             [state](HttpRequest& request) { return gankers_settings_route(*state, request); }, BodyKind::Form);
}

}  // namespace brelvix::app
