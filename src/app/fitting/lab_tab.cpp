/*
 * Turns a request's query into the Lab panel: a form of six choices and, once a hull is known, the
 * comparison made by render_fitting_lab. render_lab_form runs the steps in a fixed order, because
 * each needs the one before: the form is read and perhaps stored, a missing hull is filled in from
 * the pilots' ships, that hull decides which setups are offered, and those setups decide which
 * start key holds. A hull or start filled in along the way shapes this page only and isn't written
 * back to the preference. Failures come back as HTML paragraphs, not as errors.
 */
#include "app/fitting/lab_tab.hpp"

#include <algorithm>
#include <map>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/fitting/dogma_load.hpp"
#include "app/fitting/fitting_last_store.hpp"
#include "app/fitting/lab_comparison.hpp"
#include "app/fitting/own_ships.hpp"
#include "app/fitting/pilot_fit_skills.hpp"
#include "base/format.hpp"
#include "core/sde/universe_db.hpp"
#include "core/settings.hpp"
#include "domain/fitting/eft_text.hpp"
#include "domain/fitting/lab_form.hpp"
#include "domain/fitting/synchronizer.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;
using domain::SelectOption;

constexpr std::string_view POPULAR_KINDS[] = {"pve", "pvp"};
// The popular fits listing links ranks up to 6; the form offers the first three.
constexpr uint64_t POPULAR_OFFERED = 3, POPULAR_LINKED = 6;

// Read, and with a `hull` in the query stored, in one go: the stored values the query leaves
// out are read inside the same transaction that writes them back.
domain::LabForm read_and_store_form(const QueryMap& query) {
  if (!query.contains("hull")) return domain::read_lab_form(query, core::pref_get(domain::FITTING_LAB_KEY));
  domain::LabForm form;
  // Tells a write that failed after the callback ran from an update that never reached the
  // callback. Only the second leaves `form` at its defaults and needs the separate read below.
  bool read = false;
  auto stored = core::pref_update(domain::FITTING_LAB_KEY, [&](const core::Json& current) {
    form = domain::read_lab_form(query, current);
    read = true;
    return std::expected<core::Json, std::string>(domain::lab_form_document(form));
  });
  // A failed write is no reason not to show the lab.
  if (!stored && !read) form = domain::read_lab_form(query, core::pref_get(domain::FITTING_LAB_KEY));
  return form;
}

// An unknown type gives an empty view, so the labels and sort keys built from it need no check of
// their own.
std::string_view type_name_or_empty(const domain::DogmaTables& tables, int64_t type_id) {
  auto name = tables.type_name(type_id);
  return name ? *name : std::string_view();
}

// The key is kind and rank joined by a colon: "pvp" and 2 give pvp:2. It has to stay in step with
// what parse_popular_start reads, since links carry the same keys.
LabSetup popular_setup(std::string_view kind, uint64_t rank) {
  return {fmt::format("{}:{}", kind, rank),
          fmt::format("Popular {} fit #{} (zKillboard losses)", kind == "pve" ? "PvE" : "PvP", rank), std::nullopt};
}

// The order counts beyond the look of the list: settle_start takes the first setup with a text, so
// an own ship comes before the Fit tab's fit, and the popular fits, which carry no text, come
// last.
std::vector<LabSetup> starting_setups(const domain::DogmaTables& tables, int64_t hull,
                                      const std::vector<OwnShip>& ships, std::string_view start) {
  std::vector<LabSetup> setups;
  for (const OwnShip& ship : ships) {
    if (ship.type_id != hull) continue;
    std::string_view type = type_name_or_empty(tables, ship.type_id);
    std::string label = ship.ship_name.empty()
                            ? fmt::format("Your {} ({})", type, ship.pilot_name)
                            : fmt::format("Your {} \"{}\" ({})", type, ship.ship_name, ship.pilot_name);
    setups.push_back({fmt::format("ship:{}", ship.item_id), std::move(label), ship.eft});
  }
  const std::string pasted = load_fitting_last().eft;
  // A stored text that doesn't parse adds no entry, and neither does a fit for another hull,
  // because the setups offered here all belong to `hull`.
  if (auto fit = domain::parse_eft_fit(pasted)) {
    if (domain::lookup_type_by_name(tables, fit->ship) == hull) {
      setups.push_back({"pasted", fmt::format("The Fit tab's fit ({})", fit->name), pasted});
    }
  }
  for (std::string_view kind : POPULAR_KINDS) {
    for (uint64_t rank = 1; rank <= POPULAR_OFFERED; ++rank) setups.push_back(popular_setup(kind, rank));
  }
  // "Open in Lab" from the listing's fits #4 to #6 keeps its fit.
  if (auto popular = domain::parse_popular_start(start)) {
    // Ranks 1 to 3 were added by the loop above and would appear twice, so only 4 to 6 of a known
    // kind pass: pvp:5 is added, pvp:2 and pvp:7 are not.
    bool linked = popular->rank > POPULAR_OFFERED && popular->rank <= POPULAR_LINKED &&
                  std::ranges::find(POPULAR_KINDS, popular->kind) != std::end(POPULAR_KINDS);
    // The rebuilt key must equal `start` letter for letter. A start that parses but is spelled
    // otherwise would add an option that settle_start then couldn't match.
    if (linked && popular_setup(popular->kind, popular->rank).key == start) {
      setups.push_back(popular_setup(popular->kind, popular->rank));
    }
  }
  return setups;
}

bool offers(const std::vector<LabSetup>& setups, std::string_view key) {
  return std::ranges::find(setups, key, &LabSetup::key) != setups.end();
}

// Keeps a start that is offered. Otherwise the first setup with a text of its own wins, and when
// there is none the answer is pve:1, which starting_setups offers for whatever hull it is given.
std::string settle_start(std::string start, const std::vector<LabSetup>& setups) {
  if (offers(setups, start)) return start;
  auto with_fit = std::ranges::find_if(setups, [](const LabSetup& setup) { return setup.eft.has_value(); });
  return with_fit != setups.end() ? with_fit->key : "pve:1";
}

std::string hull_options(const domain::DogmaTables& tables, int64_t hull, const std::vector<OwnShip>& ships) {
  std::string out;
  if (hull == 0) out += R"(<option value="0" selected>Pick a hull</option>)";
  auto by_name = [&](int64_t a, int64_t b) {
    return std::pair(type_name_or_empty(tables, a), a) < std::pair(type_name_or_empty(tables, b), b);
  };
  if (!ships.empty()) {
    std::vector<int64_t> owned;
    for (const OwnShip& ship : ships) owned.push_back(ship.type_id);
    // std::unique drops only equal neighbours, so the ids are sorted by number first; the second
    // sort then puts the remaining types in name order.
    std::ranges::sort(owned);
    owned.erase(std::unique(owned.begin(), owned.end()), owned.end());
    std::ranges::sort(owned, by_name);
    out += R"(<optgroup label="Your ships">)";
    for (int64_t type : owned) out += render_option_selected(hull, tables, type);
    out += "</optgroup>";
  }
  // Keyed by group name, so the map hands out the option groups in alphabetical order. A group
  // missing from group_names falls under the empty label, which sorts first. The keys are views,
  // so the tables must outlive the map.
  std::map<std::string_view, std::vector<int64_t>> catalogue;
  for (const auto& [type, name] : tables.type_names) {
    auto group = tables.type_group(type);
    if (!group || group->category_id != domain::SHIP_CATEGORY) continue;
    auto group_name = tables.group_names.find(group->group_id);
    catalogue[group_name == tables.group_names.end() ? std::string_view() : group_name->second].push_back(type);
  }
  for (auto& [group, types] : catalogue) {
    std::ranges::sort(types, by_name);
    out += fmt::format(R"(<optgroup label="{}">)", escape_html(group));
    for (int64_t type : types) out += render_option_selected(hull, tables, type);
    out += "</optgroup>";
  }
  return out;
}

std::vector<SelectOption> faction_options() {
  std::vector<SelectOption> options{{"all", "All factions (best of each)"}};
  for (const domain::SynchronizerFaction& faction : domain::SYNCHRONIZER_FACTIONS) {
    options.push_back({std::string(faction.name), fmt::format("{} (all setups)", faction.name)});
  }
  return options;
}

std::string select_of(std::string_view name, const std::vector<SelectOption>& options, std::string_view selected) {
  return domain::render_select(name, domain::render_select_options(options, selected));
}

constexpr std::string_view PICK_A_HULL =
    R"(<p class="muted">Pick a hull. The lab puts its setup on plain Tech II and next to it every faction's Synchronizer set: the rig plus every module swapped to that faction, so you can see what a full Caldari Navy or Dread Guristas setup adds, or takes away, and whether it fits at all.</p>)";

}  // namespace

std::string render_option_selected(int64_t hull, const domain::DogmaTables& tables, int64_t type_id) {
  return fmt::format(R"(<option value="{}"{}>{}</option>)", type_id, type_id == hull ? " selected" : "",
                     escape_html(type_name_or_empty(tables, type_id)));
}

std::string render_lab_form(const QueryMap& query) {
  auto loaded = dogma_tables(core::universe_db_path());
  if (!loaded) return fmt::format(R"(<p class="bad">{}</p>)", escape_html(loaded.error()));
  const domain::DogmaTables& tables = **loaded;
  domain::LabForm form = read_and_store_form(query);
  const OwnShips own = list_own_ships();
  const std::vector<OwnShip>& ships = own.ships;
  // Hull 0 means none was picked. The first own ship's type stands in, and must do so before the
  // setups are collected, since they are filtered by hull.
  if (form.hull == 0 && !ships.empty()) form.hull = ships.front().type_id;
  const std::vector<LabSetup> setups = starting_setups(tables, form.hull, ships, form.start);
  // A ship of a pilot whose ships weren't read is no reason to compare another setup instead.
  const bool start_unread = !own.unread.empty() && form.start.starts_with("ship:") && !offers(setups, form.start);
  // An unread ship's key is left as it is, and the body below stays empty, so the page gives the
  // reasons in `unread` rather than a table for a different setup.
  if (!start_unread) form.start = settle_start(std::move(form.start), setups);
  std::string unread;
  for (const std::string& line : own.unread) unread += fmt::format(R"(<p class="bad">{}</p>)", escape_html(line));

  std::vector<SelectOption> start_options;
  for (const LabSetup& setup : setups) start_options.push_back({setup.key, setup.label});
  const std::vector<SelectOption> activities{
      {"auto", "Guess from the fit"}, {"pve", "PvE (missions, ratting, sites)"}, {"pvp", "PvP"}, {"mining", "Mining"}};
  const std::vector<SelectOption> implants{{"none", "None"}, {"pilot", "The pilot's own"}};
  constexpr std::string_view B8 = "\n        ";
  // Changing the hull clears the start before submitting, so the old hull's setup isn't sent along
  // with the new hull; settle_start replaces a key the new hull doesn't offer. The raw string
  // needs its x delimiter because the onchange code contains a closing parenthesis followed by a
  // quote, which would otherwise end the literal.
  std::string html_form = fmt::format(
      R"x(<form method="get" action="/fittings" class="lab-form"><label>Hull <select name="hull" onchange="this.form.start.value='';this.form.submit()">{}</select></label>{}<label>Start from {}</label>{}<label>Pilot {}</label>{}<label>For {}</label>{}<label>Compare {}</label>{}<label>Implants {}</label>{}<noscript><button class="btn sm primary">Compare</button></noscript></form>)x",
      hull_options(tables, form.hull, ships), B8, select_of("start", start_options, form.start), B8,
      select_of("pilot", fit_pilot_choices(), form.pilot), B8, select_of("activity", activities, form.activity), B8,
      select_of("faction", faction_options(), form.faction), B8, select_of("implants", implants, form.implants), B8);

  std::string body;
  if (form.hull == 0) {
    body = PICK_A_HULL;
  } else if (!start_unread) {
    auto lab = render_fitting_lab(tables, form, setups);
    body = lab ? *lab : fmt::format(R"(<p class="bad">{}</p>)", escape_html(lab.error()));
  }
  return R"(<section class="panel"><header><h2>Fitting lab</h2><span class="sub">plain Tech II vs Synchronizer sets</span></header><div class="scroll body">)" +
         html_form + unread + body + "</div></section>";
}

}  // namespace brelvix::app
