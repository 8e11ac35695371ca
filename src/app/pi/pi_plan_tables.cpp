/*
 * Turns one scan result into the plan's table rows, the planet guide and the sentences that
 * describe a chain or a system's terms. Each public function takes the result as const and returns
 * a new string, or in the pilots' case a string with a running total, so the calls need no order
 * among themselves. Planets, systems and pilots refer to one another by their position in the
 * result's vectors, while chains are looked up by planet id. Some helpers return plain text and
 * others finished HTML, so whoever joins the pieces has to escape the plain ones exactly once.
 */
#include "app/pi/pi_plan_tables.hpp"

#include <algorithm>
#include <map>
#include <vector>

#include <fmt/format.h>

#include "app/pi/pi_chain_diagram.hpp"
#include "app/pi/pi_layout_cards.hpp"
#include "app/pi/pi_templates.hpp"
#include "app/pi/pi_texts.hpp"
#include "base/format.hpp"
#include "base/unicode.hpp"
#include "core/build_settings.hpp"
#include "domain/pi/colony_template.hpp"
#include "domain/pi/pi_plan.hpp"
#include "domain/system_security.hpp"

namespace brelvix::app {
namespace {

using domain::ChainRow;
using domain::PiScanResult;

// Tax rates are fractions here and become percentages only when printed. The sentence in
// pi_terms_sentence spells this one out as "10%", so the two have to change together.
constexpr double HIGHSEC_NPC_TAX = 0.1;
constexpr double NPC_TAX_OFF_PER_LEVEL = 0.01;
constexpr uint32_t TOP_SKILL_LEVEL = 5;
// Counts the runners-up after the best chain, so a row names at most four chains in total.
constexpr size_t NEXT_BEST_SHOWN = 3;

// Returns HTML with the label already escaped; callers insert it as it is, since a second escape
// would show the span tag as text.
std::string tier_label(const ChainRow& row) {
  return fmt::format("{} <span class=\"muted small\">P{}</span>", base::escape_html(row.label), row.tier);
}

// A planet that is absent and one with an empty list both give nullptr, so a caller that gets a
// pointer may call front() on it. The pointer refers into the result and lives only as long as
// that does.
const std::vector<ChainRow>* chains_of(const PiScanResult& result, int64_t planet_id) {
  auto found = result.planet_chains.find(planet_id);
  return found == result.planet_chains.end() || found->second.empty() ? nullptr : &found->second;
}

// The planet type alone is enough while the plan has one system. With two or more, the same type
// can come up once per system, so the system's name goes in front. The text is plain and the
// caller escapes it.
std::string chains_label(const PiScanResult& result, size_t plan_system, std::string_view planet_type) {
  if (result.plan_terms.size() >= 2 && plan_system < result.plan_terms.size()) {
    return fmt::format("{} {}", result.plan_terms[plan_system].name, planet_type);
  }
  return std::string(planet_type);
}

// The pilots and head counts of each template planted on the planet, by template name.
std::map<std::string, PiTemplateNote> planet_templates(const PiScanResult& result, size_t planet_index) {
  // Allocations name planets and pilots by index, so planet_index must be a position in
  // result.planets, not a planet id.
  std::map<std::string, PiTemplateNote> notes;
  const domain::PiPlanPlanet& planet = result.planets[planet_index];
  for (const domain::PiAllocation& allocation : result.allocations) {
    if (allocation.planet != planet_index) continue;
    const domain::PiPilot& pilot = result.pilots[allocation.pilot];
    std::string name = domain::pi_template_name(planet.display_name, planet.planet_type, allocation.row.label,
                                                pilot.command_center_level);
    // Pilots whose colonies get the same template name share one entry. The heads are written by
    // the first such allocation only, and later ones just add their pilot's name.
    auto [entry, created] = notes.try_emplace(std::move(name));
    if (created) {
      std::vector<std::string> heads;
      // Joins the heads in the plan's extractor order, as in "5 A + 4 B" for two resources with
      // five and four heads.
      for (auto [type_id, count] : allocation.row.plan.extractors) {
        heads.push_back(fmt::format("{} {}", count, pi_type_label(result, type_id)));
      }
      entry->second.heads = pi_joined(heads, " + ");
    }
    entry->second.pilots.push_back(pilot.name);
  }
  return notes;
}

std::string templates_note(const PiScanResult& result) {
  // An error hides the other two messages, and a suggested plan hides the list of written
  // templates. The leading space in each text separates it from the sentence it is appended to.
  if (!result.template_error.empty()) {
    return " <b class=\"warn\">" + base::escape_html("Couldn't write templates: " + result.template_error) + "</b>";
  }
  if (result.auto_plan) return " <b>Templates are written once you pick your PI systems (Plan here or Add).</b>";
  if (!result.templates_written.empty()) {
    return " <b>" + base::escape_html("Written by the last scan: " + pi_joined(result.templates_written, ", ") + ".") +
           "</b>";
  }
  return "";
}

// Returns HTML. A colony that matches a named plan shows that name in bold; otherwise its planet
// type stands in, with a capital first letter.
std::string colony_label(const domain::PiColony& colony) {
  std::string bracket = fmt::format(" (L{}, {})", colony.upgrade_level, base::format_count(colony.num_pins, "pin"));
  if (!colony.plan_name.empty()) return "<b>" + base::escape_html(colony.plan_name) + "</b>" + bracket;
  return base::escape_html(base::utf8_upper_first(colony.planet_type) + bracket);
}

// Gives the origin of the per-head figure as plain text for pi_terms_sentence. The extractor count
// and the days are read for a measured rate only.
std::string source_text(const domain::HeadRateSource& source) {
  switch (source.kind) {
    case domain::HeadRateSource::Override: return "your survey";
    case domain::HeadRateSource::Measured:
      return fmt::format("measured from your {} here, {}-day programs", base::format_count(source.extractors, "extractor"),
                         pi_one_decimal(source.days));
    // Any kind other than the two above is described as an estimate, so a new kind needs its own
    // case to be worded differently.
    default: return "estimate for its security; set your survey in Settings";
  }
}

}  // namespace

// Returns plain text, because the planner puts it inside a longer sentence that is escaped as a
// whole. Escaping here would do it twice.
std::string describe_pi_chain(const ChainRow& row, const PiScanResult& result) {
  std::vector<std::string> extractors;
  for (auto [type_id, heads] : row.plan.extractors) {
    extractors.push_back(describe_extractor_heads(result, type_id, heads));
  }
  std::vector<std::string> factories;
  for (auto [schematic_id, count] : row.plan.factories) {
    // A schematic without a recipe keeps its count and gets a blank name, so the lookup doesn't
    // read past the end of the map.
    auto recipe = result.recipes.find(schematic_id);
    factories.push_back(fmt::format("{} × {}", count, recipe == result.recipes.end() ? "" : recipe->second.name));
  }
  return fmt::format("Extractors: {}. Factories: {}. Plus 1 launchpad.", pi_joined(extractors, ", "),
                     pi_joined(factories, ", "));
}

std::string render_pi_planet_guide(const PiScanResult& result) {
  std::string rows;
  for (size_t i = 0; i < result.planets.size(); ++i) {
    const domain::PiPlanPlanet& planet = result.planets[i];
    const std::vector<ChainRow>* chains = chains_of(result, planet.planet_id);
    if (!chains) continue;
    // The front of the list is taken as the planet's best chain, here and in the office-tax rows,
    // so both rely on the lists being ordered best first.
    const ChainRow& best = chains->front();
    // The order matters: the first extractor of the plan is also what the "Extra head on" column
    // names, in line with the guide's text about head counts that differ by one.
    std::vector<std::string> resources;
    for (auto [type_id, heads] : best.plan.extractors) resources.push_back(pi_type_label(result, type_id));
    std::map<std::string, PiTemplateNote> notes = planet_templates(result, i);
    std::string pilots = notes.empty() ? "<span class=\"muted\">nobody planned here</span>"
                                       : pi_joined(render_pi_template_lines(notes), "<br>");
    // The tier label and the pilots' lines go in as ready HTML; the planet's name, its type and
    // the resources are plain and are escaped here.
    rows += fmt::format("<tr><td><b>{}</b></td><td>{}</td><td>{}</td><td><b>{}</b></td><td>{}</td>"
                        "<td class=\"small\">{}</td></tr>",
                        base::escape_html(planet.display_name), base::escape_html(planet.planet_type),
                        tier_label(best), base::escape_html(pi_joined(resources, " + ")),
                        resources.empty() ? std::string("-") : base::escape_html(resources.front()), pilots);
  }
  // With no rows the whole section is dropped, so the caller can append the result without a test
  // of its own.
  if (rows.empty()) return "";
  return "<section class=\"panel pi-sec\"><details data-pi=\"planet-guide\"><summary><h2>Planet guide</h2>"
         "<span class=\"sub\">what to scan for on each planet, and which template each pilot plants</span>"
         "</summary><p class=\"summary\">Plant the command center, upgrade it, scan the two resources, then place "
         "the template where both are bright and drag the extractor heads onto the hotspots. <span class=\"muted\">"
         "Head counts use all the command center's power grid (links budgeted at 300 km each); where they differ "
         "by one, the extra head is the template's first resource: if your scan shows that one is the stronger, "
         "move it to the other, since the weaker resource limits the product. Room left on the power bar after "
         "placing? Add another head. Pilots sharing a planet: put each colony on its own hotspots. Templates live "
         "in Documents\\EVE\\PlanetaryInteractionTemplates: each scan writes any the plan needs that aren't there "
         "yet (it never overwrites one). They carry every factory and launchpad route; set the two extractor → "
         "launchpad routes by hand after installing the programs.</span>" +
         templates_note(result) +
         "</p><div class=\"scroll\"><table><thead><tr><th>Planet</th><th>Type</th><th>Makes</th><th>Scan for</th>"
         "<th title=\"where the head counts differ by one, the extra head starts here\">Extra head on</th>"
         "<th>Pilots → template</th></tr></thead><tbody>" +
         rows + "</tbody></table></div></details></section>";
}

// Planets without a chain still get a row, because their tax can be edited too. Each row submits
// one pt_id and one pt_tax, even when the tax is left empty, so the two posted lists keep the same
// length and order.
std::string render_pi_office_tax_rows(const PiScanResult& result) {
  std::string rows;
  for (const domain::PiPlanPlanet& planet : result.planets) {
    // Already a percentage: a tax of 0.05 gives 5. A planet whose system index lies outside
    // plan_terms shows 0 rather than reading beyond the vector.
    const double system_rate =
        planet.plan_system < result.plan_terms.size() ? result.plan_terms[planet.plan_system].tax * 100 : 0;
    std::string best = "<span class=\"muted\">nothing profitable on its own</span>";
    std::string units = "-";
    std::string isk = "-";
    std::string next;
    if (const std::vector<ChainRow>* chains = chains_of(result, planet.planet_id)) {
      const ChainRow& top = chains->front();
      best = tier_label(top);
      units = base::format_grouped_number(top.units, 1);
      isk = "<b class=\"good\">" + base::format_compact_number(domain::chain_net_value(top)) + "</b>";
      std::vector<std::string> others;
      // Starts at 1 because entry 0 already fills the "best" columns. With five chains this lists
      // entries 1 to 3, and with two chains just entry 1.
      for (size_t k = 1; k < chains->size() && k <= NEXT_BEST_SHOWN; ++k) {
        const ChainRow& other = (*chains)[k];
        others.push_back(base::escape_html(other.label) + " " +
                         base::format_compact_number(domain::chain_net_value(other)));
      }
      next = pi_joined(others, " · ");
    }
    const std::string rate = pi_one_decimal(system_rate);
    // Only a planet's own override is filled in as the value. The system's rate appears as the
    // placeholder, so saving an untouched row sends an empty field and doesn't turn that rate into
    // a figure of the planet's own.
    rows += fmt::format(
        "<tr><td><b>{}</b></td><td>{}</td><td><input type=\"hidden\" name=\"pt_id\" value=\"{}\"><input "
        "type=\"number\" name=\"pt_tax\" value=\"{}\" placeholder=\"{}\" min=\"0\" step=\"0.1\" "
        "style=\"width:4.5em\" title=\"this planet's customs office owner's tax %; empty = the system's {}%\"></td>"
        "<td>{}</td><td class=\"num\">{}</td><td class=\"num\">{}</td><td class=\"muted small\">{}</td></tr>",
        base::escape_html(planet.display_name), base::escape_html(planet.planet_type), planet.planet_id,
        planet.tax_override ? pi_one_decimal(planet.tax * 100) : std::string(), rate, rate, best, units, isk, next);
  }
  return rows;
}

// Returns plain text, hub and system name included, for the caller to escape.
std::string pi_terms_sentence(const domain::PiSystemRates& terms, uint32_t customs_level, std::string_view hub) {
  // A negative rate counts as zero in the total.
  const double owner = std::max(terms.tax, 0.0);
  const std::string_view mark = terms.tax_override ? ", your figure" : ", default";
  std::string tax;
  if (domain::security_class(terms.security) == domain::SecurityClass::High) {
    // Levels above 5 count as 5, so the NPC part runs from 10% at level 0 down to 5%. With an
    // owner's rate of 0.05 and level 3, it is 0.10 - 0.03 = 0.07 and the total comes to 12%.
    const double npc =
        std::max(HIGHSEC_NPC_TAX - NPC_TAX_OFF_PER_LEVEL * std::min(customs_level, TOP_SKILL_LEVEL), 0.0);
    tax = fmt::format("export tax {}% (owner {}%{} + high-sec NPC 10% less Customs Code Expertise {})",
                      pi_one_decimal((owner + npc) * 100), pi_one_decimal(terms.tax * 100), mark, customs_level);
  } else {
    tax = fmt::format("export tax {}% (owner's rate{}, no NPC tax outside high-sec)", pi_one_decimal(owner * 100),
                      mark);
  }
  std::string route;
  // This test has to come first, since both later branches dereference hub_jumps. A positive
  // hub_ring means there are low or null jumps to fly before the courier takes over.
  if (!terms.hub_jumps) {
    route = fmt::format("no route to {}", hub);
  } else if (terms.hub_ring > 0) {
    route = fmt::format("you fly {} to high-sec, then a courier {} to {}",
                        base::format_count(terms.hub_ring, "low/null jump"), base::format_count(*terms.hub_jumps, "jump"),
                        hub);
  } else {
    route = fmt::format("courier {} to {}", base::format_count(*terms.hub_jumps, "high-sec jump"), hub);
  }
  return fmt::format("{}: {} raw units per head an hour ({}), {}, {}.", terms.name, pi_whole(terms.per_head),
                     source_text(terms.head_source), tax, route);
}

// Builds the rows and adds up the slot total in the same pass, so the sum above the table can't
// differ from the rows it is made of.
PiPilotRows render_pi_pilot_rows(const PiScanResult& result, double best_net) {
  PiPilotRows rows;
  for (const domain::PiPilot& pilot : result.pilots) {
    std::vector<std::string> where;
    for (const domain::PiColony& colony : pilot.colonies) where.push_back(colony_label(colony));
    std::string slots = "<span class=\"muted\">train Command Center Upgrades</span>";
    // A pilot at level 0 sees the training hint in place of an amount and adds nothing to the
    // total. Otherwise the amount is the planet limit times the net: six planets at 2 million a
    // day make 12 million, however many are in use now.
    if (pilot.command_center_level > 0) {
      const double amount = pilot.planet_limit * best_net;
      slots = base::format_compact_number(amount);
      rows.slot_total += amount;
    }
    rows.html += fmt::format(
        "<tr><td><b>{}</b></td><td class=\"num\">{}</td><td class=\"num\">{} / {}</td><td>{}</td>"
        "<td class=\"num\">{}</td></tr>",
        base::escape_html(pilot.name), pilot.command_center_level, pilot.colonies.size(), pilot.planet_limit,
        where.empty() ? std::string("<span class=\"muted\">none</span>") : pi_joined(where, ", "), slots);
  }
  return rows;
}

std::string render_pi_chain_rows(const PiScanResult& result, const domain::PiSettings& settings) {
  const std::string images = core::service_base_url(core::Service::Images);
  std::string rows;
  // The key is a pair of plan system index and planet type, so its label is worked out once and
  // shared by all chains of that type.
  for (const auto& [key, chains] : result.type_chains) {
    const std::string label = base::escape_html(chains_label(result, key.first, key.second));
    for (const ChainRow& row : chains) {
      // The description is plain and escaped here, whereas the diagram and the setup steps are
      // inserted as markup. They sit in a nested details element, so each layout stays folded
      // until it is opened.
      rows += fmt::format(
          "<tr><td>{}</td><td><img src=\"{}/types/{}/icon?size=32\" width=\"20\" height=\"20\" alt=\"\" "
          "loading=\"lazy\"> {}</td><td class=\"num\">P{}</td><td class=\"num\">{}</td><td class=\"num\">{}</td>"
          "<td class=\"num\">{}</td><td class=\"num\">{}</td><td class=\"num\">{}</td><td class=\"num\"><b "
          "class=\"good\">{}</b></td><td class=\"num\">{}</td><td class=\"muted small\">{}<br>Power grid {} / {} · "
          "CPU {} / {}<details><summary>Show layout</summary>{}{}</details></td></tr>",
          label, base::escape_html(images), row.product_id, base::escape_html(row.label), row.tier,
          base::format_grouped_number(row.units, 1), base::format_compact_number(row.price),
          base::format_compact_number(row.revenue), base::format_compact_number(row.tax),
          base::format_compact_number(row.hauling), base::format_compact_number(domain::chain_net_value(row)),
          base::format_grouped_number(row.daily_volume, 0), base::escape_html(describe_pi_chain(row, result)),
          base::format_grouped_number(row.plan.power_used, 0), base::format_grouped_number(row.plan.power_cap, 0),
          base::format_grouped_number(row.plan.cpu_used, 0), base::format_grouped_number(row.plan.cpu_cap, 0),
          render_pi_chain_svg(row, result), render_pi_setup_steps(row, result, settings));
    }
  }
  return rows;
}

}  // namespace brelvix::app
