/*
 * Puts together the chain map page: the chain list on the left, the signatures of one focused
 * system on the right, and the scout connections below. The stored links are grouped into chains,
 * those not worth a place are dropped, and then the focus is settled, because the list, the right
 * panel and the Refresh link all depend on it. One `now` is used for the links, signatures and
 * times of a page, so its parts agree with each other.
 */
#include "app/chain/chain_map_page.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/chain/chain_list_view.hpp"
#include "app/chain/link_mass.hpp"
#include "app/chain/scout_connections.hpp"
#include "app/chain/system_panel.hpp"
#include "app/live/signature_store.hpp"
#include "app/live/wh_link_store.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "domain/chain/chain_text.hpp"

namespace brelvix::app {
namespace {

// Goes into the page as it stands, so an `&` or `<` added here has to be written as HTML.
constexpr std::string_view HELP_TEXT =
    "Entrances sit at the top. The chain grows downward. Click a system for its signatures, its statics, and a route "
    "to each trade hub. The bookmark *2 LS means jump that hole: 2 jumps left, and you come out in low-sec. The number "
    "counts down. A bookmark that starts with . is not the way out. WH gone keeps the k-space system and drops the "
    "wormhole. Remove drops the whole chain. Signatures stay. Copy puts a chain on the clipboard as text; paste one "
    "below to add it here.";

// A chain with links, the asked-for system's, or one of wormhole space or Pochven.
bool keeps_chain(const domain::WhChain& chain, const domain::StarMap* map, std::optional<int64_t> query_system) {
  // An unset `query_system` equals no root, so without a request only the links count here.
  if (!chain.links.empty() || query_system == chain.root) return true;
  // Without a map the root can't be judged, and a chain that has no links is dropped.
  const domain::StarSystem* root = map ? map->system(chain.root) : nullptr;
  return root && (domain::is_wormhole_system(*root) || root->wh_class == domain::POCHVEN_CLASS);
}

// The order of the chains, then of the systems in each, decides which piloted system is found
// first.
std::optional<int64_t> first_piloted_system(const std::vector<domain::WhChain>& chains, const PilotsBySystem& pilots) {
  for (const domain::WhChain& chain : chains) {
    for (const auto& [id, depth] : chain.systems) {
      if (pilots.contains(id)) return id;
    }
  }
  return std::nullopt;
}

std::string plural(size_t count, std::string_view word) {
  return fmt::format("{} {}{}", count, word, count == 1 ? "" : "s");
}

// Signatures are loaded only when there is a focus. The panel input points at the tallies, so they
// have to outlive the rendering.
std::string right_panel(const ChainSources& sources, std::optional<int64_t> focus, const domain::StarMap* map,
                        std::span<const domain::WhLink> links, double now, const LinkMassTallies& tallies) {
  if (!focus) {
    return "<section class=\"panel\"><header><h2>Signatures</h2></header><div class=\"scroll\"><p class=\"muted\">"
           "Select a system in the list.</p></div></section>";
  }
  SystemPanelInput input{*focus, domain::starmap_name_or_id(map, *focus),
                         load_system_signatures(sources.app_db, *focus, now), map, links, now, &tallies};
  std::string panel;
  render_system_panel(panel, input, sources);
  return panel;
}

}  // namespace

std::string render_chain_map_page(const ChainSources& sources, std::optional<int64_t> query_system) {
  // Ids start at 1, so `sys=0` or a negative number opens the page as if no system was asked for.
  if (query_system && *query_system < 1) query_system.reset();
  double now = base::unix_now();
  PilotsBySystem pilots = pilots_by_system(*sources.live);
  std::vector<domain::WhLink> links;
  for (auto& [key, link] : load_wh_links(sources.app_db, now)) links.push_back(std::move(link));
  (void)purge_stale_signatures(sources.app_db, now);

  std::vector<int64_t> preferred;
  for (const auto& [system, names] : pilots) preferred.push_back(system);
  // `map` is a bare pointer into this object, so the shared pointer has to stay alive until the
  // page is rendered.
  std::shared_ptr<const domain::StarMap> star_map = sources.star_map();
  const domain::StarMap* map = star_map.get();
  std::vector<domain::WhChain> chains;
  for (domain::WhChain& chain : domain::group_links_into_chains(links, now, preferred)) {
    if (keeps_chain(chain, map, query_system)) chains.push_back(std::move(chain));
  }

  std::optional<int64_t> focus = query_system;
  if (focus) {
    bool listed = std::ranges::any_of(chains, [&](const domain::WhChain& c) { return chain_contains_system(c, *focus); });
    // The asked-for system may be in none of the kept chains. A chain walked from it then goes to
    // the front, so the focused system is in the list as well as in the right panel.
    if (!listed) chains.insert(chains.begin(), domain::walk_wh_chain(*focus, links, now));
  } else {
    // Stays empty when no pilot is in a listed chain: the right panel then shows its hint, and
    // Refresh links to plain `/map`.
    focus = first_piloted_system(chains, pilots);
  }
  // Counted after the asked-for chain may have been added, so the heading matches the list. A
  // system that is in two chains counts twice.
  size_t system_count = 0;
  for (const domain::WhChain& chain : chains) system_count += chain.systems.size();

  LinkMassTallies tallies = link_mass_tallies(links, map, sources.app_db);
  if (!chains.empty()) (void)purge_stale_signatures(sources.app_db, now);
  // Asked once: the chain list and the Thera box both show it.
  const std::string unlocated = render_unlocated_pilots_note(*sources.live);
  // `map` may be null here; systems are then shown by id, and the page says so above the list.
  std::string list = unlocated + render_chain_list(chains, {now, {map, pilots, focus}});

  return fmt::format(
      "<div class=\"chain-page\"><section class=\"panel\"><header><h2>Chains</h2><span class=\"sub\">{} in {}</span>"
      "<a class=\"btn sm\" href=\"{}\">Refresh</a></header><div class=\"scroll\">{}{}<p class=\"muted small\">{}</p>"
      "<form method=\"post\" action=\"/map/import\" class=\"chain-import\"><textarea name=\"text\" rows=\"2\" "
      "placeholder=\"Paste a chain from Copy (Brelvix chain v1)\"></textarea> <button class=\"btn sm\">Import chain"
      "</button></form></div></section>{}</div>{}",
      plural(system_count, "system"), plural(chains.size(), "chain"),
      focus ? fmt::format("/map?sys={}", *focus) : std::string("/map"),
      map ? std::string() : "<p class=\"muted small\">The local starmap isn't loaded, so systems are shown by id.</p>",
      list, HELP_TEXT, right_panel(sources, focus, map, links, now, tallies), render_scout_connections(sources, unlocated));
}

// The form for the running program, with the process-wide sources; the other overload takes its
// sources from the caller.
std::string render_chain_map_page(std::optional<int64_t> query_system) {
  return render_chain_map_page(process_chain_sources(), query_system);
}

// A `sys` that is missing or not a number asks for no system. The pilot source goes unused, since
// pilots are taken from the live state.
std::string render_map_screen(const ScreenRequest& request, const PilotSource&) {
  return render_chain_map_page(base::parse_i64(query_value(request.query, "sys")));
}

}  // namespace brelvix::app
