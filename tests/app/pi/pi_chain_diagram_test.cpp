// The planet layout picture of one chain.
#include "app/pi/pi_chain_diagram.hpp"

#include <gtest/gtest.h>

#include "pi_fixture.hpp"

namespace brelvix::app {
namespace {

using domain::ChainRow;
using domain::PiScanResult;
using domain::PiSchematic;

// The cycle is in seconds: 20 units every 1800 seconds make the 40.0/h shown in a factory box.
PiSchematic schematic(int64_t id, std::string name, int64_t output_qty, double cycle) {
  PiSchematic made;
  made.id = id;
  made.name = std::move(name);
  made.output_qty = output_qty;
  made.cycle = cycle;
  return made;
}

// Raw 1 -> Bacteria (schematic 100) and raw 2 -> Proteins (200), each 20 a half-hour cycle, ->
// Fertilizer (300, 5 an hour).
struct Chain {
  PiScanResult result;
  ChainRow row;

  // Extractors pair a resource type with its number of heads, and factories pair a schematic id
  // with a count. The names, recipes and tiers in the result use the same ids, so an id changed in
  // one place must change in the others.
  Chain() {
    result.type_names = {{1, "Microorganisms"}, {2, "Complex Organisms"}};
    result.recipes = {{100, schematic(100, "Bacteria", 20, 1800)},
                      {200, schematic(200, "Proteins", 20, 1800)},
                      {300, schematic(300, "Fertilizer", 5, 3600)}};
    result.schematic_tiers = {{100, 1}, {200, 1}, {300, 2}};
    row.label = "Fertilizer";
    row.per_head = 400;
    row.plan.extractors = {{1, 6}, {2, 5}};
    row.plan.factories = {{100, 1}, {200, 1}, {300, 1}};
    row.plan.rate = 5;
  }
};

TEST(PiChainSvg, StandsOnTheGridOfItsExtractorsAndTiers) {
  Chain chain;
  std::string svg = render_pi_chain_svg(chain.row, chain.result);
  // The opening is compared character by character, from the size and the arrow marker to the
  // first route. The last piece needs the delimiter x because its text contains a parenthesis
  // followed by a quote, which would end a plain raw string.
  EXPECT_TRUE(svg.starts_with(R"(<svg class="pi-diagram" viewBox="0 0 640 254" width="640" height="254" role="img" )"
                              R"(aria-label="Planet layout"><defs><marker id="pi-arrow" viewBox="0 0 8 8" refX="7" )"
                              R"(refY="4" markerWidth="7" markerHeight="7" orient="auto"><path d="M0 0 L8 4 L0 8 z" )"
                              R"(class="pi-tip"/></marker></defs><path class="pi-route" d="M160 86 C165 86, 150 122, )"
                              R"x(168 122" marker-end="url(#pi-arrow)"/>)x"))
      << svg;
  EXPECT_TRUE(holds(svg, R"(<circle cx="42" cy="148" r="10" class="pi-ecu"/>)"));
  // 5 heads at 400 each give 2,000 an hour.
  EXPECT_TRUE(holds(svg, R"(<text x="72" y="159" class="pi-s">5 heads · 2,000/h</text>)"));
  // The pad spans x 170 to 280 and its middle is at y 122, which is where the routes below leave
  // it. Moving it means moving those numbers as well.
  EXPECT_TRUE(holds(svg, R"(<rect x="170" y="100" width="110" height="44" rx="6" class="pi-pad"/>)"));
  // The basic column at x 320 on the lines 86 and 148, the tier-2 box at x 470 on the line 117.
  EXPECT_TRUE(holds(svg, R"(<text x="320" y="30" class="pi-h">Basic (P1)</text>)"));
  // The box is 44 high and centred on 117, halfway between 86 and 148, so its top is at 95. Arrows
  // into it end at x 468, two units short of its left edge.
  EXPECT_TRUE(holds(svg, R"(<rect x="470" y="95" width="128" height="44" rx="4" class="pi-fac t2"/>)"));
  EXPECT_TRUE(holds(svg, R"(<text x="478" y="114" class="pi-t">1 × Fertilizer</text>)"));
  EXPECT_TRUE(holds(svg, R"(<text x="328" y="98" class="pi-s">40.0/h</text>)")) << "20 every half hour";
  EXPECT_TRUE(holds(svg, R"(d="M280 122 C298 122, 302 148, 318 148")")) << "the launchpad feeds the first tier";
  // Each basic factory feeds the advanced one; the export leaves from it.
  EXPECT_TRUE(holds(svg, R"(d="M448 86 C466 86, 452 117, 468 117")"));
  EXPECT_TRUE(holds(svg, R"(d="M448 148 C466 148, 452 117, 468 117")"));
  // The export starts at the right edge, 470 + 128 = 598, runs beneath the boxes and comes up at x
  // 225, the middle of the launchpad, two units below its lower edge at 144.
  EXPECT_TRUE(holds(svg, R"(<path class="pi-route out" d="M598 117 C610 117, 610 228, 568 228 L225 228 L225 146")"));
  EXPECT_TRUE(holds(svg, R"(<text x="240" y="222" class="pi-s">Fertilizer 5.00/h back to the launchpad, )"));
  // SVG paints in document order, so whatever is written later covers what came before.
  EXPECT_LT(svg.find("pi-route out"), svg.find("<text")) << "routes lie beneath the boxes";
}

TEST(PiChainSvg, HeadsNamesAndHeadings) {
  Chain chain;
  chain.row.plan.extractors = {{1, 10}, {7, 1}};
  chain.result.recipes.at(300).name = "Nanite Compound Fluid Xyz";  // 25 characters
  // With tier 5 the box class carries the number itself, while the column heading still reads P3.
  chain.result.schematic_tiers[300] = 5;
  std::string svg = render_pi_chain_svg(chain.row, chain.result);
  EXPECT_TRUE(holds(svg, R"(<circle cx="62.0" cy="86.0" r="3" class="pi-head"/>)")) << svg;
  EXPECT_TRUE(holds(svg, R"(class="pi-t">7</text>)")) << "a resource without a name";
  EXPECT_TRUE(holds(svg, "1 × Nanite Compound Fluid…</text>"));
  EXPECT_TRUE(holds(svg, R"(class="pi-h">Advanced (P3)</text>)"));
  EXPECT_TRUE(holds(svg, R"(class="pi-fac t5")"));
}

TEST(PiChainSvg, WithoutKnownSchematicsTheExportLeavesTheLaunchpad) {
  Chain chain;
  // The plan still lists its factories, but without recipes none is drawn. The picture shrinks
  // from 640 to 340 wide, and the export starts at the launchpad's right edge, using the row's
  // label and the plan's rate.
  chain.result.recipes.clear();
  chain.row.label = "A & B";
  std::string svg = render_pi_chain_svg(chain.row, chain.result);
  EXPECT_TRUE(holds(svg, R"(viewBox="0 0 340 254")")) << svg;
  EXPECT_TRUE(holds(svg, R"(<path class="pi-route out" d="M280 122 C292 122, 292 228, 250 228)"));
  EXPECT_TRUE(holds(svg, "A &amp; B 5.00/h"));
  EXPECT_FALSE(holds(svg, "pi-fac"));
}

TEST(PiShortName, CutsAt23CharactersCountedAsCodePoints) {
  // This name has 21 characters and stays whole. The two longer ones keep their first 21
  // characters and get an ellipsis; counting bytes would cut the accented one earlier.
  EXPECT_EQ(pi_short_name("Twenty-two characters"), "Twenty-two characters");
  EXPECT_EQ(pi_short_name("Exactly twenty-three ch"), "Exactly twenty-three …");
  EXPECT_EQ(pi_short_name("Ünïcödé ñämé öf twënty-fïvé"), "Ünïcödé ñämé öf twënt…");
}

}  // namespace
}  // namespace brelvix::app
