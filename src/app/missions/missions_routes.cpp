/*
 * Two handlers read their input, then give the work to state.pool. The mark handler hands over a
 * job together with the address to return to; the suggestion handler waits for its job and answers
 * with JSON. Unreadable input is answered at once, before a job is queued.
 */
#include "app/missions/missions_routes.hpp"

#include <array>

#include <nlohmann/json.hpp>

#include "app/missions/mission_marks.hpp"
#include "app/missions/mission_search.hpp"
#include "app/server/action_answers.hpp"
#include "app/server/form_reader.hpp"
#include "base/form_encoding.hpp"
#include "core/log.hpp"

namespace brelvix::app {
namespace {

// The guide's buttons, one of which always submits the form.
constexpr std::string_view MARK_CHOICES[] = {"fav", "skip", "clear"};
// "clear" has no case of its own further on: handle_mission_mark_post clears the entry for a mark
// other than "fav" and "skip".
constexpr std::array<FormField, 4> MISSION_MARK_FORM = {{{"title", FieldKind::Text, true},
                                                         {"mark", FieldKind::Text, true, MARK_CHOICES},
                                                         {"note", FieldKind::Text, false},
                                                         {"tab", FieldKind::Text, false}}};

HttpResponse handle_mission_mark(const ServerState& state, HttpRequest& request) {
  auto form = TypedForm::read(request.body, MISSION_MARK_FORM);
  if (!form) return form.error();
  std::string tab = form->text("tab");
  std::string title = form->text("title");
  // Encoding keeps a title with "&" in one parameter. Without a tab the user returns to Look up.
  std::string path = "/missions?tab=" + base::percent_encode(tab.empty() ? "lookup" : tab);
  if (!title.empty()) path += "&page=" + base::percent_encode(title);
  return run_action_then_redirect(
      state.pool, std::move(path),
      [title, mark = form->text("mark"), note = form->text("note")] {
        // The job holds copies of its texts, so it needs neither the form nor the request.
        auto stored = handle_mission_mark_post(title, mark, note);
        return stored ? NoteResult::success("Mark saved.") : NoteResult::failure(stored.error());
      },
      "Couldn't save the mark.");
}

HttpResponse handle_mission_suggest(const ServerState& state, HttpRequest& request) {
  auto query = read_query_map(request.query);
  if (!query) return query.error();
  std::string q = std::string(query_value(*query, "q"));
  std::vector<std::string> names;
  try {
    // get() rethrows what the job threw; the names then stay empty and the answer is still a 200
    // with an empty list.
    names = state.pool.submit([q] { return suggest_missions(q); }).get();
  } catch (const std::exception& error) {
    core::log("brelvix::missions")->warn("suggestions failed: {}", error.what());
  }
  nlohmann::json answer = {{"names", names}};
  // With the default handler dump throws on invalid UTF-8, outside the try above; this one writes
  // a replacement character.
  return HttpResponse::text(200, answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                            "application/json");
}

}  // namespace

void add_missions_routes(Router& router, const std::shared_ptr<const ServerState>& state) {
  router.add("POST", "/missions/mark", [state](HttpRequest& request) { return handle_mission_mark(*state, request); },
             BodyKind::Form);
  router.add("GET", "/missions/suggest",
             [state](HttpRequest& request) { return handle_mission_suggest(*state, request); });
}

}  // namespace brelvix::app
