// The industry job archive against the fake ESI and Fuzzwork: what a first run stores, what a
// later run moves, and who is skipped.
#include "app/industry/industry_job_archive.hpp"

#include <future>

#include "core/app_db.hpp"
#include "core/pilots/log_capture.hpp"
#include "industry_fixture.hpp"

namespace brelvix::app {
namespace {

constexpr int64_t P1 = 90000001;
constexpr int64_t P2 = 90000002;

const std::string P1_JOBS = "/characters/90000001/industry/jobs";
const std::string P2_JOBS = "/characters/90000002/industry/jobs";

// `extra` is merged last, so it can add a key the defaults lack, such as product_type_id, or
// replace one, such as status.
json job(int64_t id, int64_t activity, int64_t runs, json extra = json::object()) {
  json made = {{"job_id", id},           {"activity_id", activity},
               {"blueprint_type_id", AUTOCANNON_BLUEPRINT}, {"blueprint_id", 7001},
               {"runs", runs},           {"cost", 1250.5},
               {"facility_id", JITA_STATION}, {"start_date", "2026-08-18T10:00:00Z"},
               {"end_date", "2026-08-19T10:00:00Z"}, {"status", "active"}};
  made.update(extra);
  return made;
}

// `product` is empty where the stored column is NULL, which a job without a known product has.
struct Row {
  int64_t character_id;
  int64_t activity;
  std::optional<int64_t> product;
  int64_t runs;
  int64_t units;
  double cost;
  double material_cost;
  std::string end_date;
  std::string status;
};

// Stores four pilots, of whom only P1 can give jobs: P2's listing fails with a 500, P3 needs a new
// login and P4 lacks the scope. A complete run therefore returns P2's message even when all goes
// well for P1.
class IndustryJobArchiveTest : public IndustryTest {
 protected:
  IndustryJobArchiveTest() {
    core::Character login = testing::signed_in_pilot(90000003, "P3", testing::all_sso_scopes(), "b");
    login.needs_relogin = true;
    testing::write_pilots(home_, {testing::signed_in_pilot(P1, "P1", testing::all_sso_scopes(), "a"),
                                  testing::signed_in_pilot(P2, "P2", testing::all_sso_scopes(), "a"), login,
                                  testing::signed_in_pilot(90000004, "P4", {"esi-skills.read_skills.v1"}, "c")});
    fuzzwork_.set_aggregate(TRITANIUM, testing::fuzzwork_aggregate(5, 10, 4, 10));
    fuzzwork_.set_aggregate(PYERITE, testing::fuzzwork_aggregate(10, 10, 9, 10));
    fake_.on("GET", P2_JOBS, testing::json_answer(R"({"error":"boom"})", 500));
  }

  // Reads the job back from the database file through a connection of its own, so the tests see
  // what was stored and not what the sync held in memory. A job that isn't stored gives
  // std::nullopt.
  static std::optional<Row> row(int64_t job_id) {
    auto db = core::open_app_db(core::app_db_path());
    SQLite::Statement query(*db, "SELECT character_id, activity, product_type_id, runs, units, cost, material_cost, "
                                 "end_date, status FROM industry_jobs WHERE job_id = ?");
    query.bind(1, job_id);
    if (!query.executeStep()) return std::nullopt;
    return Row{query.getColumn(0).getInt64(), query.getColumn(1).getInt64(),
               query.getColumn(2).isNull() ? std::nullopt : std::optional<int64_t>(query.getColumn(2).getInt64()),
               query.getColumn(3).getInt64(), query.getColumn(4).getInt64(), query.getColumn(5).getDouble(),
               query.getColumn(6).getDouble(), query.getColumn(7).getString(), query.getColumn(8).getString()};
  }
};

TEST_F(IndustryJobArchiveTest, AFirstRunStoresUnitsAndMaterialCostAndAFailingPilotIsOneMessage) {
  universe();
  // Ten units a run keep units apart from runs: job 1 with 5 runs must be stored with 50 units.
  universe_sql("UPDATE bp_activity SET product_qty = 10 WHERE bp_id = 2874 AND activity = 'manufacturing'");
  // Activity 1 is costed as manufacturing and 5 is copying. Job 3 names a product of its own,
  // which must win over the one its blueprint leads to.
  esi_json(P1_JOBS, json::array({job(1, 1, 5), job(2, 5, 3), job(3, 5, 1, {{"product_type_id", 99}})}));
  testing::LogCapture::instance().clear();

  EXPECT_EQ(sync_industry_jobs(),
            std::vector<std::string>{"P2 jobs: ESI 500 on /characters/90000002/industry/jobs: boom"});
  EXPECT_EQ(testing::LogCapture::instance().count_containing(
                "brelvix::industry: P2 jobs: ESI 500 on /characters/90000002/industry/jobs: boom"),
            1u);
  std::optional<Row> made = row(1);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->character_id, P1);
  EXPECT_EQ(made->product, AUTOCANNON);
  EXPECT_EQ(made->units, 50);
  // Tritanium is 2,000 a run at the sell price 5 and Pyerite 500 a run at 10, so 5 runs cost
  // 50,000 + 25,000 = 75,000. The buy prices 4 and 9 would give less.
  EXPECT_DOUBLE_EQ(made->material_cost, 2000 * 5 * 5.0 + 500 * 5 * 10.0) << "no scan: ME 0, prices from the hub";
  EXPECT_DOUBLE_EQ(made->cost, 1250.5);
  std::optional<Row> copying = row(2);
  ASSERT_TRUE(copying);
  EXPECT_EQ(copying->units, 0);
  EXPECT_EQ(copying->material_cost, 0);
  EXPECT_EQ(copying->product, AUTOCANNON) << "the blueprint's product";
  EXPECT_EQ(row(3)->product, 99) << "its own product";

  auto asked = fake_.requests("GET", P1_JOBS);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].param("include_completed"), "true");
  EXPECT_EQ(asked[0].header("Authorization"), "Bearer access-90000001");
  // One query prices both materials; a query for each type would count 2 here.
  EXPECT_EQ(fuzzwork_.queries().size(), 1u);
  EXPECT_EQ(fake_.count("GET", "/characters/90000003/industry/jobs"), 0u) << "needs a login";
  EXPECT_EQ(fake_.count("GET", "/characters/90000004/industry/jobs"), 0u) << "no scope";
}

TEST_F(IndustryJobArchiveTest, ALaterRunMovesOnlyWhatItsListingHolds) {
  universe();
  esi_json(P1_JOBS, json::array({job(1, 1, 5), job(2, 1, 2)}));
  sync_industry_jobs();
  Row first = *row(1);
  // A hundredfold Tritanium price makes a second costing show: job 1 would go from 75,000 to over
  // 5 million.
  fuzzwork_.set_aggregate(TRITANIUM, testing::fuzzwork_aggregate(500, 10, 4, 10));
  json unlisted_fields = job(2, 1, 2, {{"end_date", "2026-08-20T10:00:00Z"}});
  // A listing without cost and status must leave the stored 1250.5 and "active" alone, while its
  // new end date is still taken.
  unlisted_fields.erase("cost");
  unlisted_fields.erase("status");
  // Runs change from 5 to 7 here only to show that the stored runs and units don't follow the
  // listing.
  esi_json(P1_JOBS, json::array({job(1, 1, 7, {{"status", "delivered"}, {"cost", 99.0}, {"end_date", "2026-08-21T00:00:00Z"}}),
                                 unlisted_fields}));
  // Forgets the first run's requests, so the empty query list at the end speaks for the second run
  // alone.
  fake_.clear_requests();
  sync_industry_jobs();
  Row second = *row(1);
  EXPECT_EQ(second.status, "delivered");
  EXPECT_EQ(second.end_date, "2026-08-21T00:00:00Z");
  EXPECT_DOUBLE_EQ(second.cost, 99);
  EXPECT_EQ(second.runs, first.runs);
  EXPECT_EQ(second.units, first.units);
  EXPECT_DOUBLE_EQ(second.material_cost, first.material_cost) << "fixed when first seen";
  Row kept = *row(2);
  EXPECT_EQ(kept.status, "active");
  EXPECT_DOUBLE_EQ(kept.cost, 1250.5);
  EXPECT_EQ(kept.end_date, "2026-08-20T10:00:00Z");
  EXPECT_TRUE(fuzzwork_.queries().empty()) << "no new job needs a price";
}

// A job's material cost is fixed when it is first stored: without Fuzzwork's answer a new
// manufacturing job waits for a run that can price it, and the others are stored as usual.
TEST_F(IndustryJobArchiveTest, WithoutFuzzworksAnswerANewManufacturingJobWaitsForALaterRun) {
  universe();
  esi_json(P1_JOBS, json::array({job(1, 1, 5), job(2, 5, 3)}));
  // Materials are priced at the buy hub, which is Amarr until the setting below names Jita, so
  // failing this one station leaves the run without prices.
  fuzzwork_.fail_station(AMARR_STATION);
  EXPECT_EQ(sync_industry_jobs(), (std::vector<std::string>{"P2 jobs: ESI 500 on /characters/90000002/industry/jobs: boom",
                                                            std::string(ARCHIVE_PRICES_UNREAD)}));
  EXPECT_FALSE(row(1));
  EXPECT_TRUE(row(2)) << "copying needs no materials";

  // The next run finds job 1 still missing, reads Jita and stores it at 75,000, as the fixture's
  // prices hold at every station.
  settings({{"buy_hub", JITA_STATION}});
  EXPECT_EQ(sync_industry_jobs().size(), 1u) << "P2's failure";
  ASSERT_TRUE(row(1));
  EXPECT_DOUBLE_EQ(row(1)->material_cost, 2000 * 5 * 5.0 + 500 * 5 * 10.0);
}

TEST_F(IndustryJobArchiveTest, WithoutTheUniverseJobsAreStoredWithTheirRunsAndNoMaterialCost) {
  esi_json(P1_JOBS, json::array({job(1, 1, 5), job(2, 5, 2)}));
  sync_industry_jobs();
  // Without blueprint data the units fall back to the runs, 5 for 5. There are no materials to
  // price either, so the manufacturing job is stored at once instead of waiting for Fuzzwork.
  EXPECT_EQ(row(1)->units, 5);
  EXPECT_EQ(row(1)->material_cost, 0);
  EXPECT_FALSE(row(1)->product);
  EXPECT_FALSE(row(2)->product);
  EXPECT_TRUE(fuzzwork_.queries().empty());
}

TEST_F(IndustryJobArchiveTest, ASecondRunWhileOneWorksReturnsAtOnce) {
  esi_json(P1_JOBS, json::array({job(1, 1, 5)}));
  fake_.hold_answers();
  auto first = std::async(std::launch::async, [] { return sync_industry_jobs(); });
  // Waits until the first run has a request open and so is surely at work; without this the second
  // call could come first and do the reading itself.
  ASSERT_TRUE(fake_.wait_for_in_flight(1));
  // An empty list means this call read nothing, as a run of its own would bring P2's failure. The
  // answers are still held, so a run that sent requests would also wait here.
  EXPECT_TRUE(sync_industry_jobs().empty());
  // Must come before first.get(), which otherwise waits for a run that is itself waiting for its
  // answers.
  fake_.release_answers();
  EXPECT_EQ(first.get().size(), 1u) << "P2's failure";
  EXPECT_TRUE(row(1));
}

}  // namespace
}  // namespace brelvix::app
