#include "app/access/pilot_action.hpp"

#include "access_fixture.hpp"

namespace brelvix::app {
namespace {

// Ids: 1 Ana (main, account B), 2 Bo (account A, trader), 3 Cy (account A), 4 Dee (no account).
class PilotActionTest : public AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    reset();
  }

  void reset() {
    std::filesystem::remove(home_.data() / "characters.json");
    store_pilots({test_pilot(1, "Ana", "B", "", true), test_pilot(2, "Bo", "A", "trader"), test_pilot(3, "Cy", "A"),
                  test_pilot(4, "Dee", "")});
  }

  // "id:role" per pilot in list order, "*" marking the main.
  std::string summary() {
    std::string out;
    for (const core::Character& pilot : stored_pilots()) {
      out += (out.empty() ? "" : " ") + std::to_string(pilot.character_id) + (pilot.main ? "*" : "") + ":" +
             pilot.role;
    }
    return out;
  }
};

struct ActionCase {
  const char* name;
  int64_t id;
  const char* action;
  const char* role;
  std::expected<std::string, std::string> answer;
  const char* after;
};

TEST_F(PilotActionTest, ChangesOnlyWhatTheActionSays) {
  const std::string unchanged = "1*: 4: 2:trader 3:";
  const ActionCase cases[] = {
      {"make main", 3, "main", "", "Cy is now your main.", "3*: 4: 2:trader 1:"},
      {"main again", 1, "main", "", "Ana is now your main.", "1*: 4: 2:trader 3:"},
      {"trader moves", 3, "role", "trader", "Cy: role Trader.", "1*: 4: 2: 3:trader"},
      {"trader kept", 2, "role", "trader", "Bo: role Trader.", "1*: 4: 2:trader 3:"},
      {"missions", 4, "role", "missions", "Dee: role Missions.", "1*: 4:missions 2:trader 3:"},
      {"no role", 2, "role", "", "Bo: role None.", "1*: 4: 2: 3:"},
      {"role in capitals", 3, "role", "Trader", std::unexpected("Unknown role."), nullptr},
      {"unknown action", 3, "promote", "", std::unexpected("Unknown action."), nullptr},
      {"action in capitals", 3, "Main", "", std::unexpected("Unknown action."), nullptr},
      {"no such pilot", 0, "main", "", std::unexpected("That pilot isn't in Brelvix any more."), nullptr},
      {"remove the main: account, then name", 1, "remove", "", "Ana removed from Brelvix.", "4*: 2:trader 3:"},
      {"remove another", 3, "remove", "", "Cy removed from Brelvix.", "1*: 4: 2:trader"},
  };
  for (const ActionCase& c : cases) {
    reset();
    EXPECT_EQ(set_pilot_role(c.id, c.action, c.role), c.answer) << c.name;
    EXPECT_EQ(summary(), c.after ? c.after : unchanged) << c.name;
  }
}

TEST_F(PilotActionTest, RemovingTheLastPilotLeavesAnEmptyStore) {
  for (int64_t id : {2, 3, 4}) ASSERT_TRUE(set_pilot_role(id, "remove", "")) << id;
  EXPECT_EQ(set_pilot_role(1, "remove", ""), "Ana removed from Brelvix.");
  EXPECT_EQ(summary(), "");
}

TEST_F(PilotActionTest, AnUnreadableFileIsTheStoreError) {
  std::ofstream(home_.data() / "characters.json") << "{not json";
  auto answer = set_pilot_role(1, "main", "");
  ASSERT_FALSE(answer);
  EXPECT_TRUE(answer.error().starts_with("character file is not valid JSON")) << answer.error();
}

}  // namespace
}  // namespace brelvix::app
