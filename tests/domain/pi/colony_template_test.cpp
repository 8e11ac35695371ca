/*
 * Checks the document that build_pi_template_json writes for a planned colony, first as exact text
 * and then through parsed JSON. The launchpad is pin 1, extractors follow in plan order, then the
 * factories. Links tie the other pins to the launchpad, and routes pass goods through it. The
 * placement tests measure angles between pins, and the last tests cover number format, name and
 * comment.
 */
#include "domain/pi/colony_template.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <nlohmann/json.hpp>

#include "pi_fixtures.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;
using testing::schematic;

// The first four values are the pin types of launchpad, extractor, basic and advanced factory; the
// empty one means there is no high-tech plant.
constexpr PiStructureTypes TEMPERATE{2256, 3068, 2481, 2480, std::nullopt};

// Raw 1 -> 10 (basic, 100) and raw 2 -> 20 (basic, 200); 10 + 20 -> 30 (advanced, 300).
struct Book {
  PiRecipes recipes = {schematic(100, 10, {{1, 3000}}, {"Temperate"}, 20, 1800),
                       schematic(200, 20, {{2, 3000}}, {"Temperate"}, 20, 1800),
                       schematic(300, 30, {{10, 40}, {20, 40}}, {"Temperate"}, 5, 3600)};
  // Members are initialized in the order they are declared, so recipes must stay above by_id,
  // which is built from it.
  SchematicsById by_id = schematics_by_id(recipes);
  SchematicTierMap tiers{{100, 1}, {200, 1}, {300, 2}};
};

// Only the parts that the template tests vary are set; rate, power and CPU keep their defaults.
ChainPlan plan_of(std::vector<std::pair<int64_t, uint32_t>> extractors,
                  std::vector<std::pair<int64_t, uint32_t>> factories) {
  ChainPlan plan;
  plan.extractors = std::move(extractors);
  plan.factories = std::move(factories);
  return plan;
}

TEST(PiTemplate, IsTheGamesOneLineDocument) {
  Book book;
  std::string text = build_pi_template_json("Jita \"Temperate\"\t\x01", 11, 4, TEMPERATE,
                                            plan_of({{1, 6}, {2, 5}}, {{100, 1}, {300, 1}}), book.by_id, book.tiers);
  // The comparison is on raw text, so key order, spacing and the ".0" of whole numbers count too.
  // S holds the type a pin yields, 10 and not schematic 100. Schematic 300 also needs type 20, but
  // no factory in this plan makes it, so it gets no route.
  EXPECT_EQ(text,
            R"({"CmdCtrLv": 4, "Cmt": "Jita \"Temperate\"\t\u0001", "Diam": 6000.0, )"
            R"("L": [{"D": 2, "Lv": 0, "S": 1}, {"D": 3, "Lv": 0, "S": 1}, {"D": 4, "Lv": 0, "S": 1}, {"D": 5, "Lv": 0, "S": 1}], )"
            R"("P": [{"H": 0, "La": 1.5708, "Lo": 3.0, "S": null, "T": 2256}, )"
            R"({"H": 6, "La": 1.5708, "Lo": 3.012, "S": 1, "T": 3068}, )"
            R"({"H": 5, "La": 1.5828, "Lo": 3.0, "S": 2, "T": 3068}, )"
            R"({"H": 0, "La": 1.5708, "Lo": 2.988, "S": 10, "T": 2481}, )"
            R"({"H": 0, "La": 1.5588, "Lo": 3.0, "S": 30, "T": 2480}], "Pln": 11, )"
            R"("R": [{"P": [1, 4], "Q": 3000, "T": 1}, {"P": [4, 1], "Q": 20, "T": 10}, )"
            R"({"P": [1, 5], "Q": 40, "T": 10}, {"P": [5, 1], "Q": 5, "T": 30}]})");
}

json routes_of(const std::string& text) { return json::parse(text).at("R"); }

// A braced pair of numbers such as {4, 1} turns into a JSON array, which is what makes the
// comparison with P work. Order matters: source first, then destination.
size_t count_routes(const json& routes, json pins, int64_t type) {
  size_t count = 0;
  for (const json& route : routes) count += route.at("P") == pins && route.at("T") == type;
  return count;
}

TEST(PiTemplate, AConsumerIsFedOnceForEachTypeHoweverManyFactoriesMakeIt) {
  Book book;
  // Launchpad 1, extractors 2 and 3, two factories of 10 at 4 and 5, the consumer at 6.
  json routes = routes_of(build_pi_template_json("", 11, 5, TEMPERATE, plan_of({{1, 6}, {2, 5}}, {{100, 2}, {300, 1}}),
                                                 book.by_id, book.tiers));
  EXPECT_EQ(count_routes(routes, {4, 1}, 10), 1u);
  EXPECT_EQ(count_routes(routes, {5, 1}, 10), 1u);
  EXPECT_EQ(count_routes(routes, {1, 6}, 10), 1u);
  EXPECT_EQ(count_routes(routes, {1, 4}, 1), 1u);
  EXPECT_EQ(count_routes(routes, {1, 5}, 1), 1u);
  // Two routes bring raw 1 to the factories, two take type 10 back, one feeds the consumer and one
  // returns its product, which makes 6. A second feed of type 10 would make 7.
  EXPECT_EQ(routes.size(), 6u);
  for (const json& route : routes) EXPECT_NE(route.at("P").at(0), 2) << "no route starts at an extractor";
}

struct PinCase {
  const char* what;
  SchematicTierMap tiers;
  std::optional<int64_t> high_tech;
  std::vector<std::pair<int64_t, uint32_t>> factories;
  std::vector<std::pair<int64_t, int64_t>> want;  // (S, T) of each factory pin
};

TEST(PiTemplate, FactoriesStandByTierThenByWhereTheirInputsWereMade) {
  Book book;
  // The plan lists resource 2 before resource 1, so its extractor is pin 2 and the factory of type
  // 20 stands ahead of that of type 10. Tier 4 falls back to the advanced factory when there is no
  // high-tech plant.
  const PinCase cases[] = {
      {"the raw resource of extractor 2 first", {{100, 1}, {200, 1}, {300, 2}}, std::nullopt,
       {{100, 1}, {200, 1}, {300, 1}}, {{20, 2481}, {10, 2481}, {30, 2480}}},
      {"tier 4 without a high-tech plant", {{100, 1}, {200, 1}, {300, 4}}, std::nullopt, {{300, 1}},
       {{30, 2480}}},
      {"tier 4 with one", {{100, 1}, {200, 1}, {300, 4}}, 2482, {{300, 1}}, {{30, 2482}}},
      {"no tier counts as tier 1", {}, std::nullopt, {{300, 2}}, {{30, 2481}, {30, 2481}}},
      {"an unknown schematic gets no pin", {{300, 2}}, std::nullopt, {{300, 1}, {999, 3}}, {{30, 2480}}},
  };
  for (const PinCase& c : cases) {
    PiStructureTypes structures = TEMPERATE;
    structures.high_tech_production_plant = c.high_tech;
    json pins = json::parse(build_pi_template_json("", 11, 5, structures, plan_of({{2, 4}, {1, 4}}, c.factories),
                                                   book.by_id, c.tiers))
                    .at("P");
    std::vector<std::pair<int64_t, int64_t>> got;
    // Index 0 is the launchpad and 1 and 2 are the extractors, so factories begin at 3.
    for (size_t i = 3; i < pins.size(); ++i) got.emplace_back(pins[i].at("S"), pins[i].at("T"));
    EXPECT_EQ(got, c.want) << c.what;
  }
}

// The angle between two pins on the planet: `La` is the polar angle, `Lo` the longitude.
double pin_distance(const json& a, const json& b) {
  auto unit = [](const json& pin) {
    double polar = pin.at("La").get<double>();
    double longitude = pin.at("Lo").get<double>();
    return std::array{std::sin(polar) * std::cos(longitude), std::sin(polar) * std::sin(longitude), std::cos(polar)};
  };
  auto u = unit(a);
  auto v = unit(b);
  // Going through the chord keeps precision at angles this small, where the cosine is so close to
  // 1 that an arc cosine would lose digits.
  double chord = std::hypot(u[0] - v[0], u[1] - v[1], u[2] - v[2]);
  return 2 * std::asin(chord / 2);
}

TEST(PiTemplate, NoTwoStructuresStandCloserThanTheGameLetsThem) {
  constexpr double CLOSEST = 0.012;
  // Rounding shifts a coordinate by up to 5e-6, so a difference between two pins is off by up to
  // 1e-5, and over both axes by about 1.42e-5.
  constexpr double ROUNDING = 1.5e-5;  // five decimals on each coordinate of both pins
  Book book;
  // The counts sit at the ring borders: 6 and 18 fill the first and second ring, 7 and 19 open the
  // next one. The launchpad is not counted, but the two extractors are, hence count - 2 factories.
  for (uint32_t count : {3u, 6u, 7u, 12u, 18u, 19u, 32u}) {
    json document = json::parse(
        build_pi_template_json("", 11, 5, TEMPERATE, plan_of({{1, 6}, {2, 5}}, {{100, count - 2}}), book.by_id, book.tiers));
    const json& pins = document.at("P");
    ASSERT_EQ(pins.size(), count + 1) << count;
    double closest = 1;
    for (size_t i = 0; i < pins.size(); ++i) {
      for (size_t j = i + 1; j < pins.size(); ++j) closest = std::min(closest, pin_distance(pins[i], pins[j]));
    }
    EXPECT_GE(closest, CLOSEST - ROUNDING) << count << " pins";
    // Ring r holds 6r pins at r spacings out.
    uint32_t rings = 1;
    while (3 * rings * (rings + 1) < count) ++rings;
    double farthest = 0;
    for (size_t i = 1; i < pins.size(); ++i) farthest = std::max(farthest, pin_distance(pins[0], pins[i]));
    EXPECT_LE(farthest, CLOSEST * rings + ROUNDING) << count << " pins";
    std::vector<json> far_ends;
    for (const json& link : document.at("L")) far_ends.push_back(link.at("D"));
    std::vector<json> want;
    // Pins are numbered from 1, so the far ends must run from 2 to count + 1, each linked once and
    // in order.
    for (uint32_t number = 2; number <= count + 1; ++number) want.push_back(number);
    EXPECT_EQ(far_ends, want) << count << " pins";
  }
}

TEST(PiTemplate, SixPinsStandOnTheFirstRingAsBefore) {
  Book book;
  json pins = json::parse(build_pi_template_json("", 11, 5, TEMPERATE, plan_of({{1, 6}, {2, 5}}, {{100, 4}}),
                                                 book.by_id, book.tiers))
                  .at("P");
  std::vector<std::string> got;
  for (const json& pin : pins) got.push_back(pin.at("La").dump() + " " + pin.at("Lo").dump());
  // The pins stand a sixth of a turn apart on a circle of 0.012. The second one lies 0.012 * cos
  // 60° = 0.006 along the longitude and 0.012 * sin 60° = 0.01039 along the polar angle, giving
  // 1.58119 and 3.006.
  EXPECT_EQ(got, (std::vector<std::string>{"1.5708 3.0", "1.5708 3.012", "1.58119 3.006", "1.58119 2.994",
                                           "1.5708 2.988", "1.56041 2.994", "1.56041 3.006"}));
}

TEST(PiTemplate, TheLaunchpadAloneHasNoLinksAndNoRoutes) {
  Book book;
  // An empty plan must still write L and R as empty arrays, not leave them out or set them to
  // null.
  json document = json::parse(build_pi_template_json("", 2016, 0, TEMPERATE, {}, book.by_id, book.tiers));
  EXPECT_EQ(document.at("L"), json::array());
  EXPECT_EQ(document.at("R"), json::array());
  EXPECT_EQ(document.at("P").size(), 1u);
}

TEST(FormatTemplateNumber, FiveDecimalsWithoutTrailingZerosButNeverAWholeNumber) {
  const std::pair<double, const char*> cases[] = {
      {1.5708, "1.5708"}, {3, "3.0"}, {1.570800001, "1.5708"}, {2.988, "2.988"},
      {0, "0.0"},         {1.23456789, "1.23457"}, {-1.5, "-1.5"}, {100, "100.0"},
  };
  for (auto [x, want] : cases) EXPECT_EQ(format_template_number(x), want) << x;
}

TEST(PiTemplateName, TheSystemOfThePlanetItsTypeTheProductAndTheLevel) {
  // The last word of the planet name is cut off, which keeps New Caldari whole; a name of one word
  // such as Thera stays as it is.
  EXPECT_EQ(pi_template_name("Jita IV", "Temperate", "Fertilizer", 4), "Jita Temperate - Fertilizer (CC4)");
  EXPECT_EQ(pi_template_name("New Caldari II", "Barren", "Nanites", 5), "New Caldari Barren - Nanites (CC5)");
  EXPECT_EQ(pi_template_name("Thera", "Gas", "Oxides", 0), "Thera Gas - Oxides (CC0)");

  ChainPlan plan = plan_of({{1, 10}, {2, 9}}, {});
  EXPECT_EQ(pi_template_heads(plan), "10+9");
  // The head counts go inside the closing bracket of the name, behind the level, and not after it.
  EXPECT_EQ(pi_template_comment("Jita Temperate - Fertilizer (CC4)", 4, pi_template_heads(plan)),
            "Jita Temperate - Fertilizer (CC4, 10+9 heads)");
}

}  // namespace
}  // namespace brelvix::domain
