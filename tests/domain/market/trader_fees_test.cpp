/*
 * Checks how skill levels and standings become a trader's fees and order slots at a given trade
 * hub. The tests feed small skill and standing maps to trader_fees_from_skills and compare single
 * fields of the result, while untrained_trader_fees supplies the baseline that a pilot without
 * skills should get. A skill or standing missing from its map counts as zero.
 */
#include "domain/market/trader_fees.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

const TradeHub& JITA = TRADE_HUBS[0];

struct BrokerCase {
  const char* name;
  int32_t broker_relations;
  double faction;
  double corporation;
  double want;
};

// Each broker level takes 0.3 off 3.0, each point of faction standing 0.03 and each point of
// corporation standing 0.02. So 3.0 - 1.5 - 0.06 - 0.08 = 1.36 in the second case.
constexpr BrokerCase kBrokerCases[] = {
    {"untrained", 0, 0, 0, 3.0},
    {"BR5, faction 2, corporation 4", 5, 2.0, 4.0, 1.36},
    {"BR5, both standings 10", 5, 10, 10, 1.0},
    {"corporation -15 counts as -10", 0, 0, -15, 3.2},
    {"faction 25 counts as 10", 0, 25, 0, 2.7},
    {"a result below zero is 0", 40, 10, 10, 0.0},
};

TEST(TraderFeesFromSkills, BrokerFeeFromBrokerRelationsAndHubStandings) {
  for (const auto& c : kBrokerCases) {
    SkillLevels levels{{"Broker Relations", c.broker_relations}};
    Standings standings{{JITA.faction_id, c.faction}, {JITA.corporation_id, c.corporation}};
    EXPECT_NEAR(trader_fees_from_skills(levels, standings, JITA).broker_pct, c.want, 1e-9) << c.name;
  }
}

TEST(TraderFeesFromSkills, StandingsTowardOtherOwnersDoNotCount) {
  Standings standings{{TRADE_HUBS[1].faction_id, 10}, {TRADE_HUBS[1].corporation_id, 10}};
  EXPECT_DOUBLE_EQ(trader_fees_from_skills({}, standings, JITA).broker_pct, 3.0);
}

TEST(TraderFeesFromSkills, TaxDiscountAndSlotsFromTheirSkills) {
  // Against the untrained figures, five Accounting levels leave 45% of the 7.5 tax, which is
  // 3.375, and four Advanced Broker Relations levels lift the discount from 50 to 74.
  SkillLevels levels{{"Accounting", 5}, {"Advanced Broker Relations", 4}, {"Trade", 5},
                     {"Retail", 5},     {"Wholesale", 5},                 {"Tycoon", 5}};
  TraderFees fees = trader_fees_from_skills(levels, {}, JITA);
  EXPECT_NEAR(fees.sales_tax_pct, 3.375, 1e-12);
  EXPECT_DOUBLE_EQ(fees.relist_discount_pct, 74.0);
  EXPECT_EQ(fees.order_slots, 305);
}

TEST(TraderFeesFromSkills, SkillNamesMatchCaseSensitively) {
  TraderFees fees = trader_fees_from_skills({{"accounting", 5}, {"broker relations", 5}}, {}, JITA);
  EXPECT_DOUBLE_EQ(fees.sales_tax_pct, 7.5);
  EXPECT_DOUBLE_EQ(fees.broker_pct, 3.0);
}

TEST(TraderFeesFromSkills, HugeLevelsSaturateTheSlotCount) {
  // The slot count must stop at the int32 maximum, because signed overflow would be undefined
  // behaviour.
  EXPECT_EQ(trader_fees_from_skills({{"Tycoon", INT32_MAX}}, {}, JITA).order_slots, INT32_MAX);
}

TEST(UntrainedTraderFees, AreTheFeesOfAPilotWithoutSkills) {
  TraderFees fees = untrained_trader_fees();
  EXPECT_DOUBLE_EQ(fees.broker_pct, 3.0);
  EXPECT_DOUBLE_EQ(fees.sales_tax_pct, 7.5);
  EXPECT_DOUBLE_EQ(fees.relist_discount_pct, 50.0);
  EXPECT_EQ(fees.order_slots, 5);
}

}  // namespace
}  // namespace brelvix::domain
