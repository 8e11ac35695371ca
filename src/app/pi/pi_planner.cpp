/*
 * Assembles the planner from one scan result and the settings, as a single HTML string. An empty
 * plan label splits the work: without a plan there is only a box with the reason, the system
 * finder and the planet guide, and with one the remaining sections follow. The best move is worked
 * out first, because its net value also feeds the pilots' table further down. Sections are folding
 * panels built by one helper that inserts its arguments unescaped, so names from the result are
 * escaped before they reach it.
 */
#include "app/pi/pi_planner.hpp"

#include <algorithm>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

#include "app/industry/pilot_read_gaps.hpp"
#include "app/pi/pi_income.hpp"
#include "app/pi/pi_layout_cards.hpp"
#include "app/pi/pi_plan_tables.hpp"
#include "app/pi/pi_texts.hpp"
#include "base/format.hpp"
#include "base/unicode.hpp"
#include "domain/pi/pi_plan.hpp"
#include "domain/system_security.hpp"

namespace brelvix::app {
namespace {

using domain::ChainRow;
using domain::PiScanResult;
using domain::PiSettings;

// Shown in the finder when it has no rows, and in the box at the top when no plan could be
// suggested.
constexpr std::string_view NO_SYSTEM_PASSES =
    "No system passes the filters with a profitable chain for your pilots. Lower the minimum security or raise the "
    "jump limit in Settings.";

// The paragraph is already escaped, so it goes into the page as it is.
struct BestMove {
  std::string paragraph;
  // Stays 0 when no planet has a chain, which also brings the pilots' slot amounts to 0.
  double net = 0;
};

// Compares only the front chain of each planet, relying on the lists being ordered best first. The
// planet and the row are set together, so testing the row for null covers both.
BestMove best_move(const PiScanResult& result, const PiSettings& settings) {
  const domain::PiPlanPlanet* planet = nullptr;
  const ChainRow* row = nullptr;
  for (const domain::PiPlanPlanet& candidate : result.planets) {
    auto chains = result.planet_chains.find(candidate.planet_id);
    // Planets with no entry or an empty list are passed over, which keeps the front() calls below
    // valid.
    if (chains == result.planet_chains.end() || chains->second.empty()) continue;
    // Strictly better only: of equal nets the planet listed first stays.
    if (!row || domain::chain_net_value(chains->second.front()) > domain::chain_net_value(*row)) {
      planet = &candidate;
      row = &chains->second.front();
    }
  }
  BestMove move;
  std::string best;
  if (!row) {
    best = fmt::format("No profitable self-contained P2+ chain found in {}.", result.plan_label);
  } else {
    move.net = domain::chain_net_value(*row);
    // Monthly figures are the daily ones times 30: 100 units a day of 1.5 m³ each come to 4,500
    // m³. The chain's description has to be plain text here, because the whole sentence is escaped
    // further down.
    best = fmt::format(
        "{} ({}): make {} (P{}), about {} a day worth {} a day after export tax, hauling and {} fees. {} Restart "
        "the extractors every {} (remotely); export whenever you like: a month makes about {} m³ ({}).",
        planet->display_name, planet->planet_type, row->label, row->tier, base::format_grouped_number(row->units, 1),
        base::format_compact_number(move.net), result.hub_name, describe_pi_chain(*row, result),
        base::format_whole_count(settings.visit_days, "day"), base::format_grouped_number(row->units * 30 * row->volume, 0),
        base::format_compact_number(move.net * 30));
  }
  // A suggested plan puts its introduction in front of the sentence built above, including the one
  // that says no chain was found. The "near" part drops out when no home is known.
  if (result.auto_plan) {
    std::string near = result.home_name ? " near " + *result.home_name : std::string();
    best = fmt::format("Suggested: {} is the best system for your pilots{}. Plan here (System finder below) to keep "
                       "it, or pick another. {}",
                       result.plan_label, near, best);
  }
  // The only escape for the whole paragraph, made after all parts are joined. Markup added to any
  // part above would show up as text.
  move.paragraph = base::escape_html(best);
  return move;
}

// Heading, subtitle and body are inserted as HTML, so callers escape names first. The key goes
// into data-pi and should stay unique and unchanged, as it is what tells one folding section from
// another. An empty subtitle leaves out its span.
std::string section(std::string_view key, std::string_view heading, std::string_view sub, std::string_view body,
                    bool open = false) {
  std::string subtitle = sub.empty() ? std::string() : fmt::format("<span class=\"sub\">{}</span>", sub);
  return fmt::format("<section class=\"panel pi-sec\"><details data-pi=\"{}\"{}><summary><h2>{}</h2>{}</summary>{}"
                     "</details></section>",
                     key, open ? " open" : "", heading, subtitle, body);
}

// The result is HTML with the home's name already escaped. Without a home there is nothing to
// measure jumps from, so that case comes before the setting is looked at.
std::string finder_distance(const PiScanResult& result, const PiSettings& settings) {
  if (!result.home_name) return "anywhere (no industry home known yet, so no jump limit)";
  // A limit below 1 means no limit, not "the home system only".
  if (settings.max_jumps >= 1) {
    return fmt::format("within {} of {} (your industry home)", base::format_count(settings.max_jumps, "jump"),
                       base::escape_html(*result.home_name));
  }
  return "any distance from " + base::escape_html(*result.home_name);
}

// The styles match the legend in the finder's "Per head" column title: bold for a survey, green
// for a measured rate and plain for an estimate. Change them together.
std::string per_head_cell(const domain::PiSystemRow& row) {
  switch (row.head_source.kind) {
    case domain::HeadRateSource::Override: return "<b title=\"your survey\">" + pi_whole(row.per_head) + "</b>";
    case domain::HeadRateSource::Measured:
      return fmt::format("<b class=\"good\" title=\"measured from your {} ({}-day programs)\">{}</b>",
                         base::format_count(row.head_source.extractors, "extractor"), pi_one_decimal(row.head_source.days), pi_whole(row.per_head));
    default: return "<span title=\"estimate for its security\">" + pi_whole(row.per_head) + "</span>";
  }
}

// Each button is a small form of its own that posts a system and a mode: "set", "add" or "remove".
// The system's name must arrive escaped, since it lands inside an attribute, and the button is
// passed as markup.
std::string plan_form(std::string_view system, std::string_view mode, std::string_view button) {
  return fmt::format("<form method=\"post\" action=\"/pi/systems\" class=\"inline\"><input type=\"hidden\" "
                     "name=\"system\" value=\"{}\"><input type=\"hidden\" name=\"mode\" value=\"{}\">{}</form>",
                     system, mode, button);
}

// Builds one row of the finder. An empty plan_value means no listed system belongs to the plan, so
// there is nothing to compare with and the column shows a dash.
std::string finder_row(const domain::PiSystemRow& row, std::optional<double> plan_value,
                       const std::unordered_set<std::string>& planned) {
  std::string planets;
  for (const auto& [type, count] : row.planet_counts) {
    if (!planets.empty()) planets += " · ";
    planets += fmt::format("{} {}", count, type);
  }
  std::string haul = std::to_string(row.hub_jumps);
  // The courier's jumps and those the player flies stay separate figures: 7 and 2 are shown as "7
  // +2", not as 9.
  if (row.hub_ring > 0) {
    haul += fmt::format(" <span class=\"warnc small\" title=\"low/null jumps you fly yourself\">+{}</span>",
                        row.hub_ring);
  }
  std::string versus = "-";
  // A system of the plan is labelled as such before any comparison, otherwise the plan's best
  // system would be listed as +0 against itself.
  if (row.in_plan) {
    versus = "<span class=\"muted small\">your plan</span>";
  } else if (plan_value) {
    // The smaller value is subtracted from the larger and the sign is written by hand, so the
    // formatter gets no negative number. Against a plan of 100 million, a system worth 80 million
    // shows a minus sign and 20 million, and an equal one shows +0.
    versus = row.isk_per_day >= *plan_value
                 ? "<span class=\"good\">+" + base::format_compact_number(row.isk_per_day - *plan_value) + "</span>"
                 : "<span class=\"bad\">\u2212" + base::format_compact_number(*plan_value - row.isk_per_day) +
                       "</span>";
  }
  // Escaped once here, then used both as the cell's text and as the hidden field's value in the
  // forms.
  const std::string name = base::escape_html(row.name);
  // Either sign of being planned is enough: the row's own flag or its name in the set. The set
  // holds lowercased names, so the name has to be lowered the same way before the lookup. Planned
  // systems offer only Remove; the others offer Plan here and Add.
  std::string buttons =
      row.in_plan || planned.contains(base::utf8_lower(row.name))
          ? "<span class=\"muted small\">planned</span>" +
                plan_form(name, "remove", "<button class=\"btn sm\">Remove</button>")
          : plan_form(name, "set",
                      "<button class=\"btn sm primary\" title=\"Plan all your pilots here\">Plan here</button>") +
                " " + plan_form(name, "add", "<button class=\"btn sm\" title=\"Add to your PI systems\">Add</button>");
  return fmt::format(
      "<tr><td><b>{}</b></td><td class=\"num\">{}</td><td class=\"num\">{}</td><td class=\"small\">{}</td>"
      "<td class=\"num\">{}%</td><td class=\"num\">{}</td><td class=\"num\">{}</td><td class=\"num\">{}</td>"
      "<td class=\"num\"><b class=\"good\">{}</b></td><td class=\"num\">{}</td><td class=\"num\">{}</td><td>{}</td>"
      "</tr>",
      name, domain::shown_security_text(row.security),
      row.home_jumps ? std::to_string(*row.home_jumps) : std::string("-"), base::escape_html(planets),
      pi_one_decimal(row.tax_rate * 100), per_head_cell(row), haul, row.colonies,
      base::format_compact_number(row.isk_per_day), base::format_compact_number(row.isk_per_day * 30), versus,
      buttons);
}

// Builds the section on the plan's own systems: their terms in one paragraph, then the office-tax
// form with a row for each planet.
std::string pi_in_system(const PiScanResult& result, const PiSettings& settings) {
  std::vector<std::string> systems;
  for (const domain::PiPlanSystem& system : result.plan_systems) {
    systems.push_back(fmt::format("{} {}", system.name, domain::shown_security_text(system.security)));
  }
  std::string sub;
  for (const std::string& system : systems) sub += (sub.empty() ? "" : " · ") + system;
  // The names are joined as plain text and escaped in one go, since the subtitle is inserted as
  // HTML. What is appended after that is fixed wording and a count.
  sub = base::escape_html(sub) +
        fmt::format(" · {} · self-contained chains, P2 and up, one planet each",
                    base::format_count(static_cast<int64_t>(result.planets.size()), "planet"));
  // One customs level, the best among the pilots, is used in the terms of every system, so the
  // rates in this paragraph are those of the best-trained pilot.
  const uint32_t customs = domain::pi_best_customs_level(result.pilots);
  std::string terms;
  for (const domain::PiSystemRates& system : result.plan_terms) {
    terms += (terms.empty() ? "" : " ") + pi_terms_sentence(system, customs, result.hub_name);
  }
  // The trade fee is a fraction and is printed with two decimals, so 0.0345 reads 3.45%. The terms
  // are still plain text at this point and are escaped here.
  std::string body = fmt::format(
      "<p class=\"summary\"><span class=\"muted\">Layouts use a level-{} command center (your best Command Center "
      "Upgrades), one extractor control unit per raw resource, averaged over a {}-day extractor program. {} {} fees "
      "{:.2f}%. Prices never above the 30-day average.</span></p>",
      result.max_cc_level, pi_whole(settings.visit_days), base::escape_html(terms), base::escape_html(result.hub_name),
      result.trade_fee * 100);
  // The form has to enclose the whole table, because the rows carry the input fields that the
  // button below submits.
  body +=
      "<form method=\"post\" action=\"/pi/planet-tax\"><div class=\"scroll\"><table><thead><tr><th>Planet</th>"
      "<th>Type</th><th title=\"each planet has its own customs office; enter its owner's rate where it differs "
      "from the system's\">Office tax %</th><th>Best on its own</th><th class=\"num\">Units/day</th>"
      "<th class=\"num\">ISK/day</th><th>Next best</th></tr></thead><tbody>" +
      render_pi_office_tax_rows(result) +
      "</tbody></table></div><p class=\"summary\"><button class=\"btn sm primary\">Save office taxes and rescan"
      "</button> <span class=\"muted small\">Empty uses the system's rate (Settings). High-sec adds the 10% NPC tax "
      "on top.</span></p></form>";
  return section("pi-in-system", "PI in " + base::escape_html(result.plan_label), sub, body);
}

// The rows are rendered before the paragraph above them, since rendering them is what fills in the
// slot total printed there. The net passed in should be the one from the best move, so that both
// parts of the page value the same chain.
std::string your_pilots(const PiScanResult& result, double best_net) {
  PiPilotRows rows = render_pi_pilot_rows(result, best_net);
  std::string body = fmt::format(
      "<p class=\"summary\">Every planet slot on the best chain here: about <b class=\"good\">{}</b> a day. "
      "<span class=\"muted\">Pilots sharing one planet split its resources, so spread them over the {}."
      "</span></p><div class=\"scroll\"><table><thead><tr><th>Pilot</th><th class=\"num\" title=\"Command Center "
      "Upgrades: the highest command center level\">CC level</th><th class=\"num\">Colonies</th><th>Where</th>"
      "<th class=\"num\">If every slot ran the best chain</th></tr></thead><tbody>{}</tbody></table></div>",
      base::format_compact_number(rows.slot_total),
      base::format_count(static_cast<int64_t>(result.planets.size()), "planet"), rows.html);
  return section("your-pilots", "Your pilots",
                 "each can run 1 + Interplanetary Consolidation planets; several pilots can share a planet", body);
}

// The numbered placeholders let the escaped hub name appear in two column titles from a single
// argument. The titles must keep the order and number of the cells that render_pi_chain_rows
// writes.
std::string every_chain(const PiScanResult& result, const PiSettings& settings) {
  const std::string hub = base::escape_html(result.hub_name);
  std::string body = fmt::format(
      "<div class=\"scroll\"><table class=\"sortable\"><thead><tr><th>Planet type</th><th>Product</th>"
      "<th class=\"num\">Tier</th><th class=\"num\">Units/day</th><th class=\"num\">{0} price</th>"
      "<th class=\"num\">Sells for/day</th><th class=\"num\">Export tax/day</th><th class=\"num\">Hauling/day</th>"
      "<th class=\"num\">ISK/day</th><th class=\"num\">{0} sold/day</th><th>Layout</th></tr></thead><tbody>{1}"
      "</tbody></table></div>",
      hub, render_pi_chain_rows(result, settings));
  return section("every-chain-by-planet-type", "Every chain by planet type",
                 "all profitable self-contained P2+ products and the layout that fits", body);
}

}  // namespace

// Works with or without a plan, as both forms of the planner include it. With no systems to list,
// the explanation stays and a message takes the table's place.
std::string render_pi_system_finder(const PiScanResult& result, const PiSettings& settings) {
  std::string body =
      "<p class=\"summary\"><span class=\"muted\">Each system is valued the way the plan works: every pilot's "
      "colonies spread over its planets, best chain at their command center level, with that system's own terms: "
      "customs tax (high-sec offices add 10% NPC tax, less 1% per Customs Code Expertise level per pilot; set an "
      "office's real owner rate in Settings), extraction per head for its security (or your survey), and courier "
      "jumps from it to the trade hub. Resource density isn't visible to ESI: survey before you commit and enter "
      "the result in Settings.</span></p>";
  if (result.systems.empty()) {
    body += fmt::format("<p class=\"summary muted\">{}</p>", NO_SYSTEM_PASSES);
  } else {
    // Several listed systems can belong to the plan, and the highest value among them is the
    // yardstick: 80 and 95 million give 95. It stays empty when none is listed, which is different
    // from a plan worth 0.
    std::optional<double> plan_value;
    for (const domain::PiSystemRow& row : result.systems) {
      if (row.in_plan) plan_value = std::max(plan_value.value_or(row.isk_per_day), row.isk_per_day);
    }
    std::unordered_set<std::string> planned;
    // A suggested plan isn't the player's choice yet, so its systems stay out of the set and
    // aren't marked as planned on account of their name.
    if (!result.auto_plan) {
      for (const domain::PiPlanSystem& system : result.plan_systems) planned.insert(base::utf8_lower(system.name));
    }
    body +=
        "<div class=\"scroll\"><table class=\"sortable\"><thead><tr><th>System</th><th class=\"num\">Sec</th>"
        "<th class=\"num\">Jumps</th><th>Planets</th><th class=\"num\" title=\"export tax with your best Customs "
        "Code Expertise: owner's rate, plus 10% NPC tax in high-sec less 1% a level\">Tax</th><th class=\"num\" "
        "title=\"raw units per head an hour: measured from your extractors (green), your survey (bold), or the "
        "estimate for its security\">Per head</th><th class=\"num\" title=\"courier jumps through high-sec to the "
        "trade hub (+ low/null jumps you fly yourself)\">Haul</th><th class=\"num\">Colonies</th>"
        "<th class=\"num\">ISK/day</th><th class=\"num\">ISK/month</th><th class=\"num\" title=\"ISK a day against "
        "your planned system (system-wide office tax; per-planet rates apply in the plan)\">vs your plan</th><th>"
        "</th></tr></thead><tbody>";
    // The value and the set must be complete before the first row is drawn, because a row may come
    // ahead of the plan's own systems in the list.
    for (const domain::PiSystemRow& row : result.systems) body += finder_row(row, plan_value, planned);
    body += "</tbody></table></div>";
  }
  // The distance text already has its name escaped, and the rest is fixed wording and numbers, so
  // the subtitle can go to section() as it is.
  std::string sub = fmt::format("top systems for your pilots (and yours, always), security {}+ {}",
                                pi_one_decimal(settings.min_sec), finder_distance(result, settings));
  // The finder starts unfolded while the plan is only a suggestion, as that is when the player
  // still has a system to pick.
  return section("finder", "System finder", sub, body, result.auto_plan);
}

namespace {

// With no plan system every section but the finder and the guide would name nothing: the box
// says why there is none and which setting to change.
std::string render_pi_without_plan(const PiScanResult& result, const PiSettings& settings) {
  std::string why(NO_SYSTEM_PASSES);
  // The notes of systems the player named say why none of them makes a plan: they lead the box.
  std::span<const std::string> notes_above = result.notes;
  // For a suggested plan the general message stands and the notes remain in the panel above. For
  // systems the player named, the notes replace that message, and with no notes only the closing
  // advice is left.
  if (!result.auto_plan) {
    why.clear();
    for (const std::string& note : result.notes) why += note + " ";
    why += "Correct the PI systems in Settings, or leave them empty to have the best system suggested.";
    // The notes are now part of the box, so the panel gets an empty list; otherwise they would
    // appear twice.
    notes_above = {};
  }
  // The reason is still plain text, notes included, and is escaped here as a whole.
  return render_read_gaps_panel(result.unread, notes_above) + fmt::format("<div class=\"lp-best pi-top\"><span class=\"muted small\">Best move</span><p>{}</p></div>",
                     base::escape_html(why)) +
         render_pi_system_finder(result, settings) + render_pi_planet_guide(result);
}

}  // namespace

std::string render_pi_planner(const PiScanResult& result, const PiSettings& settings) {
  // An empty plan label is the sign that there is no plan. The sections below put the label in
  // their headings and text, so this return has to come before them.
  if (result.plan_label.empty()) return render_pi_without_plan(result, settings);
  // Worked out once and used twice: the paragraph goes into the box at the top and the net into
  // the pilots' table near the end.
  BestMove move = best_move(result, settings);
  // The order of the terms is the order on the page. The label is escaped here but the paragraph
  // isn't, as best_move has already done that. The planet guide may add nothing when no planet has
  // a chain.
  return render_read_gaps_panel(result.unread, result.notes) + fmt::format("<div class=\"lp-best pi-top\"><span class=\"muted small\">Best move in {}</span><p>{}</p>"
                     "</div>",
                     base::escape_html(result.plan_label), move.paragraph) +
         render_pi_system_finder(result, settings) + render_pi_planet_guide(result) +
         pi_in_system(result, settings) + render_pi_income(result) +
         section("how-to-lay-it-out", "How to lay it out",
                 "the best chain for each planet type here; not to scale, place it on the hotspots",
                 "<div class=\"pi-layouts\">" + render_pi_layout_cards(result, settings) + "</div>") +
         your_pilots(result, move.net) + every_chain(result, settings);
}

}  // namespace brelvix::app
