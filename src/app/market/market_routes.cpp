/*
 * Registers the POST handlers behind the Flip finder's buttons. Each handler reads its typed form
 * first and returns the reader's error response if that fails, then runs its work on the server's
 * pool through await_task. Marks answer with JSON built from a MarkOutcome, while a rescan or hub
 * switch redirects to the tab it came from. A hub switch starts further scans only after the
 * change has been reported as made.
 */
#include "app/market/market_routes.hpp"

#include <array>

#include "app/market/blocking_task.hpp"
#include "app/market/flip_finder_page.hpp"
#include "app/market/flip_scan.hpp"
#include "app/market/market_marks.hpp"
#include "app/server/action_answers.hpp"
#include "app/server/form_reader.hpp"

namespace brelvix::app {
namespace {

constexpr std::array<FormField, 4> MARK_FORM = {{{"type_id", FieldKind::Integer, false},
                                                 {"price", FieldKind::Decimal, false},
                                                 {"character", FieldKind::Text, false},
                                                 {"order_id", FieldKind::Integer, false}}};
constexpr std::array<FormField, 1> TAB_FORM = {{{"tab", FieldKind::Text, false}}};
// station_id is the one field flagged true in these forms; the hub handler dereferences it without
// a check and depends on that flag.
constexpr std::array<FormField, 2> HUB_TAB_FORM = {
    {{"station_id", FieldKind::Integer, true}, {"tab", FieldKind::Text, false}}};

// The tab goes through flip_finder_tab_word instead of entering the URL as the form sent it.
HttpResponse back_to_tab(std::string_view tab) {
  return redirect_with_note("/flips?tab=" + flip_finder_tab_word(tab), "", true);
}

// Missing numbers become 0, which record_market_action treats as absent: a buy without a type_id
// is refused, while one without a price is still stored.
HttpResponse handle_mark(const ServerState& state, HttpRequest& request, std::string_view action) {
  auto form = TypedForm::read(request.body, MARK_FORM);
  if (!form) return form.error();
  double price = form->decimal("price").value_or(0);
  // Only a re-price names the pilot and the order; a placed buy is known by its type.
  bool modify = action == "modify";
  std::string character = modify ? form->text("character") : std::string();
  int64_t type_id = form->integer("type_id").value_or(0);
  int64_t order_id = modify ? form->integer("order_id").value_or(0) : 0;
  // The task captures its values by copy, and the action view becomes a string, so it doesn't
  // depend on the caller's storage. The last argument is the fallback outcome, worded like a
  // failed save.
  MarkOutcome outcome = await_task(
      state.pool,
      [action = std::string(action), character, type_id, order_id, price] {
        return record_market_action(action, character, type_id, order_id, price);
      },
      MarkOutcome{false, std::string(MARK_NOT_SAVED)});
  return json_action_reply(outcome.ok, outcome.message, false).response();
}

}  // namespace

// Each handler captures the shared pointer by value, which keeps the server state alive for as
// long as the router holds the handler.
void add_market_routes(Router& router, const std::shared_ptr<const ServerState>& state) {
  router.add("POST", "/flips/placed", [state](HttpRequest& request) { return handle_mark(*state, request, "buy"); },
             BodyKind::Form);
  router.add("POST", "/flips/repriced",
             [state](HttpRequest& request) { return handle_mark(*state, request, "modify"); }, BodyKind::Form);
  router.add(
      "POST", "/flips/rescan",
      [state](HttpRequest& request) {
        auto form = TypedForm::read(request.body, TAB_FORM);
        if (!form) return form.error();
        std::string tab = flip_finder_tab_word(form->text("tab"));
        // Only "haul" has a separate scan here; the other tab words start the flip scan. The
        // explicit std::function gives both branches of the conditional a common type.
        auto start = tab == "haul" ? state->scans.haul : std::function<void()>(start_flip_scan);
        // The result isn't used, so the redirect follows whether the task gave true or the
        // fallback.
        await_task(state->pool, [start] { start(); return true; }, false);
        return back_to_tab(tab);
      },
      BodyKind::Form);
  router.add(
      "POST", "/flips/hub",
      [state](HttpRequest& request) {
        auto form = TypedForm::read(request.body, HUB_TAB_FORM);
        if (!form) return form.error();
        int64_t station_id = *form->integer("station_id");
        // An error from change_flip_hub counts as no change, so the scans below aren't started and
        // the player just returns to the tab.
        bool changed = await_task(
            state->pool, [station_id] { return change_flip_hub(station_id).value_or(false); }, false);
        // A new hub reprices every market screen; the flip scan was started by the change.
        if (changed) {
          // The scans are started one after another, each start awaited before the next.
          for (const std::function<void()>& start : {state->scans.lp, state->scans.industry, state->scans.haul}) {
            await_task(state->pool, [start] { start(); return true; }, false);
          }
        }
        return back_to_tab(form->text("tab"));
      },
      BodyKind::Form);
}

}  // namespace brelvix::app
