// ESI's LP answers read into the scan's records: balances, factions, a corporation and store
// offers, with the integer and real rules of every field.
#include "app/lp/lp_store_answers.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brelvix::app {
namespace {

using nlohmann::json;

// Gives each reader JSON with gaps and wrong types and checks what ends up in the records. The
// readers keep no state, and a field they can't use falls back to a default such as 0 or an empty
// text. Balances without whole positive points are dropped at this stage, but every element of a
// store's answer becomes an offer, left for the scan to sort out.
TEST(ReadLpBalances, OnlyWholePositivePointsCount) {
  // 1e3 is a whole amount, but JSON parses it as a real number, so it is refused like 2.5. The
  // string isn't converted either, which leaves the first and the last of seven.
  json body = json::parse(R"([
    {"corporation_id": 1000035, "loyalty_points": 12000},
    {"corporation_id": 1000036, "loyalty_points": 0},
    {"corporation_id": 1000037, "loyalty_points": -5},
    {"corporation_id": 1000038, "loyalty_points": 2.5},
    {"corporation_id": 1000039, "loyalty_points": 1e3},
    {"corporation_id": 1000040, "loyalty_points": "900"},
    {"loyalty_points": 1}
  ])");
  std::vector<domain::LpBalance> balances = read_lp_balances(body, "Ava");
  ASSERT_EQ(balances.size(), 2u);
  EXPECT_EQ(balances[0].pilot, "Ava");
  EXPECT_EQ(balances[0].corporation_id, 1000035);
  EXPECT_EQ(balances[0].loyalty_points, 12000);
  EXPECT_EQ(balances[1].corporation_id, 0);  // a missing id reads 0; the balance stays
  // An object in place of the list gives no balances and no failure.
  EXPECT_TRUE(read_lp_balances(json::object(), "Ava").empty());
}

TEST(ReadLpFactions, ALaterIdReplacesAnEarlierOne) {
  FactionNames names = read_lp_factions(json::parse(R"([
    {"faction_id": 500001, "name": "Caldari State"}, {"faction_id": 500002, "name": "Minmatar"},
    {"faction_id": 500002, "name": "Minmatar Republic"}, {"faction_id": 500003}
  ])"));
  // The faction without a name stays, with an empty one.
  EXPECT_EQ(names, (FactionNames{{500001, "Caldari State"}, {500002, "Minmatar Republic"}, {500003, ""}}));
  EXPECT_TRUE(read_lp_factions(json::parse(R"({"error": "down"})")).empty());
}

TEST(ReadLpCorporationDocument, NameAndFaction) {
  LpCorporationDocument document = read_lp_corporation_document(json::parse(R"({"name": "Caldari Navy", "faction_id": 500001})"));
  EXPECT_EQ(document.name, "Caldari Navy");
  EXPECT_EQ(document.faction_id, 500001);
  // A number as the name and an id with a fraction are read as if they were missing.
  document = read_lp_corporation_document(json::parse(R"({"name": 5, "faction_id": 500001.5})"));
  EXPECT_EQ(document.name, "");
  EXPECT_EQ(document.faction_id, 0);
}

TEST(ReadLpStoreOffers, EveryElementIsAnOfferWithItsDefaults) {
  // The ISK cost may be whole or real, so 2.4e6 counts, while the LP cost must be written as an
  // integer, so 10.0 reads as 0.
  json body = json::parse(R"([
    {"offer_id": 1, "type_id": 34, "quantity": 5000, "lp_cost": 1000, "isk_cost": 2400000,
     "required_items": [{"type_id": 35, "quantity": 10}, {"type_id": 36}]},
    {"offer_id": 2, "type_id": 35, "lp_cost": 500, "isk_cost": 2.4e6, "required_items": {"type_id": 35}},
    {"offer_id": 3, "type_id": 36, "quantity": 0, "isk_cost": "5"},
    {"offer_id": 4, "type_id": 37, "quantity": -3, "lp_cost": 10.0},
    7
  ])");
  std::vector<domain::LpOffer> offers = read_lp_store_offers(body, 1000035);
  ASSERT_EQ(offers.size(), 5u);
  EXPECT_EQ(offers[0].corporation_id, 1000035);
  EXPECT_EQ(offers[0].quantity, 5000);
  EXPECT_EQ(offers[0].isk_cost, 2400000);
  ASSERT_EQ(offers[0].required_items.size(), 2u);
  EXPECT_EQ(offers[0].required_items[0].type_id, 35);
  EXPECT_EQ(offers[0].required_items[0].quantity, 10);
  // A hand-in without a quantity reads as 0, unlike the offer's own quantity, which becomes 1 when
  // it is missing, 0 or negative.
  EXPECT_EQ(offers[0].required_items[1].quantity, 0);

  EXPECT_EQ(offers[1].quantity, 1);  // no quantity
  EXPECT_EQ(offers[1].isk_cost, 2400000);
  EXPECT_TRUE(offers[1].required_items.empty());  // not an array
  EXPECT_EQ(offers[2].lp_cost, 0);  // no LP cost: dropped later by the scan
  EXPECT_EQ(offers[2].quantity, 1);
  // A number in quotes isn't converted.
  EXPECT_EQ(offers[2].isk_cost, 0);
  EXPECT_EQ(offers[3].quantity, 1);
  EXPECT_EQ(offers[3].lp_cost, 0);  // written with a fraction
  // The bare 7 still makes an offer, with id 0 and an LP cost of 0.
  EXPECT_EQ(offers[4].offer_id, 0);
  EXPECT_TRUE(read_lp_store_offers(json::object(), 1000035).empty());
}

}  // namespace
}  // namespace brelvix::app
