/*
 * Turns chain trees into nested HTML. A caller reads the pilots once from the live state and puts
 * them with the star map and the focused system into a ChipContext. That context goes unchanged
 * down the recursion, in which a node writes its own chip and then its children's branches. The
 * context refers to the pilots without owning them, so they must outlive the rendering.
 */
#include "app/chain/chain_tree_view.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/live/tracker.hpp"
#include "base/format.hpp"
#include "domain/chain/wh_link.hpp"
#include "domain/system_security.hpp"

namespace brelvix::app {
namespace {

// A label other than these three exact texts gets "wh", so the colours depend on the wording of
// system_class_label.
std::string_view band_of(std::string_view label) {
  if (label == "High-sec") return "hs";
  if (label == "Low-sec") return "ls";
  if (label == "Null-sec") return "ns";
  return "wh";
}

// The " bad" test comes first, so a hole that is both critical and at its end of life shows "
// bad". The leading space lets the suffix follow "branch" directly in the class attribute.
std::string_view branch_suffix(const std::optional<domain::WhLink>& link) {
  if (!link) return "";
  if (link->critical || link->note == domain::NOTE_PROBABLY_COLLAPSED) return " bad";
  if (link->eol_at || link->reduced) return " warn";
  return "";
}

}  // namespace

PilotsBySystem pilots_by_system(LiveStateHolder& live) {
  PilotsBySystem pilots;
  {
    // The names are copied inside this block and sorted after it, so the live state isn't held
    // during the sort.
    auto locked = live.lock();
    if (!locked.state) return pilots;
    for (const auto& [id, presence] : locked.state->presence) {
      if (presence.location) pilots[presence.location->system_id].push_back(presence.name);
    }
  }
  for (auto& [system, names] : pilots) std::ranges::sort(names);
  return pilots;
}

std::string render_unlocated_pilots_note(LiveStateHolder& live) {
  std::optional<std::string> reason = unlocated_pilots_reason(live);
  if (!reason) return {};
  return fmt::format(R"(<p class="bad">{}</p>)", base::escape_html("Couldn't read where your pilots are: " + *reason));
}

// Without a map, or for an id the map doesn't know, the chip still renders: the id stands in for
// the name, the small text stays a dash and the class is "wh".
std::string render_system_chip(int64_t system_id, const ChipContext& context) {
  const domain::StarSystem* system = context.map ? context.map->system(system_id) : nullptr;
  std::string label;
  std::string small = "—";
  if (system) {
    label = domain::system_class_label(*system);
    if (domain::is_wormhole_system(*system) || system->wh_class == domain::POCHVEN_CLASS) {
      small = label;
    } else {
      small = domain::shown_security_text(system->security);
    }
  }
  std::string pilots;
  if (auto found = context.pilots.find(system_id); found != context.pilots.end() && !found->second.empty()) {
    std::string names;
    for (const std::string& name : found->second) names += (names.empty() ? "" : " ") + name;
    pilots = "<i>" + base::escape_html(names) + "</i>";
  }
  return fmt::format("<a class=\"node {}{}\" href=\"/map?sys={}\" title=\"{}\"><b>{}</b><span>{}</span>{}</a>",
                     system ? band_of(label) : "wh", context.focus == system_id ? " on" : "", system_id,
                     base::escape_html(label),
                     base::escape_html(system ? system->name : std::to_string(system_id)), base::escape_html(small),
                     pilots);
}

std::string render_chain_node(const domain::ChainTreeNode& node, const ChipContext& context) {
  std::string html = fmt::format("<div class=\"branch{}\">{} ", branch_suffix(node.link),
                                 render_system_chip(node.system, context));
  if (!node.children.empty()) {
    html += "<div class=\"kids\">";
    for (const domain::ChainTreeNode& child : node.children) html += render_chain_node(child, context);
    html += "</div>";
  }
  return html + "</div>";
}

}  // namespace brelvix::app
