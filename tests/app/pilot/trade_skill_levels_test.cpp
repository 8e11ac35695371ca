/*
 * Checks how trade_skill_levels turns levels keyed by skill id into levels keyed by the names of
 * the trade skills. It finds the ids in the installed universe data, or else asks ESI through
 * /universe/ids, which the fixture's fake server answers here.
 */
#include "app/pilot/trade_skill_levels.hpp"

#include "core/esi/client_builders.hpp"
#include "pilot_fixture.hpp"

namespace brelvix::app {
namespace {

using TradeSkills = PilotTest;
using testing::fixture::ACCOUNTING;
using testing::fixture::TRADE;
using testing::fixture::TYCOON;

// 3300 isn't one of the trade skills, so it must not turn up in the result.
const SkillLevelMap TRAINED = {{TRADE, 5}, {TYCOON, 2}, {3300, 5}};

TEST_F(TradeSkills, ComeFromTheUniverseWithoutAskingEsi) {
  install_universe();
  auto client = core::esi_client_public();
  auto levels = trade_skill_levels(*client, TRAINED);
  ASSERT_TRUE(levels) << levels.error();
  EXPECT_EQ(*levels, (domain::SkillLevels{{"Accounting", 0}, {"Advanced Broker Relations", 0}, {"Broker Relations", 0},
                                         {"Retail", 0}, {"Trade", 5}, {"Tycoon", 2}, {"Wholesale", 0}}));
  EXPECT_TRUE(fake_.requests().empty());
}

TEST_F(TradeSkills, NamesTheUniverseLacksAreAskedOfEsiAndAFailureIsNoUntrainedPilot) {
  // No universe database at all.
  auto client = core::esi_client_public();
  fake_.on("POST", "/universe/ids", testing::json_answer("down", 500));
  EXPECT_EQ(trade_skill_levels(*client, TRAINED), std::unexpected(std::string(TRADE_SKILLS_UNREADABLE)));

  // Names count only when spelled exactly as asked, so "retail" is left out like the names missing
  // from this answer. "Tycoon" matches but its id is no number, so it's listed at level 0.
  fake_.on("POST", "/universe/ids", testing::json_answer(R"({"inventory_types":[
      {"id":3443,"name":"Trade"},{"id":16622,"name":"Accounting"},{"id":3444,"name":"retail"},{"id":"x","name":"Tycoon"}]})"));
  auto levels = trade_skill_levels(*client, {{TRADE, 4}, {ACCOUNTING, 3}});
  EXPECT_EQ(levels, (domain::SkillLevels{{"Accounting", 3}, {"Trade", 4}, {"Tycoon", 0}}));
  auto asked = fake_.requests("POST", "/universe/ids");
  ASSERT_FALSE(asked.empty());
  // The failed attempt above used the same route, so the last request is the one to look at. The
  // comparison also fixes the order of the names.
  EXPECT_EQ(nlohmann::json::parse(asked.back().body),
            nlohmann::json::parse(R"(["Trade","Retail","Wholesale","Tycoon","Accounting","Broker Relations",
                                     "Advanced Broker Relations"])"));
}

}  // namespace
}  // namespace brelvix::app
