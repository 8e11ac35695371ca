/*
 * Turns the access page's form posts and the two login addresses into HTTP answers. A handler that
 * takes a form parses it first and returns the reader's own error answer when that fails. Settings
 * and pilot changes then go through `redirect_after`, which waits for the worker pool and carries
 * the result back to `/access` as a note; the login start also waits for the pool but answers with
 * a page. The star-map recheck runs on a thread of its own and is not waited for.
 * `add_access_routes_using` binds the handlers to the state and services they share.
 */
#include "app/access/access_routes.hpp"

#include <array>
#include <functional>

#include "app/access/pilot_action.hpp"
#include "app/server/action_answers.hpp"
#include "app/server/form_reader.hpp"
#include "base/status_line.hpp"
#include "core/config.hpp"
#include "core/log.hpp"
#include "core/pilots/add_character_page.hpp"

namespace brelvix::app {
namespace {

using Outcome = std::expected<std::string, std::string>;

// The field names here must match the `name` attributes of the inputs on the access page;
// `account` is the one input of the add-a-character form.
constexpr std::array<FormField, 1> LOGIN_FORM = {{{"account", FieldKind::Text, false}}};
constexpr std::array<FormField, 3> PILOT_ACTION_FORM = {
    {{"id", FieldKind::Integer, false}, {"action", FieldKind::Text, false}, {"role", FieldKind::Text, false}}};
// The settings are judged by `save_eve_application`, which names the field it refuses.
constexpr std::array<FormField, 3> ACCESS_SETUP_FORM = {{{"client_id", FieldKind::RawText, false},
                                                         {"contact", FieldKind::RawText, false},
                                                         {"callback", FieldKind::RawText, false}}};
constexpr std::array<FormField, 1> SHARED_APP_FORM = {{{"contact", FieldKind::RawText, false}}};

// Shown only when a settings task throws. A refused value comes back as the task's own error text
// instead.
constexpr std::string_view SETTINGS_FAILED = "Couldn't save those settings.";

// The work's outcome on the pool as a redirect to the access page; a task that throws gives
// `failure_text` as the failure note.
HttpResponse redirect_after(WorkerPool& pool, std::string_view failure_text, std::function<Outcome()> work) {
  // Starts as the failure, so a throw from `submit` or from the task itself leaves `failure_text`
  // in place. The exception's own words go to the log and not to the player.
  Outcome outcome = std::unexpected(std::string(failure_text));
  try {
    // `get` blocks until the task has finished, and the handlers below rely on that when they
    // capture by reference.
    outcome = pool.submit(std::move(work)).get();
  } catch (const std::exception& error) {
    core::log("brelvix::access")->warn("task failed: {}", error.what());
  }
  // The last argument tells a success note from a failure note; both go to the same page.
  return outcome ? redirect_with_note("/access", *outcome, true) : redirect_with_note("/access", outcome.error(), false);
}

HttpResponse login_shell_page(const ServerState& state, std::string_view body) {
  return render_shell_page(state.shell, ShellPage{.page_id = "login", .current_path = "/access", .body_html = body});
}

// A GET only explains where logins start. Starting one takes the POST below, so following a link
// has no effect on its own.
HttpResponse handle_login_page(const ServerState& state, HttpRequest&) {
  return login_shell_page(state, simple_panel("Add a character",
                                              "<p>Logins start from EVE access, so a link or a prefetch can't open "
                                              "the EVE login page on its own.</p>"
                                              R"(<p><a class="btn sm" href="/access">Back to EVE access</a></p>)"));
}

HttpResponse handle_login_start(const ServerState& state, HttpRequest& request) {
  auto form = TypedForm::read(request.body, LOGIN_FORM);
  if (!form) return form.error();
  std::string account = form->text("account");
  // The fallback body. It stays when the panel comes back as an error or the task throws, and both
  // causes are only logged.
  std::string content = "<p>Login failed to start.</p>";
  try {
    // Rendering the panel is done on the pool, with the account label copied into the task.
    auto panel = state.pool.submit([account] { return core::render_add_character_page(account); }).get();
    if (panel) content = std::move(*panel);
    else core::log("brelvix::access")->warn("{}", panel.error());
  } catch (const std::exception& error) {
    core::log("brelvix::access")->warn("login start failed: {}", error.what());
  }
  return login_shell_page(state, content);
}

HttpResponse handle_access_pilot(const ServerState& state, HttpRequest& request) {
  auto form = TypedForm::read(request.body, PILOT_ACTION_FORM);
  if (!form) return form.error();
  // A missing id becomes 0 and still goes to `set_pilot_role`, whose answer is shown as the note.
  int64_t id = form->integer("id").value_or(0);
  return redirect_after(state.pool, "Couldn't save that.",
                        [id, action = form->text("action"), role = form->text("role")] {
                          return set_pilot_role(id, action, role);
                        });
}

HttpResponse handle_access_setup(const ServerState& state, const AccessServices& services, HttpRequest& request) {
  auto form = TypedForm::read(request.body, ACCESS_SETUP_FORM);
  if (!form) return form.error();
  // `services` is captured by reference, which works because `redirect_after` waits for the task
  // before this handler returns. The form is moved in, but `std::function` needs a copyable
  // closure, so the form type has to stay copyable.
  return redirect_after(state.pool, SETTINGS_FAILED, [&services, form = std::move(*form)] {
    // A field the form leaves out keeps what `.env` holds.
    core::EnvMap stored = core::read_env_file(core::env_file_path());
    // The posted value wins, then the stored one, then an empty string. With only `contact`
    // posted, the client id and callback come from `.env`; if that has no callback either,
    // `save_eve_application` gets an empty one and puts the default in its place.
    auto posted_or_stored = [&](std::string_view field, std::string_view key) {
      auto found = stored.find(key);
      return form.given(field).value_or(found == stored.end() ? std::string() : found->second);
    };
    return save_eve_application(posted_or_stored("client_id", "EVE_CLIENT_ID"), posted_or_stored("contact", "EVE_CONTACT"),
                                posted_or_stored("callback", "EVE_CALLBACK_URL"), services);
  });
}

HttpResponse handle_access_shared(const ServerState& state, const AccessServices& services, HttpRequest& request) {
  auto form = TypedForm::read(request.body, SHARED_APP_FORM);
  if (!form) return form.error();
  // The return type is spelled out because the two returns have different types, an `unexpected`
  // and a plain string, and the lambda could not deduce one from them.
  return redirect_after(state.pool, SETTINGS_FAILED, [&services, contact = form->text("contact")]() -> Outcome {
    auto outcome = core::use_shared_sso_application(contact, services.shared_client_id);
    // Maps the `failed` flag to the error side, so `redirect_after` shows the message as a failure
    // note.
    if (outcome.failed) return std::unexpected(std::move(outcome.message));
    return std::move(outcome.message);
  });
}

HttpResponse handle_access_sde(const AccessServices& services, HttpRequest&) {
  // Set before the thread starts, so that this text can't overwrite progress the thread reports.
  base::ui_status_set_text("Checking the star map…");
  // Success means only that the thread was started. The redirect goes out at once, which is why
  // its note points to the status bar for the outcome.
  if (auto started = start_star_map_thread(StarMapStart::Recheck, services); !started) {
    core::log("brelvix::access")->warn("star map check: {}", started.error());
    return redirect_with_note("/access", "Couldn't start the star-map check. Try again.", false);
  }
  return redirect_with_note("/access", "Checking the star map. The status bar at the bottom shows the progress.", true);
}

}  // namespace

void add_access_routes(Router& router, const std::shared_ptr<const ServerState>& state) {
  // Only `scans` is taken from the server state; the other services keep the defaults of
  // `AccessServices`.
  add_access_routes_using(router, state, AccessServices{.scans = state->scans});
}

void add_access_routes_using(Router& router, const std::shared_ptr<const ServerState>& state,
                             AccessServices services) {
  // The handlers outlive this call, so each closure holds a share of the services, as it does of
  // the state. The references passed to a handler stay valid while it runs.
  auto shared = std::make_shared<const AccessServices>(std::move(services));
  auto with_state = [state](HttpResponse (*handler)(const ServerState&, HttpRequest&)) -> RouteHandler {
    return [state, handler](HttpRequest& request) { return handler(*state, request); };
  };
  auto with_services = [state, shared](HttpResponse (*handler)(const ServerState&, const AccessServices&,
                                                               HttpRequest&)) -> RouteHandler {
    return [state, shared, handler](HttpRequest& request) { return handler(*state, *shared, request); };
  };
  router.add("GET", "/login", with_state(handle_login_page));
  router.add("POST", "/login", with_state(handle_login_start), BodyKind::Form);
  router.add("POST", "/access/pilot", with_state(handle_access_pilot), BodyKind::Form);
  router.add("POST", "/access/setup", with_services(handle_access_setup), BodyKind::Form);
  router.add("POST", "/access/shared", with_services(handle_access_shared), BodyKind::Form);
  // Registered without a form body: the button's form has no inputs and the handler reads nothing
  // from the request.
  router.add("POST", "/access/sde", [shared](HttpRequest& request) { return handle_access_sde(*shared, request); });
}

}  // namespace brelvix::app
