/*
 * Draws one planned chain as an SVG string in two layers, `routes` and `boxes`, that are joined at
 * the end. The plan's factories are first grouped by tier through the scan's recipes, and the
 * longest column then fixes the height of the band in which extractors, launchpad and factories
 * are centred. Drawing goes from left to right: the right edges of one column are the starting
 * points of the routes into the next. Names stay plain text until they are placed in the drawing,
 * where they are escaped.
 */
#include "app/pi/pi_chain_diagram.hpp"

#include <charconv>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include <fmt/format.h>

#include "base/format.hpp"
#include "base/unicode.hpp"

namespace brelvix::app {
namespace {

using domain::ChainRow;
using domain::PiScanResult;

// A factory box is 44 high, so a row of 62 leaves 18 pixels between stacked boxes.
constexpr double ROW_HEIGHT = 62;
constexpr double COLUMN_WIDTH = 150;
constexpr double TOP = 60;
constexpr double HEADING_Y = 30;
constexpr double ECU_X = 42;
constexpr double HEAD_RADIUS = 20;
constexpr double PAD_X = 170;
// Must stay PAD_X plus the 110 written as the launchpad's width in its rect, because the first
// routes leave from here.
constexpr double PAD_RIGHT = 280;
// Repeats the 128 in the factory rect's markup. Outgoing routes start this far from the box's left
// edge, so change both together.
constexpr double FACTORY_WIDTH = 128;
// A cut name is 21 characters plus "…", 22 in all, so a name of 22 is left whole: cutting it would
// gain nothing.
constexpr size_t SHORT_NAME_MIN = 23;
constexpr size_t SHORT_NAME_KEPT = 21;

// The shortest text that reads back to the same double; whole numbers without a fraction.
std::string number(double x) {
  // The shortest form of a double takes at most 24 characters, so the buffer is large enough and
  // `error` needs no check.
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, x);
  return std::string(text, end);
}

std::string point(double x, double y) { return number(x) + " " + number(y); }

// One box of the diagram: the `count` factories that run the same schematic, with `rate` as their
// output together.
struct Factory {
  std::string name;
  uint32_t count = 0;
  double rate = 0;  // units an hour
};

// The drawn factories by tier, ascending; a schematic the scan doesn't know is left out.
std::map<uint8_t, std::vector<Factory>> factories_by_tier(const ChainRow& row, const PiScanResult& result) {
  std::map<uint8_t, std::vector<Factory>> tiers;
  for (auto [schematic_id, count] : row.plan.factories) {
    auto recipe = result.recipes.find(schematic_id);
    if (recipe == result.recipes.end()) continue;
    auto tier = result.schematic_tiers.find(schematic_id);
    const domain::PiSchematic& schematic = recipe->second;
    // The cast comes first so that the whole product is floating point. 5 units a cycle from 2
    // factories with a cycle of 1800 seconds give 5 * 2 * 3600 / 1800 = 20 an hour; a cycle of 0
    // gives 0 instead of a division by zero.
    double rate = schematic.cycle > 0 ? static_cast<double>(schematic.output_qty) * count * 3600 / schematic.cycle : 0;
    // A schematic without a recorded tier is drawn as tier 1. A tier enters the map together with
    // its first factory, so no column is empty.
    tiers[tier == result.schematic_tiers.end() ? 1 : tier->second].push_back({schematic.name, count, rate});
  }
  return tiers;
}

std::string_view tier_heading(uint8_t tier) {
  switch (tier) {
    case 1: return "Basic (P1)";
    case 2: return "Advanced (P2)";
    case 4: return "High-tech (P4)";
    default: return "Advanced (P3)";
  }
}

// The centre line of item `k` of a column of `count` items in a band of `band` pixels.
double centre_line(double band, size_t count, size_t k) {
  // Centres the column in the band. With a band of 186 (three rows), a single item has its top at
  // (186 - 62) / 2 + 60 = 122 and its centre line at 148; three items have theirs at 86, 148 and
  // 210.
  double top = (band - static_cast<double>(count) * ROW_HEIGHT) / 2 + TOP;
  return top + static_cast<double>(k) * ROW_HEIGHT + 26;
}

std::string curve(double ax, double ay, double c1x, double c1y, double c2x, double c2y, double bx, double by) {
  return fmt::format("M{} C{}, {}, {}", point(ax, ay), point(c1x, c1y), point(c2x, c2y), point(bx, by));
}

std::string route(std::string_view d, std::string_view classes = "pi-route") {
  return fmt::format("<path class=\"{}\" d=\"{}\" marker-end=\"url(#pi-arrow)\"/>", classes, d);
}

// `content` is inserted as markup, so names have to be escaped by the caller.
std::string text(double x, double y, std::string_view classes, std::string_view content) {
  return fmt::format("<text x=\"{}\" y=\"{}\" class=\"{}\">{}</text>", number(x), number(y), classes, content);
}

}  // namespace

std::string pi_type_label(const PiScanResult& result, int64_t type_id) {
  auto name = result.type_names.find(type_id);
  return name == result.type_names.end() ? std::to_string(type_id) : name->second;
}

std::string pi_short_name(std::string_view name) {
  // Counting decoded characters keeps a multi-byte one from being cut in half. Escape the result,
  // not the input, or the cut could fall inside an entity.
  std::u32string points = base::decode_utf8(name);
  if (points.size() < SHORT_NAME_MIN) return std::string(name);
  return base::encode_utf8(std::u32string_view(points).substr(0, SHORT_NAME_KEPT)) + "…";
}

std::string render_pi_chain_svg(const ChainRow& row, const PiScanResult& result) {
  const auto tiers = factories_by_tier(row, result);
  size_t rows = row.plan.extractors.size();
  for (const auto& [tier, entries] : tiers) rows = std::max(rows, entries.size());
  // Keeps the band one row high for a plan that has neither extractors nor known factories, so the
  // launchpad still has room.
  if (tiers.empty()) rows = std::max<size_t>(rows, 1);
  const double band = static_cast<double>(rows) * ROW_HEIGHT;
  const double width = static_cast<double>(tiers.size() + 2) * COLUMN_WIDTH + 40;
  const double height = 70 + band + 60;
  const double pad = band / 2 + TOP;
  const size_t extractors = row.plan.extractors.size();

  std::string routes;
  std::string boxes = text(20, HEADING_Y, "pi-h", "Extractors");
  for (size_t i = 0; i < extractors; ++i) {
    auto [type_id, heads] = row.plan.extractors[i];
    const double y = centre_line(band, extractors, i);
    routes += route(curve(160, y, 165, y, 150, pad, 168, pad));
    boxes += fmt::format("<circle cx=\"{}\" cy=\"{}\" r=\"10\" class=\"pi-ecu\"/>", number(ECU_X), number(y));
    for (uint32_t j = 0; j < heads; ++j) {
      // Spreads the heads evenly round the circle: 4 heads sit at 0, 90, 180 and 270 degrees. With
      // 0 heads the loop doesn't run, so nothing is divided by zero.
      const double angle = j * 2 * std::numbers::pi / heads;
      boxes += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"3\" class=\"pi-head\"/>",
                           ECU_X + HEAD_RADIUS * std::cos(angle), y + HEAD_RADIUS * std::sin(angle));
    }
    boxes += text(72, y - 2, "pi-t", base::escape_html(pi_short_name(pi_type_label(result, type_id))));
    boxes += text(72, y + 11, "pi-s",
                  fmt::format("{} · {}/h", base::format_count(heads, "head"),
                              base::format_grouped_number(heads * row.per_head, 0)));
  }
  boxes += text(PAD_X, HEADING_Y, "pi-h", "Launchpad");
  boxes += fmt::format("<rect x=\"{}\" y=\"{}\" width=\"110\" height=\"44\" rx=\"6\" class=\"pi-pad\"/>",
                       number(PAD_X), number(pad - 22));
  boxes += text(180, pad - 3, "pi-t", "Launchpad");
  boxes += text(180, pad + 12, "pi-s", "buffer + export");

  // Where the next column's routes start. It begins as the launchpad's right edge and is never
  // empty, since each drawn tier has at least one box.
  std::vector<std::pair<double, double>> exits{{PAD_RIGHT, pad}};
  size_t column = 0;
  for (const auto& [tier, entries] : tiers) {
    // Placed by the count of columns drawn so far, not by tier number, so a plan with tiers 1 and
    // 3 leaves no gap: they start at 320 and 470.
    const double x = static_cast<double>(column + 1) * COLUMN_WIDTH + PAD_X;
    boxes += text(x, HEADING_Y, "pi-h", tier_heading(tier));
    std::vector<std::pair<double, double>> next;
    for (size_t k = 0; k < entries.size(); ++k) {
      const double y = centre_line(band, entries.size(), k);
      for (auto [a, b] : exits) routes += route(curve(a, b, a + 18, b, x - 18, y, x - 2, y));
      boxes += fmt::format("<rect x=\"{}\" y=\"{}\" width=\"128\" height=\"44\" rx=\"4\" class=\"pi-fac t{}\"/>",
                           number(x), number(y - 22), tier);
      boxes += text(x + 8, y - 3, "pi-t",
                    fmt::format("{} × {}", entries[k].count, base::escape_html(pi_short_name(entries[k].name))));
      boxes += text(x + 8, y + 12, "pi-s", base::format_grouped_number(entries[k].rate, 1) + "/h");
      next.emplace_back(x + FACTORY_WIDTH, y);
    }
    exits = std::move(next);
    ++column;
  }
  // The export leaves from the top box of the last column, or from the launchpad itself when no
  // factory was drawn. It runs under the band and up to x 225, the middle of the launchpad (170 +
  // 55), ending 2 pixels below its lower edge.
  const auto [a, b] = exits.front();
  const double bottom = height - 26;
  routes += route(curve(a, b, a + 12, b, a + 12, bottom, a - 30, bottom) + " L" + point(225, bottom) + " L" +
                      point(225, pad + 24),
                  "pi-route out");
  routes += text(240, height - 32, "pi-s",
                 fmt::format("{} {}/h back to the launchpad, export at the customs office",
                             base::escape_html(row.label),
                             base::format_grouped_number(row.plan.rate, 2)));

  // SVG paints in document order, so the routes have to come before the boxes to pass beneath
  // them.
  return fmt::format(
      "<svg class=\"pi-diagram\" viewBox=\"0 0 {0} {1}\" width=\"{0}\" height=\"{1}\" role=\"img\" "
      "aria-label=\"Planet layout\"><defs><marker id=\"pi-arrow\" viewBox=\"0 0 8 8\" refX=\"7\" refY=\"4\" "
      "markerWidth=\"7\" markerHeight=\"7\" orient=\"auto\"><path d=\"M0 0 L8 4 L0 8 z\" class=\"pi-tip\"/>"
      "</marker></defs>{2}{3}</svg>",
      number(width), number(height), routes, boxes);
}

}  // namespace brelvix::app
