/*
 * Builds the Places page anew on each call from the stored pilots, their clones on ESI, the saved
 * bookmarks and the recorded ganks. Home and jump clones go through resolve_place and join the
 * bookmarks in one list, which is grouped and drawn row by row. The route context is read once and
 * shared by the rows, since each note needs the same start system, gate graph and gank counts. A
 * pilot, bookmark list or gank table that can't be read leaves its part empty or explained while
 * the rest is still drawn.
 */
#include "app/places/places_page.hpp"

#include <expected>
#include <memory>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "app/live/live_state.hpp"
#include "app/places/fly_as.hpp"
#include "app/readmodel/gate_network.hpp"
#include "app/readmodel/location_names.hpp"
#include "app/readmodel/structure_records.hpp"
#include "app/readmodel/universe_lookups.hpp"
#include "app/readmodel/universe_reader.hpp"
#include "app/screens/screen_renderer.hpp"
#include "base/format.hpp"
#include "core/app_db.hpp"
#include "core/esi/client_builders.hpp"
#include "core/pilots/character_store.hpp"
#include "core/settings.hpp"
#include "domain/chain/route_rating.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::app {
namespace {

using domain::SavedPlace;

// What every row's route note is worked out from, read once for the page.
struct RouteContext {
  std::optional<int64_t> from;  // the flown pilot's system
  std::shared_ptr<const GateNetwork> network;
  core::PooledDatabase universe;
  std::unordered_map<int64_t, int32_t> ganks;  // by system, every recorded gank
};

// A database that can't be opened gives no counts, and a query that fails midway keeps the rows
// read before it, so the page shows fewer ganks instead of failing.
std::unordered_map<int64_t, int32_t> gank_counts_by_system() {
  std::unordered_map<int64_t, int32_t> counts;
  auto db = core::open_app_db(core::app_db_path());
  if (!db) return counts;
  try {
    SQLite::Statement query(*db, "SELECT system_id, COUNT(*) FROM gank_kills GROUP BY system_id");
    for_each_row(query, [&counts](SQLite::Statement& row) {
      counts[row.getColumn(0).getInt64()] = row.getColumn(1).getInt();
    });
  } catch (const SQLite::Exception&) {
  }
  return counts;
}

RouteContext route_context() {
  RouteContext context{.from = main_pilot_current_system()};
  // Without a start system there is nothing to rate, so the network, universe and ganks aren't
  // loaded.
  if (!context.from) return context;
  context.network = shared_gate_network();
  context.universe = open_universe_reader();
  context.ganks = gank_counts_by_system();
  return context;
}

// Empty when no start system is known, "no gate route" when the ids, the data or a path are
// lacking, else the security rating, the jumps and the ganks.
std::string route_note(const RouteContext& context, int64_t system_id) {
  if (!context.from) return {};
  if (*context.from <= 0 || system_id <= 0 || !context.network || !context.universe) return "no gate route";
  auto path = gate_path(context.network->graph, *context.from, system_id);
  if (!path) return "no gate route";
  std::vector<domain::RouteSystem> route;
  for (const SystemEntry& system : system_names_securities(*context.universe, *path)) {
    route.push_back({system.name, system.system_id, system.security});
  }
  if (route.empty()) return "no gate route";
  std::unordered_map<int64_t, int32_t> ganks;
  // Only the counts of systems on the path go to the verdict; a system without a recorded gank has
  // no entry.
  for (int64_t system : *path) {
    if (auto count = context.ganks.find(system); count != context.ganks.end()) ganks.insert(*count);
  }
  domain::RouteJudgement judged = domain::route_verdict_text(route, ganks);
  // The steps include the system flown from, so six steps print as five jumps and a single step as
  // zero.
  return fmt::format("{} · {} · {}", domain::rate_route_security(judged.steps),
                     base::format_count(static_cast<int64_t>(judged.steps.size()) - 1, "jump"),
                     base::format_count(domain::route_kill_total(judged.steps), "gank"));
}

// The pilot's home and jump clones, else why they couldn't be read: the login (one that must
// be signed in again among them) or ESI.
using PilotPlacesRead = std::expected<domain::PilotPlaces, std::string>;

PilotPlacesRead pilot_places(const core::Character& pilot, const core::StaticCacheDb& cache) {
  auto client = core::esi_client_for_pilot(pilot);
  if (!client) return std::unexpected(client.error());
  auto clones = client->get_json(fmt::format("/characters/{}/clones", pilot.character_id));
  if (!clones) return std::unexpected(clones.error().display_text());
  int64_t home_id = domain::home_location_id(*clones);
  std::vector<int64_t> clone_ids = domain::jump_clone_location_ids(*clones);
  std::vector<int64_t> named = clone_ids;
  // The home joins the clone ids so that one call names them all.
  named.push_back(home_id);
  core::NameMap names = core::names_for_ids(*client, named);
  PlaceLookup lookup{*client, cache, names};
  // An unresolved home stays empty here, while an unresolved jump clone is left out of the list
  // below.
  domain::PilotPlaces places{.pilot = pilot.name, .home = resolve_place(lookup, home_id)};
  for (int64_t id : clone_ids) {
    if (auto place = resolve_place(lookup, id)) places.jump_clones.push_back(std::move(*place));
  }
  return places;
}

std::vector<SavedPlace> saved_places() {
  auto stored = core::settings_get_json(core::app_db_path(), "bookmarks");
  // Each test guards the dereference after it: a failed read, no stored value and a value that
  // isn't an array all count as no bookmarks.
  if (!stored || !*stored || !(*stored)->is_array()) return {};
  const std::vector<nlohmann::json> elements = (*stored)->get<std::vector<nlohmann::json>>();
  return domain::saved_places_from_json(elements);
}

// Mode and label go into the markup unescaped, so they must be fixed text, as the literals in
// place_row are. The pilot choice travels in the form as who, with 0 meaning none picked.
std::string route_form(int64_t location_id, std::string_view mode, std::string_view label, int64_t who) {
  return fmt::format(
      R"(<form method="post" action="/bookmarks/go" class="inline"><input type="hidden" name="location_id" value="{}"><input type="hidden" name="mode" value="{}"><input type="hidden" name="who" value="{}"><button class="btn sm">{}</button></form>)",
      location_id, mode, who, label);
}

std::string place_row(const SavedPlace& place, const RouteContext& context, int64_t who) {
  std::string character =
      place.character.empty() ? "" : fmt::format(R"( <span class="muted small">{}</span>)", base::escape_html(place.character));
  std::string remove =
      place.removable
          ? fmt::format(
                R"(<form method="post" action="/bookmarks/delete" class="inline"><input type="hidden" name="location_id" value="{}"><button class="btn sm">Remove</button></form>)",
                place.location_id)
          : "";
  return fmt::format(R"(<tr><td>{}{}</td><td class="muted small">{}</td><td class="acts">{} {}{}</td></tr>)",
                     base::escape_html(place.name), character, route_note(context, place.system_id),
                     route_form(place.location_id, "destination", "Set destination", who),
                     route_form(place.location_id, "waypoint", "Add waypoint", who), remove);
}

// When who matches no listed pilot, no option is marked and a browser shows the first one, the
// pilot being flown, which is also where set_autopilot_route turns for an unknown id.
std::string fly_as_options(const std::vector<core::Character>& pilots, int64_t who) {
  std::string options = fmt::format(R"(<option value="0"{}>The pilot you're flying (online, else main)</option>)",
                                    who == 0 ? " selected" : "");
  for (const core::Character& pilot : pilots) {
    options += fmt::format(R"(<option value="{}"{}>{}</option>)", pilot.character_id,
                           pilot.character_id == who ? " selected" : "", base::escape_html(pilot.name));
  }
  return options;
}

// An unreadable character file reads as no pilots, so the saved places still show.
std::vector<core::Character> listed_pilots() {
  auto store = core::load_character_store();
  return store ? store->list() : std::vector<core::Character>{};
}

}  // namespace

// An id up to LARGEST_GAME_PLACE_ID is looked up as a station; a larger one needs its structure
// record, read with the pilot's client and the cache. Without a system the place is dropped before
// its name is looked at.
std::optional<domain::ResolvedPlace> resolve_place(const PlaceLookup& lookup, int64_t location_id) {
  // Zero and negative ids end here, so pilot_places can pass on a home id without testing it.
  if (location_id <= 0) return std::nullopt;
  std::optional<int64_t> system;
  if (location_id <= LARGEST_GAME_PLACE_ID) {
    system = station_system(location_id);
  } else if (auto record = read_structure_record(lookup.client, lookup.cache, location_id)) {
    system = domain::json_integer(*record, "solar_system_id");
  }
  if (!system) return std::nullopt;
  return domain::ResolvedPlace{location_display_name(lookup.client, lookup.cache, location_id, lookup.names),
                               location_id, *system};
}

std::string render_places_page() {
  const std::vector<core::Character> pilots = listed_pilots();
  // Goes into both the select and each row's forms, so a button uses the choice as it stood when
  // the page was drawn.
  const int64_t who = routes_fly_as();
  core::StaticCacheDb cache = core::open_static_cache();
  std::vector<domain::PilotPlaces> pilot_lists;
  // Where a pilot's home and clones would be listed, the reason they aren't.
  std::string unread;
  for (const core::Character& pilot : pilots) {
    PilotPlacesRead places = pilot_places(pilot, cache);
    if (!places) {
      unread += fmt::format(R"(<p class="bad">{}</p>)",
                            base::escape_html(fmt::format("Couldn't read {}'s clones: {}", pilot.name, places.error())));
    } else {
      pilot_lists.push_back(std::move(*places));
    }
  }
  std::vector<SavedPlace> places = domain::built_in_places(pilot_lists);
  std::vector<SavedPlace> saved = saved_places();
  places.insert(places.end(), saved.begin(), saved.end());

  const RouteContext context = route_context();
  std::string groups;
  for (const domain::PlaceGroup& group : domain::saved_place_groups(places)) {
    groups += fmt::format("<h3>{}</h3><table><tbody>", base::escape_html(group.name));
    for (const SavedPlace& place : group.places) groups += place_row(place, context, who);
    groups += "</tbody></table>";
  }
  std::string heat = context.from ? "Heat is from the online pilot's system, using ganks this app has recorded."
                                  : "Route heat appears once a pilot is online in the tracker.";
  // The tracker can't find a pilot while ESI is down, so no row has its jumps and safety.
  std::string unlocated;
  // Said only when ESI is down; with ESI up and no pilot online, the heat sentence alone explains
  // the missing notes.
  if (!context.from) {
    if (auto down = core::esi_down_sentence()) {
      unlocated = fmt::format(R"(<p class="bad">{}</p>)",
                              base::escape_html("Jumps and safety need your pilot's system: " + *down));
    }
  }
  // The adjacent literals form one format string, filled in order with the options, heat,
  // unlocated, groups and unread. The last three are markup whose text was escaped where they were
  // built, so they go in as they are.
  std::string body = fmt::format(
      R"(<form method="post" action="/routes/fly-as" class="inline"><label>Fly as <select name="who">{}</select></label> <button class="btn sm">Save</button></form>)"
      "\n"
      R"(<p class="muted small">Set destination replaces the route in that pilot's client; Add waypoint adds this place to the end of it. Home and Jump clones come from each pilot's clones (a structure you can't dock at isn't listed). If EVE has not granted routes yet, the button sends you to <a href="/access">EVE access</a>. {}</p>)"
      "\n"
      R"(<form method="post" action="/bookmarks/add"><input name="name" placeholder="Name" required> <input name="location_id" placeholder="Station or structure id" required> <input name="system_id" placeholder="System id" required> <button class="btn sm">Add place</button></form>)"
      "\n{}{}{}",
      fly_as_options(pilots, who), heat, unlocated, groups, unread);
  return simple_panel("Places", body);
}

}  // namespace brelvix::app
