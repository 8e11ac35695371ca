// The one page frame around every screen: the navigation rail, the title bar, the fleet strip
// with every pilot grouped by account, the pilot tabs, the page body and the status bar.
// The template is checked once when the router is built and shared by every request.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/screens/pilot_summaries.hpp"
#include "app/server/http.hpp"

namespace brelvix::app {

struct ClientAction {
  std::string_view id;
  std::string_view label;
  std::string_view method;
  std::string_view path;
};

// The desktop actions the page script calls, looked up by id.
inline constexpr std::array<ClientAction, 8> ACTIONS = {{
    {"launch", "Open the EVE launcher", "POST", "/launch"},
    {"play-account", "Press Play for an account", "POST", "/launch/account"},
    {"play-all", "Press Play for every account", "POST", "/launch/all"},
    {"fleet-invite", "Invite all to fleet", "POST", "/fleet/invite"},
    {"focus-client", "Switch to a pilot's client", "POST", "/previews/focus"},
    {"add-character", "Add a character", "GET", "/access"},
    {"open-market", "Open in game", "POST", "/orders/open"},
    {"refresh", "Reload from ESI", "GET", "?refresh=1"},  // a query for the current page
}};

struct PilotTab {
  std::string_view id;
  std::string_view label;
};

inline constexpr std::array<PilotTab, 8> PILOT_TABS = {{
    {"overview", "Overview"},
    {"skills", "Skills"},
    {"assets", "Assets"},
    {"wallet", "Wallet"},
    {"fittings", "Fittings"},
    {"loyalty", "Loyalty"},
    {"contracts", "Contracts"},
    {"alerts", "Alerts"},
}};

// Where the shell's changing values come from; tests hand in fixtures.
struct ShellSources {
  PilotSource pilots = list_pilot_summaries;
  // "Update {} available" when a newer release is known, else empty (the updater's
  // `update_available_note` in the programs).
  std::function<std::string()> update_note = [] { return std::string(); };
  // The support character's name, when there is one to show (the site check's
  // `support_name` in the programs).
  std::function<std::optional<std::string>()> support_name = [] { return std::optional<std::string>(); };
};

ShellSources default_shell_sources();

// The template and its sources, shared read-only by every request.
class ShellTemplate {
 public:
  // Fails with the reason when the template doesn't render a whole page.
  static std::expected<ShellTemplate, std::string> compile(std::string text, ShellSources sources);

  const std::string& text() const { return text_; }
  const ShellSources& sources() const { return sources_; }

 private:
  ShellTemplate(std::string text, ShellSources sources) : text_(std::move(text)), sources_(std::move(sources)) {}
  std::string text_;
  ShellSources sources_;
};

struct ShellPage {
  std::string_view page_id = {};  // a navigation slug, "character" or "login"
  std::string_view current_path = {};
  std::optional<std::string_view> current_tab = {};
  std::optional<int64_t> character_id = {};
  std::optional<std::string_view> pilot_tab = {};
  std::string_view body_html = {};
};

// 200 text/html with the page, or 500 "template: " and the engine's message.
HttpResponse render_shell_page(const ShellTemplate& shell, const ShellPage& page);

// The page's title from its id.
std::string_view shell_title(std::string_view page_id);

}  // namespace brelvix::app
