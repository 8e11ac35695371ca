#include "domain/pi/colony_template.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "pi_fixtures.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;
using testing::schematic;

constexpr PiStructureTypes TEMPERATE{2256, 3068, 2481, 2480, std::nullopt};

// Raw 1 -> 10 (basic, 100) and raw 2 -> 20 (basic, 200); 10 + 20 -> 30 (advanced, 300).
struct Book {
  PiRecipes recipes = {schematic(100, 10, {{1, 3000}}, {"Temperate"}, 20, 1800),
                       schematic(200, 20, {{2, 3000}}, {"Temperate"}, 20, 1800),
                       schematic(300, 30, {{10, 40}, {20, 40}}, {"Temperate"}, 5, 3600)};
  SchematicsById by_id = schematics_by_id(recipes);
  SchematicTierMap tiers{{100, 1}, {200, 1}, {300, 2}};
};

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
    for (size_t i = 3; i < pins.size(); ++i) got.emplace_back(pins[i].at("S"), pins[i].at("T"));
    EXPECT_EQ(got, c.want) << c.what;
  }
}

TEST(PiTemplate, TheLaunchpadAloneHasNoLinksAndNoRoutes) {
  Book book;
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
  EXPECT_EQ(pi_template_name("Jita IV", "Temperate", "Fertilizer", 4), "Jita Temperate - Fertilizer (CC4)");
  EXPECT_EQ(pi_template_name("New Caldari II", "Barren", "Nanites", 5), "New Caldari Barren - Nanites (CC5)");
  EXPECT_EQ(pi_template_name("Thera", "Gas", "Oxides", 0), "Thera Gas - Oxides (CC0)");

  ChainPlan plan = plan_of({{1, 10}, {2, 9}}, {});
  EXPECT_EQ(pi_template_heads(plan), "10+9");
  EXPECT_EQ(pi_template_comment("Jita Temperate - Fertilizer (CC4)", 4, pi_template_heads(plan)),
            "Jita Temperate - Fertilizer (CC4, 10+9 heads)");
}

}  // namespace
}  // namespace brelvix::domain
