/*
 * Checks the lookups behind the planetary figures: prices at the trade hub, the price and revenue
 * of one chain product, and reads from the universe database. Hub prices and sales history feed
 * the pricing of a product, which also reads its volume from that database. The fake price service
 * logs its queries, so the tests can tell a skipped request from a failed one. The universe has to
 * be installed before a connection to it can succeed.
 */
#include "app/pi/pi_prices.hpp"
#include "app/pi/pi_universe.hpp"

#include <gtest/gtest.h>

#include "core/settings.hpp"
#include "pi_fixture.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;
using testing::fuzzwork_aggregate;

using PiLookupsTest = PiTest;

// Takes JSON values instead of numbers so that a price or count can also be a text or null.
json sell_side(json min, json orders) { return {{"sell", {{"min", min}, {"orderCount", orders}}}}; }

TEST_F(PiLookupsTest, HubPricesAreLowestSellsWithOrdersAtTheHubStation) {
  // Texts and numbers are read alike, so 1 and 2 get a price. The others are left out: no orders,
  // a price of 0, null, no price, buy orders only, and id 8 without any scripted answer.
  fuzzwork_.set_aggregate(1, sell_side("4.5", "12"));
  fuzzwork_.set_aggregate(2, sell_side(4.5, 12));
  fuzzwork_.set_aggregate(3, sell_side("4.5", "0"));
  fuzzwork_.set_aggregate(4, sell_side(0, 12));
  fuzzwork_.set_aggregate(5, sell_side(nullptr, 12));
  fuzzwork_.set_aggregate(6, json{{"sell", {{"orderCount", 12}}}});
  fuzzwork_.set_aggregate(7, fuzzwork_aggregate(0, 0, 9, 3));  // buy orders only

  EXPECT_EQ(fetch_pi_hub_prices({}), HubPriceMap{});
  EXPECT_TRUE(fuzzwork_.queries().empty()) << "no ids, no request";

  // The hub station is read from the preferences, so it has to be set before prices are fetched.
  // All eight ids go out in one query.
  ASSERT_TRUE(core::pref_put("market_hub", json{{"station_id", 60008494}}));
  const std::vector<int64_t> ids{1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(fetch_pi_hub_prices(ids), (HubPriceMap{{1, 4.5}, {2, 4.5}}));
  ASSERT_EQ(fuzzwork_.queries().size(), 1u);
  EXPECT_EQ(fuzzwork_.queries().front().station, "60008494");

  fuzzwork_.fail_station(60008494);
  // Id 9 is new here, so no earlier answer can stand in for it. A failed request gives nullopt,
  // while a hub without sellers gives a map without the id.
  EXPECT_EQ(fetch_pi_hub_prices(std::vector<int64_t>{9}), std::nullopt) << "Fuzzwork down is no lack of sellers";
  EXPECT_EQ(fuzzwork_.queries().size(), 2u);
}

struct PricingCase {
  const char* what;
  std::optional<double> hub;
  std::optional<double> history;
  std::optional<double> want;
};

TEST_F(PiLookupsTest, AChainIsPricedAtTheLowerOfTheHubAndItsHistory) {
  universe();
  auto db = std::move(connect_universe_db().value());
  const PricingCase cases[] = {
      {"history lower", 100, 80, 80},        {"hub lower", 100, 120, 100},
      {"history unpriced", 100, 0, 100},     {"no history", 100, std::nullopt, 100},
      {"history only", std::nullopt, 90, 90}, {"neither", std::nullopt, 0, std::nullopt},
      {"nothing at all", std::nullopt, std::nullopt, std::nullopt},
  };
  domain::ChainPlan plan;
  // 2.5 an hour makes 60 units a day. After the 5 % fee, a price of 80 brings 80 × 60 × 0.95 =
  // 4,560.
  plan.rate = 2.5;
  plan.factories = {{SCHEMATIC_FERTILIZER, 1}};
  for (const PricingCase& c : cases) {
    HubPriceMap hub;
    if (c.hub) hub[FERTILIZER] = *c.hub;
    SalesHistory history;
    if (c.history) history[FERTILIZER] = {.avg_daily_volume = 350, .weighted_price = *c.history};
    auto priced = price_chain_product({FERTILIZER, plan}, history, hub, {{FERTILIZER, "Fertilizer"}},
                                      {{FERTILIZER, 2}}, 0.05, *db);
    ASSERT_EQ(priced.has_value(), c.want.has_value()) << c.what;
    if (!priced) continue;
    // A history price of 0 counts as no price and never wins as the lower one, though its daily
    // volume of 350 is still passed on.
    EXPECT_EQ(priced->price, *c.want) << c.what;
    EXPECT_EQ(priced->units, 60) << c.what;
    EXPECT_DOUBLE_EQ(priced->revenue, *c.want * 60 * 0.95) << c.what;
    EXPECT_EQ(priced->daily_volume, c.history ? 350 : 0) << c.what;
    EXPECT_EQ(priced->volume, 1.5) << c.what;
    EXPECT_EQ(priced->name, "Fertilizer") << c.what;
    EXPECT_EQ(priced->plan.factories, plan.factories) << c.what;
  }

  // Without a tier, a name or a volume of its own.
  auto unknown = price_chain_product({77, plan}, {}, {{77, 10}}, {}, {}, 0, *db);
  ASSERT_TRUE(unknown);
  // An unknown product is still priced from the hub and falls back to tier 2, an empty name and no
  // volume.
  EXPECT_EQ(unknown->tier, 2);
  EXPECT_EQ(unknown->name, "");
  EXPECT_EQ(unknown->volume, 0);
}

TEST_F(PiLookupsTest, UniverseReadsNeverCreateTheFileAndMatchSystemNamesInAnyCase) {
  // Must run before the universe is installed: opening a missing file has to fail and leave
  // nothing behind.
  EXPECT_FALSE(connect_universe_db());
  EXPECT_FALSE(std::filesystem::exists(universe_path()));

  universe();
  auto db = std::move(connect_universe_db().value());
  const std::vector<std::string> names{"jita", "PERIMETER", "Nowhere", " Tama", "Niarja"};
  // Case is ignored but spaces are not, so " Tama" finds nothing, and unknown names are dropped
  // without an error. Type names, checked next, must match in case as well.
  EXPECT_EQ(lookup_system_ids(names, *db), (std::unordered_set<int64_t>{JITA, PERIMETER, NIARJA}));

  domain::TypeIdsByName types = load_type_names(*db);
  EXPECT_EQ(type_id_from_names(types, "Customs Code Expertise"), CUSTOMS_CODE_EXPERTISE);
  EXPECT_EQ(type_id_from_names(types, "Fertilizer"), FERTILIZER);
  EXPECT_FALSE(type_id_from_names(types, "customs code expertise"));
  EXPECT_EQ(product_volume(*db, FERTILIZER), 1.5);
  EXPECT_EQ(product_volume(*db, 1), 0);

  domain::HubRings rings = pi_hub_rings(JITA);
  // Jumps through high security and those beyond it are counted apart, so Niarja is 2 and 0 while
  // Tama is 0 and 1. A system outside the rings has no entry at all.
  EXPECT_EQ(rings.at(NIARJA).highsec_jumps, 2u);
  EXPECT_EQ(rings.at(NIARJA).outer_jumps, 0u);
  EXPECT_EQ(rings.at(TAMA).highsec_jumps, 0u);
  EXPECT_EQ(rings.at(TAMA).outer_jumps, 1u);
  EXPECT_FALSE(rings.contains(J105443));
}

}  // namespace
}  // namespace brelvix::app
