#include "core/pilots/add_character_page.hpp"

#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/format.hpp"
#include "base/status_line.hpp"
#include "base/text.hpp"
#include "core/build_settings.hpp"
#include "core/log.hpp"
#include "core/pilots/login_attempt.hpp"
#include "core/pilots/loopback_login.hpp"
#include "core/pilots/open_in_browser.hpp"

namespace brelvix::core {
namespace {

// The one attempt waiting for its login thread; a newer attempt replaces an older one.
std::mutex pending_login_mutex;
std::optional<LoginAttempt> pending_login;

constexpr std::string_view PANEL_HEADER = "<section class=\"panel\"><header><h2>Add a character</h2></header>";

// Watches /ui/status every two seconds for five minutes; a new "Logged in " note loads the fleet.
constexpr std::string_view POLL_SCRIPT = R"(<script>
(function () {
  var before = {before};
  var timer = setInterval(function () {
    fetch("/ui/status").then(function (response) {
      if (!response.ok) return null;
      return response.json();
    }).then(function (body) {
      if (!body) return;
      var note = typeof body.note === "string" ? body.note : "";
      if (note !== before && note.indexOf("Logged in ") === 0) {
        clearInterval(timer);
        window.location.href = "/";
      }
    }).catch(function () {});
  }, 2000);
  setTimeout(function () { clearInterval(timer); }, 300000);
})();
</script>)";

std::string error_panel(std::string_view message) {
  return fmt::format("{}<div class=\"scroll\"><p class=\"bad\">{}</p></div></section>", PANEL_HEADER,
                     base::escape_html(message));
}

// The status text as a JSON string that can stand inside a script element. Bytes that are
// not UTF-8 are replaced, so writing it can't fail.
std::string status_as_script_string() {
  std::string json =
      nlohmann::json(base::ui_status_get()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string out;
  for (char c : json) {
    if (c == '<') out += "\\u003c";
    else out += c;
  }
  return out;
}

}  // namespace

std::expected<std::string, std::string> render_add_character_page(std::string_view account) {
  auto attempt = LoginAttempt::create(std::string(account));
  if (!attempt) return error_panel(attempt.error());
  std::string address = build_authorize_url(*attempt);
  {
    std::lock_guard lock(pending_login_mutex);
    pending_login = std::move(*attempt);
  }
  try {
    // The login thread ends by itself within the five-minute wait of its listener; nothing
    // waits for it, as the panel's script watches the status line instead.
    std::thread(login_thread_main).detach();
  } catch (const std::system_error& e) {
    std::lock_guard lock(pending_login_mutex);
    pending_login.reset();
    return std::unexpected(fmt::format("Couldn't start the login: {}", e.what()));
  }
  (void)open_in_browser(address);  // the panel's link is the way out

  std::string label = account.empty() ? std::string("unassigned until you set one") : std::string(account);
  std::string script(POLL_SCRIPT);
  script.replace(script.find("{before}"), 8, status_as_script_string());
  return fmt::format(
      "{}<div class=\"scroll\">"
      "<p>The EVE login page should open in your browser. Pick the character, approve the app, and this window "
      "returns to the fleet.</p>"
      "<p><a href=\"{}\">Open the login page</a></p>"
      "<p class=\"muted small\">Account label: {}</p>"
      "</div></section>\n{}",
      PANEL_HEADER, base::escape_html(address), base::escape_html(label), script);
}

void login_thread_main() {
  std::optional<LoginAttempt> attempt;
  {
    std::lock_guard lock(pending_login_mutex);
    attempt.swap(pending_login);
  }
  if (!attempt) return;
  auto name = run_loopback_login(std::move(*attempt), true);
  if (name) log("brelvix::login")->info("logged in {}", *name);
  else log("brelvix::login")->info("login: {}", name.error());
}

EveApplicationOutcome use_shared_sso_application(std::string_view contact) {
  return use_shared_sso_application(contact, SHARED_SSO_CLIENT_ID);
}

EveApplicationOutcome use_shared_sso_application(std::string_view contact, std::string_view shared_client_id) {
  if (base::trim(shared_client_id).empty()) return {true, "This build has no shared EVE application."};
  auto saved = save_eve_application_settings("", contact, "");
  if (saved.failed) return saved;
  return {false,
          "Now using the shared EVE application. Press Update on EVE once per account: logins from your own "
          "application don't carry over."};
}

}  // namespace brelvix::core
