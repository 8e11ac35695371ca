#include "app/fitting/fittings_screen.hpp"

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "app/fitting/fit_tab.hpp"
#include "app/fitting/fitting_last_store.hpp"
#include "app/fitting/my_ships_tab.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "core/pilots/character_store.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;

struct Tab {
  std::string_view value;
  std::string_view label;
  std::string_view link;
};
constexpr std::array<Tab, 5> TABS = {{{"", "Lab", "/fittings"},
                                      {"fit", "Fit", "/fittings?tab=fit"},
                                      {"ships", "My ships", "/fittings?tab=ships"},
                                      {"popular", "Popular fits", "/fittings?tab=popular"},
                                      {"mining", "Mining", "/fittings?tab=mining"}}};

struct Choice {
  std::string_view value;
  std::string_view label;
};
constexpr std::array<Choice, 3> ACTIVITY_CHOICES = {
    {{"pve", "PvE (missions, ratting, sites)"}, {"pvp", "PvP"}, {"mining", "Mining"}}};

struct LimitOption {
  double value;
  std::string_view label;
};
constexpr std::array<LimitOption, 5> FIT_MAX_EACH_OPTIONS = {
    {{10000000, "10M"}, {100000000, "100M"}, {1000000000, "1B"}, {10000000000, "10B"}, {0, "No limit"}}};
constexpr std::array<LimitOption, 6> FIT_BUDGET_OPTIONS = {{{50000000, "50M"},
                                                            {250000000, "250M"},
                                                            {1000000000, "1B"},
                                                            {5000000000, "5B"},
                                                            {25000000000, "25B"},
                                                            {0, "No limit"}}};

// Every other value, none included, is the Lab.
std::string_view current_tab(std::string_view tab) {
  for (const Tab& t : TABS) {
    if (!t.value.empty() && t.value == tab) return t.value;
  }
  return "";
}

std::string tab_bar(std::string_view current) {
  std::string links;
  for (const Tab& t : TABS) {
    bool on = t.value == current;
    links += fmt::format(R"(<a class="{}" href="{}"{}>{}</a>)", on ? "tab on" : "tab", t.link,
                         on ? R"( aria-current="page")" : "", t.label);
  }
  return R"(<nav class="tabs" aria-label="Fittings">)" + links + "</nav>";
}

std::string_view selected(bool yes) { return yes ? " selected" : ""; }

std::string pilot_options(std::string_view stored) {
  std::string options = fmt::format(R"(<option value="all5"{}>All skills V</option>)", selected(stored == "all5"));
  if (auto store = core::load_character_store()) {
    for (const core::Character& pilot : store->list()) {
      std::string id = std::to_string(pilot.character_id);
      options += fmt::format(R"(<option value="{}"{}>{}</option>)", id, selected(stored == id), escape_html(pilot.name));
    }
  }
  return options;
}

std::string activity_options(std::string_view stored) {
  std::string options =
      fmt::format(R"(<option value="auto"{}>Guess from the fit</option>)", selected(stored == "auto"));
  for (const Choice& choice : ACTIVITY_CHOICES) {
    options += fmt::format(R"(<option value="{}"{}>{}</option>)", choice.value, selected(stored == choice.value),
                           choice.label);
  }
  return options;
}

std::string limit_options(std::span<const LimitOption> rows, double stored) {
  std::string options;
  for (const LimitOption& row : rows) {
    options += fmt::format(R"(<option value="{:.0f}"{}>{}</option>)", row.value,
                           selected(std::abs(row.value - stored) < 1), row.label);
  }
  return options;
}

std::string fit_stats_content(const domain::FittingLast& last) {
  if (base::trim_ascii(last.eft).empty()) {
    return R"(<p class="muted">Paste a fit: in game, open the fitting window and use Copy to clipboard (EFT format), or export from Pyfa.</p>)";
  }
  auto panel = render_fit_tab(last.eft, last.pilot, last.options);
  return panel ? *panel : fmt::format(R"(<p class="bad">{}</p>)", escape_html(panel.error()));
}

std::string render_fit_tab_body() {
  domain::FittingLast last = load_fitting_last();
  constexpr std::string_view B8 = "\n        ";
  constexpr std::string_view B10 = "\n          ";
  return fmt::format(
      R"(<div class="fit-page"><section class="panel fit"><header><h2>Fit</h2></header><div class="body">{}<form method="post" action="/fittings/calc">{}<textarea name="eft" rows="14" placeholder="[Rifter, My Rifter]&#10;Damage Control II&#10;...">{}</textarea>{}<p><label>Pilot <select name="pilot">{}</select></label> <button class="btn sm primary">Calculate</button></p>{}<p class="small"><b>Upgrades</b><br><label>For <select name="activity">{}</select></label>{}<label>Most per module <select name="max_each">{}</select></label>{}<label>Total <select name="budget">{}</select></label></p>{}</form></div></section>{}<section class="panel"><header><h2>Stats</h2><span class="sub">computed from CCP's data</span></header><div class="scroll body">{}</div></section></div>)",
      B8, B10, escape_html(last.eft), B10, pilot_options(last.pilot), B10, activity_options(last.options.activity),
      B10, limit_options(FIT_MAX_EACH_OPTIONS, last.options.max_each), B10,
      limit_options(FIT_BUDGET_OPTIONS, last.options.budget), B8, B8, fit_stats_content(last));
}

}  // namespace

std::string render_fittings_screen(std::string_view tab, std::string_view, const QueryMap&) {
  std::string_view current = current_tab(tab);
  std::string body;
  if (current == "fit") body = render_fit_tab_body();
  else if (current == "ships") body = render_my_ships_tab();
  else body = render_placeholder_screen();
  return tab_bar(current) + body;
}

std::string render_fittings_feature_screen(const ScreenRequest& request, const PilotSource&) {
  return render_fittings_screen(query_value(request.query, "tab"), query_value(request.query, "ship"),
                                request.query);
}

}  // namespace brelvix::app
