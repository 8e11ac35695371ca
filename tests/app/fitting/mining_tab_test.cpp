// The Mining tab against the fake zKillboard and ESI: cached losses only while rendering, the one
// reader for the rest, the stored choices, the rows of mining fits, and what can't be read while
// zKillboard is waited for or ESI is down.
#include "app/fitting/mining_tab.hpp"

#include <mutex>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "app/fitting/mining_losses_reader.hpp"
#include "core/settings.hpp"
#include "fitting_fixture.hpp"

namespace brelvix::app::testing {
namespace {

using nlohmann::json;

// Every mining hull of the fixture universe, in name order.
const std::vector<std::pair<int64_t, std::string>> MINING_HULLS = {
    {fx::HULK, "Hulk"},         {fx::ORCA, "Orca"},         {fx::PORPOISE, "Porpoise"},
    {fx::PROSPECT, "Prospect"}, {fx::RETRIEVER, "Retriever"}, {fx::VENTURE, "Venture"}};

// Pads the id in lower-case hex to 40 digits, so every loss has its own well-formed hash: id 26
// gives 38 zeros and then 1a.
std::string hash_of(int64_t id) { return fmt::format("{:040x}", id); }

// Rendering the tab asks for a reader, and here the starter only queues it. So a test can look at
// the page before anything is read, call run_readers(), and render again to see what the reader
// left in the caches.
class MiningTabTest : public FittingTest {
 protected:
  // Readers are kept here and run when the test says.
  MiningTabTest()
      : starter_([this](std::function<void()> job) {
          // The first test renders from two threads at once, and either may be the one to start
          // the reader, so the queue is locked.
          std::lock_guard lock(jobs_mutex_);
          jobs_.push_back(std::move(job));
          // True means the reader has started. False would let go of the running flag again, as
          // the test with the failing starter shows.
          return true;
        }) {}
  // LOSSES_READER_RUNNING is shared by the whole process and stays set until the queued job has
  // run. A job left behind would keep the next test from starting a reader. The body runs before
  // any member is destroyed, so the job still finds the fake servers and the starter in place.
  ~MiningTabTest() override { run_readers(); }

  void run_readers() {
    // The jobs are taken out under the lock and run without it. A job that started another reader
    // would otherwise lock the same non-recursive mutex twice. Whatever is queued meanwhile waits
    // for the next call.
    std::vector<std::function<void()>> jobs;
    {
      std::lock_guard lock(jobs_mutex_);
      jobs.swap(jobs_);
    }
    for (auto& job : jobs) job();
  }
  // Counts the readers still waiting to run, not those started so far: after run_readers() it is 0
  // again.
  size_t readers_started() {
    std::lock_guard lock(jobs_mutex_);
    return jobs_.size();
  }

  // A loss of the hull with these items (flag numbers of ESI), listed on zKillboard.
  void lost(int64_t hull, std::vector<std::vector<json>> losses) {
    // Ids are the hull's type id times 100, counted up from 1: the Retriever, 17478, gets 1747801,
    // 1747802 and so on. That keeps the ids of different hulls apart for up to 99 losses each.
    json list = json::array();
    int64_t id = hull * 100;
    for (const auto& items : losses) {
      ++id;
      list.push_back({{"killmail_id", id}, {"zkb", {{"hash", hash_of(id)}, {"npc", false}, {"totalValue", 5e6}}}});
      // The seconds come from the id, so a later entry is a newer loss within a minute: 1747801
      // ends in :01 and 1747802 in :02.
      fake_.on("GET", fmt::format("/killmails/{}/{}", id, hash_of(id)),
               json_answer(json{{"killmail_id", id},
                                {"killmail_time", fmt::format("2026-12-20T10:00:{:02}Z", id % 60)},
                                {"victim", {{"ship_type_id", hull}, {"items", items}}}}
                               .dump()));
    }
    // A later answer for the same path takes the place of the earlier one, so a test can call this
    // again to bring a failing killmail back.
    fake_.on("GET", fmt::format("/losses/shipTypeID/{}/", hull), json_answer(list.dump()));
  }
  static json item(int64_t type, int64_t flag, int64_t quantity = 1) {
    return {{"item_type_id", type}, {"flag", flag}, {"quantity_destroyed", quantity}};
  }
  // A 404 from zKillboard is read as an empty list, which counts as read. Passing 0 matches no
  // hull, so then every hull has an empty list.
  void nothing_lost_but(int64_t hull) {
    for (const auto& [other, name] : MINING_HULLS) {
      if (other != hull) fake_.on("GET", fmt::format("/losses/shipTypeID/{}/", other), FakeResponse{.status = 404});
    }
  }
  static std::string mining(QueryMap query = {}) { return render_mining_tab(query); }
  static bool has(const std::string& html, std::string_view part) { return html.find(part) != std::string::npos; }
  // Only the list requests, in the order they came; the killmails are asked for under another
  // path.
  std::vector<std::string> zkillboard_asked() {
    std::vector<std::string> paths;
    for (const auto& request : fake_.requests()) {
      if (request.path.starts_with("/losses/")) paths.push_back(request.path);
    }
    return paths;
  }

  // The example-loss link in a row is built from this setting.
  brelvix::testing::ScopedEnv zkb_site_{"BRELVIX_ZKB_SITE_URL", "https://zkb.example"};
  // The mutex and the queue are declared before starter_, so they exist before its job can be
  // called and are destroyed after it.
  std::mutex jobs_mutex_;
  std::vector<std::function<void()>> jobs_;
  ScopedLossesReaderStarter starter_;
};

TEST_F(MiningTabTest, EmptyCachesNameEveryHullAndTwoRequestsStartOneReader) {
  nothing_lost_but(0);
  std::string first, second;
  // The second render races the first for the running flag. Whichever wins, both pages must show
  // the same note and the queue must hold one job.
  std::thread other([&] { second = mining(); });
  first = mining();
  other.join();
  for (const std::string& html : {first, second}) {
    EXPECT_TRUE(has(html, R"(<p class="warnc small">Reading recent losses for Hulk, Orca, Porpoise, Prospect, Retriever, Venture from zKillboard and CCP;)")) << html;
    EXPECT_TRUE(has(html, "\n            <script>setTimeout(() => location.reload(), 15000);</script>"));
    EXPECT_TRUE(has(html, "<tbody></tbody>")) << "no rows, and no row saying there are none";
  }
  EXPECT_TRUE(zkillboard_asked().empty()) << "a page reads only what is cached";
  ASSERT_EQ(readers_started(), 1u);
  EXPECT_TRUE(LOSSES_READER_RUNNING);
  mining();
  EXPECT_EQ(readers_started(), 1u) << "no second reader while one runs";

  // The job clears the running flag when it is done, which lets a later page start the next
  // reader.
  run_readers();
  EXPECT_FALSE(LOSSES_READER_RUNNING);
  std::vector<std::string> expected;
  for (const auto& [hull, name] : MINING_HULLS) expected.push_back(fmt::format("/losses/shipTypeID/{}/", hull));
  // One list request for each hull, in the order the page names them.
  EXPECT_EQ(zkillboard_asked(), expected);
  std::string read = mining();
  EXPECT_FALSE(has(read, "Reading recent losses")) << read;
  EXPECT_TRUE(has(read, R"(<tbody><tr><td colspan="8" class="muted">No recent losses of these ships were fitted for ore (asteroid belts, anomalies).</td></tr></tbody>)"));
  EXPECT_TRUE(has(read, R"(<p class="muted small">No recent losses fitted for this kind of mining: Hulk, Orca, Porpoise, Prospect, Retriever, Venture.</p>)"));
  // With every list cached nothing is left to read, so this render started no reader.
  EXPECT_EQ(readers_started(), 0u);
}

// A starter can fail by returning false or by throwing. Either way the page must still come out
// and the running flag must be cleared, or no reader would start until the process ends.
TEST_F(MiningTabTest, AReaderThatCouldNotStartLeavesTheWayOpenForTheNext) {
  nothing_lost_but(0);
  int calls = 0;
  {
    // While this object lives it stands in for the fixture's starter. At the end of the block the
    // fixture's is back, which is why the render after it queues a job in jobs_.
    ScopedLossesReaderStarter failing([&](std::function<void()>) -> bool {
      if (++calls == 1) return false;
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    for (int i = 0; i < 2; ++i) {
      EXPECT_TRUE(has(mining(), "Reading recent losses"));
      EXPECT_FALSE(LOSSES_READER_RUNNING) << "start " << i;
    }
  }
  EXPECT_EQ(calls, 2);
  mining();
  EXPECT_EQ(readers_started(), 1u);
}

TEST_F(MiningTabTest, TheChoicesComeFromTheFormElseFromWhatWasStored) {
  nothing_lost_but(0);
  // A null stored_before means that nothing is stored yet. stored_after is the whole preference as
  // it must be after the render, changed or not.
  struct Case {
    QueryMap query;
    json stored_before;
    json stored_after;
    std::string_view shows;
  };
  const json stored = {{"kind", "ice"}, {"class", "barges"}, {"pilot", "all5"}};
  // A query with a kind counts as the sent form and is stored. One with only a class changes what
  // is shown but not what is stored, as the exhumers case has it. An unknown or empty kind falls
  // back to the stored one, or to ore where nothing is stored. The class is stored as given:
  // "Barges" with a capital fits no hull, so no hull is unread and the row saying there are none
  // appears though no reader has run.
  const Case cases[] = {
      {{{"kind", "xyz"}}, nullptr, {{"kind", "ore"}, {"class", "all"}, {"pilot", "all5"}},
       R"(<option value="ore" selected>Ore (asteroid belts, anomalies)</option>)"},
      {{}, stored, stored, R"(<option value="ice" selected>Ice</option>)"},
      {{{"class", "exhumers"}}, stored, stored, R"(<option value="exhumers" selected>Exhumers</option>)"},
      {{{"kind", ""}, {"class", "command"}}, stored, {{"kind", "ice"}, {"class", "command"}, {"pilot", "all5"}},
       R"(<option value="command" selected>Industrial command ships</option>)"},
      {{{"kind", "gas"}, {"class", "Barges"}}, nullptr, {{"kind", "gas"}, {"class", "Barges"}, {"pilot", "all5"}},
       R"(<tbody><tr><td colspan="8" class="muted">No recent losses of these ships were fitted for gas.</td></tr></tbody>)"},
  };
  for (const Case& c : cases) {
    // An empty object wipes what the case before has stored.
    if (c.stored_before.is_null()) ASSERT_TRUE(core::pref_put("fitting_mining", json::object()));
    else ASSERT_TRUE(core::pref_put("fitting_mining", c.stored_before));
    std::string html = mining(c.query);
    EXPECT_TRUE(has(html, c.shows)) << html;
    EXPECT_EQ(core::pref_get("fitting_mining"), c.stored_after) << html;
  }
  // No hull has this class, so the row appears at once, as it does for "Barges".
  EXPECT_TRUE(has(mining({{"kind", "ore"}, {"class", "none"}}),
                  R"(No recent losses of these ships were fitted for ore (asteroid belts, anomalies).)"));
  // The first render queued a reader that this test never runs, so the flag stayed set through all
  // later renders.
  EXPECT_EQ(readers_started(), 1u);
  // 123 is a well-formed pilot id, but no such pilot is stored. Without skills there are no
  // figures, so the page has no table.
  EXPECT_EQ(mining({{"pilot", "123"}}).find("<table"), std::string::npos);
  EXPECT_TRUE(has(mining({{"pilot", "abc"}}), R"(</noscript></form><p class="bad">Pick a pilot.</p>)"));
}

TEST_F(MiningTabTest, ReadLossesGiveTheMostCommonFitsWithTheirFigures) {
  nothing_lost_but(fx::RETRIEVER);
  // Two strip miners (high slots 27, 28), five mining drones (87) and ore crystals carried in
  // two stacks (5); an ice fit, a fit with nothing mining and one with a Mercoxit crystal are not
  // ore fits.
  const std::vector<json> strip_fit = {item(fx::STRIP_MINER, 27), item(fx::STRIP_MINER, 28),
                                       item(fx::MINING_DRONE, 87, 5), item(fx::VELDSPAR_CRYSTAL, 5, 2),
                                       item(fx::VELDSPAR_CRYSTAL, 5)};
  // The two equal fits become one row. The miner in the fifth loss lies in the cargo (flag 5), so
  // it isn't fitted and the loss shows up under no kind of mining.
  lost(fx::RETRIEVER, {strip_fit, strip_fit, {item(fx::MINER, 27), item(fx::MINING_DRONE, 87, 2)},
                       {item(fx::ICE_HARVESTER, 27)}, {item(fx::DAMAGE_CONTROL, 11), item(fx::MINER, 5)},
                       {item(fx::MINER, 27), item(fx::MERCOXIT_CRYSTAL, 5)}});
  mining();
  run_readers();
  std::string html = mining({{"kind", "ore"}, {"class", "barges"}});
  EXPECT_FALSE(has(html, "Reading recent losses")) << html;
  size_t strip = html.find("<tr><td><b>Retriever</b><div class=\"muted small\">2 losses &middot; 5.00M</div>");
  size_t laser = html.find("<tr><td><b>Retriever</b><div class=\"muted small\">1 loss &middot; 5.00M</div>");
  ASSERT_NE(strip, std::string::npos) << html;
  ASSERT_NE(laser, std::string::npos) << html;
  EXPECT_LT(strip, laser) << "the higher yield first";
  EXPECT_TRUE(has(html, R"(<td class="num"><b>21,600 m&sup3;/h</b></td><td class="num">27,500 m&sup3;</td>)")) << html;
  // Equal modules are counted over their slots, 27 and 28 giving 2 strip miners. A crystal type is
  // named once without a number, though three are carried in two stacks.
  EXPECT_TRUE(has(html, R"(<td class="good">can fly</td><td class="small"><span class="muted">High:</span> 2&times; Strip Miner I<br><span class="muted">Drones:</span> 5&times; Mining Drone I<br><span class="muted">Crystals:</span> Veldspar Mining Crystal I</td>)"));
  EXPECT_TRUE(has(html, "<input type=\"hidden\" name=\"eft\" value=\"[Retriever, ore fit]\n"));
  // The newer of the two equal losses is the example: 1747802, one second after 1747801.
  EXPECT_TRUE(has(html, R"(<a class="btn sm" href="https://zkb.example/kill/1747802/" target="_blank" rel="noopener">Example loss</a>)"));
  EXPECT_FALSE(has(html, "No recent losses fitted for this kind of mining")) << "the class is the barges";

  // Another kind is picked out of the same cached losses, so no further reading is needed.
  std::string ice = mining({{"kind", "ice"}, {"class", "all"}});
  EXPECT_TRUE(has(ice, R"(<b>Retriever</b><div class="muted small">1 loss &middot; 5.00M</div></td><td class="num"><b>18,000 m&sup3;/h</b>)")) << ice;
  EXPECT_TRUE(has(ice, "No recent losses fitted for this kind of mining: Hulk, Orca, Porpoise, Prospect, Venture."));
  std::string mercoxit = mining({{"kind", "mercoxit"}, {"class", "barges"}});
  EXPECT_TRUE(has(mercoxit, R"(<td class="small"><span class="muted">High:</span> Miner I<br><span class="muted">Crystals:</span> Mercoxit Mining Crystal I</td>)")) << mercoxit;
  // The ore fits don't count for moon ore, and with the barge read the row may say there are none.
  std::string moon = mining({{"kind", "moon"}, {"class", "barges"}});
  EXPECT_TRUE(has(moon, "No recent losses of these ships were fitted for moon ore.")) << moon;
  EXPECT_EQ(readers_started(), 0u);
}

TEST_F(MiningTabTest, WhileEsiIsDownTheHullsItsKillmailsWouldFillAreNamedWithItsSentence) {
  nothing_lost_but(fx::RETRIEVER);
  const std::vector<json> strip_fit = {item(fx::STRIP_MINER, 27), item(fx::STRIP_MINER, 28)};
  lost(fx::RETRIEVER, {strip_fit});
  // The id lost() gave to the first loss of this hull.
  const int64_t loss = fx::RETRIEVER * 100 + 1;
  const std::string killmail = fmt::format("/killmails/{}/{}", loss, hash_of(loss));
  // Takes the place of the good answer lost() has just set: the list can be read, its one killmail
  // can't.
  fake_.on("GET", killmail, json_answer(R"({"error":"The datasource tranquility is temporarily unavailable"})", 503));
  mining();
  run_readers();
  // Kept as a number to compare with, so the test doesn't depend on how often one reading asks
  // before it gives up.
  const size_t asked = fake_.count("GET", killmail);
  std::string html = mining();
  EXPECT_TRUE(has(html, "<p class=\"bad\">Couldn&#39;t read recent losses for Retriever: ESI can&#39;t be reached right now and will be asked again in 30 s (HTTP 503: The datasource tranquility is temporarily unavailable).</p>\n            <script>setTimeout(() => location.reload(), 15000);</script>"))
      << html;
  EXPECT_FALSE(has(html, "Reading recent losses"));
  EXPECT_FALSE(has(html, "No recent losses of these ships were fitted"));
  EXPECT_TRUE(has(html, "No recent losses fitted for this kind of mining: Hulk, Orca, Porpoise, Prospect, Venture."))
      << "the Retriever's loss may well be an ore fit";
  // The render above queued this reader, because a hull with an unread killmail still counts as
  // unread.
  ASSERT_EQ(readers_started(), 1u) << "the reading goes on, to find ESI back";
  run_readers();
  EXPECT_EQ(fake_.count("GET", killmail), asked) << "nothing is sent while ESI is down";

  // Puts the good killmail back in place of the 503.
  lost(fx::RETRIEVER, {strip_fit});
  // One second past the 30 s the page named.
  clock_.advance(std::chrono::seconds(31));
  // A page reads only the caches, so it takes three steps: this render queues the reader, the
  // reader fills the caches, and the next render shows the fit.
  mining();
  run_readers();
  html = mining();
  EXPECT_TRUE(has(html, "<tr><td><b>Retriever</b>")) << html;
  EXPECT_FALSE(has(html, "Couldn&#39;t read")) << html;
}

TEST_F(MiningTabTest, WhileZkillboardIsWaitedForTheUnreadHullsNameItInPlaceOfTheReadingNote) {
  // The live feed elsewhere, as it is: the lists have zKillboard's API wait.
  brelvix::testing::ScopedEnv feed("BRELVIX_ZKB_FEED_URL", "https://feed.example");
  for (const auto& [hull, name] : MINING_HULLS) {
    // Every list would be refused, so one request in all proves that the reader stopped asking
    // after the first.
    fake_.on("GET", fmt::format("/losses/shipTypeID/{}/", hull), FakeResponse{.status = 503, .body = "down"});
  }
  EXPECT_TRUE(has(mining(), "Reading recent losses")) << "zKillboard hasn't been asked yet";
  run_readers();
  EXPECT_EQ(zkillboard_asked().size(), 1u) << "its first refusal starts the wait";
  std::string html = mining();
  EXPECT_TRUE(has(html, "<p class=\"bad\">Couldn&#39;t read recent losses for Hulk, Orca, Porpoise, Prospect, Retriever, Venture from zKillboard: waiting 60 s before asking again (it was slow or refused).</p>\n            <script>setTimeout(() => location.reload(), 15000);</script>"))
      << html;
  EXPECT_FALSE(has(html, "Reading recent losses"));
  EXPECT_TRUE(has(html, "<tbody></tbody>")) << "no row saying there are none";
  // The clock hasn't moved, so the 60 s wait still holds and a reader run now must send nothing.
  run_readers();
  EXPECT_EQ(zkillboard_asked().size(), 1u);

  // The lists must answer again before the wait ends, or the next reader would meet another
  // refusal and begin a new wait.
  nothing_lost_but(0);
  clock_.advance(std::chrono::seconds(61));
  EXPECT_TRUE(has(mining(), "Reading recent losses")) << "asked again once the wait is over";
  run_readers();
  EXPECT_TRUE(has(mining(), "No recent losses of these ships were fitted for ore"));
}

}  // namespace
}  // namespace brelvix::app::testing
