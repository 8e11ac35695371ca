/*
 * A chain plan becomes one line of JSON in three stages: the plan is flattened into an ordered
 * list of pins, the pins are placed on rings around a launchpad, and links and routes are written
 * by pin number. The position in that list is the shared state: it sets a pin's number, its place
 * on a ring and the ends of its routes, so the list is built once and not reordered afterwards.
 * Goods pass through the launchpad, which is why each link and each route has it at one end. The
 * name, head count and comment helpers produce the text that goes with the document.
 */
#include "domain/pi/colony_template.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace brelvix::domain {
namespace {

constexpr double LAUNCHPAD_LATITUDE = 1.5708;
constexpr double LAUNCHPAD_LONGITUDE = 3.0;
// As close as two structures stand: each ring around the launchpad lies this much farther out.
constexpr double PIN_RING_SPACING = 0.012;
// Ring r holds 6r pins, so neighbours on a full ring stand at least one spacing apart.
constexpr size_t PINS_PER_RING_STEP = 6;
// Number 1 is taken by the launchpad, which is not in the pin list, so the pin at list index k has
// number k + 2.
constexpr size_t LAUNCHPAD_PIN = 1;

// An extractor or a factory. For an extractor the product is the raw type it extracts and the
// schematic stays null, which is how the routes tell the two apart. A factory has 0 heads and its
// schematic's output as product.
struct Pin {
  uint32_t heads = 0;
  int64_t product = 0;
  int64_t structure = 0;
  const PiSchematic* schematic = nullptr;  // for factories
};

struct Route {
  size_t from = 0;
  size_t to = 0;
  int64_t quantity = 0;
  int64_t type_id = 0;
};

// A JSON string as the game writes it: only the quotation mark, the backslash and the
// characters below 32 escaped, everything else passed through byte for byte.
std::string json_text(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        // The cast matters where char is signed: the bytes of a multi-byte UTF-8 character would
        // be negative there, compare as below 32 and be escaped instead of passed through.
        if (static_cast<unsigned char>(c) < 0x20) {
          out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// A schematic missing from the tier map counts as tier 1, so it is grouped with the first tier and
// built in a basic facility.
uint8_t schematic_tier(const SchematicTierMap& tiers, int64_t schematic) {
  auto found = tiers.find(schematic);
  return found == tiers.end() ? 1 : found->second;
}

int64_t factory_structure(const PiStructureTypes& structures, uint8_t tier) {
  if (tier <= 1) return structures.basic_industry_facility;
  // Tier 4 falls back to the advanced facility on a planet type that has no high-tech plant.
  if (tier == 4) return structures.high_tech_production_plant.value_or(structures.advanced_industry_facility);
  return structures.advanced_industry_facility;
}

struct FactoryGroup {
  const PiSchematic* schematic;
  uint32_t count;
};

// Tier by tier, each tier's groups in the order of where their inputs were made: a group fed
// by an earlier pin stands earlier, so the rings read from the extractors outwards.
std::vector<FactoryGroup> ordered_factory_groups(const ChainPlan& plan, const SchematicsById& schematics,
                                                 const SchematicTierMap& tiers) {
  // The map's key order is what puts lower tiers first, so their outputs are already placed when a
  // higher tier looks for its inputs.
  std::map<uint8_t, std::vector<FactoryGroup>> by_tier;
  for (auto [id, count] : plan.factories) {
    auto found = schematics.find(id);
    if (found == schematics.end()) continue;
    by_tier[schematic_tier(tiers, id)].push_back({found->second, count});
  }
  // Types in the order their makers stand, extractors first; an index in this list is the rank
  // that the sorting below uses.
  std::vector<int64_t> placed;
  for (auto [type, heads] : plan.extractors) placed.push_back(type);

  std::vector<FactoryGroup> ordered;
  for (auto& [tier, groups] : by_tier) {
    // A group ranks by its earliest placed input. One with no placed input gets the largest value
    // and goes to the end of its tier.
    auto position = [&](const FactoryGroup& group) {
      size_t best = std::numeric_limits<size_t>::max();
      for (const PiInput& input : group.schematic->inputs) {
        auto at = std::find(placed.begin(), placed.end(), input.type_id);
        if (at != placed.end()) best = std::min(best, static_cast<size_t>(at - placed.begin()));
      }
      return best;
    };
    // The schematic id settles equal ranks, so the same plan gives the same order each time. With
    // extractors for A and B, a group using B ranks 1 and stands after a group using A, which
    // ranks 0.
    std::stable_sort(groups.begin(), groups.end(), [&](const FactoryGroup& a, const FactoryGroup& b) {
      size_t pa = position(a);
      size_t pb = position(b);
      return pa != pb ? pa < pb : a.schematic->id < b.schematic->id;
    });
    // Outputs are added only after the tier is sorted: the comparison reads this list, and
    // changing it during the sort would shift the ranks.
    for (const FactoryGroup& group : groups) {
      placed.push_back(group.schematic->output_id);
      ordered.push_back(group);
    }
  }
  return ordered;
}

// Extractors come first and then one pin per factory, not per group, so a group of three takes
// three consecutive numbers. Ring places and route numbers both follow this order.
std::vector<Pin> template_pins(const PiStructureTypes& structures, const ChainPlan& plan,
                               const SchematicsById& schematics, const SchematicTierMap& tiers) {
  std::vector<Pin> pins;
  for (auto [type, heads] : plan.extractors) pins.push_back({heads, type, structures.extractor_control_unit});
  for (const FactoryGroup& group : ordered_factory_groups(plan, schematics, tiers)) {
    int64_t structure = factory_structure(structures, schematic_tier(tiers, group.schematic->id));
    for (uint32_t i = 0; i < group.count; ++i) {
      pins.push_back({0, group.schematic->output_id, structure, group.schematic});
    }
  }
  return pins;
}

// Pin numbers count from 1, the launchpad first. A route into a pin is written once per type;
// no route starts at an extractor, whose routes the player sets in the game.
std::vector<Route> template_routes(const ChainPlan& plan, const std::vector<Pin>& pins) {
  std::vector<Route> routes;
  // Pairs of receiving pin and type that already have a route. Two factories making the same
  // intermediate both find the same consumer, and without this set its supply route would be
  // written twice.
  std::set<std::pair<size_t, int64_t>> fed;
  auto feed = [&](size_t to, int64_t quantity, int64_t type) {
    if (fed.emplace(to, type).second) routes.push_back({LAUNCHPAD_PIN, to, quantity, type});
  };
  auto extracted = [&](int64_t type) {
    return std::any_of(plan.extractors.begin(), plan.extractors.end(),
                       [&](const auto& extractor) { return extractor.first == type; });
  };
  // Take one extractor, two factories making X from its output and one factory using X, numbered 2
  // to 5. Factory 3 gives routes 1 to 3, 3 to 1 and 1 to 5. Factory 4 gives 1 to 4 and 4 to 1, and
  // its second 1 to 5 is dropped.
  for (size_t f = 0; f < pins.size(); ++f) {
    const PiSchematic* made = pins[f].schematic;
    if (!made) continue;
    const size_t number = f + 2;
    for (const PiInput& input : made->inputs) {
      if (extracted(input.type_id)) feed(number, input.qty, input.type_id);
    }
    // Output goes to the launchpad even when another factory uses it; the consumer then draws it
    // from there by its own route.
    routes.push_back({number, LAUNCHPAD_PIN, made->output_qty, made->output_id});
    for (size_t g = 0; g < pins.size(); ++g) {
      if (!pins[g].schematic) continue;
      for (const PiInput& input : pins[g].schematic->inputs) {
        // The quantity is what the consumer takes per cycle, not what the maker puts out.
        if (input.type_id == made->output_id) feed(g + 2, input.qty, input.type_id);
      }
    }
  }
  return routes;
}

// Where pin k of n stands: the pins fill rings around the launchpad in order, each ring's pins
// spread evenly over the ones it actually holds.
struct RingPlace {
  size_t ring_pin_count = 0;
  double radius = 0;
  size_t index = 0;
};

// With n = 10, pin 7 passes the six places of ring 1 and lands on ring 2 at index 1. That ring
// could hold 12 but holds the 4 pins left, and its radius is 0.024. k must be below n, or the
// unsigned subtraction of n and first can wrap.
RingPlace ring_place(size_t k, size_t n) {
  size_t ring = 1;
  size_t first = 0;  // the first pin of this ring
  while (k >= first + PINS_PER_RING_STEP * ring) {
    first += PINS_PER_RING_STEP * ring;
    ++ring;
  }
  return {std::min(PINS_PER_RING_STEP * ring, n - first), PIN_RING_SPACING * static_cast<double>(ring), k - first};
}

template <class Item, class Write>
std::string json_array(const std::vector<Item>& items, Write write) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    out += write(i, items[i]);
  }
  return out + "]";
}

}  // namespace

std::string build_pi_template_json(std::string_view comment, int64_t planet_type_id,
                                   uint32_t command_center_level, const PiStructureTypes& structures,
                                   const ChainPlan& plan, const SchematicsById& schematics,
                                   const SchematicTierMap& tiers) {
  const std::vector<Pin> pins = template_pins(structures, plan, schematics, tiers);
  std::vector<size_t> far_ends;
  // One number per pin, from 2 up to the pin count plus 1, so that each pin is linked straight to
  // the launchpad.
  for (size_t number = 2; number <= pins.size() + 1; ++number) far_ends.push_back(number);

  std::string links = json_array(far_ends, [](size_t, size_t number) {
    return fmt::format("{{\"D\": {}, \"Lv\": 0, \"S\": {}}}", number, LAUNCHPAD_PIN);
  });
  // The launchpad is written here and not by layout_template_pins because its `S` is null, while
  // that function writes a number there. It must stay first to be pin 1.
  std::string pin_texts = fmt::format("[{{\"H\": 0, \"La\": {}, \"Lo\": {}, \"S\": null, \"T\": {}}}",
                                      format_template_number(LAUNCHPAD_LATITUDE),
                                      format_template_number(LAUNCHPAD_LONGITUDE), structures.launchpad);
  for (size_t k = 0; k < pins.size(); ++k) {
    RingPlace place = ring_place(k, pins.size());
    pin_texts += ", " + layout_template_pins(place.ring_pin_count, place.radius, pins[k].heads, place.index,
                                             pins[k].product, pins[k].structure);
  }
  pin_texts += "]";
  std::string routes = json_array(template_routes(plan, pins), [](size_t, const Route& route) {
    return fmt::format("{{\"P\": [{}, {}], \"Q\": {}, \"T\": {}}}", route.from, route.to, route.quantity,
                       route.type_id);
  });
  return fmt::format(
      "{{\"CmdCtrLv\": {}, \"Cmt\": {}, \"Diam\": 6000.0, \"L\": {}, \"P\": {}, \"Pln\": {}, \"R\": {}}}",
      command_center_level, json_text(comment), links, pin_texts, planet_type_id, routes);
}

std::string layout_template_pins(size_t pin_count, double radius, uint32_t heads, size_t index,
                                 int64_t product, int64_t structure_type) {
  const double n = static_cast<double>(pin_count == 0 ? 1 : pin_count);
  // Index 0 stands at the launchpad's latitude with the radius added to its longitude. Of four
  // pins, index 1 is a quarter turn on, with the radius added to the latitude instead. A count of
  // 0 is treated as 1 to keep the division defined.
  const double angle = static_cast<double>(index) * 2 * std::numbers::pi / n;
  return fmt::format("{{\"H\": {}, \"La\": {}, \"Lo\": {}, \"S\": {}, \"T\": {}}}", heads,
                     format_template_number(LAUNCHPAD_LATITUDE + radius * std::sin(angle)),
                     format_template_number(LAUNCHPAD_LONGITUDE + radius * std::cos(angle)), product,
                     structure_type);
}

std::string format_template_number(double x) {
  std::string text = fmt::format("{:.5f}", x);
  // Infinity and NaN print without a point and are returned as they are. For other values, 1.5708
  // prints as 1.57080 and loses one zero.
  if (text.find('.') == std::string::npos) return text;
  while (text.ends_with('0')) text.pop_back();
  if (text.ends_with('.')) text += '0';
  return text;
}

std::string pi_template_name(std::string_view planet_display_name, std::string_view planet_type,
                             std::string_view label, uint32_t command_center_level) {
  size_t space = planet_display_name.rfind(' ');
  std::string_view system =
      space == std::string_view::npos ? planet_display_name : planet_display_name.substr(0, space);
  return fmt::format("{} {} - {} (CC{})", system, planet_type, label, command_center_level);
}

std::string pi_template_heads(const ChainPlan& plan) {
  std::string heads;
  for (auto [type, count] : plan.extractors) {
    if (!heads.empty()) heads += '+';
    heads += std::to_string(count);
  }
  return heads;
}

std::string pi_template_comment(std::string_view name, uint32_t command_center_level,
                                std::string_view heads) {
  std::string ending = fmt::format(" (CC{})", command_center_level);
  std::string_view base = name;
  // The ending is cut only when it names this same level. A name ending in " (CC4)" with level 4
  // and heads "10+9" ends in " (CC4, 10+9 heads)" instead.
  if (base.ends_with(ending)) base.remove_suffix(ending.size());
  return fmt::format("{} (CC{}, {} {})", base, command_center_level, heads, heads == "1" ? "head" : "heads");
}

}  // namespace brelvix::domain
