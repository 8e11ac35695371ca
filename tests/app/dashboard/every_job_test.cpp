// Every background job once on the seeded home, the clock moved through each one's period: each
// does its owner's work and leaves what it owns (an archived row, a scan result, a tracked jump,
// a checked feed). After them every page the walk visits asks only what the seeded home answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "app/dashboard/dashboard_features.hpp"
#include "app/gank/gank_store.hpp"
#include "app/jobs/job_test_support.hpp"
#include "app/jobs/worker_pool.hpp"
#include "app/lp/lp_scan_state.hpp"
#include "app/market/flip_scan.hpp"
#include "app/market/haul_scan.hpp"
#include "app/market/joined_scan_threads.hpp"
#include "app/pi/pi_scan_state.hpp"
#include "app/server/job_table.hpp"
#include "app/server/nav_table.hpp"
#include "app/server/route_table.hpp"
#include "app/server/session.hpp"
#include "app/support/site_check.hpp"
#include "base/clock.hpp"
#include "core/app_db.hpp"
#include "core/config.hpp"
#include "core/esi/esi_client.hpp"
#include "domain/industry/industry_scan_state.hpp"
#include "platform/toast.hpp"
#include "support/loopback_home.hpp"
#include "support/scoped_env.hpp"
#include "support/seeded_home.hpp"
#include "support/silent_service.hpp"
#include "support/signed_in_home.hpp"

namespace brelvix::app {
namespace {

int64_t count_rows(const char* table) {
  auto db = core::open_app_db(core::app_db_path());
  if (!db) return -1;
  SQLite::Statement query(*db, std::string("SELECT COUNT(*) FROM ") + table);
  return query.executeStep() ? query.getColumn(0).getInt64() : -1;
}

// A quarter hour after the latest daily downtime (11:00 UTC): the hours the jobs' periods add
// up to never reach the next one, after which ESI's online answer of the seeded pilots, logged
// in when the home is seeded, reads offline and the tracker stops locating them.
std::chrono::system_clock::time_point after_latest_downtime() {
  using namespace std::chrono;
  const auto now = floor<seconds>(system_clock::now());
  auto start = floor<days>(now) + hours(11) + minutes(15);
  if (start > now) start -= days(1);
  return start;
}

struct Effect {
  std::string_view job;
  std::function<bool()> seen;  // what the job leaves behind
  int runs = 1;                // periods to pass before it shows
};

class EveryJob : public ::testing::Test {
 protected:
  EveryJob() {
    // The scans' slots live as long as the process.
    lock_flip_scan().state = FlipScanState{};
    lock_haul_scan().state = HaulScanState{};
    *domain::lock_industry_scan_state() = domain::IndustryScanState{};
    *lock_lp_scan_state() = LpScanState{};
    *lock_pi_scan_state() = PiScanState{};
    core::config_reload();
    EXPECT_TRUE(testing::seed_signed_in_home(testing::seeded_home_pilots()));
    testing::answer_for_seeded_home(loopback.fake);
    // The gank watch on around Jita, so that the sweep has an area to read.
    domain::Cfg watch;
    watch.enabled = true;
    watch.center = "Jita";
    watch.jumps = 1;
    EXPECT_TRUE(save_gank_cfg(watch));
    platform::install_toast_recorder([this](const std::string& title, const std::string&) { toasts.push_back(title); });
  }
  ~EveryJob() override { platform::install_toast_recorder(nullptr); }

  // The table's row of that job; a job the table lacks fails the test.
  static const Job& job(std::string_view id) {
    auto row = std::ranges::find(JOB_TABLE, id, &Job::id);
    if (row == JOB_TABLE.end()) throw std::out_of_range("no job " + std::string(id));
    return *row;
  }

  // One run after the clock has passed the job's period; its scan threads are joined.
  void run_job(const Job& job) {
    clock.advance(std::chrono::seconds(job.every_secs));
    run_background_job(job.id, features.work);
    threads.join();
  }

  // Every page the walk visits, Ava's tabs, the overview and skills of Cy (who must sign in
  // again) and the gank watch's live box, drawn through the router as the browser asks for
  // them, with their answers; the threads they start have ended.
  std::vector<std::pair<std::string, HttpResponse>> draw_every_page() {
    testing::ScopedEnv port{"BRELVIX_PORT", "8770"};
    WorkerPool pool{2};
    ServerServices services{.pool = pool, .shell = features.shell};
    services.screens = features.screens;
    services.pilot_tabs = features.pilot_tabs;
    services.features = features.routes;
    Router router = build_router(std::move(services));
    std::vector<std::string> paths = {"/gankers/alerts", "/missions?tab=level4"};
    for (const NavEntry& entry : NAV_TABLE) paths.emplace_back(entry.path);
    const std::string ava = "/character/" + std::to_string(testing::seeded::AVA);
    for (const char* tab : {"", "/skills", "/assets", "/wallet", "/fittings", "/loyalty", "/contracts", "/alerts"}) {
      paths.push_back(ava + tab);
    }
    const std::string cy = "/character/" + std::to_string(testing::seeded::CY);
    for (const char* tab : {"", "/skills"}) paths.push_back(cy + tab);
    std::vector<std::pair<std::string, HttpResponse>> answers;
    for (const std::string& path : paths) {
      HttpRequest request = HttpRequest::from_target("GET", path);
      request.headers = {{"host", "127.0.0.1:8770"}, {"cookie", "brelvix_token=" + session_token()}};
      answers.emplace_back(path, router.handle(std::move(request)));
    }
    threads.join();
    return answers;
  }

  std::vector<std::string> unrouted() {
    std::vector<std::string> requests;
    for (const auto& request : loopback.fake.unrouted()) requests.push_back(request.method + " " + request.path);
    return requests;
  }

  testing::ScopedEnv client_id{"EVE_CLIENT_ID", "fixture-client"};
  testing::LoopbackHome loopback;
  testing::ScopedEnv update_feed{"BRELVIX_UPDATE_URL", (loopback.fake.base_url() + "/latest.json").c_str()};
  testing::ScopedEnv site{"BRELVIX_SITE_URL", loopback.fake.base_url().c_str()};
  base::ManualClock clock{after_latest_downtime()};
  base::ScopedClock scoped_clock{clock};
  JoinedScanThreads threads;
  std::vector<std::string> toasts;
  DashboardFeatures features = dashboard_features();
};

TEST_F(EveryJob, EachJobDoesItsOwnersWorkOnItsPeriod) {
  // Each job in turn after the clock has passed its period (twice for the tracker and the
  // notifier, whose first look only records).
  const std::vector<Effect> effects = {
      {"finance-sync", [] { return count_rows("networth") > 0 && count_rows("journal") > 0; }},
      {"mining-sync", [] { return count_rows("mining_ledger") > 0; }},
      {"flip-scan", [] {
         auto scan = lock_flip_scan();
         return scan.state.result && !scan.state.result->flips.empty();
       }},
      {"industry-scan", [] { return domain::lock_industry_scan_state()->last != nullptr; }},
      {"pi-scan", [] { return lock_pi_scan_state()->last != nullptr; }},
      {"pi-sync", [] { return count_rows("pi_daily") > 0; }},
      {"lp-scan", [] { return lock_lp_scan_state()->result != nullptr; }},
      {"industry-sync", [] { return count_rows("industry_jobs") > 0; }},
      // The first look records; by the second Ava has lost her Rifter.
      {"notifier", [this] { return !toasts.empty(); }, 2},
      // The first look records where Ava is, the second her jump into J105443.
      {"tracker", [] { return count_rows("wh_links") > 0; }, 2},
      {"gank-feed", [this] { return count_rows("gank_kills") > 0 && loopback.fake.count_under("/sequence.json") > 0; }},
      {"gank-sweep", [this] { return loopback.fake.count_under("/systemID/30000142/ganked/") > 0; }},
      {"haul-scan", [] { return lock_haul_scan().state.result.has_value(); }},
      {"update-check", [this] { return loopback.fake.count("GET", "/latest.json") == 1; }},
      {"site-check", [] { return support_name() == "Brelvix Support"; }},
  };
  std::set<std::string_view> covered;
  for (const Effect& effect : effects) {
    covered.insert(effect.job);
    EXPECT_FALSE(effect.seen()) << effect.job << " before its run";
    CapturedLog::installed().take();
    for (int run = 0; run < effect.runs; ++run) run_job(job(effect.job));
    EXPECT_TRUE(effect.seen()) << effect.job << ": " << ::testing::PrintToString(CapturedLog::installed().take());
  }
  EXPECT_EQ(covered.size(), JOB_TABLE.size()) << "every job has its row";
  EXPECT_EQ(unrouted(), std::vector<std::string>()) << "requests the seeded home does not answer";
}

// Whenever the walk comes to a page, the jobs may have run: each page, Ava's tabs and the gank
// watch's live box, drawn once every job has, ask only what the seeded home answers.
TEST_F(EveryJob, EveryPageAfterTheJobsAsksOnlyWhatTheSeededHomeAnswers) {
  for (const Job& each : JOB_TABLE) run_job(each);
  for (const auto& [path, answer] : draw_every_page()) EXPECT_EQ(answer.status, 200) << path;
  EXPECT_EQ(unrouted(), std::vector<std::string>()) << "requests the seeded home does not answer";
}

// ESI goes away once the jobs have run: the first call that finds it down is the only one that
// reaches it, every page still answers, and the pages that read ESI say so where their content
// would be, never with an empty table.
TEST_F(EveryJob, WhileEsiIsDownEveryPageAnswersWithoutAskingItAndSaysSo) {
  for (const Job& each : JOB_TABLE) run_job(each);
  clock.advance(std::chrono::seconds(121));  // past the pilot snapshots' two minutes
  testing::SilentService esi(testing::Silence::HangUp);
  testing::ScopedEnv esi_url{"BRELVIX_ESI_URL", esi.base_url().c_str()};
  ASSERT_FALSE(core::EsiClient::anonymous()->get("/status/"));
  ASSERT_EQ(esi.requests(), 4u);

  std::map<std::string, std::string> bodies;
  for (auto& [path, answer] : draw_every_page()) {
    EXPECT_EQ(answer.status, 200) << path;
    bodies[path] = std::move(answer.body);
  }
  EXPECT_EQ(esi.requests(), 4u) << "nothing more is sent while ESI counts as down";
  const std::string ava = "/character/" + std::to_string(testing::seeded::AVA);
  const std::string down = "ESI can&#39;t be reached right now and will be asked again in 30 s (";
  struct Shown {
    std::string path;
    std::string says;
    std::string_view never;
  };
  const Shown shown[] = {
      {ava + "/skills", R"(<h2>Skills</h2></header><div class="scroll"><p class="bad">)" + down, "<tbody></tbody>"},
      {ava, R"(<li class="bad">)" + down, "Skill queue is empty."},
      {"/flips?tab=orders", "<p class=\"bad\">Couldn&#39;t read Bo Tanaka&#39;s orders: " + down, "<tbody></tbody>"},
      {"/routes", R"(<p class="bad">Couldn&#39;t read Ava Kestrel&#39;s clones: )" + down, "<h3>Home</h3>"},
      {"/clones", R"(<h3>Ava Kestrel</h3><p class="bad">)" + down, "<h3>Ava Kestrel</h3><p>Home"},
  };
  for (const Shown& page : shown) {
    const std::string& body = bodies[page.path];
    EXPECT_TRUE(body.contains(page.says)) << page.path << "\n" << body;
    EXPECT_FALSE(body.contains(page.never)) << page.path;
  }
}

// Cy must sign in again: every page that shows Cy says so, with the sentence of every page,
// where Cy's content would be (never 0, "none", an empty table or roles judged on unread
// skills), and asks ESI nothing for Cy.
TEST_F(EveryJob, APilotWhoseLoginRanOutReadsSoWhereItsContentWouldBe) {
  std::map<std::string, std::string> bodies;
  for (auto& [path, answer] : draw_every_page()) {
    EXPECT_EQ(answer.status, 200) << path;
    bodies[path] = std::move(answer.body);
  }
  const std::string cy = "/character/" + std::to_string(testing::seeded::CY);
  const std::string expired = "Cy Rook&#39;s login has expired or was revoked. Run `brelvix login`.";
  struct Shown {
    std::string path;
    std::string says;
    std::vector<std::string_view> never;
  };
  const Shown shown[] = {
      {cy + "/skills", R"(<h2>Skills</h2></header><div class="scroll"><p class="bad">)" + expired, {"<tbody></tbody>"}},
      {cy, R"(<li class="bad">Login expired. Add the character again.</li>)",
       {"unallocated SP", "<th>Attribute</th>", "Skill queue is empty.", R"(<div class="big">0</div>)"}},
      {cy, R"(<h3>SP</h3><div class="big">-</div>)", {}},
      {cy, R"(<h3>Where</h3><div class="big">-</div>)", {}},
      {cy, "<p>- \u00b7 Hauler \u00b7 missions</p>", {}},
      {cy, R"(<h2>Mission hulls</h2></header><div class="scroll"><p class="bad">)" + expired, {" can fly."}},
      {"/clones", R"(<h3>Cy Rook</h3><p class="bad">)" + expired, {"<h3>Cy Rook</h3><p>Home"}},
      {"/alts", R"(<h3>Cy Rook</h3><p class="bad">)" + expired, {"Cy Rook</h3><p>"}},
      {"/routes", R"(<p class="bad">Couldn&#39;t read Cy Rook&#39;s clones: )" + expired, {}},
      {"/missions?tab=level4", R"(<tr><td>Cy Rook</td><td colspan="4">)" + expired, {}},
  };
  for (const Shown& page : shown) {
    const std::string& body = bodies[page.path];
    EXPECT_TRUE(body.contains(page.says)) << page.path << "\n" << body;
    for (std::string_view never : page.never) EXPECT_FALSE(body.contains(never)) << page.path << ": " << never;
  }
  EXPECT_EQ(loopback.fake.count_under("/characters/" + std::to_string(testing::seeded::CY)), 0u)
      << "nothing is asked for Cy";
}

}  // namespace
}  // namespace brelvix::app
