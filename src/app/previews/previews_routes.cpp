/*
 * Answers the previews page's requests. Work that saves settings or switches windows runs on the
 * worker pool while the handler waits for its result, so a standard exception thrown there turns
 * into an ordinary failure reply. Lining up and forgetting positions instead post a command to the
 * previews thread and answer as soon as it is queued, which is why both first check that this
 * thread runs. Opening a pilot's page is the one GET here and always ends in a redirect.
 */
#include "app/previews/previews_routes.hpp"

#include <array>
#include <exception>

#include <fmt/format.h>

#include "app/previews/focus_switch.hpp"
#include "app/previews/previews_actions.hpp"
#include "app/server/action_answers.hpp"
#include "app/server/form_reader.hpp"
#include "core/pilots/character_store.hpp"
#include "domain/previews/preview_settings.hpp"

namespace brelvix::app {
namespace {

constexpr std::string_view DESKTOP_ONLY = "Previews only run in the desktop app.";

constexpr std::array<FormField, 2> SHOW_FORM = {
    {{"key", FieldKind::Text, true}, {"show", FieldKind::Text, true, SWITCH_CHOICES}}};
constexpr std::array<FormField, 1> ORDER_FORM = {{{"names", FieldKind::Text, false}}};
// The monitor has to stay a required field: handle_previews_arrange dereferences its number
// without checking it.
constexpr std::array<FormField, 1> ARRANGE_FORM = {{{"monitor", FieldKind::Unsigned, true}}};
constexpr std::array<FormField, 1> FOCUS_FORM = {{{"name", FieldKind::Text, true}}};
// What the settings form sends besides its checkboxes and the running clients' keys.
constexpr std::array<FormField, 7> SETTINGS_FORM = {
    {{"next_key"},
     {"prev_key"},
     {"width", FieldKind::Integer, false, {}, domain::PREVIEW_MIN_WIDTH, domain::PREVIEW_MAX_WIDTH},
     {"layout", FieldKind::Text, false, domain::PREVIEW_LAYOUTS},
     {"strip_dir", FieldKind::Text, false, domain::PREVIEW_STRIP_DIRS},
     {"active_client", FieldKind::Text, false, domain::PREVIEW_ACTIVE_CLIENTS},
     {"active_colour", FieldKind::Text, false, domain::PREVIEW_COLOUR_NAMES}}};

HttpResponse reply(bool ok, std::string message) { return json_action_reply(ok, std::move(message), false).response(); }

// The save's own error, or the blocking pool's description of why the task failed.
HttpResponse saved_or_not(WorkerPool& pool, std::function<std::expected<void, std::string>()> work,
                          std::string_view saved) {
  std::expected<void, std::string> outcome;
  try {
    // Submitting and waiting share one try, so a task the pool refuses with an exception and a
    // task that throws both become text in the outcome.
    outcome = pool.submit(std::move(work)).get();
  } catch (const std::exception& error) {
    outcome = std::unexpected(std::string(error.what()));
  }
  if (!outcome) return reply(false, "Couldn't save: " + outcome.error());
  return reply(true, std::string(saved));
}

HttpResponse handle_previews_settings(const ServerState& state, HttpRequest& request) {
  // A form that doesn't read is answered with the reader's own message before the pool is
  // involved, so nothing is saved from it.
  auto pairs = read_page_form(request.body, SETTINGS_FORM);
  if (!pairs) return reply(false, pairs.error());
  // This answer stands only when the task throws; otherwise the form handler's own verdict and
  // message replace it.
  PreviewsAnswer answer{false, "Couldn't save that."};
  try {
    answer = state.pool.submit([pairs = std::move(*pairs)] { return handle_preview_settings_form(pairs); }).get();
  } catch (const std::exception&) {
  }
  return reply(answer.ok, answer.message);
}

HttpResponse handle_previews_show(const ServerState& state, HttpRequest& request) {
  auto form = TypedForm::read(request.body, SHOW_FORM);
  if (!form) return form.error();
  std::string key = form->text("key");
  // Only the text "1" asks for the preview to be shown; every other choice the form accepts hides
  // it.
  bool show = form->text("show") == "1";
  return saved_or_not(state.pool, [key, show] { return handle_preview_list_edit(key, show); }, "Saved.");
}

HttpResponse handle_previews_order(const ServerState& state, HttpRequest& request) {
  auto form = TypedForm::read(request.body, ORDER_FORM);
  if (!form) return form.error();
  std::vector<std::string> names = order_form_lines(form->text("names"));
  return saved_or_not(state.pool, [names] { return preview_move_in_order(names); }, "Order saved.");
}

// The form is read before the check for a running previews thread, so a bad monitor number gets
// the form's error even where no previews run.
HttpResponse handle_previews_arrange(const ServerState&, HttpRequest& request) {
  auto form = TypedForm::read(request.body, ARRANGE_FORM);
  if (!form) return form.error();
  if (!previews_running()) return reply(false, std::string(DESKTOP_ONLY));
  uint64_t monitor = *form->unsigned_integer("monitor");
  post_previews_command({PreviewCommand::Kind::ArrangeOnMonitor, monitor});
  return reply(true, fmt::format("Previews lined up on screen {}.", monitor));
}

HttpResponse handle_previews_reset(const ServerState&, HttpRequest&) {
  if (!previews_running()) return reply(false, std::string(DESKTOP_ONLY));
  post_previews_command({PreviewCommand::Kind::ForgetPositions});
  return reply(true, "Positions forgotten: previews placed again.");
}

// A task that throws leaves the flag false, so it reads the same to the user as a client that
// isn't open.
HttpResponse handle_previews_focus(const ServerState& state, HttpRequest& request) {
  auto form = TypedForm::read(request.body, FOCUS_FORM);
  if (!form) return form.error();
  std::string name = form->text("name");
  bool switched = false;
  try {
    switched = state.pool.submit([name] { return focus_pilot_client(name); }).get();
  } catch (const std::exception&) {
  }
  return switched ? reply(true, "Switched to that client.") : reply(false, "That pilot's client is not open.");
}

// Turns a pilot's name into the id that the character page's address needs; the "Open in Brelvix"
// item of a preview's menu navigates here. Names are compared exactly and the first match in the
// store's order wins. With no match, or when the store can't be loaded, the redirect goes to the
// previews page.
HttpResponse handle_previews_open(const ServerState&, HttpRequest& request) {
  auto query = read_query_map(request.query);
  std::string name;
  if (query) {
    if (auto found = query->find("name"); found != query->end()) name = found->second;
  }
  if (auto store = core::load_character_store()) {
    for (const core::Character& pilot : store->list()) {
      if (pilot.name == name) return redirect_with_note(fmt::format("/character/{}", pilot.character_id), "", true);
    }
  }
  return redirect_with_note("/previews", "", true);
}

}  // namespace

void add_previews_routes(Router& router, const std::shared_ptr<const ServerState>& state) {
  // Each route's closure keeps its own copy of the shared pointer, so the state outlives the
  // caller's pointer for as long as the router holds the handlers.
  auto bind = [state](HttpResponse (*handler)(const ServerState&, HttpRequest&)) {
    return [state, handler](HttpRequest& request) { return handler(*state, request); };
  };
  router.add("POST", "/previews/settings", bind(handle_previews_settings), BodyKind::Form);
  router.add("POST", "/previews/show", bind(handle_previews_show), BodyKind::Form);
  router.add("POST", "/previews/order", bind(handle_previews_order), BodyKind::Form);
  router.add("POST", "/previews/arrange", bind(handle_previews_arrange), BodyKind::Form);
  // Reset takes no input, so unlike the other POST routes it is added without a form body.
  router.add("POST", "/previews/reset", bind(handle_previews_reset));
  router.add("POST", "/previews/focus", bind(handle_previews_focus), BodyKind::Form);
  router.add("GET", "/previews/open", bind(handle_previews_open));
}

}  // namespace brelvix::app
