/*
 * Checks the trade hub lookups and that the hub tables describe the same stations in the same
 * order.
 */
#include "domain/hubs.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

TEST(TradeHubByStation, FindsTheHubOrFallsBackToJita) {
  const TradeHub& rens = trade_hub_by_station(60004588);
  EXPECT_EQ(rens.name, "Rens");
  EXPECT_EQ(rens.region_name, "Heimatar");
  EXPECT_EQ(rens.region_id, 10000030);
  EXPECT_EQ(rens.corporation_id, 1000049);
  EXPECT_EQ(rens.faction_id, 500002);
  // An unknown station gives Jita, not an error, so a caller cannot tell a fallback from a real
  // match. 60003761 is one above Jita's own id.
  for (int64_t other : {int64_t{0}, int64_t{-1}, int64_t{60003761}}) {
    EXPECT_EQ(trade_hub_by_station(other).station_id, 60003760) << other;
  }
}

TEST(HubRegionMap, HoldsTheFiveHubs) {
  auto regions = hub_region_map();
  EXPECT_EQ(regions.size(), 5u);
  EXPECT_EQ(regions.at(60003760), 10000002);
  // The map has no fallback, unlike the lookup above: an unknown station is simply absent.
  EXPECT_FALSE(regions.contains(60003761));
}

TEST(TradeHubList, ShortNamesAreTheStationsFirstWords) {
  std::vector<std::string> names;
  for (const HubStation& hub : trade_hub_list()) names.push_back(hub.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Jita", "Amarr", "Dodixie", "Rens", "Hek"}));
  EXPECT_EQ(trade_hub_list()[1].station_name, "Amarr VIII (Oris) - Emperor Family Academy");
}

TEST(HubTables, AgreeRowByRow) {
  // The tables are matched by index, so a hub added or moved in one must be added or moved in the
  // others at the same row.
  for (size_t i = 0; i < TRADE_HUBS.size(); ++i) {
    EXPECT_EQ(HUB_STATIONS[i].station_id, TRADE_HUBS[i].station_id) << i;
    EXPECT_EQ(HUB_STATIONS[i].system_id, TRADE_HUBS[i].system_id) << i;
    EXPECT_EQ(HUB_STATION_REGIONS[i].first, TRADE_HUBS[i].station_id) << i;
    EXPECT_EQ(HUB_STATION_REGIONS[i].second, TRADE_HUBS[i].region_id) << i;
  }
}

}  // namespace
}  // namespace brelvix::domain
