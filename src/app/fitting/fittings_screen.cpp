/*
 * Picks one of five page bodies from the tab name in the query and puts it under a shared tab bar.
 * The Fit body loads the stored fit once per render and fills both the form and the stats from
 * that value, so the figures belong to the fit on show. The popular body needs the dogma tables
 * first, for the hull picker and to resolve the typed name, then fetches the hull's losses and
 * lists PvP and PvE apart. Failures in those two bodies become a paragraph of text, so the tab bar
 * is still drawn.
 */
#include "app/fitting/fittings_screen.hpp"

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "app/fitting/dogma_load.hpp"
#include "app/fitting/fit_listing.hpp"
#include "app/fitting/fit_tab.hpp"
#include "app/fitting/fitting_last_store.hpp"
#include "app/fitting/lab_tab.hpp"
#include "app/fitting/mining_tab.hpp"
#include "app/fitting/my_ships_tab.hpp"
#include "app/fitting/pilot_fit_skills.hpp"
#include "app/fitting/zkill_losses_fetch.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "core/esi/esi_client.hpp"
#include "core/sde/universe_db.hpp"
#include "domain/fitting/eft_text.hpp"
#include "domain/fitting/form_choices.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;

struct Tab {
  std::string_view value;
  std::string_view label;
  std::string_view link;
};
// The empty value belongs to the Lab and is also what current_tab falls back to, so the Lab is
// marked as current for an unknown name. A new tab needs a branch in render_fittings_screen too,
// or it shows the Lab's body.
constexpr std::array<Tab, 5> TABS = {{{"", "Lab", "/fittings"},
                                      {"fit", "Fit", "/fittings?tab=fit"},
                                      {"ships", "My ships", "/fittings?tab=ships"},
                                      {"popular", "Popular fits", "/fittings?tab=popular"},
                                      {"mining", "Mining", "/fittings?tab=mining"}}};

struct Choice {
  std::string_view value;
  std::string_view label;
};
// The stored choice can also be auto, which isn't listed here because activity_options puts it in
// front of these.
constexpr std::array<Choice, 3> ACTIVITY_CHOICES = {
    {{"pve", "PvE (missions, ratting, sites)"}, {"pvp", "PvP"}, {"mining", "Mining"}}};

// The value is the number the form posts, and 0 stands for no limit.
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
    // Returns the table's own text rather than the argument, so the result doesn't depend on how
    // long the request's string lives. The empty value is skipped because the fallback below
    // already covers it.
    if (!t.value.empty() && t.value == tab) return t.value;
  }
  return "";
}

std::string tab_bar(std::string_view current) {
  std::string links;
  for (const Tab& t : TABS) {
    bool on = t.value == current;
    // Link and label go in unescaped, which holds as long as TABS has constants without special
    // characters.
    links += fmt::format(R"(<a class="{}" href="{}"{}>{}</a>)", on ? "tab on" : "tab", t.link,
                         on ? R"( aria-current="page")" : "", t.label);
  }
  return R"(<nav class="tabs" aria-label="Fittings">)" + links + "</nav>";
}

std::string_view selected(bool yes) { return yes ? " selected" : ""; }

std::string activity_options(std::string_view stored) {
  std::vector<domain::SelectOption> choices{{"auto", "Guess from the fit"}};
  for (const Choice& choice : ACTIVITY_CHOICES) choices.push_back({std::string(choice.value), std::string(choice.label)});
  return domain::render_select_options(choices, stored);
}

std::string limit_options(std::span<const LimitOption> rows, double stored) {
  std::string options;
  for (const LimitOption& row : rows) {
    // The amount is written as whole digits, so 1B posts as 1000000000. Amounts are doubles, so a
    // row counts as the stored one when they differ by less than 1. A stored amount that matches
    // no row marks nothing, and the browser then shows the first option.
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
  // A panel is finished HTML and goes in as it is, while the error is a plain sentence and has to
  // be escaped.
  return panel ? *panel : fmt::format(R"(<p class="bad">{}</p>)", escape_html(panel.error()));
}

std::string render_fit_tab_body() {
  domain::FittingLast last = load_fitting_last();
  constexpr std::string_view B8 = "\n        ";
  constexpr std::string_view B10 = "\n          ";
  // The arguments fill the placeholders by position, with the B8 and B10 line breaks among them. A
  // control added to the form needs its argument at the same place in the list, or the later ones
  // land in the wrong fields.
  return fmt::format(
      R"(<div class="fit-page"><section class="panel fit"><header><h2>Fit</h2></header><div class="body">{}<form method="post" action="/fittings/calc">{}<textarea name="eft" rows="14" placeholder="[Rifter, My Rifter]&#10;Damage Control II&#10;...">{}</textarea>{}<p><label>Pilot <select name="pilot">{}</select></label> <button class="btn sm primary">Calculate</button></p>{}<p class="small"><b>Upgrades</b><br><label>For <select name="activity">{}</select></label>{}<label>Most per module <select name="max_each">{}</select></label>{}<label>Total <select name="budget">{}</select></label></p>{}</form></div></section>{}<section class="panel"><header><h2>Stats</h2><span class="sub">computed from CCP's data</span></header><div class="scroll body">{}</div></section></div>)",
      B8, B10, escape_html(last.eft), B10, domain::render_select_options(fit_pilot_choices(), last.pilot), B10, activity_options(last.options.activity),
      B10, limit_options(FIT_MAX_EACH_OPTIONS, last.options.max_each), B10,
      limit_options(FIT_BUDGET_OPTIONS, last.options.budget), B8, B8, fit_stats_content(last));
}

// Every ship name of the static data once, in byte order, for the hull picker.
std::string hull_options(const domain::DogmaTables& tables) {
  // The entries are views into the tables' names, so no name is copied, and the tables have to
  // outlive this list.
  std::vector<std::string_view> names;
  for (const auto& [type_id, name] : tables.type_names) {
    auto group = tables.type_group(type_id);
    if (group && group->category_id == domain::SHIP_CATEGORY) names.push_back(name);
  }
  std::ranges::sort(names);
  // Unique drops equal neighbours only, so the sort has to come first. Types that share a name
  // give one option.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::string options;
  for (std::string_view name : names) options += fmt::format(R"(<option value="{}">)", escape_html(name));
  return options;
}

// Why `missing` losses of a kind weren't read, when it is ESI being down; empty otherwise.
std::string unread_losses_text(uint64_t missing, const std::optional<std::string>& esi_down) {
  // With ESI up this stays empty, because popular_content then shows a single note asking for a
  // reload instead.
  if (missing == 0 || !esi_down) return "";
  return fmt::format("Couldn't read {} of these losses: {}", missing, *esi_down);
}

std::string popular_content(const domain::DogmaTables& tables, std::string_view ship) {
  std::string_view hull_text = base::trim_ascii(ship);
  if (hull_text.empty()) {
    return R"(<p class="muted">Pick a hull to see the fits people actually fly it with, from their recent losses on zKillboard: PvP losses (killed by players) and PvE losses (killed by NPCs: missions, ratting, sites).</p>)";
  }
  // The lookup also finds types that aren't ships, so a module's name resolves here. The category
  // check below turns that away with the same sentence as a name that isn't found.
  std::optional<int64_t> found = domain::lookup_type_by_name(tables, hull_text);
  auto group = found ? tables.type_group(*found) : std::nullopt;
  if (!group || group->category_id != domain::SHIP_CATEGORY) {
    return fmt::format(R"(<p class="bad">{}</p>)",
                       escape_html(fmt::format("No ship called \"{}\". Pick one from the list as you type.", hull_text)));
  }
  auto name = tables.type_name(*found);
  // Prefers the tables' spelling of the name over what was typed, and falls back to the typed text
  // when the type has no name there.
  std::string shown(name ? *name : hull_text);
  auto losses = fetch_zkill_losses(tables, *found, true);
  if (!losses) return fmt::format(R"(<p class="bad">{}</p>)", escape_html(losses.error()));
  // While ESI is down a reload brings nothing more: each kind says what it is short of, and why.
  const std::optional<std::string> esi_down = losses->missing > 0 ? core::esi_down_sentence() : std::nullopt;
  // Asks for a reload only where one can help. With 12 losses missing and ESI up, the note says 12
  // more are being read; with ESI down it stays empty and the listings below give the reason per
  // kind.
  std::string note;
  if (losses->missing > 0 && !esi_down) {
    note = fmt::format(
        R"(<p class="warnc small">{} more losses are still being read from CCP; reload in a moment to include them (each is kept, so it gets quicker).</p>)",
        losses->missing);
  }
  return fmt::format(
      R"(<h3>{} <span class="muted small">{} recent losses on zKillboard</span></h3>{}{}{}{}<p class="muted small">Grouped by identical modules (slot order, ammo, and drone counts ignored). DPS, EHP and "looks like" use All skills V and the ammo in the example loss. Loss value is the median of the group (ship, fit and cargo). These are fits people <i>died</i> in: popular, not proven. Data: zKillboard (losses list) and CCP's killmails. Open in Lab compares a fit with every faction's Synchronizer set.</p>)",
      escape_html(shown), losses->listed, note,
      render_fit_listing(tables, "PvP", "killed by players", losses->pvp,
                         unread_losses_text(losses->pvp_missing(), esi_down)),
      render_fit_listing(tables, "PvE", "killed by NPCs only: missions, ratting, sites", losses->pve,
                         unread_losses_text(losses->pve_missing, esi_down)),
      "\n        ");
}

std::string render_popular_tab_body(std::string_view ship) {
  // Without the tables there is no hull list and no way to resolve a name, so the error replaces
  // the whole panel, form included.
  auto loaded = dogma_tables(core::universe_db_path());
  if (!loaded) return fmt::format(R"(<p class="bad">{}</p>)", escape_html(loaded.error()));
  const domain::DogmaTables& tables = **loaded;
  // The typed text goes back into the box even when it names no ship, so the player can correct
  // it. It comes from the query, hence the escaping.
  std::string form = fmt::format(
      R"(<form method="get" action="/fittings" class="inline"><input type="hidden" name="tab" value="popular">{}<input name="ship" value="{}" placeholder="Ship, e.g. Gila" list="hulls" autocomplete="off" required>{}<datalist id="hulls">{}</datalist> <button class="btn sm primary">Show popular fits</button></form>)",
      "\n        ", escape_html(ship), "\n        ", hull_options(tables));
  return fmt::format(
      R"(<section class="panel"><header><h2>Popular fits</h2><span class="sub">from recent losses on zKillboard</span></header><div class="scroll body">{}{}</div></section>)",
      form, popular_content(tables, ship));
}

}  // namespace

std::string render_fittings_screen(std::string_view tab, std::string_view ship, const QueryMap& query) {
  std::string_view current = current_tab(tab);
  std::string body;
  // Only the branch taken does any loading, so opening the Fit tab doesn't wait for zKillboard.
  if (current == "fit") body = render_fit_tab_body();
  else if (current == "ships") body = render_my_ships_tab();
  else if (current == "popular") body = render_popular_tab_body(ship);
  else if (current == "mining") body = render_mining_tab(query);
  else body = render_lab_form(query);
  return tab_bar(current) + body;
}

// Takes the tab and the ship from the query and ignores the pilot source, since the Fit form gets
// its pilots from fit_pilot_choices.
std::string render_fittings_feature_screen(const ScreenRequest& request, const PilotSource&) {
  return render_fittings_screen(query_value(request.query, "tab"), query_value(request.query, "ship"),
                                request.query);
}

}  // namespace brelvix::app
