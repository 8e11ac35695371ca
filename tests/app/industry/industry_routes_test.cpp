// The industry screen's actions through the dashboard's router, asked in-process with the
// session cookie: what each stores and where it returns.
#include "app/industry/industry_routes.hpp"

#include <future>
#include <mutex>

#include <fmt/format.h>

#include "app/industry/industry_actions.hpp"
#include "app/industry/industry_scan_thread.hpp"
#include "app/server/page_fixture.hpp"
#include "core/app_db.hpp"
#include "core/settings.hpp"
#include "industry_fixture.hpp"

namespace brelvix::app {
namespace {

// Checked at compile time, so a change to the function's signature stops the build here, with a
// plainer message than the router's nested initialiser would give.
static_assert(std::is_convertible_v<decltype(&add_industry_routes), FeatureRoutes>);

// Puts the industry routes alone on a real router and swaps the scan for a counter, so a test can
// tell whether an action asked for a rescan without running one. The stored preferences are then
// read back directly, not through a page.
class IndustryRoutesTest : public IndustryTest {
 protected:
  IndustryRoutesTest() {
    ShellSources shell{.pilots = []() -> PilotList { return std::vector<PilotSummary>{}; },
                       .update_note = [] { return std::string(); },
                       .support_name = [] { return std::optional<std::string>(); }};
    ScanStarters scans;
    scans.industry = [this] { ++rescans_; };
    router_ = build_router({.pool = pool_, .shell = shell, .features = {add_industry_routes}, .scans = scans});
  }

  HttpResponse post(std::string_view target, std::string body) {
    return signed_in_form_post(router_, target, std::move(body));
  }
  // The status check doesn't end the test, so the location is still returned and compared. A
  // missing header becomes an empty string, which matches none of the expected locations. Callers
  // that drop the result still get the 303 checked.
  std::string location_of(std::string_view target, std::string body) {
    HttpResponse answer = post(target, std::move(body));
    EXPECT_EQ(answer.status, 303) << target;
    return std::string(answer.header("location").value_or(""));
  }

  testing::ScopedEnv port_{"BRELVIX_PORT", "8770"};
  WorkerPool pool_{2};
  Router router_;
  // Atomic because two of the tests post from two threads at once, and each accepted settings form
  // raises it.
  std::atomic<int> rescans_{0};
};

// The whole redirect for a refused bar form. The note is percent-encoded (%3A is the colon, %27
// the apostrophe), and bad=1 marks a refusal; redirects after a successful save don't carry it.
constexpr std::string_view REFUSED =
    "/industry?tab=make&note=Nothing%20was%20saved%3A%20that%20form%27s%20fields%20didn%27t%20read.&bad=1";

TEST_F(IndustryRoutesTest, RescanStartsTheScanAndReturnsToATabWithoutANote) {
  struct Case {
    const char* body;
    const char* location;
  };
  // An empty tab becomes build, while a name that doesn't match exactly comes back as an empty
  // tab: case counts for "Ledger", and the leading space in " make" isn't trimmed.
  const Case cases[] = {
      {"tab=", "/industry?tab=build"},        {"tab=Ledger", "/industry?tab="},
      {"tab=ledger", "/industry?tab=ledger"}, {"tab=invent", "/industry?tab=invent"},
      {"tab=%20make", "/industry?tab="},
  };
  for (const Case& c : cases) EXPECT_EQ(location_of("/industry/rescan", c.body), c.location) << c.body;
  // One scan for each of the five cases, including the two whose tab wasn't recognised.
  EXPECT_EQ(rescans_.load(), 5);
  // A repeated tab, a missing one and a NUL byte are answered 422 with no redirect, so these use
  // post() instead of location_of(). The count must stay at 5.
  for (const char* body : {"tab=make&tab=build", "", "tab=%00"}) EXPECT_EQ(post("/industry/rescan", body).status, 422);
  EXPECT_EQ(rescans_.load(), 5);
}

TEST_F(IndustryRoutesTest, TheBarStoresItsThreeNumbersWithinTheirBounds) {
  struct Case {
    const char* body;
    const char* stored;
  };
  // The cases build on each other's stored values. Margin 150 is cut to 100, and shown goes from 2
  // up to 5 and from 300 down to 250. A min_daily of -3 ends as 10 although 0 is accepted, so a
  // negative isn't simply raised to the lowest bound. Of two shown fields the first, 300, counts.
  const Case cases[] = {
      {"min_margin_pct=150&min_daily=-3&shown=2", R"({"min_daily":10.0,"min_margin_pct":100.0,"shown":5.0})"},
      {"min_margin_pct=%2012.5%20&min_daily=0&shown=300&shown=7", R"({"min_daily":0.0,"min_margin_pct":12.5,"shown":250.0})"},
      // What the bar doesn't send, or sends unreadable, keeps its stored value.
      {"min_daily=7&shown=abc", R"({"min_daily":7.0,"min_margin_pct":12.5,"shown":250.0})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(location_of("/industry/make", c.body), "/industry?tab=make&note=Bar%20updated.") << c.body;
    EXPECT_EQ(core::compact_json(core::pref_get("industry_make")), c.stored) << c.body;
  }
  // One readable field is enough for a save, as in the last case above. With none, the form is
  // refused and that case's values must still be stored.
  for (const char* body : {"", "min_margin_pct=abc&min_daily=inf&shown=nan", "other=5"}) {
    EXPECT_EQ(location_of("/industry/make", body), REFUSED) << body;
    EXPECT_EQ(core::compact_json(core::pref_get("industry_make")), cases[2].stored) << body;
  }
}

TEST_F(IndustryRoutesTest, TheKindsBarStoresTheUntickedKindsAndReturnsWithoutANote) {
  struct Case {
    const char* body;
    json hidden;
    const char* location;
  };
  // Hidden is what "all" lists minus what "show" ticks: Ships and Rigs listed with Rigs ticked
  // hides Ships. Names are compared untrimmed, so "A " stays hidden although "A" is ticked. The
  // first tab counts, and a missing tab, supply or " build" returns to make. Cases without "all"
  // expect the list left by the case before.
  const Case cases[] = {
      {"all=Ships&all=Rigs&show=Rigs", json::array({"Ships"}), "/industry?tab=make"},
      {"tab=slots&tab=build&all=Ships&all=Rigs", json::array({"Ships", "Rigs"}), "/industry?tab=slots"},
      // The filter lists every kind it shows: without one, nothing shown was unticked.
      {"tab=build&show=Rigs", json::array({"Ships", "Rigs"}), "/industry?tab=build"},
      {"tab=supply&all=A%20&show=A", json::array({"A "}), "/industry?tab=make"},
      {"tab=%20build", json::array({"A "}), "/industry?tab=make"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(location_of("/industry/kinds", c.body), c.location) << c.body;
    EXPECT_EQ(core::pref_get("industry_hidden_kinds"), c.hidden) << c.body;
  }
}

TEST_F(IndustryRoutesTest, ThePlanAddsLinesAndRemovesThemByPosition) {
  struct Case {
    const char* body;
    const char* note;
    json plan;
  };
  // What a valid add stores when runs is missing, below 1 or unreadable: one run and an empty
  // builder.
  const json one = json::array({{{"builder", ""}, {"runs", 1}, {"type_id", 34}}});
  // %2B is an encoded plus sign, because a bare + in a form body means a space. A type_id that
  // isn't a number gets the general refusal, while a missing, zero or negative one gets "Bad
  // item."; in both cases the plan stays null.
  const Case adds[] = {
      {"type_id=%2B34", "Added%20to%20the%20plan.", one},
      {"type_id=34&runs=0", "Added%20to%20the%20plan.", one},
      {"type_id=34&runs=-3", "Added%20to%20the%20plan.", one},
      {"type_id=34&runs=many", "Added%20to%20the%20plan.", one},
      {"type_id=34x", "Nothing%20was%20saved%3A%20that%20form%27s%20fields%20didn%27t%20read.&bad=1", json()},
      {"type_id=0", "Bad%20item.&bad=1", json()},
      {"type_id=-5&runs=3", "Bad%20item.&bad=1", json()},
      {"runs=3", "Bad%20item.&bad=1", json()},
  };
  for (const Case& c : adds) {
    // Clears the plan so each case is judged alone, and so that null afterwards means nothing was
    // stored.
    ASSERT_TRUE(core::pref_put("industry_plan", json()));
    EXPECT_EQ(location_of("/industry/plan", c.body), std::string("/industry?tab=supply&note=") + c.note) << c.body;
    EXPECT_EQ(core::pref_get("industry_plan"), c.plan) << c.body;
  }

  ASSERT_TRUE(core::pref_put("industry_plan", json()));
  // The same item added twice stays as two lines, because lines are told apart by position and not
  // by type. The builder's name is trimmed, and a form without an action adds.
  for (const char* body : {"type_id=34&runs=2&builder=%20Ava%20", "type_id=34", "action=add&type_id=35&runs=5"}) {
    location_of("/industry/plan", body);
  }
  EXPECT_EQ(core::compact_json(core::pref_get("industry_plan")),
            R"([{"builder":"Ava","runs":2,"type_id":34},{"builder":"","runs":1,"type_id":34},)"
            R"({"builder":"","runs":5,"type_id":35}])");
  const std::string removed = "/industry?tab=supply&note=Removed%20from%20the%20plan.";
  // Position 7 is past the end of three lines: the answer still says removed, but the plan keeps
  // its size. A negative or missing index is refused instead, and type_id can't stand in for it.
  EXPECT_EQ(location_of("/industry/plan", "action=remove&index=7"), removed);
  EXPECT_EQ(core::pref_get("industry_plan").size(), 3u);
  EXPECT_EQ(location_of("/industry/plan", "action=remove&index=-1"), "/industry?tab=supply&note=Bad%20line.&bad=1");
  EXPECT_EQ(location_of("/industry/plan", "action=remove&type_id=34"), "/industry?tab=supply&note=Bad%20line.&bad=1");
  EXPECT_EQ(core::pref_get("industry_plan").size(), 3u);
  // Removes the first line, Ava's; the two behind it move up, so positions taken before a removal
  // no longer fit.
  EXPECT_EQ(location_of("/industry/plan", "action=remove&index=%2B0"), removed);
  EXPECT_EQ(core::compact_json(core::pref_get("industry_plan")),
            R"([{"builder":"","runs":1,"type_id":34},{"builder":"","runs":5,"type_id":35}])");
}

// Each post reads the stored list, adds a line and writes the list back. If two could overlap, the
// later write would drop the other's line and leave one. Several rounds give such an overlap more
// chances to show, and only the size is checked since either post may land first.
TEST_F(IndustryRoutesTest, TwoPlanPostsAtOnceKeepBothLines) {
  for (int round = 0; round < 5; ++round) {
    ASSERT_TRUE(core::pref_put("industry_plan", json()));
    auto first = std::async(std::launch::async, [this] { return location_of("/industry/plan", "type_id=34"); });
    auto second = std::async(std::launch::async, [this] { return location_of("/industry/plan", "type_id=35"); });
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(core::pref_get("industry_plan").size(), 2u) << round;
  }
}

TEST_F(IndustryRoutesTest, TheSlotPlanFormStoresItsNumbersAndThePilotsLeftUnticked) {
  struct Case {
    const char* body;
    const char* stored;
  };
  // The ceiling is typed in millions: 120 is stored as 120000000. Hours are held between 1 and
  // 720, so 0 becomes 1 and 1000 becomes 720, while a margin of 150 stands here although the Make
  // bar cuts it to 100. Skip is the listed pilots minus those ticked; without any pilot field the
  // stored list stays, and with all ticked it becomes empty.
  const Case cases[] = {
      {"bp_max_m=120&min_daily=2&min_margin_pct=150&ore_pct=75&away_hours=0&pilot=Ava&pilot=Bo&use=Ava",
       R"({"away_hours":1.0,"bp_max":120000000.0,"min_daily":2.0,"min_margin_pct":150.0,"ore_pct":75.0,"skip":["Bo"]})"},
      // What the form doesn't send, or sends unreadable, keeps its stored value; a negative
      // ceiling takes the default.
      {"bp_max_m=-5&away_hours=1000&pilot=Ava",
       R"({"away_hours":720.0,"bp_max":50000000.0,"min_daily":2.0,"min_margin_pct":150.0,"ore_pct":75.0,"skip":["Ava"]})"},
      {"bp_max_m=2.5&away_hours=soon&min_daily=inf",
       R"({"away_hours":720.0,"bp_max":2500000.0,"min_daily":2.0,"min_margin_pct":150.0,"ore_pct":75.0,"skip":["Ava"]})"},
      {"pilot=Ava&pilot=Bo&use=Ava&use=Bo",
       R"({"away_hours":720.0,"bp_max":2500000.0,"min_daily":2.0,"min_margin_pct":150.0,"ore_pct":75.0,"skip":[]})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(location_of("/industry/slots", c.body), "/industry?tab=slots&note=Slot%20plan%20updated.") << c.body;
    EXPECT_EQ(core::compact_json(core::pref_get("industry_slots")), c.stored) << c.body;
  }
}

TEST_F(IndustryRoutesTest, TheSettingsFormChangesTheStoredKeysItHoldsThenRescans) {
  const std::string saved = "/industry?tab=settings&note=Saved.%20Rescanning%20with%20the%20new%20settings.";
  ASSERT_TRUE(core::pref_put("industry", json{{"home", 60003760}, {"own_per_m3", 7}, {"custom", "kept"}}));
  // The empty home removes the stored one, and own_per_m3 and custom survive because the form
  // doesn't send them. The first facility counts, 250 percent isn't capped, and a negative buy_hub
  // is stored. The unreadable load_m3 and the negative collateral_cap are skipped without refusing
  // the rest.
  EXPECT_EQ(location_of("/industry/settings", "home=&buy_hub=-4&per_jump=%202000000%20&share_pct=250&facility=raitaru"
                                              "&facility=sotiyo&load_m3=x&collateral_cap=-1"),
            saved);
  EXPECT_EQ(core::compact_json(core::pref_get("industry")),
            R"({"buy_hub":-4,"custom":"kept","facility":"raitaru","own_per_m3":7,"per_jump":2000000.0,"share_pct":250.0})");
  EXPECT_EQ(rescans_.load(), 1);
  struct Case {
    const char* body;
    json home;
  };
  // An emptied field or a station below 1 removes it; one that doesn't read, or no field, keeps it.
  const Case homes[] = {{"home=60003760", 60003760}, {"home=0", nullptr}, {"home=-5", nullptr}, {"home=%2B7", 7},
                        {"home=Jita", 7},           {"per_jump=5", 7},   {"home=%20", nullptr}};
  // The cases run on one stored object: +7 sets home to 7, "Jita" and a form without the field
  // leave that 7 alone, and the blank at the end removes it. A missing key is read as null to
  // compare with the removed cases.
  for (const Case& c : homes) {
    location_of("/industry/settings", c.body);
    json stored = core::pref_get("industry");
    EXPECT_EQ(stored.contains("home") ? stored["home"] : json(), c.home) << c.body;
  }
  // Replaces the whole object, so the refusals below can be compared with exactly these two keys.
  ASSERT_TRUE(core::pref_put("industry", json{{"per_jump", 2000000.0}, {"me_rig", "t1"}}));
  for (const char* body : {"per_jump=inf", "per_jump=-3", "per_jump=nan", "per_jump=1e999"}) {
    location_of("/industry/settings", body);
    EXPECT_EQ(core::pref_get("industry")["per_jump"], 2000000.0) << body;
  }
  // A choice the selects don't offer, or a form without any of its fields, stores nothing.
  for (const char* body : {"me_rig=t9&per_jump=5", "facility=&per_jump=5", "", "kind=%00&slots=-1"}) {
    // A wrong choice refuses the whole form, so the readable per_jump=5 beside it isn't stored
    // either, whereas an unreadable number only loses its own field.
    EXPECT_EQ(location_of("/industry/settings", body), "/industry?tab=settings&note=Nothing%20was%20saved%3A%20that%20"
                                                       "form%27s%20fields%20didn%27t%20read.&bad=1")
        << body;
    EXPECT_EQ(core::compact_json(core::pref_get("industry")), R"({"me_rig":"t1","per_jump":2000000.0})") << body;
  }
  // The counter runs from the start of the test: sixteen forms were posted and nine started a
  // scan.
  EXPECT_EQ(rescans_.load(), 9) << "a refused form starts no scan";
}

// Both saves rewrite the same stored object. If each worked from its own earlier read, the later
// write would lose the other's key. The text can be compared whole because the keys come out
// sorted, whichever save lands first.
TEST_F(IndustryRoutesTest, TwoSettingsSavesAtOnceKeepBoth) {
  for (int round = 0; round < 5; ++round) {
    ASSERT_TRUE(core::pref_put("industry", json::object()));
    auto first = std::async(std::launch::async, [this] { return location_of("/industry/settings", "per_jump=5"); });
    auto second = std::async(std::launch::async, [this] { return location_of("/industry/settings", "share_pct=20"); });
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(core::compact_json(core::pref_get("industry")), R"({"per_jump":5.0,"share_pct":20.0})") << round;
  }
}

TEST_F(IndustryRoutesTest, AFailedSettingsWriteAnswersItsTextAndStartsNoScan) {
  // Has to be stored before the triggers exist, since they block this write too.
  ASSERT_TRUE(core::pref_put("industry", json{{"per_jump", 5}}));
  {
    auto db = core::open_app_db(core::app_db_path());
    ASSERT_TRUE(db);
    // All three kinds of change are blocked, so the test doesn't depend on which statement a save
    // uses. The triggers belong to the database file, so they also stop the connection that the
    // route uses.
    for (const char* change : {"INSERT", "UPDATE", "DELETE"}) {
      db->exec(fmt::format("CREATE TRIGGER no_{0} BEFORE {0} ON settings BEGIN SELECT RAISE(ABORT, 'disk says no'); END",
                           change));
    }
  }
  // SQLite's own message reaches the user as the note. The old value must survive and no scan may
  // start, since it would only cost the old settings again.
  EXPECT_EQ(location_of("/industry/settings", "per_jump=7"), "/industry?tab=settings&note=disk%20says%20no&bad=1");
  EXPECT_EQ(rescans_.load(), 0);
  EXPECT_EQ(core::pref_get("industry"), json({{"per_jump", 5}}));
}

TEST_F(IndustryRoutesTest, ASaveWhileAScanRunsStartsNoSecondScan) {
  {
    // Marks a scan as running without starting one. The inner block releases the lock before the
    // handler is called, because the starter has to look at the same state.
    auto state = domain::lock_industry_scan_state();
    state->running = true;
    state->status = "Costing 3 / 9";
  }
  // Calls the handler directly with the real starter, since the fixture's router only counts. The
  // save succeeds with its usual note even though no new scan begins.
  NoteResult saved = handle_industry_settings(FormPairs{{"share_pct", "20"}}, start_industry_scan);
  EXPECT_TRUE(saved.ok);
  EXPECT_EQ(saved.note, "Saved. Rescanning with the new settings.");
  EXPECT_EQ(core::pref_get("industry"), json({{"share_pct", 20.0}}));
  auto state = domain::lock_industry_scan_state();
  EXPECT_TRUE(state->running);
  EXPECT_EQ(state->status, "Costing 3 / 9") << "the running scan is left alone";
}

// Targets are kept as one quantity per type ID, so a second post for 34 replaces 20 with 5 where
// the plan would add a line.
TEST_F(IndustryRoutesTest, ATargetIsSetReplacedAndRemoved) {
  const std::string saved = "/industry?tab=supply&note=Target%20saved.";
  const std::string removed = "/industry?tab=supply&note=Target%20removed.";
  EXPECT_EQ(location_of("/industry/target", "type_id=34&qty=20"), saved);
  EXPECT_EQ(core::compact_json(core::pref_get("industry_targets")), R"({"34":20})");
  EXPECT_EQ(location_of("/industry/target", "type_id=35&qty=%2B3"), saved);
  EXPECT_EQ(location_of("/industry/target", "type_id=34&qty=5"), saved);
  EXPECT_EQ(core::compact_json(core::pref_get("industry_targets")), R"({"34":5,"35":3})");
  // Zero or less removes the target. The second body finds 34 already gone and is still answered
  // as removed.
  for (const char* body : {"type_id=34&qty=0", "type_id=34&qty=-2"}) {
    EXPECT_EQ(location_of("/industry/target", body), removed) << body;
  }
  EXPECT_EQ(core::compact_json(core::pref_get("industry_targets")), R"({"35":3})");
  // An empty, missing or unreadable quantity isn't taken as 0, which would delete the target for
  // 35.
  for (const char* body : {"type_id=35&qty=", "type_id=35", "type_id=35&qty=x"}) {
    EXPECT_EQ(location_of("/industry/target", body), "/industry?tab=supply&note=Bad%20quantity.&bad=1") << body;
  }
  EXPECT_EQ(core::compact_json(core::pref_get("industry_targets")), R"({"35":3})");
  // An ID that isn't a whole number is a bad item here, while the plan form answers an unreadable
  // one with the general refusal.
  EXPECT_EQ(location_of("/industry/target", "type_id=3.5&qty=2"), "/industry?tab=supply&note=Bad%20item.&bad=1");
  EXPECT_EQ(core::compact_json(core::pref_get("industry_targets")), R"({"35":3})");
}

}  // namespace
}  // namespace brelvix::app
