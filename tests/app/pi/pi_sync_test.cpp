/*
 * Runs the daily colony sync against the fake ESI and Fuzzwork and checks the rows it leaves in
 * pi_daily. Each test sets up static data, saved pilots and the fakes' answers, calls
 * run_pi_sync(), then reads the table back through a connection of its own. The sync returns its
 * problems as notes, which pi_sync_job() writes to the log. What runs through the tests is which
 * of today's rows a run may replace: a complete read replaces them, while a failed one leaves the
 * earlier rows. The test clock decides which day is today.
 */
#include "app/pi/pi_sync.hpp"

#include <gtest/gtest.h>

#include <tuple>

#include "app/jobs/job_test_support.hpp"
#include "base/format.hpp"
#include "core/app_db.hpp"
#include "core/sde/universe_db.hpp"
#include "core/settings.hpp"
#include "pi_fixture.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;
using testing::fuzzwork_aggregate;

// These ids are also written out in the ESI paths and in the expected access tokens, so they can't
// be changed here alone.
constexpr int64_t AYLA = 9001;
constexpr int64_t BORIN = 9002;

// date, character, planet, product, units, value
using Row = std::tuple<std::string, int64_t, int64_t, int64_t, double, double>;

class PiSyncTest : public PiTest {
 protected:
  PiSyncTest() {
    // The two fees make 5 %, so a day's 120 Fertilizer at 10,000 bring 1,200,000 x 0.95 =
    // 1,140,000, the amount the expected values below start from.
    EXPECT_TRUE(core::pref_put("trader_fees", json{{"broker_pct", 1}, {"sales_tax_pct", 4}}));
  }

  // A program of 6,000 units per 30-minute cycle over 48 hours on eight heads, expiring
  // `expires_in` seconds from now: by the extraction curve its 96 cycles yield 665,797 units,
  // 13,870.77 an hour.
  json extractor(int64_t product, double expires_in = 86400) {
    json heads = json::array();
    for (int head = 0; head < 8; ++head) heads.push_back({{"head_id", head}, {"latitude", 1.2}, {"longitude", 0.4}});
    // The install time is derived from the expiry, so the length stays 48 hours. By default the
    // program is halfway through; with expires_in at -3600 it ended an hour ago.
    return {{"install_time", at(expires_in - 48 * 3600)},
            {"expiry_time", at(expires_in)},
            {"extractor_details",
             {{"cycle_time", 1800}, {"qty_per_cycle", 6000}, {"product_type_id", product}, {"heads", heads}}}};
  }

  // One Fertilizer factory fed by 13,870.77 units an hour of each raw resource: 5 Fertilizer an
  // hour, all the factory makes.
  json fertilizer_colony() {
    return {{"pins", json::array({{{"schematic_id", SCHEMATIC_FERTILIZER}}, extractor(MICROORGANISMS),
                                  extractor(COMPLEX_ORGANISMS)})}};
  }

  // Taken from the test clock, so advancing the clock moves the expected date along with the
  // sync's.
  std::string today() {
    return base::format_ymd_date(base::unix_seconds(clock_.now()));
  }

  // Ayla (main, both scopes, Customs Code Expertise 3): Fertilizer in Niarja, an idle factory in
  // Tama. Borin (planets only): an extractor in Niarja.
  void two_pilots() {
    universe();
    testing::save_pilots({pilot(AYLA, "Ayla", {PLANETS, SKILLS}, true), pilot(BORIN, "Borin", {PLANETS})});
    esi_json("/characters/9001/planets",
             json::array({{{"solar_system_id", NIARJA}, {"planet_id", 40000001}},
                          {{"solar_system_id", TAMA}, {"planet_id", 40000002}}}));
    esi_json("/characters/9001/planets/40000001", fertilizer_colony());
    // The factory gets only one of its two inputs, and that from a program that has ended. It
    // makes nothing, yet the colony still gets a row, with 0 units.
    esi_json("/characters/9001/planets/40000002",
             {{"pins", json::array({{{"schematic_id", SCHEMATIC_FERTILIZER}}, extractor(MICROORGANISMS, -3600)})}});
    esi_json("/characters/9001/skills", {{"skills", json::array({{{"skill_id", CUSTOMS_CODE_EXPERTISE}, {"trained_skill_level", 3}}})}});
    esi_json("/characters/9002/planets", json::array({{{"solar_system_id", NIARJA}, {"planet_id", 40000003}}}));
    esi_json("/characters/9002/planets/40000003", {{"pins", json::array({extractor(MICROORGANISMS)})}});
    fuzzwork_.set_aggregate(FERTILIZER, fuzzwork_aggregate(10000, 5, 9000, 5));
  }

  // The sort order is part of the helper: the tests pick rows by position, with earlier dates
  // first and Ayla's planets before Borin's. Columns are read by number, so they depend on the
  // column order of the table.
  std::vector<Row> rows() {
    auto db = std::move(core::open_app_db(core::app_db_path()).value());
    SQLite::Statement query(db, "SELECT * FROM pi_daily ORDER BY date, character_id, planet_id, product_id");
    std::vector<Row> out;
    while (query.executeStep()) {
      out.emplace_back(query.getColumn(0).getString(), query.getColumn(1).getInt64(),
                       query.getColumn(2).getInt64(), query.getColumn(3).getInt64(),
                       query.getColumn(4).getDouble(), query.getColumn(5).getDouble());
    }
    return out;
  }

  void app_sql(const std::string& sql) {
    auto db = std::move(core::open_app_db(core::app_db_path()).value());
    db.exec(sql);
  }
};

// The size check returns early, so a short result isn't read past its end. The amounts are sums of
// floating point numbers and are compared with a small tolerance.
void expect_rows(const std::vector<Row>& got, const std::vector<Row>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    auto [date, pilot, planet, product, units, value] = want[i];
    EXPECT_EQ(std::get<0>(got[i]), date) << i;
    EXPECT_EQ(std::get<1>(got[i]), pilot) << i;
    EXPECT_EQ(std::get<2>(got[i]), planet) << i;
    EXPECT_EQ(std::get<3>(got[i]), product) << i;
    EXPECT_NEAR(std::get<4>(got[i]), units, 1e-6) << i;
    EXPECT_NEAR(std::get<5>(got[i]), value, 1e-3) << i;
  }
}

// Fertilizer is taxed on 7,200 a unit: 864,000 x 0.17 = 146,880. Its 180 m³ are a hundredth of a
// full load, so two jumps at 1,100,000 cost 22,000. Borin's raw material has no hub price and
// comes out negative, as tax and hauling still count.
TEST_F(PiSyncTest, EachColonyIsRecordedForTodayThroughItsOwnPilot) {
  two_pilots();
  EXPECT_TRUE(run_pi_sync().empty());

  // Fertilizer: 120 units at 10,000 after 5 % fees, taxed 0.1 + 0.07 at tier 2, 1.5 m³ hauled
  // two jumps. Microorganisms: the extractor's 13,870.77 an hour by the curve, 332,898.5 units a
  // day, no hub price, taxed 0.2 at tier 0 (1 ISK a unit), 0.005 m³ a unit hauled two jumps at
  // 1,100,000 a jump for 18,000 m³.
  expect_rows(rows(), {{today(), AYLA, 40000001, FERTILIZER, 120, 1140000 - 146880 - 22000},
                       {today(), AYLA, 40000002, FERTILIZER, 0, 0},
                       {today(), BORIN, 40000003, MICROORGANISMS, 332898.5, -332898.5 - 203437.972}});
  for (const auto& request : esi_.requests()) {
    // Each pilot's data must be fetched with that pilot's own token, so the owner is read from the
    // path and compared with the token sent.
    std::string owner = request.path.starts_with("/characters/9001/") ? "9001" : "9002";
    EXPECT_EQ(request.header("Authorization"), "Bearer access-" + owner) << request.path;
  }
  EXPECT_EQ(esi_.count("GET", "/characters/9002/skills"), 0u) << "Borin can't read skills";
}

// `pi` and `skills` are the setting and the ESI answer for the case, and `rate` is the total
// export tax as a share of the taxed value. With skill_type false the skill is removed from the
// static data.
struct TaxCase {
  const char* what;
  int64_t system;
  json pi;
  json skills;
  bool skill_type = true;
  double rate;
};

// In Niarja the planet's tax is added to 10 % that shrinks by a tenth per skill level: 5 % + 10 %
// x 0.7 = 12 %. Low-security Tama pays the planet's tax alone. Without a usable skill level the
// full 10 % applies.
TEST_F(PiSyncTest, ExportTaxFollowsSystemSkillAndPlanetTax) {
  universe();
  testing::save_pilots({pilot(AYLA, "Ayla", {PLANETS, SKILLS}, true)});
  esi_json("/characters/9001/planets/40000001", fertilizer_colony());
  fuzzwork_.set_aggregate(FERTILIZER, fuzzwork_aggregate(10000, 5, 9000, 5));
  ASSERT_TRUE(core::pref_put("industry", json{{"per_jump", 0}}));  // no hauling
  const json level_3 = {{"skills", json::array({{{"skill_id", CUSTOMS_CODE_EXPERTISE}, {"trained_skill_level", 3}}})}};
  const TaxCase cases[] = {
      {"0.5 at level 3", NIARJA, {{"tax_pct", 5}}, level_3, true, 0.12},
      {"low security at level 3", TAMA, {{"tax_pct", 5}}, level_3, true, 0.05},
      {"planet's own tax", NIARJA, {{"tax_pct", 5}, {"planet_tax", {{"40000001", 2}}}}, level_3, true, 0.09},
      {"system's own tax", NIARJA, {{"system_terms", {{"niarja", {{"tax_pct", 1}}}}}}, level_3, true, 0.08},
      {"no skills answer", NIARJA, {{"tax_pct", 0}}, nullptr, true, 0.1},
      {"unknown skill type", NIARJA, {{"tax_pct", 0}}, {{"skills", json::array({{{"trained_skill_level", 5}}})}},
       false, 0.1},
  };
  for (const TaxCase& c : cases) {
    // The deletion isn't undone between cases, so the case that needs it has to stay last in the
    // table.
    if (!c.skill_type) universe_sql("DELETE FROM type_info WHERE name = 'Customs Code Expertise'");
    ASSERT_TRUE(core::pref_put("pi", c.pi));
    esi_json("/characters/9001/planets", json::array({{{"solar_system_id", c.system}, {"planet_id", 40000001}}}));
    // A null stands for a skills read that fails, sent as a 500.
    esi_json("/characters/9001/skills", c.skills, c.skills.is_null() ? 500 : 200);
    run_pi_sync();
    auto got = rows();
    // Every case runs on the same day, so each run must replace the row of the case before. A
    // second row would mean they pile up.
    ASSERT_EQ(got.size(), 1u) << c.what;
    // With hauling at 0 only the export tax separates the value from 1,140,000. In the first case
    // that is 864,000 x 0.12 = 103,680.
    double taxed = 1140000 - std::get<5>(got[0]);
    EXPECT_NEAR(taxed / (7200 * 120), c.rate, 1e-9) << c.what;
  }
}

// Goes through three runs on one day and one on the next: changed colonies replace their rows, an
// unreadable pilot keeps his, and a new day leaves the old one alone.
TEST_F(PiSyncTest, ARunReplacesTodaysRowsOfThePilotsItCouldRead) {
  two_pilots();
  run_pi_sync();
  // Ayla's Fertilizer colony now only extracts.
  esi_json("/characters/9001/planets/40000001", {{"pins", json::array({extractor(COMPLEX_ORGANISMS)})}});
  run_pi_sync();
  auto got = rows();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(std::get<3>(got[0]), COMPLEX_ORGANISMS);

  // Borin's list fails: his rows of today stay, and the job says why.
  esi_json("/characters/9002/planets", {{"error", "boom"}}, 500);
  esi_json("/characters/9001/planets/40000001", fertilizer_colony());
  CapturedLog& log = CapturedLog::installed();
  // Empties the log, so the single line expected below can only come from this job.
  log.take();
  pi_sync_job();
  got = rows();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(std::get<3>(got[0]), FERTILIZER);
  EXPECT_EQ(std::get<3>(got[2]), MICROORGANISMS);
  auto lines = log.take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("brelvix::pi warning Borin colonies: ESI 500 on /characters/9002/planets: "))
      << lines[0];

  // The next day starts its own rows; yesterday's stay.
  clock_.advance(std::chrono::hours(12));
  esi_json("/characters/9002/planets", json::array());
  run_pi_sync();
  got = rows();
  // Three rows of yesterday and Ayla's two of today. Borin's list is empty now, so he adds none,
  // and as dates sort first the new rows begin at position 3.
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(std::get<0>(got[3]), today());
}

TEST_F(PiSyncTest, WithoutAnyPriceFromFuzzworkTodaysRowsStay) {
  two_pilots();
  run_pi_sync();
  const std::vector<Row> before = rows();
  ASSERT_EQ(before.size(), 3u);
  fuzzwork_.fail_station(60003760);
  clock_.advance(std::chrono::seconds(301));  // past the aggregates the first run kept
  auto notes = run_pi_sync();
  EXPECT_EQ(rows(), before) << "no colony is worth 0 for a price that wasn't read";
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back(), "Couldn't read Jita prices from Fuzzwork, so today's colony record stays as it was.");
  // One query for each run: the second really asked again and failed, and wasn't served from the
  // prices kept by the first.
  EXPECT_EQ(fuzzwork_.queries().size(), 2u);
}

// Borin's list is read without trouble, so by that alone his rows could be replaced. The outage on
// his colony has to stop the write for everyone, Ayla's rows included.
TEST_F(PiSyncTest, ARunThatFindsEsiDownReplacesNoRow) {
  two_pilots();
  run_pi_sync();
  const std::vector<Row> before = rows();
  // Borin's list reads, then his colony finds ESI down: his day would lose the colony.
  esi_json("/characters/9002/planets/40000003", {{"error", "The datasource tranquility is temporarily unavailable"}},
           503);
  esi_.clear_requests();
  auto notes = run_pi_sync();
  EXPECT_EQ(rows(), before);
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back(),
            "Today's colony record stays as it was: ESI can't be reached right now and will be asked again in 30 s "
            "(HTTP 503: The datasource tranquility is temporarily unavailable).");
  EXPECT_EQ(esi_.count("GET", "/characters/9002/planets/40000003"), 4u);
}

// Names that match no system mean no colony at all, and not every colony as with no choice made.
// The lists are still read, so the day counts as known and is emptied, but no colony is opened.
TEST_F(PiSyncTest, ChosenSystemsThatDontExistSkipEveryColonyButClearTheDay) {
  two_pilots();
  run_pi_sync();
  ASSERT_EQ(rows().size(), 3u);
  ASSERT_TRUE(core::pref_put("pi", json{{"systems", {"Nowhere", "Elsewhere"}}}));
  esi_.clear_requests();
  run_pi_sync();
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(esi_.count("GET", "/characters/9001/planets/40000001"), 0u);
  EXPECT_EQ(esi_.count("GET", "/characters/9001/planets"), 1u);

  // A chosen system named in other letters still counts.
  ASSERT_TRUE(core::pref_put("pi", json{{"systems", {"niarja"}}}));
  run_pi_sync();
  EXPECT_EQ(rows().size(), 2u) << "Ayla's Tama colony is left out";
}

// Neither pilot can be asked for colonies, so the run is silent: no request and no note. Borin's
// row is put in by hand with today's date, as a run that cleared the whole day would remove it.
TEST_F(PiSyncTest, PilotsWithoutPlanetAccessAreNotAskedAndKeepTheirRows) {
  universe();
  testing::save_pilots({pilot(AYLA, "Ayla", {SKILLS}, true), pilot(BORIN, "Borin", {PLANETS, SKILLS}, false, true)});
  app_sql("INSERT INTO pi_daily VALUES ('" + today() + "', 9002, 40000003, " + std::to_string(MICROORGANISMS) + ", 5, 5)");
  EXPECT_TRUE(run_pi_sync().empty());
  EXPECT_TRUE(esi_.requests().empty());
  EXPECT_EQ(rows().size(), 1u);
}

// The trigger refuses only Borin's row, and Ayla's colony is changed first. If the deletes and
// inserts weren't undone together, her new product or a gap would show in the rows.
TEST_F(PiSyncTest, AFailedWriteLeavesTheEarlierRowsOfTheDay) {
  two_pilots();
  run_pi_sync();
  auto before = rows();
  app_sql("CREATE TRIGGER refuse BEFORE INSERT ON pi_daily WHEN NEW.planet_id = 40000003 "
          "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  esi_json("/characters/9001/planets/40000001", {{"pins", json::array({extractor(COMPLEX_ORGANISMS)})}});
  auto notes = run_pi_sync();
  EXPECT_EQ(rows(), before);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("refused"), std::string::npos) << notes[0];
}

// Static data is checked before any pilot is read. The first run must not create the database file
// either, and the second finds its tables there but without recipes.
TEST_F(PiSyncTest, WithoutStaticDataNothingIsAskedOrWritten) {
  testing::save_pilots({pilot(AYLA, "Ayla", {PLANETS, SKILLS}, true)});
  EXPECT_EQ(run_pi_sync(), std::vector<std::string>{"SDE not loaded"});
  EXPECT_FALSE(std::filesystem::exists(universe_path()));

  auto made = core::open_universe_db(universe_path());  // the tables, but no recipes
  ASSERT_TRUE(made);
  // Lets go of the test's own handle before the sync opens the same file.
  made->reset();
  EXPECT_EQ(run_pi_sync(), std::vector<std::string>{"PI recipes not loaded"});
  EXPECT_TRUE(esi_.requests().empty());
  EXPECT_TRUE(rows().empty());
}

// An object in place of the array is still a successful answer, so it counts as no colonies and
// Ayla's rows of today go. After a failed read they would have stayed.
TEST_F(PiSyncTest, AColonyListThatIsNoListHasNoColonies) {
  two_pilots();
  run_pi_sync();
  esi_json("/characters/9001/planets", {{"planets", json::array()}});
  EXPECT_TRUE(run_pi_sync().empty());
  auto got = rows();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(std::get<1>(got[0]), BORIN);
}

}  // namespace
}  // namespace brelvix::app
