// The watched area over the fixture universe and a hand-made map: the center by name or by
// the guessed home, the clamped radii, the high-security test and the key.
#include "app/gank/gank_area.hpp"

#include <cmath>

#include <SQLiteCpp/Database.h>

#include "app/gank/home_guess.hpp"
#include "app/live/star_map_build.hpp"
#include "core/sde/universe_db.hpp"
#include "domain/chain/map_fixture.hpp"
#include "gank_fixture.hpp"
#include "support/fixture_universe.hpp"

namespace brelvix::app::testing {
namespace {

namespace fx = brelvix::testing::fixture;

// The alert radius is 0 unless a test asks for one, so the tests of the area itself get no alert
// systems.
domain::Cfg around(std::string center, int32_t jumps, int32_t alert_jumps = 0) {
  domain::Cfg cfg;
  cfg.center = std::move(center);
  cfg.jumps = jumps;
  cfg.alert_jumps = alert_jumps;
  return cfg;
}

std::optional<int64_t> no_home() { return std::nullopt; }

// The map is built from the fixture universe and handed to gank_compute_area directly, as is the
// home guess, so a test can replace either one. If the build failed the map would be empty and the
// centers would not be found.
class GankAreaTest : public GankTest {
 protected:
  GankAreaTest() {
    EXPECT_TRUE(brelvix::testing::install_fixture_universe(core::universe_db_path()));
    map_ = build_star_map(core::universe_db_path()).value_or(domain::StarMap{});
  }
  std::expected<GankArea, std::string> area(const domain::Cfg& cfg, const HomeGuess& home = no_home) {
    return gank_compute_area(cfg, &map_, home);
  }
  // The start time also serves as the end time, since the tests here vary just the start, the
  // facility and the activity.
  void add_job(int64_t job_id, int64_t facility, std::string start, int activity = 1) {
    auto db = core::open_app_db(core::app_db_path());
    ASSERT_TRUE(db);
    SQLite::Statement insert(*db, R"(INSERT INTO industry_jobs (job_id, character_id, activity, blueprint_type_id,
      runs, units, facility_id, start_date, end_date, status) VALUES (?1, 1, ?2, 691, 1, 1, ?3, ?4, ?4, 'active'))");
    insert.bind(1, job_id);
    insert.bind(2, activity);
    insert.bind(3, facility);
    insert.bind(4, start);
    insert.exec();
  }
  domain::StarMap map_;
};

struct AreaCase {
  const char* name;
  domain::Cfg cfg;
  std::set<int64_t> systems;
  uint32_t jumps;
  std::string key;
};

TEST_F(GankAreaTest, TheRadiusIsHeldWithin0To30AndOnlyHighSecurityCounts) {
  // The key holds the center's id and the radius after clamping, so -3 and 0 jumps give the same
  // "v2:30000142:0:90". A low-security center with radius 0 is no error: it gives an empty set and
  // still has a key.
  const AreaCase cases[] = {
      {"a trimmed name in any case", around(" jita ", 1), {fx::JITA, fx::PERIMETER, fx::OTELA, fx::KISOGO}, 1,
       "v2:30000142:1:90"},
      {"0 keeps a high-security center", around("Jita", 0), {fx::JITA}, 0, "v2:30000142:0:90"},
      {"0 around low security", around("Tama", 0), {}, 0, "v2:30002813:0:90"},
      {"-3 is 0", around("Jita", -3), {fx::JITA}, 0, "v2:30000142:0:90"},
      {"behind low security", around("Jita", 2),
       {fx::JITA, fx::PERIMETER, fx::OTELA, fx::KISOGO, fx::IKUCHI, fx::NIARJA, fx::UEDAMA, fx::HEK, fx::AMARR}, 2,
       "v2:30000142:2:90"},
  };
  for (const AreaCase& c : cases) {
    auto got = area(c.cfg);
    ASSERT_TRUE(got) << c.name << ": " << got.error();
    EXPECT_EQ(got->systems, c.systems) << c.name;
    EXPECT_EQ(got->jumps, c.jumps) << c.name;
    EXPECT_EQ(got->key, c.key) << c.name;
  }
  // 45 is held to 30, and the key must say 30 too, or two settings with the same area would have
  // different keys.
  auto widest = area(around("Jita", 45));
  ASSERT_TRUE(widest);
  EXPECT_EQ(widest->jumps, 30u);
  EXPECT_EQ(widest->key, "v2:30000142:30:90");
  EXPECT_FALSE(widest->systems.contains(fx::SIRPPALA)) << "0.4499";
  EXPECT_FALSE(widest->systems.contains(fx::ONE_DQ));
  EXPECT_EQ(widest->regions, (std::vector<int64_t>{fx::THE_FORGE, fx::HEIMATAR, fx::SINQ_LAISON, fx::THE_CITADEL,
                                                   fx::METROPOLIS, fx::DOMAIN}))
      << "ascending";
  EXPECT_EQ(widest->center, "Jita");
}

TEST_F(GankAreaTest, TheLiveAlertHasItsOwnRadiusOfAtMost10) {
  // A radius of 0 or below switches the alert off, whatever the area's own radius is.
  EXPECT_TRUE(area(around("Jita", 5, 0))->alert.empty());
  EXPECT_TRUE(area(around("Jita", 5, -1))->alert.empty());
  // The area is Jita alone here, yet the alert reaches its neighbours. Each value is the system's
  // distance from the center in jumps.
  auto alert = area(around("Jita", 0, 1))->alert;
  EXPECT_EQ(alert, (std::map<int64_t, uint32_t>{{fx::JITA, 0}, {fx::PERIMETER, 1}, {fx::OTELA, 1}, {fx::KISOGO, 1}}))
      << "an alert wider than the area";
  EXPECT_EQ(area(around("Jita", 5, 25))->alert, area(around("Jita", 5, 10))->alert);
  EXPECT_EQ(area(around("Jita", 5, 25))->alert.at(fx::AMARR), 2u);
}

TEST_F(GankAreaTest, SecurityOfExactly045IsHighSecurity) {
  domain::StarMap map;
  domain::testing::add_system(map, 1, 0.9, std::nullopt, "Center");
  domain::testing::add_system(map, 2, 0.45);
  domain::testing::add_system(map, 3, 0.4499);
  // Every ordered comparison with NaN is false. A test for at least 0.45 leaves this system out,
  // while one written as "not below 0.45" would let it in.
  domain::testing::add_system(map, 4, std::nan(""));
  domain::testing::add_gate(map, 1, 2);
  domain::testing::add_gate(map, 1, 3);
  domain::testing::add_gate(map, 1, 4);
  // The name is found in any case: "center" matches "Center". System 1 is the center and 2 sits
  // exactly on the limit; 3 and 4 are one jump away but left out.
  auto got = gank_compute_area(around("center", 1), &map, no_home);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->systems, (std::set<int64_t>{1, 2}));
}

TEST_F(GankAreaTest, TheCenterComesFromTheSettingOrTheGuessedHome) {
  EXPECT_EQ(gank_compute_area(around("Jita", 1), nullptr, no_home).error(), STAR_MAP_NOT_LOADED);
  EXPECT_EQ(area(around(" Nowhere ", 1)).error(), "No system called Nowhere.");
  // A center of blanks counts as unset, so this ends in the missing home and not in an unknown
  // system name.
  EXPECT_EQ(area(around("  ", 1)).error(), NO_HOME_KNOWN);
  EXPECT_EQ(area(around("", 1), [] { return std::optional<int64_t>(123); }).error(), NO_HOME_KNOWN)
      << "a home the map doesn't know";
  EXPECT_EQ(area(around("", 1), [] { return std::optional<int64_t>(fx::AMARR); })->center, "Amarr");
  // The home guess must be asked for only when no center is set; this flag shows whether it was
  // called.
  bool asked = false;
  area(around("Jita", 1), [&] {
    asked = true;
    return std::optional<int64_t>();
  });
  EXPECT_FALSE(asked);
}

TEST_F(GankAreaTest, TheHomeIsTheIndustryHomeElseTheNewestJobAtAnNpcStation) {
  EXPECT_EQ(gank_guess_home_system(), std::nullopt);
  add_job(1, fx::AMARR_STATION, "2026-06-01T00:00:00Z");
  add_job(2, fx::JITA_STATION, "2026-06-02T00:00:00Z");
  add_job(3, 1035466617946, "2026-06-03T00:00:00Z");  // a structure
  add_job(4, fx::DODIXIE_STATION, "2026-06-04T00:00:00Z", 8);  // invention
  // The two newest jobs are passed over, one at a structure and one with another activity, so the
  // next newest, at the Jita station, decides.
  EXPECT_EQ(gank_guess_home_system(), fx::JITA);
  // The industry home outranks the jobs: Rens wins although no job was run there.
  ASSERT_TRUE(core::pref_put("industry", {{"home", fx::RENS_STATION}}));
  EXPECT_EQ(gank_guess_home_system(), fx::RENS);
}

}  // namespace
}  // namespace brelvix::app::testing
