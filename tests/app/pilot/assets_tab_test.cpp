/*
 * Checks the assets tab: how item stacks are gathered into places, valued at the market hub's
 * lowest sell price, and, for goods lying in another trade hub, compared between selling there and
 * hauling them home. Some tests hand ready JSON to the renderer, others go through the paged ESI
 * read that also asks for the ship being flown. Prices come from a fake Fuzzwork that shares the
 * fake HTTP layer, and names from scripted answers. The broker fee and sales tax stored by the
 * fixture enter the sell-or-haul figures, so changing them changes the expected amounts.
 */
#include "app/pilot/assets_tab.hpp"

#include <fmt/format.h>

#include "app/prefs/core_prefs.hpp"
#include "core/app_db.hpp"
#include "core/esi/client_builders.hpp"
#include "core/settings.hpp"
#include "pilot_fixture.hpp"
#include "support/fake_fuzzwork.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;
using namespace testing::fixture;

// The first argument of fuzzwork_aggregate supplies the sell price used for values, the third the
// bid used for selling on the spot.
class AssetsTab : public PilotTest {
 protected:
  AssetsTab() {
    // Fuzzwork's answers are kept process-wide for five minutes: each test starts an hour later.
    static int tests_run = 0;
    // The counter is static so that it outlives the fixture object. A fixed step would start two
    // tests at the same time, and the second could be given the first one's prices.
    clock_.advance(std::chrono::hours(++tests_run));
    install_universe();
    sign_in({pilot(AVA, "Ava")});
    answer_names({{JITA_STATION, "Jita IV - Moon 4"}, {AMARR_STATION, "Amarr VIII (Oris)"}});
    // Listing goods costs both fees and leaves 1 - 0.015 - 0.03375 = 0.95125 of the price. Selling
    // into a bid pays only the tax and leaves 0.96625.
    EXPECT_TRUE(core::settings_put_json(core::app_db_path(), "trader_fees", {{"broker_pct", 1.5}, {"sales_tax_pct", 3.375}}));
  }

  // Skips the paged read and parses the JSON directly, so these tests need no /assets, /ship or
  // /location answers. The client is still needed for what the renderer looks up itself.
  std::string render(const json& assets) {
    auto client = core::esi_client_for_character(AVA);
    return render_pilot_assets(*client, domain::parse_esi_assets(assets));
  }

  // A stack of `quantity` of the type, straight in the place.
  static json stack(int64_t item, int64_t type, int64_t place, int64_t quantity = 1) {
    // Gives the plain case, a loose stack in a hangar. Tests add or replace single fields
    // afterwards, for instance to make it a blueprint copy or a fitted module.
    return {{"item_id", item}, {"type_id", type}, {"location_id", place}, {"quantity", quantity}, {"location_flag", "Hangar"}};
  }

  testing::FakeFuzzwork fuzzwork_{fake_};
};

TEST_F(AssetsTab, OnlyBlueprintCopiesAreNoAssets) {
  json copy = stack(1, RIFTER_BLUEPRINT, JITA_STATION);
  copy["is_blueprint_copy"] = true;
  EXPECT_EQ(render(json::array({copy})), R"(<p class="muted">No assets.</p>)");
  // A body that isn't a list is read as an empty one and doesn't fail.
  EXPECT_EQ(render(json::object()), R"(<p class="muted">No assets.</p>)");
}

TEST_F(AssetsTab, AShipWithItsFittingsAndHoldCountsInItsStation) {
  fuzzwork_.set_aggregate(JITA_STATION, RIFTER, testing::fuzzwork_aggregate(400'000, 5, 350'000, 5));
  fuzzwork_.set_aggregate(JITA_STATION, AUTOCANNON, testing::fuzzwork_aggregate(10'000, 5, 9'000, 5));
  json ship = stack(100, RIFTER, JITA_STATION);
  ship["is_singleton"] = true;
  // The location is the ship's item id, not a station. The renderer has to follow it to the ship
  // and on to the ship's station, or the guns would form a place of their own.
  json fitted = stack(101, AUTOCANNON, 100, 2);
  fitted["location_flag"] = "HiSlot0";
  json hold = stack(102, TRITANIUM, 100, 500);  // no price anywhere
  // The place is worth 400,000 + 2 x 10,000 = 420,000. The Tritanium has no price, so it adds
  // nothing and shows dashes, and it sorts last because rows go by value.
  std::string html = render(json::array({ship, fitted, hold}));
  EXPECT_TRUE(html.starts_with(R"(<p class="summary"><b>420.00K</b> in 1 place, valued at Jita's lowest sell price. <span class="muted">At another trade hub)"))
      << html;
  EXPECT_EQ(occurrences(html, "<h3>"), 1u);
  EXPECT_TRUE(contains(html, R"(<h3>Jita IV - Moon 4 <span class="num">420.00K</span></h3><table><thead><tr><th>Item</th><th class="num">Quantity</th><th class="num">Unit</th><th class="num">Value</th></tr></thead><tbody>)"
                             R"(<tr><td>Rifter</td><td class="num">1</td><td class="num">400.00K</td><td class="num">400.00K</td></tr>)"
                             R"(<tr><td>125mm Gatling AutoCannon I</td><td class="num">2</td><td class="num">10.00K</td><td class="num">20.00K</td></tr>)"
                             R"(<tr><td>Tritanium</td><td class="num">500</td><td class="num">-</td><td class="num">-</td></tr></tbody></table>)"));
}

TEST_F(AssetsTab, ThePagesAreReadAsTheyComeAndAStackFollowsItsShipFromAnotherPage) {
  fuzzwork_.set_aggregate(JITA_STATION, RIFTER, testing::fuzzwork_aggregate(400'000, 5, 350'000, 5));
  fuzzwork_.set_aggregate(JITA_STATION, AUTOCANNON, testing::fuzzwork_aggregate(10'000, 5, 9'000, 5));
  json ship = stack(100, RIFTER, JITA_STATION);
  json unreadable = stack(101, AUTOCANNON, 100);
  // An item id that isn't a whole number makes this one stack unreadable. It is left out without
  // failing its page; counted, it would make three guns and 430K.
  unreadable["item_id"] = 1.5;
  // The ship is on the first page and its guns on the second, so what is remembered about
  // containers has to last across pages. The sum of 420K under a single heading shows that it
  // does.
  fake_.on_pages("GET", pilot_path(AVA, "/assets"),
                 {json::array({ship, unreadable}).dump(), json::array({stack(102, AUTOCANNON, 100, 2)}).dump()});
  auto client = core::esi_client_for_character(AVA);
  auto html = read_pilot_assets_tab(*client, pilot_path(AVA, "/assets"));
  ASSERT_TRUE(html) << html.error().display_text();
  EXPECT_EQ(occurrences(*html, "<h3>"), 1u);
  EXPECT_TRUE(contains(*html, R"(<h3>Jita IV - Moon 4 <span class="num">420.00K</span></h3>)")) << *html;
  EXPECT_TRUE(contains(*html, R"(<tr><td>125mm Gatling AutoCannon I</td><td class="num">2</td>)"));
  EXPECT_EQ(fake_.count("GET", pilot_path(AVA, "/assets")), 2u);

  fake_.on("GET", pilot_path(AVA, "/assets"), testing::json_answer(R"({"error":"forbidden"})", 403));
  // A refused read comes back as an error with its status, so the caller can tell it from a pilot
  // who owns nothing.
  client = core::esi_client_for_character(AVA);
  auto refused = read_pilot_assets_tab(*client, pilot_path(AVA, "/assets"));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().status, 403);
}

// ESI's assets leave out the ship a pilot flies in space but list its fitting under the ship's
// item id; /ship names the ship and /location its system. A docked ship is among the assets.
TEST_F(AssetsTab, TheShipFlownInSpaceCountsWithItsFittingInItsSystem) {
  fuzzwork_.set_aggregate(JITA_STATION, RIFTER, testing::fuzzwork_aggregate(400'000, 5, 350'000, 5));
  fuzzwork_.set_aggregate(JITA_STATION, AUTOCANNON, testing::fuzzwork_aggregate(10'000, 5, 9'000, 5));
  answer_names({{JITA_STATION, "Jita IV - Moon 4"}, {JITA, "Jita"}});
  json docked = stack(100, RIFTER, JITA_STATION);
  docked["is_singleton"] = true;
  // Location 200 is the flown ship's item id, which no asset in this test has. Only the /ship
  // answer explains it.
  json fitted = stack(201, AUTOCANNON, 200, 2);
  fitted["location_flag"] = "HiSlot0";
  fake_.on("GET", pilot_path(AVA, "/location"), testing::json_answer(json{{"solar_system_id", JITA}}.dump()));
  auto client = core::esi_client_for_character(AVA);

  fake_.on("GET", pilot_path(AVA, "/assets"), testing::json_answer(json::array({docked, fitted}).dump()));
  fake_.on("GET", pilot_path(AVA, "/ship"), testing::json_answer(R"({"ship_item_id":200,"ship_type_id":587})"));
  auto in_space = read_pilot_assets_tab(*client, pilot_path(AVA, "/assets"));
  ASSERT_TRUE(in_space) << in_space.error().display_text();
  // The docked Rifter counts 400,000 at the station. The flown one counts 400,000 + 2 x 10,000 =
  // 420,000 in the Jita system, 820,000 together. Were the flown ship not recognised, its guns
  // would be left in an unknown place.
  EXPECT_TRUE(contains(*in_space, R"(<b>820.00K</b> in 2 places)")) << *in_space;
  EXPECT_TRUE(contains(*in_space, R"(<h3>Jita <span class="num">420.00K</span></h3>)"));
  EXPECT_FALSE(contains(*in_space, "no docking access"));

  // Forgets the requests of the first read, so the /location count at the end covers the second
  // one alone.
  fake_.clear_requests();
  fake_.on("GET", pilot_path(AVA, "/assets"), testing::json_answer(json::array({docked}).dump()));
  // Now the flown ship is item 100, which the assets already list. It must be counted once, 400K
  // and not 800K, and its place is known without asking /location.
  fake_.on("GET", pilot_path(AVA, "/ship"), testing::json_answer(R"({"ship_item_id":100,"ship_type_id":587})"));
  auto at_home = read_pilot_assets_tab(*client, pilot_path(AVA, "/assets"));
  ASSERT_TRUE(at_home) << at_home.error().display_text();
  EXPECT_TRUE(contains(*at_home, R"(<b>400.00K</b> in 1 place)")) << *at_home;
  EXPECT_EQ(fake_.count("GET", pilot_path(AVA, "/location")), 0u);
}

TEST_F(AssetsTab, GoodsInAnotherHubAreComparedWithTheMarketHub) {
  // Sold at the market hub for 1,000,000; Amarr bids 900,000.
  for (int64_t station : {JITA_STATION, AMARR_STATION}) {
    // Both hubs have the same prices, so what differs between the two choices is the fees, the
    // courier and the gap between sell price and bid.
    fuzzwork_.set_aggregate(station, AFTERBURNER, testing::fuzzwork_aggregate(1'000'000, 5, 900'000, 5));
    fuzzwork_.set_aggregate(station, PLEX, testing::fuzzwork_aggregate(5'000'000, 5, 4'950'000, 5));
  }
  json assets = json::array({stack(1, AFTERBURNER, AMARR_STATION, 2), stack(2, PLEX, AMARR_STATION),
                             stack(3, AFTERBURNER, JITA_STATION)});
  std::string html = render(assets);
  // Three high-sec jumps; 5 m³ a unit: the courier takes 3 x 1.1M x 1M / 1.5B = 2,200 a unit.
  EXPECT_TRUE(contains(html, R"(<h3>Amarr VIII (Oris) <span class="num">7.00M</span> <span class="muted small">Amarr hub, 3 high-sec jumps to Jita: 1 worth hauling, 1 better sold here</span></h3><table><thead><tr><th>Item</th><th class="num">Quantity</th><th class="num">Unit</th><th class="num">Value</th><th>Sell here or haul</th></tr></thead>)"))
      << html;
  // Hauled, a unit nets 1,000,000 x 0.95125 - 2,200 = 949,050, so two give 1.90M. Here a unit nets
  // 900,000 x 0.96625 = 869,625, so two give 1.74M.
  EXPECT_TRUE(contains(html, R"(<td class="small"><b class="good">haul</b> 1.90M vs 1.74M here</td>)"));
  // PLEX is dear and small: selling into 4.95M here nets 4.78M, more than hauling it home.
  EXPECT_TRUE(contains(html, R"(<td class="small"><b>sell here</b> 4.78M vs )"));
  // Goods that already lie in the market hub have nothing to be compared with, so their table has
  // no fifth column.
  EXPECT_TRUE(contains(html, R"(<h3>Jita IV - Moon 4 <span class="num">1.00M</span></h3><table><thead><tr><th>Item</th><th class="num">Quantity</th><th class="num">Unit</th><th class="num">Value</th></tr></thead>)"));

  // With Amarr as the market hub, Jita's goods are the ones compared.
  ASSERT_TRUE(set_market_hub(AMARR_STATION));
  html = render(assets);
  EXPECT_TRUE(contains(html, R"(<h3>Jita IV - Moon 4 <span class="num">1.00M</span> <span class="muted small">Jita hub, 3 high-sec jumps to Amarr: )"));
  EXPECT_TRUE(contains(html, R"(<h3>Amarr VIII (Oris) <span class="num">7.00M</span></h3>)"));
  EXPECT_TRUE(contains(html, "valued at Amarr's lowest sell price"));
}

TEST_F(AssetsTab, ACourierAboveTheListedNetSellsHere) {
  // 27,289 m³ Rifters are worth little: 3 jumps of a load and a half cost far more than 5,000.
  fuzzwork_.set_aggregate(JITA_STATION, RIFTER, testing::fuzzwork_aggregate(5'000, 5, 0, 0));
  // The 6,000 is a sell price and doesn't count as money to be had here; with no bid, selling on
  // the spot brings 0.
  fuzzwork_.set_aggregate(AMARR_STATION, RIFTER, testing::fuzzwork_aggregate(6'000, 5, 0, 0));
  std::string html = render(json::array({stack(1, RIFTER, AMARR_STATION)}));
  // The courier would push the hauled net below zero, so it is shown as 0. On a tie of 0 and 0 the
  // answer is to stay, which spares a pointless trip.
  EXPECT_TRUE(contains(html, R"(<td class="small"><b>sell here</b> 0 vs 0 hauled</td>)")) << html;
  EXPECT_TRUE(contains(html, ": 0 worth hauling, 1 better sold here</span>"));
}

TEST_F(AssetsTab, APlaceShowsItsTwentyFiveMostValuableTypesAndSumsTheRest) {
  json assets = json::array();
  std::vector<int64_t> types = {TRITANIUM, PYERITE, MEXALLON, ISOGEN, MORPHITE, VELDSPAR, PLEX, RIFTER, WOLF,
                                AUTOCANNON, AFTERBURNER, AFTERBURNER_II, DAMAGE_CONTROL, RIFTER_BLUEPRINT,
                                AUTOCANNON_BLUEPRINT, DATACORE_MECHANICAL, DATACORE_MINMATAR, GUNNERY,
                                SMALL_PROJECTILE_TURRET, MINMATAR_FRIGATE, AFTERBURNER_SKILL, INDUSTRY,
                                ADVANCED_INDUSTRY, MECHANICAL_ENGINEERING, MINMATAR_STARSHIP_ENGINEERING,
                                MINMATAR_ENCRYPTION, CUSTOMS_CODE_EXPERTISE, MICROORGANISMS, BACTERIA, FERTILIZER};
  // The sums below depend on exactly 30 types, so a change to the list stops the test here and not
  // at a puzzling total.
  ASSERT_EQ(types.size(), 30u);
  for (size_t i = 0; i < types.size(); ++i) {
    // Type i is worth (i + 1) thousand: the five cheapest, 1K to 5K, are left out.
    fuzzwork_.set_aggregate(JITA_STATION, types[i], testing::fuzzwork_aggregate(1000.0 * (i + 1), 5, 0, 0));
    assets.push_back(stack(static_cast<int64_t>(i + 1), types[i], JITA_STATION));
  }
  std::string html = render(assets);
  // The summing row opens with a class on its first cell and the header uses th, so neither is
  // counted among the 25. The rest is 1K + 2K + 3K + 4K + 5K = 15K.
  EXPECT_EQ(occurrences(html, "<tr><td>"), 25u);
  EXPECT_TRUE(contains(html, R"(<tr><td class="muted">5 more items</td><td></td><td></td><td class="num muted">15.00K</td></tr></tbody>)"))
      << html;
}

TEST_F(AssetsTab, AHubThatCantBePricedLosesItsColumnOnly) {
  fuzzwork_.set_aggregate(JITA_STATION, PLEX, testing::fuzzwork_aggregate(5'000'000, 5, 0, 0));
  fuzzwork_.set_aggregate(DODIXIE_STATION, PLEX, testing::fuzzwork_aggregate(5'100'000, 5, 4'000'000, 5));
  // Only Amarr's prices fail. The goods there are still worth 5.00M because values come from Jita,
  // and Dodixie keeps its comparison.
  fuzzwork_.fail_station(AMARR_STATION);
  answer_names({{JITA_STATION, "Jita IV - Moon 4"}, {AMARR_STATION, "Amarr VIII (Oris)"}, {DODIXIE_STATION, "Dodixie IX"}});
  // One PLEX in each of four places makes 4 x 5M = 20M. The player structure and location 2004
  // have no scripted name and get fixed labels instead.
  std::string html = render(json::array({stack(1, PLEX, AMARR_STATION), stack(2, PLEX, DODIXIE_STATION),
                                         stack(3, PLEX, PLAYER_STRUCTURE), stack(4, PLEX, 2004)}));
  EXPECT_TRUE(contains(html, R"(<h3>Amarr VIII (Oris) <span class="num">5.00M</span> <span class="warnc small">Amarr hub: couldn't price it there right now</span></h3><table><thead><tr><th>Item</th><th class="num">Quantity</th><th class="num">Unit</th><th class="num">Value</th></tr></thead><tbody><tr><td>PLEX</td><td class="num">1</td><td class="num">5.00M</td><td class="num">5.00M</td></tr></tbody>)"))
      << html;
  EXPECT_TRUE(contains(html, R"(<span class="muted small">Dodixie hub, 3 high-sec jumps to Jita: )"));
  EXPECT_TRUE(contains(html, R"(<h3>Structure (no docking access) <span class="num">5.00M</span></h3>)"));
  EXPECT_TRUE(contains(html, R"(<h3>Asset safety <span class="num">5.00M</span></h3>)"));
  EXPECT_TRUE(contains(html, "<b>20.00M</b> in 4 places"));
}

}  // namespace
}  // namespace brelvix::app
