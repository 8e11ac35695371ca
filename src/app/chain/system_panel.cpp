/*
 * Puts together the panel for one system by appending HTML to the caller's string. The way out and
 * the pilot's ship are worked out first, because several sections share them: the exit feeds the
 * way-out section and the table's bookmark, the ship feeds the way-out section and the hub routes.
 * Each section then returns its own piece, empty when it has nothing to say. The boxes for
 * residents and d-scans write sections of their own after the panel is closed.
 */
#include "app/chain/system_panel.hpp"

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include <fmt/format.h>

#include "app/chain/dscan_section.hpp"
#include "app/chain/gas_chips.hpp"
#include "app/chain/panel_way_out.hpp"
#include "app/chain/signature_table.hpp"
#include "app/chain/wh_statics_table.hpp"
#include "app/chain/who_lives_here.hpp"
#include "base/format.hpp"
#include "core/esi/client_builders.hpp"
#include "domain/chain/chain_text.hpp"
#include "domain/chain/hub_routes.hpp"
#include "domain/chain/wh_statics.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;

// Used only to rank pilots in panel_ship: one in this type comes after those in other ships.
constexpr int64_t CAPSULE_TYPE_ID = 670;

// Fills in as much as is known. Without the star map everything stays empty; with a chain but no
// hops, chain and route are set while signature and bookmark stay empty, which the signature table
// takes as no exit hole.
PanelExit find_exit(const SystemPanelInput& input) {
  PanelExit exit;
  if (!input.map) return exit;
  for (domain::WhChain& chain : domain::group_links_into_chains(input.links, input.now, {})) {
    if (!domain::chain_contains_system(chain, input.system_id)) continue;
    // The route is computed before the chain is moved into the result, since the move leaves the
    // loop's chain unusable. The break follows because the first chain holding the system is the
    // one wanted.
    exit.route = domain::chain_exit_routes(chain, input.system_id, *input.map);
    exit.chain = std::move(chain);
    break;
  }
  if (!exit.route || exit.route->hops.empty()) return exit;
  const domain::ExitHop& first = exit.route->hops.front();
  exit.bookmark = first.bookmark;
  if (const domain::WhLink* link = find_live_link(input.links, first.from, first.to)) {
    // A link stores one signature for each end, so the one on this system's side is taken. It may
    // be empty when the hole isn't tied yet; the bookmark is kept all the same.
    exit.signature = link->a == input.system_id ? link->sig_a : link->sig_b;
  }
  return exit;
}

// Gives nothing when no pilot is here, or when the ship's record or its name can't be had. The
// hole checks then run without a ship.
std::optional<PanelShip> panel_ship(int64_t system_id, LiveStateHolder& live) {
  // Types and names are copied out so that the lock on the live state ends with the inner block.
  // The ESI lookup below can be slow and must not run while it is held.
  std::vector<std::pair<int64_t, std::string>> pilots;
  {
    auto locked = live.lock();
    if (!locked.state) return std::nullopt;
    for (const auto& [id, presence] : locked.state->presence) {
      // A ship type of 0 means no ship is known, and there would be nothing to look up.
      if (presence.location && presence.location->system_id == system_id && presence.location->ship_type_id != 0) {
        pilots.emplace_back(presence.location->ship_type_id, presence.name);
      }
    }
  }
  if (pilots.empty()) return std::nullopt;
  // A pilot in a capsule judges a hole only when nobody here has a ship.
  auto chosen = std::ranges::min_element(pilots, {}, [](const auto& pilot) {
    // False sorts before true, so other ships go first and names break the tie. With Ann in a
    // capsule and Bob in a frigate, (false, Bob) is less than (true, Ann) and Bob is chosen; with
    // both in capsules it is Ann.
    return std::tuple(pilot.first == CAPSULE_TYPE_ID, std::string_view(pilot.second));
  });
  auto client = core::esi_client_public();
  if (!client) return std::nullopt;
  auto record = core::static_get_or_fetch(core::open_static_cache(), *client, esi_type_path(chosen->first));
  if (!record) return std::nullopt;
  const std::string* ship = domain::json_text(*record, "name");
  if (!ship) return std::nullopt;
  return PanelShip{chosen->second, *ship, esi_type_mass(*record)};
}

std::string facts_line(const SystemPanelInput& input) {
  const domain::StarSystem* system = input.map ? input.map->system(input.system_id) : nullptr;
  // This check also guards the use of *input.map below, as a null map leaves system null.
  if (!system || !domain::is_wormhole_system(*system)) return {};
  // The statics row is null for a system the table doesn't list and is passed on as it is.
  return "<p class=\"facts\">" +
         escape_html(domain::wh_facts_text(*system, wh_statics_for(input.system_id), *input.map)) + "</p>";
}

// Counts rows without a group, leaving out those marked missing, since the last full paste no
// longer had them.
std::string unscanned_line(std::span<const domain::Signature> signatures) {
  auto unscanned = std::ranges::count_if(
      signatures, [](const domain::Signature& signature) { return signature.grp.empty() && !signature.missing; });
  if (unscanned == 0) return {};
  if (unscanned == 1) return "<p class=\"muted small\">1 signature still unscanned</p>";
  return fmt::format("<p class=\"muted small\">{} signatures still unscanned</p>", unscanned);
}

std::string route_row(const domain::HubRoute& route, const domain::StarMap& map) {
  // With no wormhole jumps the route starts by gates from this very system, so there is no exit to
  // name.
  std::string via = route.wormhole_jumps > 0 ? escape_html(domain::starmap_name_or_id(&map, route.exit)) : "here";
  std::string hazard = route.hazard.empty() ? std::string()
                                            : "<span class=\"muted\">" + escape_html(route.hazard) + "</span> ";
  // The form sends the hub's station as the destination when one is known, else its system. A
  // hazard comes before the button and brings its own trailing space.
  return fmt::format(
      "<tr><td>{}</td><td>{}</td><td class=\"num\">{}</td><td class=\"num\">{}</td><td>{}<form method=\"post\" "
      "action=\"/bookmarks/go\" class=\"inline\"><input type=\"hidden\" name=\"location_id\" value=\"{}\">"
      "<input type=\"hidden\" name=\"mode\" value=\"destination\"><button class=\"btn sm\">Set destination</button>"
      "</form></td></tr>",
      escape_html(route.name), via, route.wormhole_jumps, route.gate_jumps, hazard,
      route.station > 0 ? route.station : route.system);
}

std::string hub_routes(const SystemPanelInput& input, const std::optional<PanelShip>& ship) {
  if (!input.map) return {};
  const domain::StarMap& map = *input.map;
  // The chain is walked again from this system, so the routes don't depend on what find_exit
  // found.
  domain::WhChain walk = domain::walk_wh_chain(input.system_id, input.links, input.now);
  bool has_exit = std::ranges::any_of(walk.systems, [&](const auto& system) {
    return domain::is_known_space(map, system.first);
  });
  // Kept apart from the empty result further down: here the chain reaches no known space at all,
  // there it does but no hub can be routed to.
  if (!has_exit) return "<p class=\"routes muted\">No k-space exit on this chain yet.</p>";
  // Only links with a known jump mass get an entry, so a link without one is absent and not listed
  // with a limit of 0.
  std::unordered_map<domain::LinkKey, double, domain::LinkKeyHash> jump_limits;
  if (input.tallies) {
    for (const auto& [key, tally] : *input.tallies) {
      if (tally.jump_mass) jump_limits[key] = *tally.jump_mass;
    }
  }
  // PanelShip holds 0 for an unknown mass. It is left unset here, or it would count as a ship that
  // weighs nothing.
  std::optional<double> ship_mass;
  if (ship && ship->mass > 0) ship_mass = ship->mass;
  std::vector<domain::HubRoute> routes = domain::chain_route_hazards(walk, input.system_id, map,
                                                                     domain::CHAIN_ROUTE_HUBS, ship_mass, jump_limits);
  if (routes.empty()) return "<p class=\"routes muted\">No route to a hub from this chain.</p>";
  std::string rows;
  for (const domain::HubRoute& route : routes) rows += route_row(route, map);
  return "<table class=\"routes\"><thead><tr><th>To</th><th>Via</th><th>Holes</th><th>Gates</th><th></th></tr>"
         "</thead><tbody>" +
         rows +
         "</tbody></table><p class=\"muted small\">A clean path skips end of life, critical, collapsed, and a hole the "
         "ship in this system cannot take. Jump the chain yourself. Set destination is the main character's client, so "
         "the gates are ready after you come out.</p>";
}

std::string remove_missing_form(const SystemPanelInput& input) {
  // The button shows only if at least one row is missing; with no signatures stored, none_of is
  // true and it is left out too.
  if (std::ranges::none_of(input.signatures, &domain::Signature::missing)) return {};
  return fmt::format(
      "<form method=\"post\" action=\"/map/sigs\" class=\"inline\"><input type=\"hidden\" name=\"system\" value=\"{}\">"
      "<input type=\"hidden\" name=\"action\" value=\"remove_missing\"><button class=\"btn sm\" title=\"Forget the "
      "signatures your last full paste didn't include\">Remove missing</button></form>",
      input.system_id);
}

// Posts to the same address as the code and remove forms but sends no action field, only the
// system and the pasted text.
std::string paste_form(int64_t system_id) {
  return fmt::format(
      "<form method=\"post\" action=\"/map/sigs\" class=\"body\"><input type=\"hidden\" name=\"system\" value=\"{}\">"
      "<textarea name=\"text\" rows=\"18\" placeholder=\"Paste the probe scanner for this system\"></textarea>"
      "<button class=\"btn sm\">Save signatures</button></form><p class=\"muted small\">Copy *1 LS onto the hole named "
      "next to it. Warp to that bookmark and jump. The number counts down until you are out. A name that starts with . "
      "is a different hole. A full paste marks rows it left out. A coded wormhole that a full paste drops is marked "
      "probably collapsed.</p>",
      system_id);
}

}  // namespace

// The result points into the caller's links, so it holds only as long as they do. Comparing keys
// and not ends makes the order of the two systems irrelevant.
const domain::WhLink* find_live_link(std::span<const domain::WhLink> links, int64_t one, int64_t other) {
  domain::LinkKey key = domain::link_key(one, other);
  auto found = std::ranges::find_if(links, [&](const domain::WhLink& link) { return link.key() == key; });
  return found == links.end() ? nullptr : &*found;
}

void render_system_panel(std::string& out, const SystemPanelInput& input, const ChainSources& sources) {
  // The live source must be set, as it is dereferenced on the next line.
  PanelExit exit = find_exit(input);
  std::optional<PanelShip> ship = panel_ship(input.system_id, *sources.live);
  domain::GasChips gas_chips = gas_site_chips(input.signatures, sources.app_db);
  out += fmt::format("<section class=\"panel\"><header><h2>Signatures</h2><span class=\"sub\">{}</span></header>"
                     "<div class=\"scroll\">",
                     escape_html(input.display_name));
  out += facts_line(input);
  out += unscanned_line(input.signatures);
  out += render_panel_way_out(input, exit, ship);
  out += hub_routes(input, ship);
  out += render_signature_table(input, exit, gas_chips);
  out += remove_missing_form(input);
  out += paste_form(input.system_id);
  out += "</div></section>";
  render_who_lives_here(out, input.system_id, input.map);
  render_dscan_section(out, input.system_id, sources.app_db);
}

}  // namespace brelvix::app
