// The Research tab: which originals are listed and in what order, their next step and its
// time, the best researcher and the researchers' slots, and the labs nearest home.
#include "app/industry/research_tab.hpp"

#include <fmt/format.h>

#include "app/industry/industry_sde.hpp"
#include "domain/industry/item_figures.hpp"
#include "domain/industry/job_time.hpp"
#include "industry_page_fixture.hpp"

namespace brelvix::app {
namespace {

using domain::IndustryPilot;
using domain::PilotBlueprint;

// Checks the HTML that render_research_tab builds from a scan result alone or together with the
// universe tables. The fixture holds one result that each test fills with pilots, their
// blueprints, profitable items and research times before it calls tab. Pilots' skills decide who
// counts as a researcher and how much time is taken off, items decide which originals are listed,
// and the universe tables supply the labs around the home system. Expected times come from the
// same domain functions, so the tests fix the inputs to those functions and not the formula.
constexpr int64_t SCIENCE = 3402;
constexpr int64_t RESEARCH = 3403;
constexpr int64_t METALLURGY = 3409;
constexpr int64_t LAB_OPERATION = 3406;
constexpr int64_t ADVANCED_LAB_OPERATION = 24624;

// A high-sec chain of its own beside the fixture's systems: Hala (home) - Bera - {Abel, Cuno};
// Cuno - Eron - Fala - Gano - P6 - P7 - P8 - Zed (9 jumps); Lowa (0.4) off Hala.
constexpr int64_t HALA = 39000001;

// All helpers write to the shared result_, and tab renders whatever it holds at that moment, so a
// test can add to it and render again. The labs appear after lab_universe has run; without it the
// tab works from the result alone.
class ResearchTabTest : public IndustryPageTest {
 protected:
  ResearchTabTest() {
    result_ = scan_of({});
    result_.home_system = HALA;
    result_.pilots.reserve(8);  // the tests hold on to the pilots they add
    // Pilots' skills are keyed by id, while this map goes from a skill's name to its id. It ties
    // the levels given to pilot to the skills that the tab looks for.
    result_.skill_ids = {{"Science", SCIENCE},
                         {"Research", RESEARCH},
                         {"Metallurgy", METALLURGY},
                         {"Laboratory Operation", LAB_OPERATION},
                         {"Advanced Laboratory Operation", ADVANCED_LAB_OPERATION}};
  }
  // The returned reference points into the vector and is kept by callers while they add more
  // pilots. It stays valid up to the eight reserved places; a ninth pilot would move the elements
  // and leave the references dangling.
  IndustryPilot& pilot(std::string name, std::unordered_map<int64_t, int32_t> skills = {}) {
    IndustryPilot& added = result_.pilots.emplace_back();
    added.name = std::move(name);
    added.skills = std::move(skills);
    return added;
  }
  // A profitable product for the blueprint when `profitable`; the blueprint's research times.
  void blueprint(IndustryPilot& owner, int64_t type_id, int32_t me, int32_t te, int64_t runs = -1,
                 bool profitable = true) {
    // Runs of -1 mark an original, a positive number a copy. The item id is derived from the type,
    // so two blueprints of different types never share one.
    owner.blueprints.push_back(PilotBlueprint{.type_id = type_id, .owner = owner.name, .item_id = type_id * 10,
                                              .runs = runs, .material_efficiency = me, .time_efficiency = te});
    if (profitable) {
      // The product takes the id just below its blueprint's, for instance 2000 for blueprint 2001.
      // Leaving the item out is what makes an original count as one that doesn't pay.
      CostedItem item = costed(type_id - 1, "product", 1000);
      result_.items.push_back(item);
    }
  }
  void lab_universe() {
    // Comes first because the statements below add rows to tables that must already be there.
    universe();
    std::string sql = "INSERT INTO systems VALUES ";
    struct System {
      int64_t id;
      const char* name;
      double security;
    };
    const System systems[] = {{HALA, "Hala", 0.9},       {HALA + 1, "Bera", 0.5},  {HALA + 2, "Abel", 0.7},
                              {HALA + 3, "Cuno", 1.0},   {HALA + 4, "Eron", 0.6},  {HALA + 5, "Fala", 0.6},
                              {HALA + 6, "Gano", 0.6},   {HALA + 7, "P6", 0.6},    {HALA + 8, "P7", 0.6},
                              {HALA + 9, "P8", 0.6},     {HALA + 10, "Zed", 0.6},  {HALA + 11, "Lowa", 0.4}};
    for (const System& s : systems) {
      // Puts a comma before each row but the first, which is recognised by its address. The gates
      // and stations below do the same, by their first pair and their first id, so reordering the
      // gates would need a change to that test.
      sql += fmt::format("{}({}, '{}', 1, 1, {}, NULL)", &s == systems ? "" : ",", s.id, s.name, s.security);
    }
    sql += ";INSERT INTO gates VALUES ";
    // Both numbers are offsets from HALA, as is the system number of a station. Lowa is a direct
    // neighbour of the home system, so it can't be left out for its distance.
    const std::pair<int, int> gates[] = {{0, 1}, {1, 2}, {1, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {0, 11}};
    for (const auto& [a, b] : gates) sql += fmt::format("{}({}, {})", a == 0 && b == 1 ? "" : ",", HALA + a, HALA + b);
    sql += ";INSERT INTO npc_stations VALUES ";
    struct Station {
      int system;
      const char* operation;
      int lab;
    };
    // Each exclusion has its station: Storage has no lab, Lowa is below high security, and Gano
    // and Zed lie beyond the six nearest. The two in Bera check that a system is listed once.
    const Station stations[] = {{0, "Assembly Plant", 1}, {1, "School", 1},      {1, "Treasury", 1},
                                {2, "Academy", 1},        {3, "Plant", 1},       {4, "Plant", 1},
                                {5, "Plant", 1},          {6, "Plant", 1},       {7, "Storage", 0},
                                {10, "Plant", 1},         {11, "Plant", 1}};
    int64_t id = 69000000;
    for (const Station& s : stations) {
      sql += fmt::format("{}({}, {}, 1000035, '{}', 0.5, 0.05, 1, {})", id == 69000000 ? "" : ",", id, HALA + s.system,
                         s.operation, s.lab);
      ++id;
    }
    universe_sql(sql);
  }
  std::string tab() const { return render_research_tab(result_); }

  IndustryScanResult result_;
};

TEST_F(ResearchTabTest, WithoutResearchersTheNoteNamesAnUntrainedPilotAndTheTableIsEmpty) {
  // High levels in Metallurgy and Laboratory Operation don't make a researcher without Science or
  // Research. Ava's Metallurgy 5 must therefore take nothing off the time.
  IndustryPilot& ava = pilot("Ava", {{METALLURGY, 5}, {LAB_OPERATION, 5}});
  blueprint(ava, 1001, 0, 0);
  result_.research_times[1001] = {.material = 105 * 100, .time = 105 * 200};
  std::string shown = tab();
  EXPECT_TRUE(contains(shown, "Times are estimates for an untrained pilot (Metallurgy cuts"));
  EXPECT_TRUE(contains(shown, R"(<th class="num">Busy / slots</th></tr></thead><tbody></tbody>)"));
  // 10,500 s a step from ME 0 to 10 with no reduction: the full base sum.
  double base = domain::research_time(10500, 0, 10, 1, 0);
  EXPECT_TRUE(contains(shown, fmt::format(R"(<span class="badge warn">ME 0 → 10</span> <span class="muted small">)"
                                          R"(about {}</span>)",
                                          domain::hours_text(base / 3600))));
  // The one original is listed, so the note has no count to give.
  EXPECT_FALSE(contains(shown, "Hiding"));
}

TEST_F(ResearchTabTest, TheBestResearcherIsTheLaterOfEqualsAndSetsTheReduction) {
  // Slots are one plus the levels of both laboratory skills: Ava has 1 + 2 = 3, Bo 1 + 2 + 5 = 8,
  // of which his 4 jobs are busy. Bo has no Science, yet Research alone is enough to make him a
  // researcher.
  pilot("Ava", {{SCIENCE, 1}, {METALLURGY, 4}, {RESEARCH, 3}, {LAB_OPERATION, 2}});
  IndustryPilot& bo = pilot("Bo <2>", {{RESEARCH, 3}, {METALLURGY, 4}, {LAB_OPERATION, 2}, {ADVANCED_LAB_OPERATION, 5}});
  bo.active_other_jobs = 4;
  // Cy has the highest Metallurgy of the three. Picking the best before leaving out those who
  // aren't researchers would name him and cut the time by 25% instead of 20%.
  pilot("Cy", {{METALLURGY, 5}});  // no Science, no Research: not a researcher
  blueprint(bo, 1001, 2, 0);
  result_.research_times[1001] = {.material = 3000, .time = 3000};
  std::string shown = tab();
  EXPECT_TRUE(contains(shown, "Times are estimates for Bo &lt;2&gt; (Metallurgy"));
  EXPECT_TRUE(contains(shown, R"(<tr><td>Ava</td><td class="num">1</td><td class="num">3</td><td class="num">4</td>)"
                              R"(<td class="num">2</td><td class="num">0 / 3</td></tr>)"));
  EXPECT_TRUE(contains(shown, R"(<tr><td>Bo &lt;2&gt;</td><td class="num">0</td><td class="num">3</td><td class="num">4)"
                              R"(</td><td class="num">2</td><td class="num">4 / 8</td></tr>)"));
  EXPECT_FALSE(contains(shown, "<td>Cy</td>"));
  // Metallurgy 4 alone: Advanced Laboratory Operation adds slots, not speed.
  double reduced = domain::research_time(3000, 2, 10, 1, 0.05 * 4);
  EXPECT_TRUE(contains(shown, "ME 2 → 10</span> <span class=\"muted small\">about " + domain::hours_text(reduced / 3600)));
}

TEST_F(ResearchTabTest, OriginalsAreListedByWhatIsLeftToResearchOwnerAndME) {
  // Zed is added before Ava, so the order of the rows can't simply be that of the pilots.
  IndustryPilot& zed = pilot("Zed");
  IndustryPilot& ava = pilot("Ava");
  blueprint(zed, 2001, 4, 0);
  blueprint(zed, 2003, 10, 20);  // done, with times: the good badge
  blueprint(ava, 2005, 10, 20);  // done, without times
  blueprint(ava, 2007, 10, 14);
  blueprint(ava, 2009, 6, 0, 40);  // a copy: never listed
  blueprint(ava, 2011, 7, 0);
  blueprint(ava, 2013, 0, 0, -1, false);  // its product doesn't pay
  blueprint(ava, 2015, 9, 0);  // no research times
  // 2005 and 2015 are left out on purpose. Without times an original can't be researched, and that
  // message also takes the place of the "fully researched" badge on the finished 2005.
  for (int64_t id : {2001, 2003, 2007, 2011}) result_.research_times[id] = {.material = 6000, .time = 6000};
  result_.names[2007] = "Rifter <Blueprint>";
  std::string shown = tab();
  // Unfinished originals come first, then the finished ones. Within each part the owner's name
  // decides, and after it the higher ME: Ava's 10, 9 and 7 stand before Zed's 4.
  std::vector<size_t> at;
  for (std::string_view row : {"<td>2007</td>", "<td>2015</td>", "<td>2011</td>", "<td>2001</td>", "<td>2005</td>",
                               "<td>2003</td>"}) {
    at.push_back(shown.find(row));
  }
  // 2007 has been given a name, so the search for its number found nothing and its place is looked
  // up again by the escaped name.
  at[0] = shown.find("<td>Rifter &lt;Blueprint&gt;</td>");
  // A row that wasn't found has the largest possible position and could pass as sorted at the end
  // of the list, so each one is checked first.
  for (size_t i = 0; i < at.size(); ++i) ASSERT_NE(at[i], std::string::npos) << i;
  EXPECT_TRUE(std::ranges::is_sorted(at)) << shown;
  EXPECT_FALSE(contains(shown, "<td>2009</td>"));
  EXPECT_FALSE(contains(shown, "<td>2013</td>"));
  // ME is already at 10, so the next step is TE, from its present 14 and not from 0.
  EXPECT_TRUE(contains(shown, R"(<td>Ava</td><td class="num">10</td><td class="num">14</td><td><span class="badge">TE 14 )"
                              R"(→ 20</span> <span class="muted small">about )"));
  EXPECT_TRUE(contains(shown, R"(<tr class="dim"><td>2005</td><td>Ava</td><td class="num">10</td><td class="num">20</td>)"
                              R"(<td><span class="muted">can't be researched</span></td></tr>)"));
  EXPECT_TRUE(contains(shown, R"(<tr class="dim"><td>2003</td><td>Zed</td><td class="num">10</td><td class="num">20</td>)"
                              R"(<td><span class="badge good">fully researched</span></td></tr>)"))
      << "a maxed original has no next step";
  EXPECT_TRUE(contains(shown, R"(<tr><td>2015</td><td>Ava</td><td class="num">9</td><td class="num">0</td><td><span )"
                              R"(class="muted">can't be researched</span></td></tr>)"));
  EXPECT_TRUE(contains(shown, "numbers hold. Hiding 1 original whose product doesn't sell at a profit.</p>"));
}

TEST_F(ResearchTabTest, NoProfitableOriginalLeavesOneRowAndTheHiddenCount) {
  IndustryPilot& ava = pilot("Ava", {{SCIENCE, 1}});
  for (int64_t id : {3001, 3003, 3005}) blueprint(ava, id, 0, 0, -1, false);
  blueprint(ava, 3007, 0, 0, 5, false);  // a copy is not counted as hidden
  std::string shown = tab();
  EXPECT_TRUE(contains(shown, R"(<tbody><tr><td colspan="5" class="muted">None of your blueprint originals make a )"
                              R"(profit right now.</td></tr></tbody>)"));
  // The three originals are counted and the copy isn't. The wording goes to the plural here,
  // against "1 original whose product doesn't" in the test before.
  EXPECT_TRUE(contains(shown, "numbers hold. Hiding 3 originals whose products don't sell at a profit.</p>"));

  // One failed blueprint read is enough to change the sentence: the tab can no longer speak for
  // all originals, just for those it could read.
  pilot("Bo", {}).unread = {{.pilot = "Bo", .read = domain::BLUEPRINTS_READ, .error = "ESI 500"}};
  EXPECT_TRUE(contains(tab(), R"(<tbody><tr><td colspan="5" class="muted">None of the blueprint originals that could )"
                              R"(be read make a profit right now.</td></tr></tbody>)"));
}

TEST_F(ResearchTabTest, WhereToResearchListsTheStructuresThenTheSixNearestLabs) {
  // A structure where the pilots have worked is listed ahead of the NPC labs, even ahead of the
  // one in the home system at 0 jumps.
  result_.structure_names = {{1'035'000'000'001, "Perimeter - <Lab>"}};
  lab_universe();
  std::string shown = tab();
  EXPECT_TRUE(contains(shown, R"(<dl class="kv"><dt><b>Perimeter - &lt;Lab&gt;</b><br><span class="muted small">you )"
                              R"(researched or copied here</span></dt><dd>structure</dd><dt>Hala · Assembly Plant<br>)"
                              R"(<span class="muted small">NPC lab · 0 jumps · 0.9</span></dt><dd>ME · TE · copy</dd>)"
                              R"(<dt>Bera · )"));
  EXPECT_TRUE(contains(shown, R"(<span class="muted small">NPC lab · 1 jump · 0.5</span>)"));
  // Bera's second lab must not use up one of the six places. If both were counted, Fala at 4 jumps
  // would drop out, and the loop below would miss it.
  EXPECT_EQ(occurrences(shown, "<dt>Bera · "), 1u) << "two lab operations, one entry";
  std::vector<size_t> at;
  // Abel and Cuno are both 2 jumps away and keep this order, although Cuno has the higher
  // security.
  for (std::string_view lab : {"<dt>Hala · ", "<dt>Bera · ", "<dt>Abel · Academy<br><span class=\"muted small\">NPC "
                               "lab · 2 jumps · 0.7", "<dt>Cuno · Plant<br><span class=\"muted small\">NPC lab · 2 "
                               "jumps · 1.0", "<dt>Eron · ", "<dt>Fala · "}) {
    at.push_back(shown.find(lab));
    EXPECT_NE(at.back(), std::string::npos) << lab;
  }
  EXPECT_TRUE(std::ranges::is_sorted(at));
  // Jita is among the names to be absent because the fixture's own systems have no gate to this
  // chain and so can't be reached from home.
  for (std::string_view gone : {"Gano", "Zed", "Lowa", "P6", "Jita"}) EXPECT_FALSE(contains(shown, gone)) << gone;
}

TEST_F(ResearchTabTest, WithoutTheUniverseOnlyTheStructuresAreListed) {
  result_.structure_names = {{1'035'000'000'001, "Perimeter Lab"}, {1'035'000'000'002, "Otela Lab"}};
  std::string shown = tab();
  // The researchers' heading follows straight after the last structure. Missing universe tables
  // shorten the list without a message in its place, unlike a database that can't be opened in the
  // Ledger tab.
  EXPECT_TRUE(contains(shown, R"(<dd>structure</dd><dt><b>Otela Lab</b><br><span class="muted small">you researched or )"
                              R"(copied here</span></dt><dd>structure</dd></dl><h3>Researchers</h3>)"));
  EXPECT_FALSE(contains(shown, "NPC lab"));
  EXPECT_FALSE(contains(shown, SDE_NOT_LOADED_FOR_INDUSTRY));
}

}  // namespace
}  // namespace brelvix::app
