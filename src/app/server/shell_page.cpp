/*
 * Fills a mustache template with the navigation, fleet, tab and status values of one page.
 * `ShellTemplate::compile` installs the escape function and renders a trial page, so a template it
 * hands out has rendered to its end once; `render_shell_page` then only reads it and asks its
 * sources afresh for each page. The navigation table is walked twice with the same path and tab,
 * for the rail's markup and for the JSON in the page's script element, so both mark the same
 * entries.
 */
#include "app/server/shell_page.hpp"

#include <algorithm>
#include <exception>
#include <mutex>

#include <mstch/mstch.hpp>
#include <nlohmann/json.hpp>

#include "app/server/nav_table.hpp"
#include "base/form_encoding.hpp"
#include "base/format.hpp"
#include "base/status_line.hpp"
#include "core/build_settings.hpp"

namespace brelvix::app {
namespace {

constexpr std::string_view UNASSIGNED = "Unassigned";

// Every printed value is escaped; the icons, the body and the shell data are inserted raw
// by the template.
void install_escape() {
  // The engine keeps one escape function for the whole process; the flag stops a second compile
  // from writing it while another thread renders.
  static std::once_flag once;
  std::call_once(once, [] {
    mstch::config::escape = [](const std::string& text) { return base::escape_html_for_template(text); };
  });
}

std::string portrait_url(int64_t character_id) {
  return core::service_base_url(core::Service::Images) + "/characters/" +
         std::to_string(character_id) + "/portrait?size=64";
}

// The accounts in the order their first pilot comes, pilots in list order inside each.
mstch::array fleet_groups(const PilotSource& source, std::optional<int64_t> current) {
  auto pilots = source();
  mstch::array groups;
  if (!pilots) return groups;  // an unreadable store shows no accounts
  // A searched list instead of a map, which would sort the accounts: pilots A of x, B of y and C
  // of x give the groups x (A, C) and y (B).
  std::vector<std::pair<std::string, mstch::array>> by_account;
  for (const PilotSummary& pilot : *pilots) {
    std::string account = pilot.account.empty() ? std::string(UNASSIGNED) : pilot.account;
    auto group = std::ranges::find(by_account, account, &std::pair<std::string, mstch::array>::first);
    // The insertion may move the whole vector, so the iterator it returns replaces the old one.
    if (group == by_account.end()) group = by_account.insert(by_account.end(), {account, {}});
    // An empty `current` equals no id, so no pilot is marked on a page that belongs to none.
    group->second.push_back(mstch::map{
        {"id", std::to_string(pilot.character_id)},
        {"name", pilot.name},
        {"main", pilot.main},
        {"role", pilot.role},
        {"role_text", role_text(pilot)},
        {"account", account},
        {"on", current == pilot.character_id},
        {"portrait", portrait_url(pilot.character_id)},
    });
  }
  for (auto& [account, members] : by_account) {
    // The group of pilots without an account can't be played as one, so it carries no account in
    // its query.
    bool unassigned = account == UNASSIGNED;
    groups.push_back(mstch::map{
        {"account", account},
        {"pilots", std::move(members)},
        {"playable", !unassigned},
        {"account_query", unassigned ? std::string() : base::percent_encode(account)},
    });
  }
  return groups;
}

mstch::array rail_items(std::string_view path, std::optional<std::string_view> tab) {
  mstch::array items;
  // The group of the entry before, none at the start: groups 1, 1, 2 give a divider on the third
  // entry only, and none above the first.
  std::optional<uint8_t> previous;
  for (const NavEntry& entry : NAV_TABLE) {
    items.push_back(mstch::map{
        {"id", std::string(entry.slug)},
        {"tip", std::string(entry.label)},
        {"href", std::string(entry.path)},
        {"icon", std::string(entry.icon)},
        {"on", entry.matches(path, tab)},
        {"divider", previous && *previous != entry.group},
    });
    previous = entry.group;
  }
  return items;
}

mstch::array pilot_tabs(std::optional<int64_t> character_id, std::string_view current) {
  mstch::array tabs;
  if (!character_id) return tabs;
  std::string page = "/character/" + std::to_string(*character_id);
  // The overview is the pilot's own page, the other tabs lie below it: pilot 42 gets /character/42
  // and /character/42/skills.
  for (const PilotTab& tab : PILOT_TABS) {
    tabs.push_back(mstch::map{
        {"href", tab.id == "overview" ? page : page + "/" + std::string(tab.id)},
        {"label", std::string(tab.label)},
        {"on", tab.id == current},
    });
  }
  return tabs;
}

std::string shell_data_for(std::string_view path, std::optional<std::string_view> tab) {
  nlohmann::ordered_json screens = nlohmann::ordered_json::array();
  for (const NavEntry& entry : NAV_TABLE) {
    // Without a badge this is a JSON null, so every screen has the `pip` key.
    nlohmann::ordered_json pip = entry.badge ? nlohmann::ordered_json(*entry.badge) : nlohmann::ordered_json();
    screens.push_back({{"id", entry.slug},     {"tip", entry.label},           {"href", entry.path},
                       {"group", entry.group}, {"icon", entry.icon},           {"on", entry.matches(path, tab)},
                       {"pip", pip}});
  }
  nlohmann::ordered_json actions = nlohmann::ordered_json::array();
  for (const ClientAction& action : ACTIONS) {
    actions.push_back({{"id", action.id}, {"label", action.label}, {"method", action.method}, {"path", action.path}});
  }
  nlohmann::ordered_json data = {{"screens", std::move(screens)}, {"actions", std::move(actions)}};
  // Bytes that aren't valid UTF-8 become the replacement character; the library's default handler
  // would throw on them instead.
  std::string text = data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The JSON sits inside a script element: no character of it may close the element.
  std::string out;
  out.reserve(text.size() + 64);
  for (char c : text) {
    switch (c) {
      case '<': out += "\\u003c"; break;
      case '>': out += "\\u003e"; break;
      case '&': out += "\\u0026"; break;
      case '\'': out += "\\u0027"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

ShellSources default_shell_sources() { return {}; }

std::string_view shell_title(std::string_view page_id) {
  for (const NavEntry& entry : NAV_TABLE) {
    if (entry.slug == page_id) return entry.title;
  }
  // Every id that is neither a slug nor "login" ends here, not just "character".
  return page_id == "login" ? "Add a character" : "Character";
}

std::expected<ShellTemplate, std::string> ShellTemplate::compile(std::string text, ShellSources sources) {
  install_escape();
  ShellTemplate shell(std::move(text), std::move(sources));
  // The trial calls the caller's sources as a real page does, so they must be ready to answer at
  // compile time.
  HttpResponse trial = render_shell_page(shell, {.page_id = "dashboard", .current_path = "/", .body_html = ""});
  if (trial.status != 200) return std::unexpected(trial.body);
  // The engine reports no syntax errors: a broken section silently drops the rest of the
  // page, so a page that doesn't reach its end is the sign of a broken template.
  if (!trial.body.contains("</html>")) return std::unexpected(std::string("the page stops before </html>"));
  return shell;
}

HttpResponse render_shell_page(const ShellTemplate& shell, const ShellPage& page) {
  const ShellSources& sources = shell.sources();
  std::string status_note = base::ui_status_get();
  std::string update_note = sources.update_note();
  std::optional<std::string> support_name = sources.support_name();
  // A missing name and an empty one both hide the offer to donate.
  bool show_donate = support_name && !support_name->empty();
  mstch::map context{
      {"title", std::string(shell_title(page.page_id))},
      {"rail", rail_items(page.current_path, page.current_tab)},
      {"fleet", fleet_groups(sources.pilots, page.character_id)},
      {"tabs", pilot_tabs(page.character_id, page.pilot_tab.value_or("overview"))},
      {"show_tabs", page.character_id.has_value()},
      {"content", std::string(page.body_html)},
      {"version", std::string(core::PROGRAM_VERSION)},
      {"compat", std::string(core::ESI_COMPATIBILITY_DATE)},
      {"status_note", status_note},
      {"status_info", !status_note.empty()},
      {"update_note", update_note},
      {"show_donate", show_donate},
      {"support_name", support_name.value_or("")},
      {"shell_data", shell_data_for(page.current_path, page.current_tab)},
  };
  std::string html;
  try {
    html = mstch::render(shell.text(), context);
  } catch (const std::exception& error) {
    return HttpResponse::text(500, std::string("template: ") + error.what());
  }
  HttpResponse response = HttpResponse::text(200, std::move(html), "text/html; charset=utf-8");
  // A browser may keep the page but must ask again before it shows it, so the notes and the fleet
  // don't go stale.
  response.set_header("cache-control", "no-cache");
  return response;
}

}  // namespace brelvix::app
