// The sweep job against fake zKillboard and ESI: the history load system by system and its
// resumption, the region pass, the killmails read from ESI once, and the outcome in State.
#include "app/gank/gank_sweep.hpp"

#include "app/gank/gank_area.hpp"

#include "gank_fixture.hpp"

namespace brelvix::app::testing {
namespace {

constexpr int64_t GANKER = 2112009999;

// The id in hexadecimal, padded to 40 digits: 11 gives 39 zeros and a b. The list entry and the
// ESI path thus agree on a hash without a table.
std::string hash_of(int64_t id) { return fmt::format("{:040x}", id); }

class GankSweepTest : public GankTest {
 protected:
  // The sweep reads its settings from the store, so a test that changes cfg_ has to call store_cfg
  // again. One jump around Jita keeps the area to a few systems.
  GankSweepTest() {
    install_universe();
    add_pilots({brelvix::testing::signed_in_pilot(2112000001, "Ava", {})});
    cfg_.enabled = true;
    cfg_.center = "Jita";
    cfg_.jumps = 1;
    cfg_.alert_jumps = 0;
    store_cfg(cfg_);
  }

  // A list entry and the killmail ESI has for it: a gank in the system `seconds` ago.
  json entry(int64_t id, int64_t system, double seconds_ago = 3600, json labels = {"ganked"}) {
    // Building an entry also sets up ESI's answer for its killmail. A test that wants another
    // answer sets it after this call.
    fake_.on("GET", fmt::format("/killmails/{}/{}", id, hash_of(id)),
             json_answer(json{{"killmail_id", id},
                              {"killmail_time", time_ago(seconds_ago)},
                              {"solar_system_id", system},
                              {"attackers", {{{"character_id", GANKER}, {"corporation_id", 98000001}}}},
                              {"victim", {{"character_id", 2112000777}, {"ship_type_id", 587}}}}
                             .dump()));
    return {{"killmail_id", id}, {"zkb", {{"hash", hash_of(id)}, {"labels", labels}, {"totalValue", 1e7}}}};
  }
  // Worked out by the same function the sweep uses. The order matters: the tests below take
  // systems[0] as the first to be loaded and systems[1] as the next.
  std::vector<int64_t> watched() {
    auto area = gank_compute_area(cfg_);
    EXPECT_TRUE(area);
    return area ? std::vector<int64_t>(area->systems.begin(), area->systems.end()) : std::vector<int64_t>{};
  }
  size_t killmails_asked() {
    size_t count = 0;
    for (const auto& request : fake_.requests()) count += request.path.starts_with("/killmails/") ? 1 : 0;
    return count;
  }

  domain::Cfg cfg_;
};

TEST_F(GankSweepTest, AFreshStateLoadsEverySystemsHistoryThenTheRegions) {
  std::vector<int64_t> systems = watched();
  ASSERT_GE(systems.size(), 2u);
  for (int64_t system : systems) fake_.on("GET", fmt::format("/api/systemID/{}/ganked/page/1/", system), json_answer("[]"));
  // Takes the place of the empty page just set for the first system. Of the two entries, 12 is
  // labelled pvp and must cost no killmail request.
  fake_.on("GET", fmt::format("/api/systemID/{}/ganked/page/1/", systems[0]),
           json_answer(json::array({entry(11, systems[0]), entry(12, systems[0], 3600, {"pvp"})}).dump()));
  gank_sweep_step();
  for (int64_t system : systems) {
    EXPECT_EQ(fake_.count("GET", fmt::format("/api/systemID/{}/ganked/page/1/", system)), 1u) << system;
  }
  domain::State state = stored_state();
  EXPECT_FALSE(state.loaded.empty());
  EXPECT_EQ(state.loading_done, systems.size());
  // The contact run at the end of a sweep can add errors of its own, so those of zKillboard are
  // what is checked.
  for (const std::string& error : state.errors) EXPECT_FALSE(error.starts_with("zKillboard")) << error;
  EXPECT_EQ(gank_kills_since("", {systems[0]}).size(), 1u);
  EXPECT_EQ(killmails_asked(), 1u) << "an entry zKillboard labels neither ganked nor high-sec isn't read";

  // The counts below are then about the second run alone. With the history loaded, it asks for the
  // regions over the last 10800 seconds, three hours.
  fake_.clear_requests();
  gank_sweep_step();
  size_t history = 0;
  for (const auto& request : fake_.requests()) history += request.path.starts_with("/api/systemID/") ? 1 : 0;
  EXPECT_EQ(history, 0u);
  EXPECT_GE(fake_.count("GET", fmt::format("/api/regionID/{}/highsec/pastSeconds/10800/page/1/", fx::THE_FORGE)), 1u);
  EXPECT_EQ(killmails_asked(), 0u);
}

// A failed page of the history stops the load there, whether zKillboard failed with a status
// or refused the request with a 200 that names the error.
TEST_F(GankSweepTest, ARefusalAnsweredWithStatus200StopsTheLoadAsAFailure) {
  std::vector<int64_t> systems = watched();
  ASSERT_GE(systems.size(), 2u);
  for (int64_t system : systems) fake_.on("GET", fmt::format("/api/systemID/{}/ganked/page/1/", system), json_answer("[]"));
  // The status is 200 and the body is an object with an error instead of a list. Reading it as an
  // empty page would mark the second system as done without its history.
  fake_.on("GET", fmt::format("/api/systemID/{}/ganked/page/1/", systems[1]),
           json_answer(R"({"error":"Too many requests, slow down."})"));
  gank_sweep_step();
  domain::State state = stored_state();
  // The first system was answered and counts as done, the second doesn't.
  EXPECT_EQ(state.loading_done, 1u) << "not read as a quiet system";
  ASSERT_FALSE(state.errors.empty());
  EXPECT_EQ(state.errors[0], "zKillboard: Too many requests, slow down.");
  EXPECT_GT(gank_backoff_remaining(ZKB_API_KEY), 0) << "counted against zKillboard";
}

TEST_F(GankSweepTest, AnErrorStopsTheLoadAtItsSystemAndTheNextRunResumesThere) {
  std::vector<int64_t> systems = watched();
  ASSERT_GE(systems.size(), 2u);
  fake_.on("GET", fmt::format("/api/systemID/{}/ganked/page/1/", systems[0]), json_answer("[]"));
  fake_.on("GET", fmt::format("/api/systemID/{}/ganked/page/1/", systems[1]), json_answer("busy", 500));
  gank_sweep_step();
  domain::State state = stored_state();
  EXPECT_EQ(state.loading_done, 1u);
  ASSERT_FALSE(state.errors.empty());
  EXPECT_EQ(state.errors[0], "zKillboard: zKillboard answered 500") << "then the contact run's own";
  // `loaded` is filled once the whole area is in, so an interrupted load leaves it empty and
  // loading_done says where to go on.
  EXPECT_TRUE(state.loaded.empty());
  EXPECT_FALSE(gank_sweep_progress().running);

  advance(3600);  // past zKillboard's back-off
  fake_.clear_requests();
  for (int64_t system : systems) fake_.on("GET", fmt::format("/api/systemID/{}/ganked/page/1/", system), json_answer("[]"));
  gank_sweep_step();
  // The first system is done and isn't asked for again. The one that failed is asked for from its
  // first page.
  EXPECT_EQ(fake_.count("GET", fmt::format("/api/systemID/{}/ganked/page/1/", systems[0])), 0u);
  EXPECT_EQ(fake_.count("GET", fmt::format("/api/systemID/{}/ganked/page/1/", systems[1])), 1u);
}

TEST_F(GankSweepTest, AKillmailThatCantBeReadEndsThePassAndABadHashSkipsTheEntry) {
  std::vector<int64_t> systems = watched();
  json bad = entry(21, systems[0]);
  // The hash becomes part of the ESI path, and this one would lead to a different path. The entry
  // is skipped without a request or an error.
  bad["zkb"]["hash"] = "../x";
  json broken = entry(22, systems[0]);
  fake_.on("GET", fmt::format("/killmails/22/{}", hash_of(22)), json_answer("{}", 422));
  // The bad hash comes first in the page. That the stored error names killmail 22 shows that the
  // pass went on after 21 and ended at the unreadable one.
  fake_.on("GET", fmt::format("/api/systemID/{}/ganked/page/1/", systems[0]), json_answer(json::array({bad, broken}).dump()));
  gank_sweep_step();
  EXPECT_EQ(fake_.count("GET", "/killmails/21/../x"), 0u);
  domain::State state = stored_state();
  ASSERT_FALSE(state.errors.empty());
  EXPECT_TRUE(state.errors[0].starts_with("zKillboard: killmail 22: ")) << state.errors[0];
  // The system isn't counted as done, so its history isn't taken as complete.
  EXPECT_EQ(state.loading_done, 0u);
}

TEST_F(GankSweepTest, WithTheWatchOffOnlyContactsAreBroughtInLine) {
  cfg_.enabled = false;
  store_cfg(cfg_);
  gank_sweep_step();
  // zKillboard's requests go to paths under /api/ on the fake, and ESI's don't.
  for (const auto& request : fake_.requests()) EXPECT_FALSE(request.path.starts_with("/api/")) << request.path;
  EXPECT_TRUE(stored_state().sweep_at.empty());
}

// Entries zKillboard labels as no gank: they count towards a full page without a killmail.
json plain_entries(int64_t first, size_t count) {
  json page = json::array();
  for (size_t i = 0; i < count; ++i) {
    page.push_back({{"killmail_id", first + static_cast<int64_t>(i)}, {"zkb", {{"hash", hash_of(first)}, {"labels", {"pvp"}}}}});
  }
  return page;
}

TEST_F(GankSweepTest, AFullRegionPageAsksForTheNextAndASystemPageWithAnOldGankDoesNot) {
  auto area = gank_compute_area(cfg_);
  ASSERT_TRUE(area);
  std::string region_page = fmt::format("/api/regionID/{}/highsec/pastSeconds/10800/page/", fx::THE_FORGE);
  // 200 entries make a full page, so there may be more and page 2 is asked for. With 199 the list
  // has ended.
  for (size_t entries : {200u, 199u}) {
    domain::State loaded;
    // With the area's key stored as loaded, the sweep skips the history and goes straight to the
    // regions.
    loaded.loaded = area->key;
    store_state(loaded);
    fake_.clear_requests();
    fake_.on("GET", region_page + "1/", json_answer(plain_entries(1000, entries).dump()));
    fake_.on("GET", region_page + "2/", json_answer("[]"));
    gank_sweep_step();
    EXPECT_EQ(fake_.count("GET", region_page + "2/"), entries == 200 ? 1u : 0u) << entries;
  }

  std::vector<int64_t> systems = watched();
  std::string system_page = fmt::format("/api/systemID/{}/ganked/page/", systems[0]);
  for (int64_t old : {0, 1}) {
    // An empty state makes the sweep load the history from the start in both rounds.
    store_state(domain::State{});
    fake_.clear_requests();
    // The rounds use ids 5000 to 5199 and 6000 to 6199, so the second can't meet killmails already
    // stored by the first.
    int64_t first = 5000 + old * 1000;
    json page = json::array();
    for (int64_t id = first; id < first + 200; ++id) {
      // Both pages are full. In the second round the first entry is 100 days old, past the time
      // the watch looks back, and that alone must stop the load from asking for page 2.
      page.push_back(entry(id, systems[0], id == first && old ? 100 * 86400.0 : 3600));
    }
    fake_.on("GET", system_page + "1/", json_answer(page.dump()));
    fake_.on("GET", system_page + "2/", json_answer("[]"));
    gank_sweep_step();
    EXPECT_EQ(fake_.count("GET", system_page + "2/"), old ? 0u : 1u) << "an old gank on the page: its history is in";
  }
}

// One kill is a minute older than a day and the other a minute younger. The sweep removes the
// first from the store, where taking zero days literally would remove both.
TEST_F(GankSweepTest, AHandSetZeroDaysKeepsOneDay) {
  cfg_.days = 0;
  store_cfg(cfg_);
  insert_gank(31, 86400 + 60, {{GANKER, 98000001, 0}});
  insert_gank(32, 86400 - 60, {{GANKER, 98000001, 0}});
  gank_sweep_step();
  std::vector<domain::GankKill> kept = gank_kills_since("", {fx::JITA});
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].killmail_id, 32);
}

}  // namespace
}  // namespace brelvix::app::testing
