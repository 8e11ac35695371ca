// The Slots tab and its form: the pilots' slots, free slots and finish times, the planned
// jobs, and the settings the form stores.
#include "app/industry/slots_tab.hpp"

#include <fmt/format.h>

#include "base/format.hpp"
#include "core/app_db.hpp"
#include "core/settings.hpp"
#include "industry_page_fixture.hpp"

namespace brelvix::app {
namespace {

// These ids join two maps: skill_ids leads from a skill's name to its id, and a pilot's skills
// lead from that id to a level. Both sides must use the same constants or the pilot counts as
// untrained.
constexpr int64_t INDUSTRY_SKILL = 3380;
constexpr int64_t MASS_PRODUCTION = 3387;

class SlotsTabTest : public IndustryPageTest {
 protected:
  SlotsTabTest() {
    result_ = scan_of({});
    result_.skill_ids = {{"Industry", INDUSTRY_SKILL}, {"Mass Production", MASS_PRODUCTION}};
  }
  // Adds a pilot with Industry 5 and one slot plus one for each level of mass_production, so 4
  // gives five slots. The reference points into a vector, so finish using it before adding the
  // next pilot, which may move the elements.
  domain::IndustryPilot& pilot(int64_t id, std::string name, int32_t mass_production) {
    domain::IndustryPilot& added = result_.pilots.emplace_back();
    added.character_id = id;
    added.name = std::move(name);
    added.skills = {{INDUSTRY_SKILL, 5}, {MASS_PRODUCTION, mass_production}};
    return added;
  }
  // 8 a slot a day (10,800 s a run at Industry 5), 10 % of 100 sold a day shared.
  CostedItem& item(int64_t id, std::string name, std::vector<std::string> builders) {
    CostedItem& added = result_.items.emplace_back(costed(id, std::move(name), 1000));
    added.blueprint.time = 13500;
    // With no time efficiency the run time depends on the skill alone: 13,500 s x 0.8 = 10,800 s,
    // and 86,400 / 10,800 = 8 runs a day.
    added.time_efficiency = 0;
    added.builders = std::move(builders);
    // Without a copy of its own the item needs a bought blueprint, at the price set below. Tests
    // that want an owned one fill the list again.
    added.copies.clear();
    added.blueprint_price = 12'500'000;
    return added;
  }
  // Writes straight into the job archive, which the tab reads besides the scan result. The INSERT
  // names no columns, so its thirteen values must follow the table's column order and have to
  // change along with the table.
  void archived_job(int64_t id, int64_t character, std::string end, std::string status = "active") {
    auto db = core::open_app_db(core::app_db_path());
    SQLite::Statement insert(*db, "INSERT INTO industry_jobs VALUES (?1, ?2, 1, 2874, 2873, 1, 1, 0, 0, 60003760, "
                                  "'2026-01-01T00:00:00Z', ?3, ?4)");
    insert.bind(1, id);
    insert.bind(2, character);
    insert.bind(3, end);
    insert.bind(4, status);
    insert.exec();
  }
  // The same text form serves as a job's stored end and as the data-until value expected in the
  // page.
  std::string now_plus(double seconds) const { return base::format_utc_datetime(base::unix_now() + seconds); }
  std::string tab() const { return render_industry_slots_tab(result_); }

  domain::IndustryScanResult result_;
};

TEST_F(SlotsTabTest, APilotsRowCountsItsSlotsFreeNowRunningAndFinishTimes) {
  domain::IndustryPilot& ava = pilot(91, "Ava", 4);
  // The running count comes from this field, not from the archive, which supplies only the finish
  // times: 5 slots less 3 running leaves 2 free, though just two archived jobs still have an end
  // to show.
  ava.active_manufacturing_jobs = 3;
  pilot(92, "Bo <1>", 0);
  // The later end goes in first, to show that the finish times are sorted. Job 3 has already ended
  // and job 4 is delivered, so neither may appear.
  archived_job(1, 91, now_plus(7200));
  archived_job(2, 91, now_plus(3600));
  archived_job(3, 91, now_plus(-60));
  archived_job(4, 91, now_plus(600), "delivered");
  std::string shown = tab();
  EXPECT_TRUE(contains(shown, fmt::format(R"(<tr class="group"><td colspan="9"><b>Ava</b> <span class="muted small">5 )"
                                          R"(slots · <b>2 free now</b> · 3 running · frees up <span data-until="{0}">{0})"
                                          R"(</span>, <span data-until="{1}">{1}</span> · 0 a day</span></td></tr>)",
                                          now_plus(3600), now_plus(7200))))
      << shown;
  EXPECT_TRUE(contains(shown, R"(<b>Bo &lt;1&gt;</b> <span class="muted small">1 slot · <b>1 free now</b> · 0 running · 0 a day)"));
  // One such row for each slot, busy ones included: five for Ava and one for Bo.
  EXPECT_EQ(occurrences(shown, "Free: nothing left that this pilot can build and sell within these limits."), 6u);
  EXPECT_TRUE(contains(shown, "<b>0 of 6</b> slots used · "));
}

TEST_F(SlotsTabTest, JobsShowTheirBlueprintRunsAndWhatTheyMake) {
  pilot(91, "Ava", 2);
  CostedItem& rifter = item(587, "Rifter", {"Ava"});
  rifter.copies = {{"Ava", 1, -1, 10, 20}};
  rifter.daily_volume = 240;  // 24 a day to share: three slots of 8
  std::string shown = tab();
  EXPECT_EQ(occurrences(shown, R"(<tr data-key="587">)"), 3u);
  // A unit sells for 1,000 and costs 600, so 8 a day earn 3,200, and the three slots together the
  // 9.60K checked below.
  EXPECT_TRUE(contains(shown, R"(<td><span class="good">Ava · BPO</span></td><td class="num">8</td><td class="num">24 h</td>)"
                              R"(<td class="num">8.0</td><td class="num">4.00K</td><td class="num">0%</td>)"
                              R"(<td class="num"><b>3.20K</b></td>)"));
  // The single owned blueprint can serve only one of the three slots. The other two must each buy
  // one, the second marked as another, which makes 2 x 12.5M = 25M.
  EXPECT_TRUE(contains(shown, "<td>Buy 12.50M</td>"));
  EXPECT_TRUE(contains(shown, "<td>Buy 12.50M (another)</td>"));
  EXPECT_TRUE(contains(shown, "blueprints to buy <b>25.00M</b>."));
  EXPECT_TRUE(contains(shown, "<b>3 of 3</b> slots used · <b class=\"good\">9.60K</b> a day"));
  EXPECT_TRUE(contains(shown, R"(<input type="hidden" name="runs" value="8"><input type="hidden" name="builder" value="Ava">)"));
  EXPECT_FALSE(contains(shown, "filled with the next best"));
  EXPECT_FALSE(contains(shown, "Free: nothing left"));
}

TEST_F(SlotsTabTest, FillersAreCountedAndMarked) {
  pilot(91, "Ava", 1);
  CostedItem& thin = item(587, "Rifter", {"Ava"});
  // The cost stays at 600, so 50 / 650 is 7.7%, shown as 8%. An item under the limit is still used
  // when a slot would otherwise stand empty, but it has to be marked as such.
  thin.cost.output_value = 650;  // a 7.7% margin: under the 10% default
  thin.daily_volume = 80;  // 8 a day to share: one slot
  std::string shown = tab();
  EXPECT_TRUE(contains(shown, "<b>1 of 2</b> slots used (1 filled with the next best, marked)"));
  EXPECT_TRUE(contains(shown, R"(fills a free slot · 8% margin</span>)"));
  EXPECT_EQ(occurrences(shown, "Free: nothing left"), 1u);
}

TEST_F(SlotsTabTest, TheFormShowsTheStoredSettingsAndEveryPilotWithIndustry) {
  pilot(91, "Ava", 0);
  pilot(92, "Bo", 0);
  // Without the Industry skill a pilot gets no checkbox at all, as opposed to an unticked one.
  pilot(93, "Cy", 0).skills.erase(INDUSTRY_SKILL);
  std::string fresh = tab();
  for (std::string_view part : {R"(name="bp_max_m" value="50")", R"(name="min_daily" value="5")",
                                R"(name="min_margin_pct" value="10")", R"(<option value="0" selected>Any</option>)",
                                R"(name="away_hours" value="24")",
                                R"(<input type="checkbox" name="use" value="Ava" checked> Ava</label>)",
                                R"(<input type="checkbox" name="use" value="Bo" checked> Bo</label>)"}) {
    EXPECT_TRUE(contains(fresh, part)) << part;
  }
  EXPECT_FALSE(contains(fresh, R"(value="Cy")"));
  EXPECT_TRUE(contains(fresh, "Runs keep each slot busy for 24 hours (Queue for)"));
  ASSERT_TRUE(core::pref_put("industry_slots", json{{"away_hours", 1}}));
  EXPECT_TRUE(contains(tab(), "Runs keep each slot busy for 1 hour (Queue for)"));
  // An ore_pct of 50 matches no option, so nothing is selected. The price limit is stored in ISK
  // but edited in millions, hence 120. The pilots are stored as those to skip while the boxes mean
  // use, so Bo stays in the form, unticked, and can be switched on again.
  ASSERT_TRUE(core::pref_put("industry_slots", json{{"ore_pct", 50}, {"skip", {"Bo"}}, {"bp_max", 120e6}}));
  std::string stored = tab();
  EXPECT_FALSE(contains(stored, " selected>"));
  EXPECT_TRUE(contains(stored, R"(name="bp_max_m" value="120")"));
  EXPECT_TRUE(contains(stored, R"(<input type="checkbox" name="use" value="Bo"> Bo</label>)"));
  EXPECT_FALSE(contains(stored, "<b>Bo</b>")) << "a skipped pilot leaves the table";
}

TEST_F(SlotsTabTest, JobTimesAndTheQueueRoundHalvesAwayFromZero) {
  struct Case {
    double away_hours;
    int64_t blueprint_time;  // 0.8 of it a run at Industry 5
    const char* queue;
    const char* job;
  };
  // Both cases land on an exact half: 60 h is 2.5 days and must read 3, and 36.5 h must read 37.
  // Rounding halves to even would give 2 and 36. The run times are 13,500 x 0.8 = 3 h and 164,250
  // x 0.8 = 36.5 h.
  const Case cases[] = {
      {60, 13500, "60", R"(<td class="num">20</td><td class="num">3 days</td>)"},  // 20 runs of 3 h
      {36.5, 164250, "37", R"(<td class="num">1</td><td class="num">37 h</td>)"},  // one run of 36.5 h
  };
  pilot(91, "Ava", 0);
  for (const Case& c : cases) {
    // Ava has one slot, so a Rifter left over from the previous case would compete with the new
    // one for it.
    result_.items.clear();
    item(587, "Rifter", {"Ava"}).blueprint.time = c.blueprint_time;
    ASSERT_TRUE(core::pref_put("industry_slots", json{{"away_hours", c.away_hours}}));
    std::string shown = tab();
    EXPECT_TRUE(contains(shown, fmt::format(R"(name="away_hours" value="{}")", c.queue))) << c.away_hours;
    EXPECT_TRUE(contains(shown, fmt::format("Runs keep each slot busy for {} hours (Queue for)", c.queue)))
        << c.away_hours;
    EXPECT_TRUE(contains(shown, c.job)) << c.away_hours << ": " << shown;
  }
}

}  // namespace
}  // namespace brelvix::app
