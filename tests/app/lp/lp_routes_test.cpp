// Rescan through the dashboard's router, asked in-process with the session cookie, with the
// real LP scan as the server's starter.
#include "app/lp/lp_routes.hpp"

#include "app/lp/lp_fixture.hpp"
#include "app/lp/lp_scan_thread.hpp"
#include "app/server/form_post.hpp"

namespace brelvix::app {
namespace {

// Posts rescan forms to a router built with the LP feature alone and checks where each sends the
// browser and how many scan threads start. The fixture's constructor builds the router, and its
// rescan helper sends a signed-in form through it, so the handler starts the real scan on a thread
// that threads_ tracks. A test joins those threads before it reads a scan's outcome.
static_assert(std::is_convertible_v<decltype(&add_lp_routes), FeatureRoutes>);

class LpRoutesTest : public LpTest {
 protected:
  LpRoutesTest() {
    ShellSources shell{.pilots = []() -> PilotList { return std::vector<PilotSummary>{}; },
                       .update_note = [] { return std::string(); },
                       .support_name = [] { return std::optional<std::string>(); }};
    ScanStarters scans;
    scans.lp = start_lp_scan;
    router_ = build_router({.pool = pool_, .shell = shell, .features = {add_lp_routes}, .scans = scans});
  }

  HttpResponse rescan(std::string body) { return router_.handle(signed_in_form_post("/lp/rescan", std::move(body))); }

  // Set before the constructor's body runs, so the port variable and the pool are there when
  // build_router is called.
  testing::ScopedEnv port_{"BRELVIX_PORT", "8770"};
  WorkerPool pool_{2};
  Router router_;
};

TEST_F(LpRoutesTest, EachRescanGoesBackToItsTab) {
  struct Case {
    std::string body;
    std::string location;
  };
  // An empty tab falls back to offers, but an unknown name goes back as an empty tab. Matching is
  // case-sensitive, so OFFERS counts as unknown.
  const Case cases[] = {{"tab=points", "/lp?tab=points"}, {"tab=buy", "/lp?tab=buy"}, {"tab=", "/lp?tab=offers"},
                        {"tab=Ledger", "/lp?tab="}, {"tab=OFFERS", "/lp?tab="}};
  for (const Case& c : cases) {
    HttpResponse response = rescan(c.body);
    EXPECT_EQ(response.status, 303) << c.body;
    EXPECT_EQ(response.header("location").value_or(""), c.location) << c.body;
    // Lets the scan end, so the next case's post doesn't meet one still running.
    threads_.join();
  }
  EXPECT_EQ(rescan("").status, 422) << "none of the form's fields";
}

TEST_F(LpRoutesTest, TwoQuickRescansStartOneScan) {
  testing::write_pilots(home_, {lp_pilot(90000001, "Ava")});
  points(90000001, nlohmann::json::array());
  fake_.hold_answers();
  rescan("tab=buy");
  // The held answer keeps the first scan running, so the second post surely arrives in the middle
  // of it.
  ASSERT_TRUE(fake_.wait_for_in_flight(1));
  EXPECT_EQ(lock_lp_scan_state()->status, "Reading Ava's LP…");
  rescan("tab=buy");
  EXPECT_EQ(lock_lp_scan_state()->status, "Reading Ava's LP…");
  EXPECT_EQ(threads_.started(), 1u);
  fake_.release_answers();
  threads_.join();
  // Ava's points are an empty list, so the one scan ends without a balance.
  EXPECT_EQ(lock_lp_scan_state()->error, LP_NO_BALANCES);
}

}  // namespace
}  // namespace brelvix::app
