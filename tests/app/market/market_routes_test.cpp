// The Flip finder's actions through the dashboard's router, asked in-process with the session
// cookie; the other features' scans are recorded starters.
#include "app/market/market_routes.hpp"

#include "app/server/form_post.hpp"
#include "app/server/session.hpp"
#include "core/settings.hpp"
#include "market_fixture.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;

// A change to the signature of add_market_routes that no longer suits the router's feature list
// stops the build here.
static_assert(std::is_convertible_v<decltype(&add_market_routes), FeatureRoutes>);

// Requests go through post(), and started() then tells which scans they set off, in order.
class MarketRoutesTest : public MarketTest {
 protected:
  MarketRoutesTest() {
    // The market's own scan threads record "flip", while the starter handed to the router records
    // "flip starter". The lists expected below hold only "flip", so a route that used the starter
    // would be noticed.
    threads_.on_start([this] { record("flip"); });
    ShellSources shell{.pilots = []() -> PilotList { return std::vector<PilotSummary>{}; },
                       .update_note = [] { return std::string(); },
                       .support_name = [] { return std::optional<std::string>(); }};
    ScanStarters scans;
    scans.industry = [this] { record("industry"); };
    scans.pi = [this] { record("pi"); };
    scans.lp = [this] { record("lp"); };
    scans.flip = [this] { record("flip starter"); };
    scans.haul = [this] { record("haul"); };
    router_ = build_router({.pool = pool_, .shell = shell, .features = {add_market_routes}, .scans = scans});
  }

  // The body is sent as written, so tests can pass repeated fields and values that don't parse.
  HttpResponse post(std::string_view target, std::string body) {
    return router_.handle(signed_in_form_post(target, std::move(body)));
  }
  // Without the header this gives an empty string, so a missing redirect shows up as a failed
  // comparison.
  static std::string location(const HttpResponse& response) {
    return std::string(response.header("location").value_or(""));
  }
  // Takes the lock because scans may report from different threads.
  void record(std::string what) {
    std::lock_guard lock(mutex_);
    started_.push_back(std::move(what));
  }
  // Joins before locking: a scan thread waiting in record() for the mutex could never finish if it
  // were held here. The list is emptied as it is returned, so each call reports only what started
  // since the last one.
  std::vector<std::string> started() {
    threads_.join();
    std::lock_guard lock(mutex_);
    return std::exchange(started_, {});
  }

  // Members are set up before the constructor's body, so the port is in place when the router is
  // built. The pool comes before router_ and so outlives it.
  testing::ScopedEnv port_{"BRELVIX_PORT", "8770"};
  WorkerPool pool_{2};
  Router router_;
  std::mutex mutex_;
  std::vector<std::string> started_;
};

// A mark that is refused still answers 200, with ok false and the reason in the body. A missing
// type_id or order_id is refused just as a zero one is.
TEST_F(MarketRoutesTest, MarksAnswerWithTheirReply) {
  auto placed = post("/flips/placed", "type_id=0&price=5");
  EXPECT_EQ(placed.status, 200);
  EXPECT_EQ(placed.body, R"({"message":"That item has no type.","ok":false})");
  EXPECT_EQ(post("/flips/placed", "price=5&character=Ana&order_id=9").body,
            R"({"message":"That item has no type.","ok":false})");
  EXPECT_EQ(post("/flips/repriced", "type_id=34&price=5").body, R"({"message":"That order has no id.","ok":false})");
  EXPECT_EQ(post("/flips/placed", "type_id=34&price=5.25&character=Ana").body,
            R"({"message":"Marked ordered. It stays hidden until your orders update.","ok":true})");
  // The character is sent with the form but isn't part of a buy mark.
  EXPECT_EQ(core::pref_get("flips_placed"), json::parse(R"({"34":{"at":1787054400,"price":5.25,"type_id":34}})"));
  EXPECT_EQ(post("/flips/repriced", "type_id=35&price=6&character=Ana&order_id=77").body,
            R"({"message":"Marked re-priced. It stays quiet until the market data catches up.","ok":true})");
  EXPECT_TRUE(core::pref_get("orders_modified").contains("77"));
}

// Unlike a refused mark, a form whose fields can't be read is a 422: a repeated field, text for a
// number, or a price that isn't finite, such as 1e999, which is too large for a double.
TEST_F(MarketRoutesTest, AFormThatDoesntReadStoresNothing) {
  for (const char* body : {"type_id=1&type_id=2", "type_id=34&price=abc", "type_id=34&price=inf",
                           "type_id=34&price=nan", "type_id=34&price=1e999", "type_id=x"}) {
    EXPECT_EQ(post("/flips/placed", body).status, 422) << body;
    // The order id is added so that the bad field is the only thing wrong with the form.
    EXPECT_EQ(post("/flips/repriced", std::string(body) + "&order_id=5").status, 422) << body;
  }
  EXPECT_TRUE(core::pref_get("flips_placed").is_null());
  EXPECT_TRUE(core::pref_get("orders_modified").is_null());
}

// Haul starts the haul scan and the other tabs share the flip scan. Tab names are case-sensitive,
// and an unknown or blank one falls back to flips, so "Deals" redirects to tab=flips.
TEST_F(MarketRoutesTest, RescanStartsTheTabsScan) {
  struct Case { const char* body; const char* location; std::vector<std::string> scans; };
  const Case cases[] = {
      {"tab=haul", "/flips?tab=haul", {"haul"}},
      {"tab=Deals", "/flips?tab=flips", {"flip"}},
      {"tab=deals", "/flips?tab=deals", {"flip"}},
      {"tab=staples", "/flips?tab=staples", {"flip"}},
      {"tab=", "/flips?tab=flips", {"flip"}},
  };
  for (const Case& c : cases) {
    auto answer = post("/flips/rescan", c.body);
    EXPECT_EQ(answer.status, 303) << c.body;
    EXPECT_EQ(location(answer), c.location) << c.body;
    // Compares the whole list, so a haul rescan that also started a flip scan would fail.
    EXPECT_EQ(started(), c.scans) << c.body;
  }
  // A body without the form's tab, or with one no page sends, starts nothing.
  for (const char* body : {"tab=a&tab=b", "", "tab=%00"}) {
    EXPECT_EQ(post("/flips/rescan", body).status, 422) << body;
    EXPECT_EQ(started(), std::vector<std::string>()) << body;
  }
}

// Changing the hub stores it and starts four scans; "pi" is not among them.
TEST_F(MarketRoutesTest, ANewHubStartsTheFlipScanThenTheOthersInOrder) {
  auto changed = post("/flips/hub", "station_id=60008494&tab=deals");
  EXPECT_EQ(changed.status, 303);
  EXPECT_EQ(location(changed), "/flips?tab=deals");
  EXPECT_EQ(core::pref_get("market_hub"), json::parse(R"({"station_id":60008494})"));
  // started() joins the scan threads, so the flip scan has finished its requests by the time they
  // are counted on the next line.
  EXPECT_EQ(started(), (std::vector<std::string>{"flip", "lp", "industry", "haul"}));
  EXPECT_EQ(fake_.count("GET", "/markets/10000043/orders"), 1u) << "the scan reads Amarr's region";

  EXPECT_EQ(location(post("/flips/hub", "station_id=60008494&tab=deals")), "/flips?tab=deals");
  EXPECT_TRUE(started().empty()) << "the same hub again starts nothing";
  // Station 1 isn't one of the hubs. The answer is the usual redirect, but the stored hub stays
  // and no scan starts.
  EXPECT_EQ(location(post("/flips/hub", "station_id=1&tab=deals")), "/flips?tab=deals");
  EXPECT_TRUE(started().empty());
  EXPECT_EQ(core::pref_get("market_hub"), json::parse(R"({"station_id":60008494})"));
  EXPECT_EQ(post("/flips/hub", "tab=deals").status, 422) << "the station is required";
}

}  // namespace
}  // namespace brelvix::app
