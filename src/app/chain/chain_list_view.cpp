/*
 * Renders wormhole chains as HTML blocks with tools, a way out and a tree. A chain is first cut
 * into the parts that still hang together once its gone holes are left out, and each part gets its
 * own way out and tree. The tools belong to the whole chain and are worked out from it before the
 * cut. The star map may be null: the way out, the cut and the WH gone button then fall away, and
 * the tree keeps the root it was given.
 */
#include "app/chain/chain_list_view.hpp"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "base/format.hpp"
#include "domain/chain/chain_text.hpp"
#include "domain/chain/map_texts.hpp"
#include "domain/chain/way_out.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;

bool is_gone(const domain::WhLink& link) { return link.note == domain::NOTE_WH_GONE; }

// A system that the map doesn't know counts as no wormhole.
bool is_wormhole(const domain::StarMap& map, int64_t id) {
  const domain::StarSystem* system = map.system(id);
  return system && domain::is_wormhole_system(*system);
}

// Some kept link has a known k-space side and some has a wormhole side.
bool offers_wormhole_gone(const std::vector<domain::WhLink>& kept, const domain::StarMap& map) {
  auto any_side = [&](auto test) {
    return std::ranges::any_of(kept, [&](const domain::WhLink& link) { return test(link.a) || test(link.b); });
  };
  return any_side([&](int64_t id) { return domain::is_known_space(map, id); }) &&
         any_side([&](int64_t id) { return is_wormhole(map, id); });
}

// Needs at least one link, or both minima stay infinite and there is no age or time left to show.
// `render_chain_list` doesn't call it for a chain without links.
std::string tools_line(const domain::WhChain& chain, const ChainListContext& context) {
  double first_seen = std::numeric_limits<double>::infinity();
  double expires = std::numeric_limits<double>::infinity();
  bool any_end_of_life = false;
  for (const domain::WhLink& link : chain.links) {
    // The oldest link gives the chain its age and the first to expire gives its time left: links
    // with 3 and 11 hours to go make a chain with 3 hours left.
    first_seen = std::min(first_seen, link.first_seen);
    expires = std::min(expires, link.expires_at());
    any_end_of_life = any_end_of_life || link.eol_at.has_value();
  }
  double left = expires - context.now;
  // The class is chosen from the raw value, which is negative once a link has expired; the text
  // stops at zero.
  std::string_view word = domain::chain_time_left_class(left, any_end_of_life);
  std::string times = fmt::format("{}, {} left", domain::chain_age_text(context.now - first_seen),
                                  domain::duration_text(std::max(left, 0.0)));
  // Copy and the WH gone button work from the links without the gone ones, while the age and time
  // above count every link.
  std::vector<domain::WhLink> kept = domain::live_links_without_gone(chain.links);
  const domain::StarMap* map = context.chips.map;
  std::string copy = domain::export_chain_text(kept, [map](int64_t id) { return domain::starmap_name_or_id(map, id); });
  std::string gone_button;
  // Without a map k-space and wormhole sides can't be told apart, so the button isn't offered.
  if (map && offers_wormhole_gone(kept, *map)) {
    gone_button = "<button class=\"mini ghost\" name=\"action\" value=\"wh-gone\" data-confirm=\"Keep the k-space side "
                  "and drop the wormhole?\">WH gone</button> ";
  }
  // Both submit buttons share the name `action`, so the one pressed decides between `wh-gone` and
  // `delete`. A `system` of 0 means that nothing is focused.
  return fmt::format(
      "<p class=\"chain-tools\"><span class=\"{}\">{}</span> <button class=\"mini ghost\" type=\"button\" "
      "data-copy=\"{}\" title=\"Copy this chain as text: paste it into Import on another Brelvix\">Copy</button> "
      "<form method=\"post\" action=\"/map/chain\" class=\"inline\"><input type=\"hidden\" name=\"root\" value=\"{}\">"
      "<input type=\"hidden\" name=\"system\" value=\"{}\">{}<button class=\"mini ghost\" name=\"action\" "
      "value=\"delete\" data-confirm=\"Remove this chain?\">Remove</button></form></p>",
      word.empty() ? std::string("muted") : fmt::format("muted {}", word), escape_html(times), escape_html(copy),
      chain.root, context.chips.focus.value_or(0), gone_button);
}

// The live part of the chain without its gone holes, and each kept k-space side of a gone
// hole that no part holds as a part of its own.
std::vector<domain::WhChain> sub_chains(const domain::WhChain& chain, const domain::StarMap* map) {
  bool any_gone = std::ranges::any_of(chain.links, is_gone);
  if (!map || chain.links.empty() || !any_gone) return {chain};
  // Leaving out a gone hole can split a chain, so the rest is grouped anew. With A-B gone and B-C
  // live, B and C form one part, and A becomes a part of its own below if it is k-space.
  std::vector<domain::WhChain> parts =
      domain::group_links_into_chains(domain::live_links_without_gone(chain.links), 0, {});
  std::vector<int64_t> kept_sides;
  for (const domain::WhLink& link : chain.links) {
    if (!is_gone(link)) continue;
    for (int64_t side : {link.a, link.b}) {
      if (domain::is_known_space(*map, side)) kept_sides.push_back(side);
    }
  }
  // Two gone holes can share a k-space side. `unique` drops only neighbours that are equal, so the
  // sort has to come first.
  std::ranges::sort(kept_sides);
  kept_sides.erase(std::unique(kept_sides.begin(), kept_sides.end()), kept_sides.end());
  // Only the regrouped parts are searched, not the single systems that this loop adds; the sides
  // are distinct, so those can't match. `begin()` is taken afresh each time because `push_back`
  // may move the vector.
  size_t live_parts = parts.size();
  for (int64_t side : kept_sides) {
    bool held = std::any_of(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(live_parts),
                            [&](const domain::WhChain& part) { return domain::chain_contains_system(part, side); });
    if (!held) parts.push_back(domain::walk_wh_chain(side, {}, 0));
  }
  // Happens when every hole is gone and none has a k-space side. The whole chain is returned so
  // that it still gets a block, and its tools line with it.
  if (parts.empty()) return {chain};
  return parts;
}

// Picks the wormhole system to leave from: the focused one, else the first with a pilot, else the
// root, else the deepest. Each choice must be a wormhole, so a part made only of k-space gives
// none. The map must not be null; `way_out` checks that first.
std::optional<int64_t> way_out_start(const domain::WhChain& part, const ChainListContext& context) {
  const domain::StarMap& map = *context.chips.map;
  std::optional<int64_t> focus = context.chips.focus;
  if (focus && domain::chain_contains_system(part, *focus) && is_wormhole(map, *focus)) return focus;
  for (const auto& [id, depth] : part.systems) {
    if (context.chips.pilots.contains(id) && is_wormhole(map, id)) return id;
  }
  if (is_wormhole(map, part.root)) return part.root;
  std::optional<std::pair<int, int64_t>> deepest;
  for (const auto& [id, depth] : part.systems) {
    // With `>=` a tie goes to the later system: for depths 1, 2, 2 the last one wins.
    if (is_wormhole(map, id) && (!deepest || depth >= deepest->first)) deepest = {depth, id};
  }
  if (deepest) return deepest->second;
  return std::nullopt;
}

// A hop without a bookmark name has nothing to copy, so it is plain text with a hint, not a
// button.
std::string hop_html(const domain::ExitHop& hop) {
  std::string label = escape_html(domain::exit_hop_label(hop));
  if (hop.bookmark.empty()) {
    return "<span class=\"muted\" title=\"Paste this system's scanner and copy the bookmark\">" + label + "</span>";
  }
  return fmt::format("<button type=\"button\" class=\"mini\" data-copy=\"{}\" title=\"Copy this bookmark name\">{}</button>",
                     escape_html(hop.bookmark), label);
}

// Returns an empty string when there is no map or no wormhole to leave from. The sentence about a
// missing exit is for a part that has a start but no route.
std::string way_out(const domain::WhChain& part, const ChainListContext& context) {
  if (!context.chips.map) return {};
  std::optional<int64_t> start = way_out_start(part, context);
  if (!start) return {};
  std::optional<domain::ExitRoute> route = domain::chain_exit_routes(part, *start, *context.chips.map);
  if (!route) {
    return "<p class=\"way muted\">No exit mapped yet. Jump out to k-space and the way back is listed here.</p>";
  }
  std::string hops;
  for (const domain::ExitHop& hop : route->hops) {
    if (!hops.empty()) hops += " <span class=\"muted\">→</span> ";
    hops += hop_html(hop);
  }
  return fmt::format(
      "<p class=\"way\"><span class=\"muted\">Way out</span> {} <button type=\"button\" class=\"mini ghost\" "
      "data-copy=\"{}\" title=\"Copy the whole path\">Copy path</button></p>",
      hops, escape_html(domain::exit_path_text(*route)));
}

std::string tree(const domain::WhChain& part, const ChainListContext& context) {
  domain::WhChain rooted = context.chips.map ? domain::wh_chain_root(part, *context.chips.map) : part;
  // A part without links is a single system, such as a k-space side that `sub_chains` kept, so
  // there is no tree to build.
  if (rooted.links.empty()) {
    return fmt::format("<div class=\"branch\">{} <span class=\"muted\">hole gone</span></div>",
                       render_system_chip(part.root, context.chips));
  }
  std::vector<domain::ChainTreeRow> rows = domain::chain_tree_rows(rooted);
  size_t cursor = 0;
  std::string html;
  // Building starts at the first row and depth 0. The loop draws the top-level nodes, one after
  // another.
  for (const domain::ChainTreeNode& node : domain::build_chain_tree(rows, cursor, 0)) {
    html += render_chain_node(node, context.chips);
  }
  return html;
}

}  // namespace

std::string render_chain_list(std::span<const domain::WhChain> chains, const ChainListContext& context) {
  if (chains.empty()) {
    return "<p class=\"muted\">No wormhole chain yet. With the app open, jump a hole and it is added here.</p>";
  }
  std::string html = "<div class=\"whtree\">";
  for (const domain::WhChain& chain : chains) {
    std::string tools = chain.links.empty() ? std::string() : tools_line(chain, context);
    for (const domain::WhChain& part : sub_chains(chain, context.chips.map)) {
      // `exchange` leaves `tools` empty after the first part, so a chain cut into three shows its
      // tools line once, above the first.
      html += "<div class=\"one-chain\">" + std::exchange(tools, {}) + way_out(part, context) + "<div class=\"roots\">" +
              tree(part, context) + "</div></div>";
    }
  }
  return html + "</div>";
}

}  // namespace brelvix::app
