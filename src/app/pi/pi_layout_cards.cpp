/*
 * Turns the scan's chains into building instructions, one card per plan system and planet type.
 * For each group the label function picks the chain to show, which then goes to the diagram and to
 * the setup steps, so both describe the same layout. Steps are put together as plain text and
 * escaped once when the list is written.
 */
#include "app/pi/pi_layout_cards.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "app/pi/pi_chain_diagram.hpp"
#include "app/pi/pi_texts.hpp"
#include "base/format.hpp"

namespace brelvix::app {
namespace {

using domain::ChainRow;
using domain::PiScanResult;

constexpr double LAUNCHPAD_M3 = 10000;
// Keeps the division below finite for a chain that makes nothing: 10000 / 0.001 gives 10 million
// days.
constexpr double LEAST_DAILY_M3 = 0.001;

}  // namespace

// Returns plain text: the name may hold characters that need escaping before it goes into markup.
std::string describe_extractor_heads(const PiScanResult& result, int64_t type_id, uint32_t heads) {
  return fmt::format("{} ({})", pi_type_label(result, type_id), base::format_count(heads, "head"));
}

std::string render_pi_setup_steps(const ChainRow& row, const PiScanResult& result,
                                  const domain::PiSettings& settings) {
  std::vector<std::string> resources;
  std::vector<std::string> extractors;
  for (auto [type_id, heads] : row.plan.extractors) {
    resources.push_back(pi_type_label(result, type_id));
    extractors.push_back(describe_extractor_heads(result, type_id, heads));
  }
  std::vector<std::string> factories;
  for (auto [schematic_id, count] : row.plan.factories) {
    // Leaves out a schematic without a recipe, as the diagram does, so the steps and the picture
    // list the same factories.
    auto recipe = result.recipes.find(schematic_id);
    if (recipe != result.recipes.end()) factories.push_back(fmt::format("{} × {}", count, recipe->second.name));
  }
  const std::string visit = base::format_whole_count(settings.visit_days, "day");
  // Sets how long the launchpad lasts. 100 units a day of 1.5 m³ each make 150 m³, so 10000 m³
  // fill up in about 67 days.
  const double daily_m3 = row.units * row.volume;
  // The order here is the order of the numbered list, and the instructions build on each other:
  // the launchpad has to stand before extractors and factories are placed against it.
  const std::string steps[] = {
      fmt::format("Plant the command center and upgrade it to level {}.", result.max_cc_level),
      fmt::format("Scan the planet for {} and put the launchpad where their hotspots meet.",
                  pi_joined(resources, " and ")),
      fmt::format("Place one extractor control unit per resource right next to the launchpad and drag its heads "
                  "out onto the hotspots: {}. Links cost power grid and CPU per km, heads cost the same wherever "
                  "they sit, so this keeps every link a few km long. Run each program for {} and route the "
                  "output to the launchpad.",
                  pi_joined(extractors, ", "), visit),
      fmt::format("Build the factories touching the launchpad, each with its own short link to it (a star, no "
                  "chains), and set their schematics: {}.",
                  pi_joined(factories, ", ")),
      "Routes, all through the launchpad so nothing stalls in a full factory: extractors → launchpad, launchpad "
      "→ each basic factory (raw), each factory → launchpad, launchpad → the next tier, the last factory → "
      "launchpad.",
      fmt::format("Every {}: restart the extractors. You can do it remotely from the colony screen (Remote "
                  "Sensing sets the range), no trip needed.",
                  visit),
      fmt::format("Export whenever you want the ISK: the launchpad holds about {} of {} ({} m³ a day), so a "
                  "trip once a month is plenty.",
                  base::format_whole_count(LAUNCHPAD_M3 / std::max(daily_m3, LEAST_DAILY_M3), "day"), row.label,
                  base::format_grouped_number(daily_m3, 1)),
  };
  std::string list = "<ol class=\"pi-steps\">";
  // The one place where the steps are escaped. Escaping names earlier as well would show entities
  // such as `&amp;` to the reader.
  for (const std::string& step : steps) list += "<li>" + base::escape_html(step) + "</li>";
  return list + "</ol>";
}

std::optional<std::pair<std::string, const ChainRow*>> pi_layout_card_label(const PiScanResult& result,
                                                                            size_t plan_system,
                                                                            std::string_view planet_type,
                                                                            std::span<const ChainRow> chains) {
  // Has to come before `chains.front()`, which is undefined on an empty span.
  if (chains.empty()) return std::nullopt;
  // The system's name is added only when the plan has several systems and the index is within
  // them. With systems Alpha and Beta, index 1 and type Lava give "Beta Lava"; a plan of one
  // system gives "Lava".
  std::string label = result.plan_terms.size() > 1 && plan_system < result.plan_terms.size()
                          ? fmt::format("{} {}", result.plan_terms[plan_system].name, planet_type)
                          : std::string(planet_type);
  // Takes the first chain without comparing, so the caller must pass the chains best first. The
  // pointer refers to the caller's chains and is good only as long as they are.
  return std::pair{std::move(label), &chains.front()};
}

std::string render_pi_layout_cards(const PiScanResult& result, const domain::PiSettings& settings) {
  std::string cards;
  for (const auto& [key, chains] : result.type_chains) {
    // The key is the index of the plan system followed by the planet type. A type without chains
    // gets no card.
    auto card = pi_layout_card_label(result, key.first, key.second, chains);
    if (!card) continue;
    const ChainRow& best = *card->second;
    // The label and the chain's name are escaped here; the diagram and the steps arrive as
    // finished markup. The daily figure is the same net value that the income table adds up.
    cards += fmt::format(
        "<div class=\"pi-layout\"><h3>{}: {} <span class=\"muted small\">P{} · {} a day</span></h3>{}{}</div>",
        base::escape_html(card->first), base::escape_html(best.label), best.tier,
        base::format_compact_number(domain::chain_net_value(best)), render_pi_chain_svg(best, result),
        render_pi_setup_steps(best, result, settings));
  }
  return cards;
}

}  // namespace brelvix::app
