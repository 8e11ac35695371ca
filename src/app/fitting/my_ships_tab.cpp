/*
 * Builds the HTML table of assembled ships pilot by pilot, asking ESI while the page is rendered.
 * The tables, the stored pilots and the static cache are opened once, then each pilot yields
 * either finished rows with a ship count or a failure sentence. A failure therefore costs one
 * pilot's rows, and the others still show. Each ship is turned into EFT text, and that one text is
 * both evaluated for the figures and handed to the button that opens it, so the two can't differ.
 */
#include "app/fitting/my_ships_tab.hpp"

#include <algorithm>
#include <expected>

#include <fmt/format.h>

#include "app/fitting/dogma_load.hpp"
#include "app/fitting/fit_rows.hpp"
#include "app/fitting/fit_tab.hpp"
#include "app/fitting/own_ships.hpp"
#include "app/fitting/pilot_fit_skills.hpp"
#include "app/readmodel/location_names.hpp"
#include "base/format.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/name_resolution.hpp"
#include "core/esi/static_cache.hpp"
#include "core/pilots/character_store.hpp"
#include "core/sde/universe_db.hpp"
#include "domain/fitting/eft_text.hpp"
#include "domain/fitting/esi_fitting.hpp"
#include "domain/fitting/required_skills.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;

// Spans all ten columns of the table head. The text is escaped here, so callers pass it plain.
std::string error_row(std::string_view text) {
  return fmt::format(R"(<tr><td colspan="10" class="bad">{}</td></tr>)", escape_html(text));
}

// Counts by exclusion: each entry outside the three bays counts once, whatever its quantity. Five
// entries in slots and two in Cargo give 5.
size_t module_count(const domain::AssembledShip& ship) {
  return static_cast<size_t>(std::ranges::count_if(ship.items, [](const domain::ShipItem& item) {
    return item.flag != "Cargo" && item.flag != "DroneBay" && item.flag != "FighterBay";
  }));
}

// Looks like, DPS, EHP, Cap, Fits and Skills of the fit flown with the pilot's skills.
std::string figure_cells(const domain::DogmaTables& tables, std::string_view eft, const domain::PilotSkills& skills) {
  auto resolved = domain::resolve_eft_fit(tables, eft);
  // One cell six columns wide stands in for the six figures, so the row still fills ten columns.
  if (!resolved) return fmt::format(R"(<td colspan="6" class="bad">{}</td>)", escape_html(resolved.error()));
  domain::Fit& fit = resolved->fit;
  // The stats call gets the skills only through the fit, so they must be set before it runs.
  fit.skills = skills;
  size_t missing = domain::collect_required_skills(tables, domain::fit_type_ids(fit), skills).size();
  domain::FitStats stats = domain::compute_fit_stats(tables, fit);
  // The guess takes the computed stats as input, so it has to follow them.
  domain::FitActivity activity = domain::guess_fit_activity(tables, fit, stats);
  // A ship with 0 DPS gets an empty cell, while EHP is always printed. With 3 required skills
  // lacking the last cell reads "3 missing", with none "can fly".
  return fmt::format(
      R"(<td>{}</td><td class="num">{}</td><td class="num">{}</td><td class="num">{}</td><td class="{}">{}</td><td class="{}">{}</td>)",
      looks_like_text(activity), stats.dps > 0 ? base::format_grouped_number(stats.dps, 0) : "",
      base::format_grouped_number(stats.ehp, 0), escape_html(capacitor_text(stats)), stats.fits ? "good" : "bad",
      stats.fits ? "fits" : "over", missing > 0 ? "bad" : "good",
      missing > 0 ? fmt::format("{} missing", missing) : "can fly");
}

// The rows are finished HTML, already escaped. The number counts assembled ships rather than rows,
// so a ship that gives no EFT text is in it without having a row.
struct PilotPart {
  std::string rows;
  size_t ships = 0;
};

// The sentence is plain text; the error row escapes it.
struct PilotPartFailure {
  std::string sentence;
  bool assets_unread = false;  // the pilot's ships are not in the count
};

// Every step that can fail for the pilot as a whole comes before the first row is built, so the
// caller gets all of the rows or a failure, not a broken-off list.
std::expected<PilotPart, PilotPartFailure> pilot_part(const core::Character& pilot, const domain::DogmaTables& tables,
                                                      const core::StaticCacheDb& cache) {
  auto client = core::esi_client_for_character(pilot.character_id);
  if (!client) return std::unexpected(PilotPartFailure{client.error()});
  auto assets = read_pilot_ship_assets(*client, pilot.character_id);
  if (!assets) {
    return std::unexpected(
        PilotPartFailure{fmt::format("Couldn't read assets: {}", assets.error().display_text()), true});
  }
  auto ships = domain::list_assembled_ships(*assets, tables);
  // Leaving here spares the name, location and skill lookups for a pilot who has nothing to show.
  if (ships.empty()) return PilotPart{R"(<tr><td colspan="10" class="muted">No assembled ships.</td></tr>)", 0};
  auto names = fetch_ship_names(*client, pilot.character_id, ships);
  std::vector<int64_t> locations;
  // All location ids are gathered first so that one lookup serves every row. Ships in the same
  // place add the same id again.
  for (const domain::AssembledShip& ship : ships) locations.push_back(ship.location_id);
  core::NameMap location_names = core::names_for_ids(*client, locations);
  std::string id = std::to_string(pilot.character_id);
  // The decimal id is the selector form that the skills loader reads as a pilot. One read serves
  // all of the pilot's ships.
  auto skills = load_pilot_fit_skills(id);
  if (!skills) return std::unexpected(PilotPartFailure{skills.error()});

  PilotPart part{"", ships.size()};
  for (const domain::AssembledShip& ship : ships) {
    // The map holds only ships that have a name, so a ship not found is shown with an empty one.
    auto name = names.find(ship.item_id);
    std::string ship_name = name == names.end() ? "" : name->second;
    std::string where = location_display_name(*client, cache, ship.location_id, location_names);
    auto eft = domain::esi_fitting_to_eft_text(tables, assembled_ship_fitting(ship, ship_name));
    if (!eft) continue;
    size_t modules = module_count(ship);
    // The hull is given by type and the starting setup by item id, because two ships of the same
    // hull share the type but not the item id.
    std::string actions = open_in_fittings_form(*eft, id) +
                          fmt::format(R"( <a class="btn sm" href="/fittings?hull={}&start=ship:{}&pilot={}">Open in Lab</a>)",
                                      ship.type_id, ship.item_id, id);
    // The figures arrive with their own cell tags: three cells before them, six figures and one
    // for the buttons make ten.
    part.rows += fmt::format(
        R"(<tr><td>{}<div class="muted small">{}</div></td><td>{}</td><td class="num">{}</td>{}<td class="acts">{}</td></tr>)",
        escape_html(type_label(tables, ship.type_id)), escape_html(ship_name), escape_html(where),
        modules == 0 ? "none" : std::to_string(modules), figure_cells(tables, *eft, skills->skills), actions);
  }
  return part;
}

// The count covers only the pilots whose assets were read; with none of theirs there is no count.
std::string ship_count_text(size_t total, bool assets_unread) {
  if (!assets_unread) return fmt::format("{} assembled ships", total);
  return total > 0 ? fmt::format("{} assembled ships of the pilots whose assets were read", total) : "assembled ships";
}

}  // namespace

std::string render_my_ships_tab() {
  auto loaded = dogma_tables(core::universe_db_path());
  // Without the tables no ship can be listed or evaluated, so the sentence replaces the whole
  // panel.
  if (!loaded) return fmt::format(R"(<p class="bad">{}</p>)", escape_html(loaded.error()));
  const domain::DogmaTables& tables = **loaded;
  auto store = core::load_character_store();
  std::vector<core::Character> pilots = store ? store->list() : std::vector<core::Character>{};
  const core::StaticCacheDb cache = core::open_static_cache();
  size_t total = 0;
  bool assets_unread = false;
  std::string body;
  for (const core::Character& pilot : pilots) {
    auto part = pilot_part(pilot, tables, cache);
    // The name row is added before the result is looked at, so a failure sentence also stands
    // under its pilot.
    body += fmt::format(R"(<tr class="group"><td colspan="10"><b>{}</b></td></tr>)", escape_html(pilot.name));
    if (!part) {
      body += error_row(part.error().sentence);
      // Once set, the flag stays set: a later pilot who is read without trouble must not clear it.
      assets_unread |= part.error().assets_unread;
      continue;
    }
    body += part->rows;
    total += part->ships;
  }
  // With no pilots the loop added nothing, so this assignment overwrites no rows.
  if (pilots.empty()) body = R"(<tr><td colspan="10" class="muted">Add a character on EVE access first.</td></tr>)";
  return fmt::format(
      R"(<section class="panel"><header><h2>My ships</h2><span class="sub">{}, each computed with its own pilot's skills</span></header><div class="scroll">{}<table><thead><tr><th>Ship</th><th>Where</th><th class="num">Modules</th><th>Looks like</th><th class="num">DPS</th><th class="num">EHP</th><th class="num">Cap</th><th>Fits</th><th>Skills</th><th></th></tr></thead><tbody>{}</tbody></table>{}<p class="muted small">From your assets (ESI refreshes them about once an hour). Loaded ammo counts; ships in a carrier or Orca ship hangar are listed where that ship is. Looks like = a guess from the modules (mining, tackle, repairs). Open in Fittings for the full numbers and upgrades for the work it does.</p></div></section>)",
      ship_count_text(total, assets_unread), "\n        ", body, "\n        ");
}

}  // namespace brelvix::app
