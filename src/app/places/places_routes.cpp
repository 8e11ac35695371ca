/*
 * Answers the POST actions for launching clients, inviting to the fleet, driving the autopilot and
 * editing the saved places. A handler with a form reads it first and returns the form's error
 * before any work starts; the work itself then runs through `state.pool`. Launches, fleet invites
 * and routes answer with JSON, while adding, deleting and "Fly as" redirect to `/routes` with a
 * note. The handlers keep nothing between requests: what they share is the `ServerState` captured
 * at registration.
 */
#include "app/places/places_routes.hpp"

#include <array>
#include <functional>
#include <string>

#include "app/market/blocking_task.hpp"
#include "app/places/autopilot_action.hpp"
#include "app/places/fleet_invites_action.hpp"
#include "app/places/fly_as.hpp"
#include "app/places/game_launch.hpp"
#include "app/prefs/core_prefs.hpp"
#include "app/server/action_answers.hpp"
#include "app/server/form_reader.hpp"
#include "domain/pilot/autopilot_route.hpp"

namespace brelvix::app {
namespace {

constexpr std::string_view PLACES_PATH = "/routes";

// Read by both the go and the delete handler. Both dereference `location_id` without a check, so
// it must stay a required field.
constexpr std::array<FormField, 3> PLACE_FORM = {{{"location_id", FieldKind::Integer, true},
                                                  {"mode", FieldKind::Text, false},
                                                  {"who", FieldKind::Integer, false}}};
constexpr std::array<FormField, 3> BOOKMARK_ADD_FORM = {{{"name", FieldKind::Text, true},
                                                         {"location_id", FieldKind::Integer, true},
                                                         {"system_id", FieldKind::Integer, false}}};
constexpr std::array<FormField, 1> FLY_AS_FORM = {{{"who", FieldKind::Integer, false}}};
constexpr std::array<FormField, 1> ACCOUNT_FORM = {{{"account", FieldKind::Text, true}}};

// The `broken` text is wrapped in a failed result and given to `await_task` as its fallback, so
// the caller's own wording answers when the work yields no result. The last argument is false
// because a launch has no access to ask for.
HttpResponse launch_reply(const ServerState& state, std::function<LaunchResult()> work, std::string_view broken) {
  LaunchResult result = await_task(state.pool, std::move(work), LaunchResult{false, std::string(broken)});
  return json_action_reply(result.ok, result.message, false).response();
}

HttpResponse action_reply(const domain::PilotActionResult& result) {
  return json_action_reply(result.ok, result.message, result.needs_access).response();
}

HttpResponse handle_fleet_invite(const ServerState& state) {
  return action_reply(await_task(state.pool, send_fleet_invites, domain::PilotActionResult::failure("Fleet invite failed.")));
}

HttpResponse handle_bookmarks_go(const ServerState& state, HttpRequest& request) {
  auto form = TypedForm::read(request.body, PLACE_FORM);
  if (!form) return form.error();
  int64_t location_id = *form->integer("location_id");
  std::string mode = form->text("mode");
  // An empty mode means a destination. Other text goes on unchanged, so judging it is left to
  // `set_autopilot_route`.
  if (mode.empty()) mode = domain::DESTINATION_MODE;
  // 0 is no choice.
  std::optional<int64_t> who = form->integer("who");
  // A missing field is an empty optional, which does not equal 0 and stays empty. So "no field"
  // and "0" both reach the route action as no pilot.
  if (who == 0) who.reset();
  // The task captures copies, so it doesn't depend on the form or the request body.
  return action_reply(await_task(
      state.pool, [location_id, mode, who] { return set_autopilot_route(location_id, mode, who); },
      domain::PilotActionResult::failure("Couldn't set the route.")));
}

HttpResponse handle_bookmarks_add(const ServerState& state, HttpRequest& request) {
  auto form = TypedForm::read(request.body, BOOKMARK_ADD_FORM);
  if (!form) return form.error();
  int64_t location_id = *form->integer("location_id");
  // A missing system reads as 0 and is then replaced by the location: location 30000142 alone is
  // saved with system 30000142. A location of -5 gives system -5, which `saved_place_add` refuses,
  // so the player gets its error as the note.
  int64_t system_id = form->integer("system_id").value_or(0);
  // A place without a system is a system itself.
  if (system_id <= 0) system_id = location_id;
  return run_action_then_redirect(
      state.pool, std::string(PLACES_PATH),
      [name = form->text("name"), location_id, system_id] {
        auto saved = saved_place_add(name, location_id, system_id);
        return saved ? NoteResult::success("Bookmark saved.") : NoteResult::failure(saved.error());
      },
      "Couldn't save the bookmark.");
}

HttpResponse handle_bookmarks_delete(const ServerState& state, HttpRequest& request) {
  // Only `location_id` is used here; `mode` and `who` may be sent but have no effect.
  auto form = TypedForm::read(request.body, PLACE_FORM);
  if (!form) return form.error();
  return run_action_then_redirect(
      state.pool, std::string(PLACES_PATH),
      [location_id = *form->integer("location_id")] {
        auto removed = saved_place_remove(location_id);
        return removed ? NoteResult::success("Bookmark removed.") : NoteResult::failure(removed.error());
      },
      "Couldn't remove the bookmark.");
}

HttpResponse handle_routes_fly_as_post(const ServerState& state, HttpRequest& request) {
  auto form = TypedForm::read(request.body, FLY_AS_FORM);
  if (!form) return form.error();
  // Here 0 is passed on as a value, unlike in the go handler, because clearing the choice is also
  // a choice to store. The text that comes back on success becomes the note.
  return run_action_then_redirect(
      state.pool, std::string(PLACES_PATH),
      [who = form->integer("who").value_or(0)] {
        auto stored = handle_routes_fly_as(who);
        return stored ? NoteResult::success(*stored) : NoteResult::failure(stored.error());
      });
}

}  // namespace

// Each handler holds its own copy of the shared pointer, which keeps the state alive for as long
// as the router holds the handler. Routes whose handler reads `request.body` are registered with
// `BodyKind::Form`; the others ignore the request.
void add_places_routes(Router& router, const std::shared_ptr<const ServerState>& state) {
  router.add("POST", "/launch",
             [state](HttpRequest&) { return launch_reply(*state, open_game_launcher, "Couldn't start the launcher."); });
  router.add(
      "POST", "/launch/account",
      [state](HttpRequest& request) {
        auto form = TypedForm::read(request.body, ACCOUNT_FORM);
        if (!form) return form.error();
        return launch_reply(*state, [account = form->text("account")] { return launch_account(account); }, "Play failed.");
      },
      BodyKind::Form);
  router.add("POST", "/launch/all",
             [state](HttpRequest&) { return launch_reply(*state, launch_all_accounts, "Play all failed."); });
  router.add("POST", "/fleet/invite", [state](HttpRequest&) { return handle_fleet_invite(*state); });
  router.add("POST", "/bookmarks/go", [state](HttpRequest& request) { return handle_bookmarks_go(*state, request); },
             BodyKind::Form);
  router.add("POST", "/bookmarks/add", [state](HttpRequest& request) { return handle_bookmarks_add(*state, request); },
             BodyKind::Form);
  router.add("POST", "/bookmarks/delete",
             [state](HttpRequest& request) { return handle_bookmarks_delete(*state, request); }, BodyKind::Form);
  router.add("POST", "/routes/fly-as",
             [state](HttpRequest& request) { return handle_routes_fly_as_post(*state, request); }, BodyKind::Form);
}

}  // namespace brelvix::app
