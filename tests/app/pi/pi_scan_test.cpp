// The PI scan against the fake ESI and Fuzzwork on the shared fixture universe, whose Temperate
// planets (Jita I, Tama I, 1DQ1-A I) carry the Fertilizer chain.
#include "app/pi/pi_scan.hpp"

#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/industry/pilot_read_gaps.hpp"
#include "app/jobs/esi_reruns.hpp"
#include "app/market/joined_scan_threads.hpp"
#include "app/pi/pi_page.hpp"
#include "app/pi/pi_scan_ranking.hpp"
#include "app/pi/pi_scan_state.hpp"
#include "app/pi/pi_scan_thread.hpp"
#include "core/esi/esi_outage.hpp"
#include "core/settings.hpp"
#include "domain/market/market_history.hpp"
#include "domain/pi/extractor.hpp"
#include "pi_fixture.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;
using testing::fuzzwork_aggregate;

// The tests spell these ids out in ESI paths such as /characters/9101/skills, so a changed id must
// change there too. The command center table also counts up from AVA.
constexpr int64_t AVA = 9101;
constexpr int64_t BO = 9102;
constexpr int64_t CY = 9103;

// All three skills are in the answer even at level 0, so a test of an untrained pilot sends an
// explicit 0 and not a skill left out of the list.
json skills(int64_t command_center, int64_t consolidation, int64_t customs) {
  return {{"skills", json::array({{{"skill_id", COMMAND_CENTER_UPGRADES}, {"trained_skill_level", command_center}},
                                  {{"skill_id", INTERPLANETARY_CONSOLIDATION}, {"trained_skill_level", consolidation}},
                                  {{"skill_id", CUSTOMS_CODE_EXPERTISE}, {"trained_skill_level", customs}}})}};
}

// Goes through the app's own sentence builder and keeps the order of `unread`, so the tests
// compare the words and the order a player would see.
std::vector<std::string> gap_sentences(const domain::PiScanResult& result) {
  std::vector<std::string> sentences;
  for (const domain::PilotReadGap& gap : result.unread) sentences.push_back(pilot_read_gap_sentence(gap));
  return sentences;
}

// The scan state is shared by the whole process, so the fixture empties it before and after each
// test. Otherwise a result or an error of one test would show up in the next.
class PiScanTest : public PiTest {
 protected:
  // Fertilizer gets both a hub price and a price history, so a chain can be valued from either
  // one. The two differ, 10000 against an average of 9500.
  PiScanTest() {
    universe();
    *lock_pi_scan_state() = {};
    // EXPECT_TRUE, as the ASSERT macros return from the function and can't be used in a
    // constructor.
    EXPECT_TRUE(core::pref_put("trader_fees", json{{"broker_pct", 1}, {"sales_tax_pct", 4}}));
    fuzzwork_.set_aggregate(FERTILIZER, fuzzwork_aggregate(10000, 5, 9000, 5));
    history(FERTILIZER, 9500, 100);
  }
  ~PiScanTest() override { *lock_pi_scan_state() = {}; }

  // A failed ASSERT_TRUE leaves only this helper. The calling test is marked as failed but runs
  // on.
  void pi(const json& settings) { ASSERT_TRUE(core::pref_put("pi", settings)); }

  // Writes 30 daily rows, oldest first, from 30 days ago up to yesterday, with today left out.
  // Highest and lowest equal the average, so the history is flat and its 30-day average is exactly
  // `average`.
  void history(int64_t type_id, double average, double volume) {
    json rows = json::array();
    std::string today = domain::today_utc_date();
    for (int back = 30; back >= 1; --back) {
      rows.push_back({{"date", domain::date_days_before(today, back)}, {"average", average}, {"volume", volume},
                      {"highest", average}, {"lowest", average}, {"order_count", 10}});
    }
    // The answer is tied to this type_id, so a request for another type's history doesn't get
    // Fertilizer's rows.
    esi_.on_query("GET", "/markets/10000002/history", {{"type_id", std::to_string(type_id)}},
                  testing::json_answer(rows.dump()));
  }

  // Runs the scan on the test's own thread and hands back its result without going through the
  // shared state. A failed scan fails the test and yields an empty result, so the checks that
  // follow still have something to read.
  domain::PiScanResult scan() {
    auto result = run_pi_scan();
    // The streamed part is evaluated only when the check fails, so error() isn't called on a
    // result that holds a value.
    EXPECT_TRUE(result) << result.error();
    return result ? std::move(*result) : domain::PiScanResult{};
  }

  // The closing slash in the prefix keeps 9101 from matching a longer id such as 91010.
  bool asked_about(int64_t character) {
    std::string prefix = "/characters/" + std::to_string(character) + "/";
    for (const auto& request : esi_.requests()) {
      if (request.path.starts_with(prefix)) return true;
    }
    return false;
  }
};

// With nobody to plant a colony the catalogue is still built, at command center level 5, while
// everything that needs a pilot stays empty. The fixture's 1 % broker fee and 4 % sales tax add up
// to the trade fee of 0.05.
TEST_F(PiScanTest, WithoutPilotsTheChainsAreLaidOutAtLevel5AndNothingIsPlanned) {
  domain::PiScanResult result = scan();
  EXPECT_EQ(result.max_cc_level, 5u);
  EXPECT_TRUE(result.pilots.empty());
  EXPECT_TRUE(result.allocations.empty());
  EXPECT_TRUE(result.templates.empty());
  EXPECT_TRUE(result.auto_plan);
  EXPECT_EQ(result.plan_label, "");
  EXPECT_TRUE(result.systems.empty()) << "no pilot to score a system for";
  EXPECT_EQ(result.hub_name, "Jita");
  EXPECT_DOUBLE_EQ(result.trade_fee, 0.05);
  EXPECT_EQ(result.recipes.size(), 3u);
  EXPECT_EQ(result.schematic_tiers.at(SCHEMATIC_FERTILIZER), 2);
  EXPECT_EQ(result.type_names.at(FERTILIZER), "Fertilizer");

  // Only the tier-2 product is priced: the tier-1 Bacteria and Proteins are not in the catalogue.
  std::vector<int64_t> priced;
  // Joins the types of all queries into one list, so a lone Fertilizer shows both that no other
  // type was priced and that it wasn't asked for twice.
  for (const auto& query : fuzzwork_.queries()) priced.insert(priced.end(), query.types.begin(), query.types.end());
  EXPECT_EQ(priced, std::vector<int64_t>{FERTILIZER});
  auto histories = esi_.requests("GET", "/markets/10000002/history");
  ASSERT_EQ(histories.size(), 1u);
  EXPECT_EQ(histories[0].param("type_id"), std::to_string(FERTILIZER));
}

// Each system takes the rate of its security class: Jita 400, Tama 300 as low security, 1DQ1-A 200
// as null security. "tama" is found in lower case and labelled with its proper name.
TEST_F(PiScanTest, TheCatalogueHoldsEachSecurityClassesRate) {
  pi({{"systems", {"Jita", "tama", "1DQ1-A", "Jita"}}, {"per_head", 400}, {"per_head_low", 300}, {"per_head_null", 200}});
  domain::PiScanResult result = scan();
  EXPECT_FALSE(result.auto_plan);
  EXPECT_EQ(result.plan_label, "Jita + Tama + 1DQ1-A") << "a name listed twice is planned once";
  const double rates[] = {400, 300, 200};
  for (size_t system = 0; system < 3; ++system) {
    // The key is the system's position in the plan and the planet type. The repeated Jita takes no
    // position, so 0, 1 and 2 are Jita, Tama and 1DQ1-A.
    const auto& rows = result.type_chains.at({system, "Temperate"});
    ASSERT_EQ(rows.size(), 1u) << system;
    EXPECT_EQ(rows[0].per_head, rates[system]);
    EXPECT_EQ(rows[0].label, "Fertilizer");
    if (system < 2) {
      // `at` throws on an absent key, so this also shows that a planet type without a chain still
      // has its entry, an empty one.
      EXPECT_TRUE(result.type_chains.at({system, "Barren"}).empty()) << system;
    }
  }
  EXPECT_EQ(result.planet_chains.at(JITA_I).size(), 1u);
  EXPECT_TRUE(result.planet_chains.at(JITA_II).empty());
}

// One row of the table below. Each pair becomes a pilot whose id is AVA plus its position, and
// max_level is the max_cc_level expected of the scan.
struct LevelsCase {
  const char* what;
  std::vector<std::pair<int64_t, bool>> pilots;  // command center level, skills scope
  uint32_t max_level;
};

// In the first case the pilot at level 3 has no skills scope, so only the 0 counts. The outcome is
// 0 and not the 5 of a scan without pilots: a known level 0 isn't replaced by the default.
TEST_F(PiScanTest, TheHighestCommandCenterLevelInPlay) {
  const LevelsCase cases[] = {
      {"Command Center Upgrades 0 everywhere", {{0, true}, {3, false}}, 0},
      {"the best pilot's", {{0, true}, {4, true}, {2, true}}, 4},
  };
  for (const LevelsCase& c : cases) {
    std::vector<core::Character> characters;
    for (size_t i = 0; i < c.pilots.size(); ++i) {
      auto [level, can_read] = c.pilots[i];
      int64_t id = AVA + static_cast<int64_t>(i);
      characters.push_back(pilot(id, "Pilot " + std::to_string(i), can_read ? std::vector<std::string>{SKILLS}
                                                                              : std::vector<std::string>{}));
      // The skills are answered even for a pilot who lacks the scope. If the scan asked all the
      // same, the first case would come out as 3.
      esi_json("/characters/" + std::to_string(id) + "/skills", skills(level, 0, 0));
    }
    testing::save_pilots(characters);
    EXPECT_EQ(scan().max_cc_level, c.max_level) << c.what;
  }
}

// Three logins side by side: Ava with both scopes, Bo without skills, Cy with both but marked for
// a new sign-in. Ava, the main pilot, comes first in the result although she is saved after Bo.
TEST_F(PiScanTest, PilotsAreReadByTheirScopesAndOneToSignInAgainIsLeftOutWithItsSentence) {
  core::Character cy = pilot(CY, "Cy", {PLANETS, SKILLS});
  // Cy has every scope the scan wants, so this flag alone keeps him out.
  cy.needs_relogin = true;
  testing::save_pilots({pilot(BO, "Bo", {PLANETS}), pilot(AVA, "Ava", {PLANETS, SKILLS}, true), cy});
  esi_json("/characters/9101/skills", skills(4, 2, 3));
  esi_json("/characters/9101/planets",
           json::array({{{"solar_system_id", JITA}, {"planet_id", JITA_I}, {"planet_type", "temperate"},
                         {"upgrade_level", 4}, {"num_pins", 9}}}));
  // Bo's colony has values of the wrong kind. A number as planet type reads as an empty text and
  // the fractional level 2.5 as 0, while -3 is a whole number and is passed on as it stands.
  esi_json("/characters/9102/planets",
           json::array({{{"solar_system_id", TAMA}, {"planet_id", TAMA_I}, {"planet_type", 7}, {"upgrade_level", 2.5},
                         {"num_pins", -3}}}));
  // The planet ids in these two paths are JITA_I and TAMA_I, written out.
  esi_json("/characters/9101/planets/40009077", {{"pins", json::array()}});
  esi_json("/characters/9102/planets/40178001", {{"pins", json::array()}});
  pi({{"systems", {"Jita"}}});

  domain::PiScanResult result = scan();
  ASSERT_EQ(result.pilots.size(), 2u);
  const domain::PiPilot& ava = result.pilots[0];
  EXPECT_EQ(ava.name, "Ava");
  EXPECT_EQ(ava.character_id, AVA);
  EXPECT_EQ(ava.command_center_level, 4u);
  // One planet without training plus one per level of Interplanetary Consolidation: 1 + 2 for Ava,
  // 1 + 0 for Bo below.
  EXPECT_EQ(ava.planet_limit, 3u);
  EXPECT_EQ(ava.customs_level, 3);
  ASSERT_EQ(ava.colonies.size(), 1u);
  EXPECT_EQ(ava.colonies[0].planet_type, "temperate");
  EXPECT_EQ(ava.colonies[0].upgrade_level, 4);
  EXPECT_EQ(ava.colonies[0].num_pins, 9);
  // The plan covers Jita alone, so Ava's colony there carries a plan name and Bo's in Tama an
  // empty one.
  EXPECT_EQ(ava.colonies[0].plan_name, "Jita I");

  const domain::PiPilot& bo = result.pilots[1];
  EXPECT_EQ(bo.name, "Bo");
  EXPECT_EQ(bo.command_center_level, 0u);
  EXPECT_EQ(bo.planet_limit, 1u);
  EXPECT_EQ(bo.customs_level, 0);
  ASSERT_EQ(bo.colonies.size(), 1u);
  EXPECT_EQ(bo.colonies[0].planet_id, TAMA_I);
  EXPECT_EQ(bo.colonies[0].planet_type, "");
  EXPECT_EQ(bo.colonies[0].upgrade_level, 0);
  EXPECT_EQ(bo.colonies[0].num_pins, -3);
  EXPECT_EQ(bo.colonies[0].plan_name, "");
  EXPECT_EQ(esi_.count("GET", "/characters/9102/skills"), 0u);
  EXPECT_EQ(gap_sentences(result), std::vector<std::string>{"Bo skills: not read, as the login lacks the Skills and "
                                                            "clones permission. Update on EVE, on EVE access, grants it."})
      << "Bo's level 0 is no skill read";
  EXPECT_FALSE(asked_about(CY));
  EXPECT_EQ(result.notes, std::vector<std::string>{"Cy's login has expired or was revoked. Run `brelvix login`."});

  // Ava alone plants; Bo has no Command Center Upgrades and gets nothing.
  ASSERT_EQ(result.allocations.size(), 1u);
  // An allocation refers to its pilot and planet by position in result.pilots and result.planets,
  // not by id, so the order of those lists must not change once the plan is made.
  EXPECT_EQ(result.allocations[0].pilot, 0u);
  EXPECT_EQ(result.planets[result.allocations[0].planet].planet_id, JITA_I);
  // The template name is built from system, planet type, product and the planting pilot's command
  // center level, here Ava's 4.
  EXPECT_EQ(result.templates.begin()->first, "Jita Temperate - Fertilizer (CC4)");
  ASSERT_FALSE(result.systems.empty());
  EXPECT_EQ(result.systems[0].name, "Jita");
  EXPECT_TRUE(result.systems[0].in_plan);
}

// A running extractor tells what a planet really yields, so its rate replaces the configured one
// for the whole system. Jita has one usable program, while Tama has only broken ones and falls
// back to per_head_low.
TEST_F(PiScanTest, RunningExtractorsSetTheirSystemsRateAndBrokenProgramsAreSkipped) {
  testing::save_pilots({pilot(AVA, "Ava", {PLANETS, SKILLS}, true)});
  esi_json("/characters/9101/skills", skills(5, 1, 0));
  esi_json("/characters/9101/planets", json::array({{{"solar_system_id", JITA}, {"planet_id", JITA_I}},
                                                    {{"solar_system_id", TAMA}, {"planet_id", TAMA_I}},
                                                    {{"solar_system_id", TAMA}, {"planet_id", 40178002}}}));
  // Install and expiry are seconds from the test clock's now: program(-86400, 86400, ...) started
  // a day ago and ends in a day.
  auto program = [&](double install, double expiry, double cycle, int heads) {
    json details = {{"qty_per_cycle", 1000}, {"cycle_time", cycle}, {"heads", json::array()}};
    for (int h = 0; h < heads; ++h) details["heads"].push_back({{"head_id", h}, {"latitude", 1}, {"longitude", 1}});
    return json{{"install_time", at(install)}, {"expiry_time", at(expiry)}, {"extractor_details", details}};
  };
  // One-second cycles from 2020 to 9999 make some 250 billion cycles. Simulating them one by one
  // would hang the scan, so such a program has to be dropped before the simulation.
  const json year_9999 = {{"install_time", "2020-01-01T00:00:00Z"},
                          {"expiry_time", "9999-12-31T23:59:59Z"},
                          {"extractor_details", {{"qty_per_cycle", 1000}, {"cycle_time", 1}, {"heads", {1, 2}}}}};
  // The third pin is a factory without extractor details and must not count as an extractor.
  esi_json("/characters/9101/planets/40009077",
           {{"pins", json::array({program(-86400, 86400, 1800, 5), year_9999, {{"schematic_id", 66}}})}});
  // The first program ends at the moment it is installed and the second has a cycle of 0 seconds,
  // so neither gives a usable number of cycles.
  esi_json("/characters/9101/planets/40178001",
           {{"pins", json::array({program(86400, 86400, 1800, 5), program(-86400, 86400, 0, 5)})}});
  // One colony that can't be read costs only a note. The pilot's other colonies and the plan
  // stand.
  esi_json("/characters/9101/planets/40178002", {{"error", "boom"}}, 500);
  pi({{"systems", {"Jita", "Tama"}}, {"per_head_low", 300}});

  domain::PiScanResult result = scan();
  ASSERT_EQ(result.plan_terms.size(), 2u);
  const domain::PiSystemRates& jita = result.plan_terms[0];
  EXPECT_EQ(jita.head_source.kind, domain::HeadRateSource::Measured);
  EXPECT_EQ(jita.head_source.extractors, 1u) << "the program to 9999 is skipped";
  EXPECT_DOUBLE_EQ(jita.head_source.days, 2);
  // Two days are 172800 seconds, which at 1800 a cycle gives 96 cycles of the 1000-unit program on
  // 5 heads. The rate is rounded to a whole number before it enters the catalogue.
  EXPECT_EQ(jita.per_head, std::round(*domain::simulate_extractor(1000, 1800, 96, 5)));
  EXPECT_EQ(result.type_chains.at({0, "Temperate"}).size(), 1u) << "the measured rate is in the catalogue";
  EXPECT_EQ(result.type_chains.at({0, "Temperate"})[0].per_head, jita.per_head);
  EXPECT_EQ(result.plan_terms[1].head_source.kind, domain::HeadRateSource::SecurityDefault)
      << "an expiry at the install and a 0-second cycle measure nothing";
  EXPECT_EQ(result.plan_terms[1].per_head, 300);
  ASSERT_EQ(result.notes.size(), 1u);
  EXPECT_TRUE(result.notes[0].starts_with("Ava colony 40178002: ESI 500 on /characters/9101/planets/40178002: "))
      << result.notes[0];
}

// Problems go to two places: reads a pilot lacks become gaps in `unread`, skills before colonies,
// while a misspelt system and an unpriced haul become notes. None of them makes the scan fail.
TEST_F(PiScanTest, NotesForAFailedColonyListATypoAndASystemWithoutARouteToTheHub) {
  testing::save_pilots({pilot(AVA, "Ava", {PLANETS}, true)});
  esi_json("/characters/9101/planets", {{"error", "boom"}}, 500);
  // Amarr is the hub, and Jita an island without gates.
  ASSERT_TRUE(core::pref_put("market_hub", json{{"station_id", AMARR_STATION}}));
  // 30000142 is Jita. A gate names a system at either end, so both columns are matched to cut it
  // off completely.
  universe_sql("DELETE FROM gates WHERE a = 30000142 OR b = 30000142");
  pi({{"systems", {"Jita", "Jiat"}}});

  domain::PiScanResult result = scan();
  const std::vector<std::string> gaps = gap_sentences(result);
  ASSERT_EQ(gaps.size(), 2u);
  EXPECT_TRUE(gaps[0].starts_with("Ava skills: not read, as the login lacks the Skills and clones permission."));
  EXPECT_TRUE(gaps[1].starts_with("Ava colonies: ESI 500 on /characters/9101/planets: ")) << gaps[1];
  EXPECT_EQ(result.notes, (std::vector<std::string>{"No k-space system with planets called Jiat.",
                                                    "No route from Jita to Amarr: hauling isn't priced."}));
  EXPECT_EQ(result.hub_name, "Amarr");
  // The unknown name is dropped from the plan and the rest is planned without it.
  EXPECT_EQ(result.plan_label, "Jita");
  EXPECT_TRUE(result.type_chains.at({0, "Temperate"}).empty());
}

// A skills read that failed leaves the pilot listed, untrained, with a gap in ESI's words: its
// level 0 is never taken for a pilot without the skill.
TEST_F(PiScanTest, ASkillsReadThatFailedIsAGapAndThePilotStaysListed) {
  struct Case {
    int status;
    const char* error;
  };
  // A refusal and a server error are handled alike. For the first case the sentence reads "Ava
  // skills: ESI 403 on /characters/9101/skills: token not valid for scope".
  for (const Case c : {Case{403, "token not valid for scope"}, Case{500, "boom"}}) {
    testing::save_pilots({pilot(AVA, "Ava", {PLANETS, SKILLS}, true)});
    esi_json("/characters/9101/skills", {{"error", c.error}}, c.status);
    // An empty colony list is a good answer, so the only gap left is the one for skills.
    esi_json("/characters/9101/planets", json::array());
    domain::PiScanResult result = scan();
    ASSERT_EQ(result.pilots.size(), 1u) << c.status;
    EXPECT_EQ(result.pilots[0].command_center_level, 0u);
    EXPECT_EQ(gap_sentences(result), std::vector<std::string>{fmt::format(
                                         "Ava skills: ESI {} on /characters/9101/skills: {}", c.status, c.error)});
  }
}

// The price source fails for the Jita station, and the fixture's flat history of 9500 takes its
// place. The failure is one note for the whole scan and not one per chain.
TEST_F(PiScanTest, WithFuzzworkDownChainsArePricedAtTheirHistoryAndTheNotesSaySo) {
  testing::save_pilots({pilot(AVA, "Ava", {SKILLS}, true)});
  esi_json("/characters/9101/skills", skills(4, 0, 0));
  fuzzwork_.fail_station(60003760);
  domain::PiScanResult result = scan();
  EXPECT_EQ(result.notes,
            std::vector<std::string>{"Couldn't read Jita prices from Fuzzwork, so chains are priced at their 30-day average."});
  ASSERT_FALSE(result.systems.empty()) << "the chains still stand on their history";
  // The failed query isn't sent a second time within the scan.
  EXPECT_EQ(fuzzwork_.queries().size(), 1u);
}

// Home is set to Amarr while the hub stays Jita, so a limit counted from the hub would give other
// systems. A min_sec of -1 lets null security in, which leaves distance as the only thing that can
// drop 1DQ1-A.
TEST_F(PiScanTest, TheJumpLimitCountsFromTheIndustryHome) {
  testing::save_pilots({pilot(AVA, "Ava", {SKILLS}, true)});
  esi_json("/characters/9101/skills", skills(5, 5, 0));
  ASSERT_TRUE(core::pref_put("industry", json{{"home", AMARR_STATION}}));
  // Amarr - Tama is one jump, Amarr - Tama - Jita two, and 1DQ1-A is five away.
  pi({{"min_sec", -1}, {"max_jumps", 2}});
  domain::PiScanResult result = scan();
  EXPECT_EQ(result.home_name, "Amarr");
  std::vector<std::string> listed;
  for (const auto& row : result.systems) listed.push_back(row.name);
  // Sorted by name, as the ranking decides the order of the rows and isn't under test here.
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"Jita", "Tama"}));
  // An unknown distance is read as 99, so a system without a jump count fails the check too.
  EXPECT_EQ(result.systems[0].home_jumps.value_or(99) <= 2, true);

  pi({{"min_sec", -1}, {"max_jumps", 0}});
  listed.clear();
  for (const auto& row : scan().systems) listed.push_back(row.name);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"1DQ1-A", "Jita", "Tama"})) << "0: any distance";

  // Choosing a system overrides the limit for that system only: Jita and Tama are still listed
  // because they lie within two jumps.
  pi({{"min_sec", -1}, {"max_jumps", 2}, {"systems", {"1DQ1-A"}}});
  listed.clear();
  for (const auto& row : scan().systems) listed.push_back(row.name);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"1DQ1-A", "Jita", "Tama"})) << "a PI system beyond the limit";
}

// The second call finds neither planets nor recipes and reports the recipes, so the recipe check
// comes before the planet check. The order of the two steps here depends on that.
TEST_F(PiScanTest, WithoutPiTablesOrPlanetsTheScanFailsWithTheSdeText) {
  universe_sql("DELETE FROM planets");
  EXPECT_EQ(run_pi_scan().error(),
            "The SDE hasn't loaded planets yet. It updates on start (status bar); try again in a few minutes.");
  universe_sql("DROP TABLE pi_schematics");
  EXPECT_EQ(run_pi_scan().error(),
            "The SDE hasn't loaded PI recipes yet. It updates on start (status bar); try again in a few minutes.");
}

// The scan's thread as every starter reaches it, with threads the test joins.
class PiScanThreadTest : public PiScanTest {
 protected:
  // A derived destructor runs before its base's, so the threads are joined before PiScanTest
  // empties the state. The other way round a late scan could write its result into the next test.
  ~PiScanThreadTest() override { threads_.join(); }

  // Copies the whole state in one statement, and the guard is let go at its end. Two calls are two
  // snapshots, so values that must belong together should come from one copy.
  PiScanState state() { return *lock_pi_scan_state(); }

  std::filesystem::path template_folder() const {
    return home_.root() / "Documents" / "EVE" / "PlanetaryInteractionTemplates";
  }

  // Without this a documents folder set in the environment of whoever runs the tests could draw
  // the templates away from template_folder().
  testing::ScopedEnv documents_{"XDG_DOCUMENTS_DIR", nullptr};
  JoinedScanThreads threads_;
};

// The starter is swapped for one that only stores the scan's body, which holds the scan in its
// running state for as long as the test needs, without real threads or waiting.
TEST_F(PiScanThreadTest, AStartWhileAScanRunsChangesNothing) {
  std::vector<std::function<void()>> parked;
  install_scan_thread_starter([&](std::function<void()> body) -> std::expected<void, std::string> {
    parked.push_back(std::move(body));
    // An empty success tells start_pi_scan that the thread is under way, although nothing has run
    // yet.
    return {};
  });
  start_pi_scan();
  EXPECT_TRUE(state().running);
  EXPECT_EQ(state().status, PI_SCAN_STARTING);
  // Moves the status on from the starting text. A second start that reset it would then be
  // noticed.
  report_pi_scan_progress("Reading Ava…");
  start_pi_scan();
  EXPECT_EQ(parked.size(), 1u) << "two quick starts, one scan";
  EXPECT_EQ(state().status, "Reading Ava…");

  // Runs the stored body here on the test's thread, so the scan has finished when the call returns
  // and the state can be checked without a join.
  parked[0]();
  EXPECT_FALSE(state().running);
  EXPECT_EQ(state().status, "");
  EXPECT_EQ(state().error, "");
  EXPECT_TRUE(state().last);
}

// The running flag must fall back when no thread comes up. If it stayed set, every later start
// would be ignored as a second start of a running scan.
TEST_F(PiScanThreadTest, ARefusedThreadLeavesTheScanIdleWithItsErrorAndTheNextStartRuns) {
  threads_.refuse_next(1);
  start_pi_scan();
  EXPECT_FALSE(state().running);
  EXPECT_EQ(state().status, "");
  EXPECT_EQ(state().error, PI_SCAN_NOT_STARTED);

  start_pi_scan();
  threads_.join();
  EXPECT_EQ(state().error, "");
  EXPECT_TRUE(state().last) << "the scan ran";
}

// Covers both ways to fail, an error returned by the scan and an exception thrown out of it.
// `last` is compared as a pointer, so a new but equal result would fail the test.
TEST_F(PiScanThreadTest, AFailedScanKeepsTheEarlierResult) {
  auto earlier = std::make_shared<const domain::PiScanResult>();
  lock_pi_scan_state()->last = earlier;
  universe_sql("DELETE FROM planets");
  start_pi_scan();
  threads_.join();
  EXPECT_EQ(state().error, PI_PLANETS_NOT_LOADED);
  EXPECT_EQ(state().last, earlier);

  // The thread body is called directly here, so the test sets the flag that start_pi_scan would
  // have set.
  lock_pi_scan_state()->running = true;
  run_pi_scan_thread([]() -> std::expected<domain::PiScanResult, std::string> {
    // An exception that leaves a thread's function ends the whole program, so the body has to
    // catch it. The player sees the fixed PI_SCAN_STOPPED text and not the exception's words.
    throw std::runtime_error("out of memory");
  });
  EXPECT_FALSE(state().running);
  EXPECT_EQ(state().error, PI_SCAN_STOPPED);
  EXPECT_EQ(state().last, earlier);
}

// The system is chosen by the player, so the template is saved under its own name. A second scan
// with the same outcome leaves the file alone.
TEST_F(PiScanThreadTest, APlanOfThePlayersSystemsWritesItsTemplatesOnce) {
  testing::save_pilots({pilot(AVA, "Ava", {SKILLS}, true)});
  esi_json("/characters/9101/skills", skills(4, 0, 0));
  pi({{"systems", {"Jita"}}});
  const std::string name = "Jita Temperate - Fertilizer (CC4)";
  const std::filesystem::path file = template_folder() / (name + ".json");

  start_pi_scan();
  threads_.join();
  ASSERT_TRUE(state().last) << state().error;
  EXPECT_EQ(state().last->templates_written, std::vector<std::string>{name});
  EXPECT_EQ(state().last->template_error, "");
  ASSERT_TRUE(std::filesystem::exists(file));
  // Dating the file a day back makes a rewrite visible whatever the resolution of the file
  // system's times, as both scans may run within the same instant.
  const auto old_time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  std::filesystem::last_write_time(file, old_time);

  start_pi_scan();
  threads_.join();
  ASSERT_TRUE(state().last);
  EXPECT_TRUE(state().last->templates_written.empty());
  EXPECT_EQ(std::filesystem::last_write_time(file), old_time);
}

// No systems are set, so the scan picks them itself. Its templates are in the result but not
// saved, and even the Documents folder isn't created.
TEST_F(PiScanThreadTest, APlanTheScanMadeOnItsOwnWritesNothing) {
  testing::save_pilots({pilot(AVA, "Ava", {SKILLS}, true)});
  esi_json("/characters/9101/skills", skills(4, 0, 0));
  pi({{"min_sec", -1}});
  start_pi_scan();
  threads_.join();
  ASSERT_TRUE(state().last) << state().error;
  EXPECT_TRUE(state().last->auto_plan);
  EXPECT_FALSE(state().last->templates.empty()) << "planned all the same";
  EXPECT_TRUE(state().last->templates_written.empty());
  EXPECT_FALSE(std::filesystem::exists(home_.root() / "Documents"));
}

// ESI answering 503 to the pilot's skills, as it does to every route while it is down.
class PiScanEsiDownTest : public PiScanThreadTest {
 protected:
  // The skills route is left unanswered here on purpose: each test first decides whether ESI is
  // up, with a good skills answer, or down, with esi_down().
  PiScanEsiDownTest() {
    testing::save_pilots({pilot(AVA, "Ava", {PLANETS, SKILLS}, true)});
    esi_json("/characters/9101/planets", json::array());
    pi({{"systems", {"Jita"}}});
  }
  void esi_down() {
    esi_.on("GET", "/characters/9101/skills",
            testing::json_answer(R"({"error":"The datasource tranquility is temporarily unavailable"})", 503));
  }
  // Joins before returning, so the state read next is that of the finished scan.
  void scan_now() {
    start_pi_scan();
    threads_.join();
  }
  // Matches the page's escaped HTML letter for letter. The 30 s hold only as long as the test
  // clock hasn't moved since the failed read.
  static constexpr const char* ESI_DOWN_STATUS =
      "<span class=\"bad\">ESI can&#39;t be reached right now and will be asked again in 30 s (HTTP 503: The "
      "datasource tranquility is temporarily unavailable).</span>";
};

// Ordinary failed reads become gaps in a new result. An outage instead ends the scan with an
// error, as a result full of gaps would push out a good one.
TEST_F(PiScanEsiDownTest, AScanThatFindsEsiDownKeepsTheEarlierResultAndSaysWhy) {
  esi_json("/characters/9101/skills", skills(4, 0, 0));
  scan_now();
  const auto good = state().last;
  ASSERT_TRUE(good) << state().error;

  esi_down();
  // Drops the first scan's requests, so the counts below are the second scan's alone.
  esi_.clear_requests();
  scan_now();
  EXPECT_EQ(state().error, PI_SCAN_ESI_DOWN);
  EXPECT_EQ(state().last, good) << "a result built on failed reads replaces nothing";
  // One read sent four times, the first try and three repeats. As the total below is also 4, the
  // colony list wasn't sent at all.
  EXPECT_EQ(esi_.count("GET", "/characters/9101/skills"), 4u);
  EXPECT_EQ(esi_.requests().size(), 4u) << "every read after it fails at once";

  const std::string page = render_pi_page("");
  EXPECT_TRUE(holds(page, ESI_DOWN_STATUS)) << page;
  EXPECT_TRUE(holds(page, "Best move in Jita")) << "the earlier result still shows";
  EXPECT_FALSE(holds(page, "No system passes"));
}

// Follows an outage from start to end: the page explains it, the wait counts down, and the scan is
// offered for a rerun only once ESI has answered.
TEST_F(PiScanEsiDownTest, WithoutAnEarlierResultThePageSaysSoAndTheScanRunsAgainOnceEsiAnswers) {
  esi_down();
  scan_now();
  ASSERT_EQ(state().error, PI_SCAN_ESI_DOWN);

  std::string page = render_pi_page("");
  EXPECT_TRUE(holds(page, ESI_DOWN_STATUS)) << page;
  EXPECT_FALSE(holds(page, "No system passes"));
  EXPECT_FALSE(holds(page, "No scan yet"));
  clock_.advance(std::chrono::seconds(12));
  // The sentence is made anew for each page from the clock, 30 - 12 = 18 seconds, and isn't the
  // text stored when the scan failed.
  EXPECT_TRUE(holds(render_pi_page(""), "will be asked again in 18 s")) << "ESI's sentence of the moment";
  EXPECT_TRUE(take_reruns_once_esi_answers().empty()) << "nothing runs again while ESI is down";

  esi_json("/characters/9101/skills", skills(4, 0, 0));
  // The good skills answer set above doesn't end the outage by itself, as nothing has asked for it
  // yet. This call reports that the server answered, and that releases the rerun.
  core::esi_outage_answered(esi_.base_url());
  EXPECT_EQ(take_reruns_once_esi_answers(), std::vector<std::string>{"pi-scan"});
  // Taking the reruns only names the job, so the test starts the scan itself.
  scan_now();
  EXPECT_EQ(state().error, "");
  ASSERT_TRUE(state().last);
  EXPECT_TRUE(holds(render_pi_page(""), "Best move in Jita"));
}

}  // namespace
}  // namespace brelvix::app
