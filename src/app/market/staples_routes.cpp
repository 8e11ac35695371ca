/*
 * Connects the staples tab to its actions: two form posts that change the preference and one
 * search that answers in JSON. Each handler reads its input first and returns the reader's own
 * error response when that fails, then gives the slow part to the pool through `await_task` and
 * builds the response from the result. A successful change redirects back to the tab.
 */
#include "app/market/staples_routes.hpp"

#include <array>

#include <nlohmann/json.hpp>

#include "app/market/blocking_task.hpp"
#include "app/market/staples_actions.hpp"
#include "app/readmodel/universe_lookups.hpp"
#include "app/server/action_answers.hpp"
#include "app/server/form_reader.hpp"

namespace brelvix::app {
namespace {

constexpr std::string_view STAPLES_TAB = "/flips?tab=staples";

// `key` posts a stored member name back as it stands, whatever a hand edit put in it: it is only
// compared with the stored names.
constexpr std::array<FormField, 4> STAPLE_FORM = {{{"type_id", FieldKind::Integer, false},
                                                   {"item", FieldKind::Text, false},
                                                   {"name", FieldKind::Text, false},
                                                   {"key", FieldKind::RawText, false}}};

// A missing `type_id` becomes 0, which the add takes as "no id given" and goes on to the typed
// item. The error is a finished response that handlers return unchanged.
std::expected<StapleForm, HttpResponse> read_staple_form(std::string_view body) {
  auto form = TypedForm::read(body, STAPLE_FORM);
  if (!form) return std::unexpected(form.error());
  return StapleForm{form->integer("type_id").value_or(0), form->text("item"), form->text("name"), form->text("key")};
}

HttpResponse handle_staples_add_action(const ServerState& state, const HttpRequest& request) {
  auto form = read_staple_form(request.body);
  if (!form) return form.error();
  // The task gets its own copy of the form, so it doesn't depend on this call's variables.
  std::expected<std::string, std::string> added = await_task(
      state.pool, [form = *form] { return handle_staples_add(form); },
      std::unexpected(std::string("Couldn't save the staple.")));
  // A refusal also goes back to the tab, with its text as the note and false as the last argument
  // to tell it from a success.
  return redirect_with_note(STAPLES_TAB, added ? *added : added.error(), added.has_value());
}

HttpResponse handle_staples_remove_action(const ServerState& state, const HttpRequest& request) {
  auto form = read_staple_form(request.body);
  if (!form) return form.error();
  std::expected<void, std::string> removed = await_task(
      state.pool, [form = *form] { return handle_staples_remove(form); },
      std::unexpected(std::string("Couldn't remove the staple.")));
  // Unlike a refused add, a failed removal is answered with a plain 400 and no redirect.
  if (!removed) return HttpResponse::text(400, removed.error());
  return redirect_with_note(STAPLES_TAB, "", true);
}

// The search text is copied into a string the task owns. An absent or unmatched search still
// answers with a `types` array, so the script has one shape to read.
HttpResponse handle_market_types(const ServerState& state, const HttpRequest& request) {
  auto query = read_query_map(request.query);
  if (!query) return query.error();
  std::vector<TypeHit> hits = await_task(
      state.pool, [q = std::string(query_value(*query, "q"))] { return search_market_types(q, MARKET_TYPES_LIMIT); },
      std::vector<TypeHit>{});
  nlohmann::json types = nlohmann::json::array();
  for (const TypeHit& hit : hits) types.push_back({{"id", hit.type_id}, {"name", hit.name}});
  nlohmann::json answer = {{"types", std::move(types)}};
  // With the `replace` handler, a name holding invalid UTF-8 is written with replacement
  // characters; the default handler would throw and lose the whole answer. The -1 keeps the JSON
  // on one line.
  return HttpResponse::text(200, answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                            "application/json");
}

}  // namespace

// Each route holds its own share of the state, which therefore lives at least as long as the
// routes do. The two posts are registered with a form body; the search reads only the query
// string.
void add_staples_routes(Router& router, const std::shared_ptr<const ServerState>& state) {
  router.add("POST", "/staples/add",
             [state](HttpRequest& request) { return handle_staples_add_action(*state, request); }, BodyKind::Form);
  router.add("POST", "/staples/remove",
             [state](HttpRequest& request) { return handle_staples_remove_action(*state, request); },
             BodyKind::Form);
  router.add("GET", "/market/types", [state](HttpRequest& request) { return handle_market_types(*state, request); });
}

}  // namespace brelvix::app
