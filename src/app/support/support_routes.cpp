/*
 * Connects the update, donation and problem report pages to the code that does their work. Each
 * handler reads its input, passes the slow part to run_on_pool and turns the result into a page, a
 * redirect or a JSON reply. The POST handlers under /update send the browser back to the Updates
 * page, where the outcome arrives as the note in the query. with_state binds the shared server
 * state to the plain handler functions that the router calls.
 */
#include "app/support/support_routes.hpp"

#include <array>
#include <functional>

#include <fmt/format.h>

#include "app/server/action_answers.hpp"
#include "app/server/form_reader.hpp"
#include "app/support/donation.hpp"
#include "app/support/problem_report.hpp"
#include "app/support/site_check.hpp"
#include "app/support/update_install.hpp"
#include "app/support/update_state.hpp"
#include "app/support/updates_page.hpp"
#include "base/format.hpp"
#include "core/log.hpp"

namespace brelvix::app {
namespace {

// The Updates page's buttons send "1" to turn checks on and "0" to turn them off.
constexpr std::array<FormField, 1> UPDATE_CHECKS_FORM = {{{"on", FieldKind::Text, true, SWITCH_CHOICES}}};

// The task's result, or `fallback` when it threw.
template <class T>
T run_on_pool(WorkerPool& pool, std::function<T()> work, T fallback) {
  try {
    return pool.submit(std::move(work)).get();
  } catch (const std::exception& error) {
    core::log("brelvix::support")->warn("task failed: {}", error.what());
    return fallback;
  }
}

HttpResponse access_shell_page(const ServerState& state, std::string_view body) {
  return render_shell_page(state.shell, ShellPage{.page_id = "access", .current_path = "/access", .body_html = body});
}

HttpResponse handle_update_page(const ServerState& state, HttpRequest& request) {
  auto query = read_query_map(request.query);
  if (!query) return query.error();
  auto found = query->find("note");
  std::string note = found == query->end() ? "" : found->second;
  // If rendering throws, the fallback is an empty body, so the player still gets the shell around
  // it.
  std::string panel = run_on_pool<std::string>(state.pool, [note] { return render_updates_page(note); }, "");
  return access_shell_page(state, panel);
}

HttpResponse handle_update_check(const ServerState& state, HttpRequest&) {
  // The task returns a bool only because run_on_pool needs a value to hand back; the result isn't
  // used, and the redirect is the same either way.
  run_on_pool<bool>(state.pool, [] {
    check_for_update();
    return true;
  }, false);
  return redirect_with_note("/update", "", true);
}

// The text and the success flag both come from the outcome: a value is shown as a success, an
// error as a failure.
HttpResponse answer_note(std::expected<std::string, std::string> outcome) {
  return outcome ? redirect_with_note("/update", *outcome, true) : redirect_with_note("/update", outcome.error(), false);
}

HttpResponse handle_update_install(const ServerState& state, HttpRequest&) {
  using Outcome = std::expected<std::string, std::string>;
  // The fallback is itself a failed outcome, so an exception reaches the player as an ordinary
  // failure note.
  return answer_note(run_on_pool<Outcome>(state.pool, install_update, std::unexpected("The update failed.")));
}

HttpResponse handle_update_checking(const ServerState& state, HttpRequest& request) {
  auto form = TypedForm::read(request.body, UPDATE_CHECKS_FORM);
  if (!form) return form.error();
  bool on = form->text("on") == "1";
  using Outcome = std::expected<std::string, std::string>;
  return answer_note(
      run_on_pool<Outcome>(state.pool, [on] { return set_update_checks(on); }, std::unexpected("Couldn't save that.")));
}

HttpResponse handle_support_donate(const ServerState& state, HttpRequest&) {
  using Outcome = std::pair<bool, std::string>;
  auto [ok, message] =
      run_on_pool<Outcome>(state.pool, donate_to_support_character, Outcome{false, "Couldn't reach the game."});
  return json_action_reply(ok, std::move(message), false).response();
}

HttpResponse handle_report_page(const ServerState& state, HttpRequest&) {
  using Parts = std::pair<std::string, std::string>;
  // Both parts are made in one task, so an exception in either leaves both empty.
  auto [report, community] = run_on_pool<Parts>(
      state.pool, [] { return Parts{build_problem_report(), render_community_link()}; }, Parts{});
  return access_shell_page(state, render_report_panel(report, community));
}

// The returned handler holds its own shared pointer, which keeps the state alive for as long as
// the route exists.
RouteHandler with_state(std::shared_ptr<const ServerState> state,
                        HttpResponse (*handler)(const ServerState&, HttpRequest&)) {
  return [state = std::move(state), handler](HttpRequest& request) { return handler(*state, request); };
}

}  // namespace

std::string render_report_panel(std::string_view report, std::string_view community_link) {
  // The report is escaped once and used twice, in the button's data-copy attribute and in the
  // visible text, so what is copied matches what was read. It must arrive unescaped, or it would
  // be escaped twice.
  std::string escaped = base::escape_html(report);
  // The link is already HTML and goes in as it is; without one, the hint about the channel is left
  // out too.
  std::string community =
      community_link.empty()
          ? ""
          : fmt::format("{} <span class=\"muted small\">post it in #bug-reports</span> ", community_link);
  return fmt::format(
      "<section class=\"panel\"><header><h2>Problem report</h2><span class=\"sub\">nothing is sent: copy it and paste it "
      "where you ask for help</span></header><div class=\"scroll body\"><p>Pilot names and ids, emails, and anything "
      "that looks like a login token are replaced before this page shows it. Read it before you share it.</p><p><button "
      "class=\"btn sm primary\" type=\"button\" data-copy=\"{}\">Copy report</button> {}<a class=\"btn sm\" "
      "href=\"/access\">Back</a></p><pre class=\"report\">{}</pre></div></section>",
      escaped, community, escaped);
}

void add_support_routes(Router& router, const std::shared_ptr<const ServerState>& state) {
  router.add("GET", "/update", with_state(state, handle_update_page));
  router.add("POST", "/update/check", with_state(state, handle_update_check));
  router.add("POST", "/update/install", with_state(state, handle_update_install));
  // Of these handlers, only this one reads a form, so only this route asks for a form body.
  router.add("POST", "/update/checking", with_state(state, handle_update_checking), BodyKind::Form);
  router.add("POST", "/support/donate", with_state(state, handle_support_donate));
  router.add("GET", "/report", with_state(state, handle_report_page));
}

}  // namespace brelvix::app
