/*
 * Builds the HTML that tells a pilot which hole leads out of the open system. render_panel_way_out
 * picks the outcome from the exit it is given: the first hop of a route, the k-space hint, or an
 * empty string. For a hop, first_hop_line looks up the live link and its mass tally, and the small
 * helpers turn those into badges, a mass figure and a form. Nothing is saved here, since the
 * buttons post to /map/link. Pilot, ship, bookmark and system names are escaped before they enter
 * the markup.
 */
#include "app/chain/panel_way_out.hpp"

#include <fmt/format.h>

#include "base/format.hpp"
#include "domain/chain/chain_text.hpp"
#include "domain/chain/chain_tree.hpp"
#include "domain/chain/map_texts.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;

// Rounds to whole millions of kilograms, so 300,000,000 kg becomes 300M. Callers add the "kg"
// after it.
std::string megagrams(double kilograms) { return base::format_grouped_number(kilograms / 1e6, 0) + "M"; }

std::string badges(const domain::WhLink& link) {
  std::string html;
  // Critical hides reduced, so a link with both flags shows one mass badge. The collapse note is
  // tested apart from them and can stand beside either.
  if (link.critical) {
    html += " <span class=\"badge bad\">critical</span>";
  } else if (link.reduced) {
    html += " <span class=\"badge warn\">reduced</span>";
  }
  if (link.note == domain::NOTE_PROBABLY_COLLAPSED) html += " <span class=\"badge bad\">probably collapsed</span>";
  return html;
}

// Chooses the wording by what is known: only a jump count when neither hull mass nor the hole's
// total is, the mass alone when the total is missing, and otherwise mass against total. A total of
// zero counts as unknown.
std::string mass_span(const domain::LinkMassTally& tally) {
  bool total_known = tally.total_mass && *tally.total_mass > 0;
  if (tally.mass_through <= 0 && !total_known) {
    return fmt::format(" <span class=\"muted\" title=\"Hull mass isn't loaded yet\">{} jump(s)</span>",
                       tally.ship_count);
  }
  std::string passed = megagrams(tally.mass_through);
  if (!total_known) {
    return fmt::format(" <span class=\"muted\" title=\"{} jump(s). Type the hole's code to see its total mass\">{} kg</span>",
                       tally.ship_count, passed);
  }
  double total = *tally.total_mass;
  std::string_view css;
  // The larger share is tested first. With a total of 2,000,000,000 kg, 1,800,000,000 kg through
  // is marked bad, 1,000,000,000 kg is marked warn, and less than that gets no class.
  if (tally.mass_through >= 0.9 * total) {
    css = "badge bad";
  } else if (tally.mass_through >= 0.5 * total) {
    css = "badge warn";
  }
  std::string title = fmt::format("{} jump(s) by your ships, hull mass only. Holes vary by 10%. Max ship: {} kg.",
                                  tally.ship_count, tally.jump_mass ? megagrams(*tally.jump_mass) : "—");
  return fmt::format(" <span{} title=\"{}\">{} / {} kg</span>",
                     css.empty() ? std::string() : fmt::format(" class=\"{}\"", css), escape_html(title), passed,
                     megagrams(total));
}

std::string fit_badge(const PanelShip& ship, double jump_mass) {
  // A mass of zero or less means unknown, so no verdict is given. A ship exactly at the limit
  // fits.
  if (jump_mass <= 0 || ship.mass <= 0) return {};
  if (ship.mass <= jump_mass) {
    return fmt::format(" <span class=\"badge good\">{}'s {} fits</span>", escape_html(ship.pilot), escape_html(ship.ship));
  }
  return fmt::format(" <span class=\"badge bad\">{}'s {} is over this hole (max {})</span>", escape_html(ship.pilot),
                     escape_html(ship.ship), megagrams(jump_mass));
}

// The arguments go into the markup unescaped, so pass only fixed text, as the callers here do.
std::string action_button(std::string_view value, std::string_view label, std::string_view css = "mini ghost",
                          std::string_view title = "") {
  std::string title_attribute = title.empty() ? std::string() : fmt::format(" title=\"{}\"", title);
  return fmt::format("<button class=\"{}\" name=\"action\" value=\"{}\"{}>{}</button>", css, value, title_attribute,
                     label);
}

// The button for the link's present state drops the "ghost" style, and "Fresh" is offered only
// when there is a critical or reduced mark to undo. Critical is tested first, in line with badges.
std::string mass_buttons(const domain::WhLink& link) {
  constexpr std::string_view CRIT_TITLE = "Show Info: critically disrupted";
  constexpr std::string_view REDUCED_TITLE = "Show Info: stability reduced";
  if (link.critical) {
    return action_button("crit", "Crit", "mini", CRIT_TITLE) + action_button("reduced", "Reduced") +
           action_button("fresh", "Fresh");
  }
  if (link.reduced) {
    return action_button("crit", "Crit") + action_button("reduced", "Reduced", "mini", REDUCED_TITLE) +
           action_button("fresh", "Fresh");
  }
  return action_button("crit", "Crit", "mini ghost", CRIT_TITLE) +
         action_button("reduced", "Reduced", "mini ghost", REDUCED_TITLE);
}

// All buttons share the name "action", so the one pressed decides what is submitted. The pair a
// and b identifies the link, while "system" is the system the map opens on afterwards.
std::string link_form(const domain::WhLink& link, int64_t system_id) {
  std::string confirm = link.kind == "unconfirmed" ? action_button("confirm", "Confirm") : std::string();
  return fmt::format(
      "<form method=\"post\" action=\"/map/link\" class=\"inline\"><input type=\"hidden\" name=\"a\" value=\"{}\">"
      "<input type=\"hidden\" name=\"b\" value=\"{}\"><input type=\"hidden\" name=\"system\" value=\"{}\">{}{}{}"
      "<button class=\"mini ghost\" name=\"action\" value=\"delete\" data-confirm=\"Delete this link?\">Delete</button>"
      "</form>",
      link.a, link.b, system_id, confirm, action_button("eol", "EOL"), mass_buttons(link));
}

std::string first_hop_line(const SystemPanelInput& input, const domain::ExitHop& hop,
                           const std::optional<PanelShip>& ship) {
  std::string destination = escape_html(domain::starmap_name_or_id(input.map, hop.to));
  const domain::WhLink* link = find_live_link(input.links, hop.from, hop.to);
  std::string hours = "—";
  std::string_view css;
  std::string extras;
  // Without a live link the bookmark is still shown, with a dash for the hours and no badges or
  // form, because the form needs a link to act on.
  if (link) {
    domain::HoursLeft left = domain::link_hours_left(*link, input.now);
    hours = left.text;
    css = left.css;
    extras = badges(*link);
    const domain::LinkMassTally* tally = nullptr;
    if (input.tallies) {
      auto found = input.tallies->find(link->key());
      if (found != input.tallies->end()) tally = &found->second;
    }
    if (tally && tally->ship_count > 0) extras += mass_span(*tally);
    // The fit needs only the hole's jump mass, so it can appear before any ship has jumped, when
    // the mass span is left out.
    if (ship && tally && tally->jump_mass) extras += fit_badge(*ship, *tally->jump_mass);
    extras += " " + link_form(*link, input.system_id);
  }
  std::string bookmark = escape_html(hop.bookmark);
  return fmt::format(
      "<p class=\"home\">Out <button type=\"button\" class=\"mini\" data-copy=\"{}\" title=\"Copy this onto the hole to "
      "{}\">{}</button> <span class=\"muted\">hole to {}</span> <span{}>{}</span>{}</p><p class=\"muted small\">Copy "
      "that name onto the hole to {}. Warp to the * bookmark and jump. The number is how many jumps are left.</p>",
      bookmark, destination, bookmark, destination, css.empty() ? std::string() : fmt::format(" class=\"{}\"", css),
      hours, extras, destination);
}

// Reached through no link: the root of its tree.
bool is_tree_root(const domain::WhChain& chain, const domain::StarMap& map, int64_t system_id) {
  for (const domain::ChainTreeRow& row : domain::chain_tree_rows(domain::wh_chain_root(chain, map))) {
    // The first row for the system settles the answer. A system that is not in the tree falls
    // through to false.
    if (row.system == system_id) return !row.link;
  }
  return false;
}

}  // namespace

std::string render_panel_way_out(const SystemPanelInput& input, const PanelExit& exit,
                                 const std::optional<PanelShip>& ship) {
  if (!input.map || !exit.chain) return {};
  // A route without hops gives an empty string. This test also protects the front() call, which
  // needs at least one hop.
  if (exit.route) return exit.route->hops.empty() ? std::string() : first_hop_line(input, exit.route->hops.front(), ship);
  if (!is_tree_root(*exit.chain, *input.map, input.system_id)) return {};
  return "<p class=\"home\">Out. This is k-space. Bookmark holes here with the <b>.</b> name.</p>";
}

}  // namespace brelvix::app
