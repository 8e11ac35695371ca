// The mining sync: the ledger checks of one pilot (the worked example, a stale answer that
// must not count ore twice), and whole runs against the fake ESI through "Sync now".
#include "app/finance/mining_sync.hpp"

#include <fstream>

#include "app/finance/mining_screen.hpp"
#include "app/readmodel/finance_reads.hpp"
#include "domain/finance/mining_page.hpp"
#include "money_fixture.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;

// Drives the mining sync in two ways: record_mining_ledger called directly with chosen figures and
// check times, and whole runs, posted or through sync_mining_step, against the fake ESI. A check
// leaves its marks in three tables, which the tests read back as text: the ledger figures, a tick
// for each growth, and the time of the pilot's last check. Order counts, because a pilot's first
// check only seeds; a tick needs a second check at a later time.
constexpr int64_t ORE_A = 1230;
constexpr int64_t ORE_B = 1228;
constexpr int64_t JITA = 30000142;

// The map is keyed by day, type and system. Leaving out b gives a ledger without the second ore,
// so that ore can first appear in a later check.
domain::LedgerMap ledger(int64_t a, std::optional<int64_t> b = std::nullopt) {
  domain::LedgerMap fresh = {{{"2024-05-01", ORE_A, JITA}, a}};
  if (b) fresh[{"2024-05-01", ORE_B, JITA}] = *b;
  return fresh;
}

json entry(const char* date, int64_t type_id, int64_t quantity) {
  return {{"date", date}, {"type_id", type_id}, {"solar_system_id", JITA}, {"quantity", quantity}};
}

class MiningSyncTest : public MoneyTest {
 protected:
  static std::vector<std::string> ticks() { return rows("SELECT * FROM mining_ticks ORDER BY ts, type_id"); }
  static std::vector<std::string> checks() { return rows("SELECT * FROM mining_checks ORDER BY character_id"); }
};

// Ore A grows from 500 to 800, a tick of 300. Ore B has no earlier figure, so all 40 units count
// as growth. Both ticks get the span between the two checks, 1600 - 1000 = 600 s.
TEST_F(MiningSyncTest, ACheckTicksEachGrowthOverTheSpanSinceThePreviousOne) {
  std::filesystem::path db = core::app_db_path();
  EXPECT_EQ(record_mining_ledger(db, ANN, ledger(500), 1000), 0u) << "the first check only seeds";
  EXPECT_TRUE(ticks().empty());
  EXPECT_EQ(record_mining_ledger(db, ANN, ledger(800, 40), 1600), 2u);
  EXPECT_EQ(ticks(), (std::vector<std::string>{"1600.0|9001|1228|30000142|40|600.0", "1600.0|9001|1230|30000142|300|600.0"}));
  EXPECT_EQ(rows("SELECT type_id, quantity FROM mining_ledger ORDER BY type_id"),
            (std::vector<std::string>{"1228|40", "1230|800"}));
  EXPECT_EQ(checks(), std::vector<std::string>{"9001|1600.0"});
}

TEST_F(MiningSyncTest, AStaleLowerFigureNeitherTicksNorLowersTheStoredOne) {
  std::filesystem::path db = core::app_db_path();
  struct Step {
    double at;
    int64_t figure;
    size_t ticks;
  };
  // The third step is the stale answer. Had it lowered the stored 800 to 500, the fourth step
  // would tick the same 300 units a second time. The check time moves on even at the stale step,
  // ending at 2800.
  const Step kSteps[] = {{1000, 500, 0}, {1600, 800, 1}, {2200, 500, 0}, {2800, 800, 0}};
  for (const Step& step : kSteps) {
    EXPECT_EQ(record_mining_ledger(db, ANN, ledger(step.figure), step.at), step.ticks) << step.at;
    EXPECT_EQ(rows("SELECT quantity FROM mining_ledger"), std::vector<std::string>{step.at < 1600 ? "500" : "800"})
        << step.at;
  }
  EXPECT_EQ(rows("SELECT quantity, span FROM mining_ticks"), std::vector<std::string>{"300|600.0"});
  EXPECT_EQ(checks(), std::vector<std::string>{"9001|2800.0"});
}

TEST_F(MiningSyncTest, SyncNowChecksEachPilotWithTheScopeAtOneTime) {
  core::Character cy = testing::signed_in_pilot(9003, "Cy", {"esi-wallet.read_character_wallet.v1"});
  sign_in({pilot(ANN, "Ann"), pilot(BO, "Bo"), cy});
  // One date is a plain day and the other carries a time; both fall under the key 2024-05-01, so
  // 300 + 200 are stored as 500.
  serve("/characters/9001/mining", json::array({entry("2024-05-01", ORE_A, 300), entry("2024-05-01T08:00:00Z", ORE_A, 200)}));
  serve("/characters/9002/mining", json::parse(R"({"error":"not a list"})"));
  EXPECT_EQ(location(post("/mining/sync")), "/mining?note=Mining%20ledger%20checked.");
  EXPECT_EQ(rows("SELECT character_id, date, quantity FROM mining_ledger"), std::vector<std::string>{"9001|2024-05-01|500"})
      << "two elements of one key add up";
  EXPECT_EQ(checks(), (std::vector<std::string>{"9001|1700000000.0", "9002|1700000000.0"}))
      << "a body that is no list still moves the check";
  EXPECT_EQ(fake_.count("GET", "/characters/9003/mining"), 0u) << "Cy has no mining scope";
  EXPECT_TRUE(ticks().empty());

  clock_.advance(std::chrono::seconds(600));
  serve("/characters/9001/mining", json::array({entry("2024-05-01", ORE_A, 900)}));
  // Bo has no ledger row yet, but his first check was recorded, so this one isn't a seed and his
  // 70 units tick in full. Ann's tick is 900 - 500 = 400. Both carry the same time, since one run
  // uses one time for its pilots.
  serve("/characters/9002/mining", json::array({entry("2024-05-02", ORE_B, 70)}));
  EXPECT_TRUE(sync_mining_step().empty());
  EXPECT_EQ(ticks(), (std::vector<std::string>{"1700000600.0|9002|1228|30000142|70|600.0",
                                               "1700000600.0|9001|1230|30000142|400|600.0"}));
}

TEST_F(MiningSyncTest, TheSyncReadsTheWindowTheFirstRenderAfterItShows) {
  sign_in({pilot(ANN, "Ann")});
  fuzzwork_.set_aggregate(ORE_A, testing::fuzzwork_aggregate(99, 1, 10, 1));
  serve("/characters/9001/mining", json::array({entry(MONEY_TODAY, ORE_A, 300)}));
  ASSERT_TRUE(sync_mining_step().empty());
  clock_.advance(std::chrono::seconds(600));
  serve("/characters/9001/mining", json::array({entry(MONEY_TODAY, ORE_A, 500)}));
  std::string before = render_mining_screen({}, list_pilot_summaries);
  EXPECT_TRUE(contains(before, R"(<h3>Today</h3><div class="big">3.00K</div>)")) << before;
  // The counter is read after the first render so that its own read isn't included. From here the
  // sync may add one and the second render none.
  uint64_t reads = mining_windows_made();
  ASSERT_EQ(location(post("/mining/sync")), "/mining?note=Mining%20ledger%20checked.");
  EXPECT_EQ(mining_windows_made(), reads + 1) << "read in the sync's own job";
  std::string after = render_mining_screen({}, list_pilot_summaries);
  EXPECT_EQ(mining_windows_made(), reads + 1) << "the render found it";
  EXPECT_TRUE(contains(after, R"(<h3>Today</h3><div class="big">5.00K</div>)")) << after;
  // The growth of 200 units at a buy price of 10 is 2,000 ISK in 600 s, or 12,000 an hour.
  EXPECT_TRUE(contains(after, R"(<h3>ISK per hour</h3><div class="big">12.00K</div>)"))
      << "200 more ore in ten minutes";
}

TEST_F(MiningSyncTest, EveryFailingPilotGivesItsNoteAndTheOthersAreChecked) {
  core::Character dee = pilot(9004, "Dee");
  // Dee has the scopes, but a pilot who must sign in again isn't asked for at all.
  dee.needs_relogin = true;
  sign_in({pilot(ANN, "Ann"), pilot(BO, "Bo"), pilot(9003, "Cy"), dee});
  refuse("/characters/9001/mining");
  refuse("/characters/9002/mining", 500);
  serve("/characters/9003/mining", json::array({entry("2024-05-01", ORE_A, 5)}));
  HttpResponse answer = post("/mining/sync");
  std::string note = location(answer);
  EXPECT_TRUE(note.starts_with("/mining?note=Ann%3A%20ESI%20403%20on%20%2Fcharacters%2F9001%2Fmining%3A%20token")) << note;
  EXPECT_TRUE(contains(note, "%20Bo%3A%20ESI%20500%20on%20%2Fcharacters%2F9002%2Fmining")) << note;
  EXPECT_TRUE(note.ends_with("&bad=1")) << note;
  // A refused pilot gets no check row, so the time of a failed request is never taken for a check.
  EXPECT_EQ(checks(), std::vector<std::string>{"9003|1700000000.0"});
  EXPECT_EQ(fake_.count("GET", "/characters/9004/mining"), 0u);
  EXPECT_EQ(rows("SELECT value FROM settings WHERE key = 'mining_sync_notes'").size(), 1u);
}

TEST_F(MiningSyncTest, AnUnreadableCharacterFileIsTheOnlyNote) {
  std::filesystem::create_directories(home_.data());
  {
    // The inner block closes the stream, so the broken JSON is on disk before the sync reads it.
    std::ofstream broken(home_.data() / "characters.json");
    broken << "[";
  }
  EXPECT_EQ(location(post("/mining/sync")), "/mining?note=Couldn%27t%20open%20the%20character%20file.&bad=1");
  EXPECT_TRUE(fake_.requests().empty());
}

}  // namespace
}  // namespace brelvix::app
