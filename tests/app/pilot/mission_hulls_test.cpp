/*
 * Checks which mission hulls a pilot can fly and what the table says about the rest. Hull names
 * are turned into type ids by the installed universe database, the required skills come from ESI
 * type records on the fake service, and both are compared with the skill levels of a snapshot. The
 * full table and the bare count must agree and share the records already read.
 */
#include "app/pilot/mission_hulls.hpp"

#include <SQLiteCpp/Database.h>

#include "pilot_fixture.hpp"

namespace brelvix::app {
namespace {

using MissionHulls = PilotTest;
using testing::fixture::ADVANCED_INDUSTRY;
using testing::fixture::AFTERBURNER_SKILL;
using testing::fixture::GUNNERY;
using testing::fixture::INDUSTRY;
using testing::fixture::MINMATAR_FRIGATE;
using testing::fixture::SMALL_PROJECTILE_TURRET;

// Every mission hull needs Gunnery 5 and Small Projectile Turret 4; the Raven five skills.
const std::vector<core::RequiredSkill> USUAL = {{GUNNERY, 5}, {SMALL_PROJECTILE_TURRET, 4}};
// Levels 1 to 5 differ per slot, so a mixed-up pairing or order shows in the text. With no skills,
// the first four are listed and Industry 5 is cut.
const std::vector<core::RequiredSkill> RAVEN = {
    {GUNNERY, 1}, {SMALL_PROJECTILE_TURRET, 2}, {MINMATAR_FRIGATE, 3}, {AFTERBURNER_SKILL, 4}, {INDUSTRY, 5}};

PilotSnapshot with_skills(SkillLevelMap levels) {
  PilotSnapshot snapshot;
  snapshot.skill_levels = std::move(levels);
  return snapshot;
}

class MissionHullsTest : public PilotTest {
 protected:
  // The universe goes in first because the routes are keyed by type id: without it type_id_of
  // gives 0 and the hulls would all share one path.
  MissionHullsTest() {
    install_universe();
    for (std::string_view hull : MISSION_HULLS) answer_hull_records({{hull, hull == "Raven" ? RAVEN : USUAL}});
  }
};

TEST_F(MissionHullsTest, APilotWithoutSkillsLacksUpToFourOnEveryHull) {
  auto result = render_skill_requirements(with_skills({}));
  EXPECT_EQ(result.can_fly, 0u);
  EXPECT_EQ(result.hulls, 18u);
  EXPECT_EQ(occurrences(result.rows, "<tr>"), 18u);
  // Five missing: the first four in slot order.
  EXPECT_TRUE(contains(result.rows,
                       R"(<tr><td>Raven</td><td class="">Gunnery 1, Small Projectile Turret 2, Minmatar Frigate 3, Afterburner 4</td></tr>)"));
  EXPECT_TRUE(contains(result.rows, R"(<tr><td>Tengu</td><td class="">Gunnery 5, Small Projectile Turret 4</td></tr>)"));
}

TEST_F(MissionHullsTest, OneLevelShortIsListedAndAllSkillsFly) {
  // Gunnery 4 is one short of 5 and is listed; Small Projectile Turret 5 exceeds the 4 needed and
  // is not.
  auto result = render_skill_requirements(with_skills({{GUNNERY, 4}, {SMALL_PROJECTILE_TURRET, 5}}));
  EXPECT_TRUE(contains(result.rows, R"(<tr><td>Golem</td><td class="">Gunnery 5</td></tr>)"));
  result = render_skill_requirements(with_skills({{GUNNERY, 5}, {SMALL_PROJECTILE_TURRET, 4}}));
  // 18 hulls less the Raven, which still lacks Minmatar Frigate, Afterburner and Industry.
  EXPECT_EQ(result.can_fly, 17u);
  EXPECT_TRUE(contains(result.rows, R"(<tr><td>Golem</td><td class="good">Can fly</td></tr>)"));
  EXPECT_EQ(mission_hull_count(with_skills({{GUNNERY, 5}, {SMALL_PROJECTILE_TURRET, 4}})).can_fly, 17u);
}

TEST_F(MissionHullsTest, AHullMissingFromTheUniverseIsSaidSo) {
  {
    // The inner scope closes this connection before the page reads the database.
    SQLite::Database db(core::universe_db_path().string(), SQLite::OPEN_READWRITE);
    db.exec("DELETE FROM market_types WHERE name = 'Barghest'");
  }
  auto result = render_skill_requirements(with_skills({{GUNNERY, 5}, {SMALL_PROJECTILE_TURRET, 5}}));
  EXPECT_TRUE(contains(result.rows, R"(<tr><td>Barghest</td><td class="muted">Not in the local star map</td></tr>)"));
  // 18 less the Barghest and the Raven.
  EXPECT_EQ(result.can_fly, 16u);  // nor the Raven
}

TEST_F(MissionHullsTest, RecordsAreReadOnceAndAFailedOneAgain) {
  // A failed read and a record without skill attributes give the same text but are kept
  // differently: the Vindicator's empty record counts as read, while the Machariel is asked for
  // again.
  fake_.on("GET", "/universe/types/" + std::to_string(type_id_of("Machariel")), testing::json_answer("busy", 404));
  answer_hull_records({{"Vindicator", {}}});
  auto first = render_skill_requirements(with_skills({}));
  EXPECT_TRUE(contains(first.rows, R"(<tr><td>Machariel</td><td class="">Skill requirements not published</td></tr>)"));
  EXPECT_TRUE(contains(first.rows, R"(<tr><td>Vindicator</td><td class="">Skill requirements not published</td></tr>)"));
  size_t reads = fake_.requests().size();
  EXPECT_EQ(reads, 18u);

  answer_hull_records({{"Machariel", USUAL}});
  auto second = render_skill_requirements(with_skills({}));
  EXPECT_TRUE(contains(second.rows, R"(<tr><td>Machariel</td><td class="">Gunnery 5, Small Projectile Turret 4</td></tr>)"));
  mission_hull_count(with_skills({}));
  // One more read in total, for the Machariel; the count after it finds all records already held.
  EXPECT_EQ(fake_.requests().size(), reads + 1);
  for (const auto& request : fake_.requests()) EXPECT_EQ(request.method, "GET") << "names come from the universe";
}

}  // namespace
}  // namespace brelvix::app
