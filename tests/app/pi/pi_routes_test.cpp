// The PI settings actions through the dashboard's router, asked in-process with the session
// cookie: each changes the stored `pi` document, starts a rescan and comes back to /pi with a
// note.
#include "app/pi/pi_routes.hpp"

#include "app/market/joined_scan_threads.hpp"
#include "app/pi/pi_scan_state.hpp"
#include "app/server/route_table.hpp"
#include "app/server/session.hpp"
#include "core/app_db.hpp"
#include "core/settings.hpp"
#include "pi_fixture.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;

// Fails the build, not a test, when the signature of add_pi_routes no longer fits the router's
// feature list.
static_assert(std::is_convertible_v<decltype(&add_pi_routes), FeatureRoutes>);

// Every test starts from this document. Besides the list of systems it holds the single `system`
// key, which disappears as soon as a list of systems is saved.
const json STORED = {{"systems", {"Amarr"}}, {"system", "Old"},          {"min_sec", 0.3},
                     {"max_jumps", 9},       {"per_head", 350},           {"per_head_low", 300},
                     {"per_head_null", 250}, {"visit_days", 5},           {"tax_pct", 8},
                     {"planet_tax", {{"40000001", 5}, {"40000002", 6}, {"40000003", 7}}},
                     {"system_terms", {{"Amarr", {{"tax_pct", 3}}}, {"Tama", {{"per_head", 500}}}}}};

// Sends forms through the real router, guard included, and replaces only the thread that would run
// a scan. A test therefore sees the redirect, the stored document and whether a scan was started,
// and never waits for one.
class PiRoutesTest : public PiTest {
 protected:
  PiRoutesTest() {
    *lock_pi_scan_state() = {};
    // The page shell needs these sources to build the router; they answer with no pilots, no note
    // and no name.
    ShellSources sources{.pilots = []() -> PilotList { return std::vector<PilotSummary>{}; },
                         .update_note = [] { return std::string(); },
                         .support_name = [] { return std::optional<std::string>(); }};
    router_ = build_router({.pool = pool_, .shell = sources, .features = {add_pi_routes}});
    // Scans are parked, never run: a started scan is one more parked body.
    install_scan_thread_starter([this](std::function<void()> body) -> std::expected<void, std::string> {
      parked_.push_back(std::move(body));
      return {};
    });
    // Stored afresh for each test, so that none depends on what another saved.
    EXPECT_TRUE(core::pref_put("pi", STORED));
  }
  ~PiRoutesTest() override {
    // The starter captures this fixture, so it has to be gone before the members it writes to are
    // destroyed.
    install_scan_thread_starter(nullptr);
    *lock_pi_scan_state() = {};
  }

  // The redirect's target, after the rescan's start (the running flag is cleared again). An
  // empty type sends no content type.
  std::string post(std::string_view path, std::string body, std::string type = "application/x-www-form-urlencoded") {
    // Host, origin and port agree and the cookie carries the session, which is what the guard asks
    // of a POST.
    HttpRequest request = HttpRequest::from_target("POST", path);
    request.headers.emplace_back("host", "127.0.0.1:8770");
    request.headers.emplace_back("origin", "http://127.0.0.1:8770");
    request.headers.emplace_back("cookie", "brelvix_token=" + session_token());
    if (!type.empty()) request.headers.emplace_back("content-type", std::move(type));
    request.body = std::move(body);
    HttpResponse answer = router_.handle(std::move(request));
    status_ = answer.status;
    // Read before the list is cleared, so the flag speaks of this request alone.
    started_ = !parked_.empty();
    parked_.clear();
    // A parked body never runs and so never clears the flag itself. Left set, it would keep the
    // next post from starting a scan.
    lock_pi_scan_state()->running = false;
    return std::string(answer.header("location").value_or(""));
  }

  json stored() { return core::pref_get("pi"); }

  // Set before the router is built in the constructor's body, and equal to the port in the headers
  // that post() sends.
  testing::ScopedEnv port_{"BRELVIX_PORT", "8770"};
  // Declared before the router that is given it, so it is destroyed after the router.
  WorkerPool pool_{2};
  Router router_;
  std::vector<std::function<void()>> parked_;
  int status_ = 0;
  bool started_ = false;
};

// The note in readable form: "Nothing was saved: that form's fields didn't read." The bad=1 at the
// end marks it as a failure.
constexpr std::string_view REFUSED = "/pi?note=Nothing%20was%20saved%3A%20that%20form%27s%20fields%20didn%27t%20read.&bad=1";

TEST_F(PiRoutesTest, SettingsChangeOnlyTheFiguresThatRead) {
  EXPECT_EQ(post("/pi/settings", "tax_pct=12"), "/pi?note=Saved.%20Rescanning.");
  EXPECT_TRUE(started_);
  json want = STORED;
  want["tax_pct"] = 12;
  EXPECT_EQ(stored(), want) << "the systems the form didn't send stay";
  // A field sent empty differs from one not sent: here the list becomes empty, while the post
  // above left it alone.
  post("/pi/settings", "systems=");
  want["systems"] = json::array();
  want.erase("system");
  EXPECT_EQ(stored(), want) << "an emptied list is stored";

  // Names are trimmed and blank ones dropped, so three entries give two systems. Jumps below zero
  // are raised to 0, but a visit every 0 days is refused and the stored 5 stays.
  post("/pi/settings", "systems=%20Jita%20,%20,Perimeter%20&max_jumps=-4&visit_days=0");
  EXPECT_EQ(stored()["systems"], json({"Jita", "Perimeter"}));
  EXPECT_EQ(stored()["max_jumps"], 0);
  EXPECT_EQ(stored()["visit_days"], 5);

  struct Case {
    const char* body;
    const char* key;
    json want;
  };
  // The cases run in order on one document. 250 jumps are cut to 200, and the two that follow, a
  // fraction and a word, leave that 200 alone. In the same way -3 becomes -1.0, which a later nan
  // doesn't change. A tax of 1e999 is too large for a double and keeps the 12 saved at the start.
  const Case cases[] = {
      {"max_jumps=250", "max_jumps", 200},        {"max_jumps=7.5", "max_jumps", 200},
      {"max_jumps=many", "max_jumps", 200},       {"min_sec=-3", "min_sec", -1.0},
      {"per_head_low=", "per_head_low", 300},     {"per_head=0", "per_head", 350},
      {"per_head=-1", "per_head", 350},           {"per_head=inf", "per_head", 350},
      {"tax_pct=1e999", "tax_pct", 12},           {"min_sec=nan", "min_sec", -1.0},
      {"per_head_null=%20275%20", "per_head_null", 275.0},
  };
  for (const Case& c : cases) {
    post("/pi/settings", c.body);
    EXPECT_EQ(stored()[c.key], c.want) << c.body;
  }
  json before = stored();
  // In none of these bodies can a single field be used; in the last one the system's name ends in
  // a zero byte. The form is then refused as a whole and no scan starts.
  for (const char* body : {"", "max_jumps=many&tax_pct=inf", "systems=Jita%00"}) {
    EXPECT_EQ(post("/pi/settings", body), REFUSED) << body;
    EXPECT_FALSE(started_) << body;
    EXPECT_EQ(stored(), before) << body;
  }
}

TEST_F(PiRoutesTest, SystemsAreSetAddedAndRemovedWhateverTheirLetterCase) {
  EXPECT_EQ(post("/pi/systems", "system=%20&mode=add"), "/pi?note=Pick%20a%20system.&bad=1");
  EXPECT_FALSE(started_);
  EXPECT_EQ(stored(), STORED);

  // The stored spelling stays and no second entry is added, while the note repeats the name as the
  // form sent it.
  EXPECT_EQ(post("/pi/systems", "system=amarr&mode=add"),
            "/pi?note=Added%20amarr%20to%20your%20PI%20systems.%20Rescanning.");
  EXPECT_EQ(stored()["systems"], json({"Amarr"})) << "held already in other letter case";
  EXPECT_FALSE(stored().contains("system"));
  post("/pi/systems", "system=Tama&mode=add");
  EXPECT_EQ(post("/pi/systems", "system=AMARR&mode=remove"), "/pi?note=Removed%20AMARR.%20Rescanning.");
  EXPECT_EQ(stored()["systems"], json({"Tama"}));
  // A missing mode means "set", which replaces the whole list: Tama from the post above is gone.
  for (const char* body : {"system=Jita", "system=Jita&mode=set"}) {
    EXPECT_EQ(post("/pi/systems", body), "/pi?note=Planning%20in%20Jita.%20Rescanning.") << body;
    EXPECT_EQ(stored()["systems"], json({"Jita"})) << body;
  }
  // A mode the planner's buttons don't send is refused, not read as "set".
  EXPECT_EQ(post("/pi/systems", "system=Amarr&mode=ADD"), REFUSED);
  EXPECT_FALSE(started_);
  EXPECT_EQ(stored()["systems"], json({"Jita"}));
}

TEST_F(PiRoutesTest, TermsReplaceTheWholeTableAndOfficeTaxesOnlyTheirRows) {
  // Names, taxes and heads are matched by position, so blank fields still have to be sent. The
  // third row has a tax but no name and is ignored.
  EXPECT_EQ(post("/pi/terms", "ov_name=Amarr&ov_tax=&ov_head=&ov_name=Jita&ov_tax=4.5&ov_head=&ov_name=&ov_tax=9"),
            "/pi?note=Saved%20per-system%20terms.%20Rescanning.");
  EXPECT_EQ(stored()["system_terms"], json({{"Jita", {{"tax_pct", 4.5}}}})) << "Amarr cleared, Tama not listed";

  // Positions count here as well: 2.5 belongs to the first id and 1 to x. The third id has no
  // partner, which isn't the same as an emptied field.
  EXPECT_EQ(post("/pi/planet-tax", "pt_id=40000001&pt_tax=2.5&pt_id=x&pt_tax=1&pt_id=40000003"),
            "/pi?note=Saved%20office%20taxes.%20Rescanning.");
  EXPECT_EQ(stored()["planet_tax"], json({{"40000001", 2.5}, {"40000002", 6}, {"40000003", 7}}))
      << "three ids and two taxes: the third keeps its tax; x is no id";
  // Before this post the taxes are 2.5, 6 and 7. The word keeps 2.5, the empty field removes the
  // second, and -1 removes the third as well.
  post("/pi/planet-tax", "pt_id=40000001&pt_tax=abc&pt_id=40000002&pt_tax=&pt_id=40000003&pt_tax=-1");
  EXPECT_EQ(stored()["planet_tax"], json({{"40000001", 2.5}})) << "a tax that doesn't read stays; an emptied one goes";

  // Jita keeps its stored 4.5 and gains 120 a head. Tama's earlier 500 went with the first post of
  // this test, so its x has nothing to fall back on and only the tax is saved.
  post("/pi/terms", "ov_name=Jita&ov_tax=abc&ov_head=120&ov_name=Tama&ov_tax=2&ov_head=x");
  EXPECT_EQ(stored()["system_terms"], json({{"Jita", {{"tax_pct", 4.5}, {"per_head", 120}}}, {"Tama", {{"tax_pct", 2}}}}))
      << "a figure that doesn't read keeps the stored one of its system, when it has one";
}

TEST_F(PiRoutesTest, AFailedWriteSaysWhyAndStartsNothing) {
  {
    // The block closes this connection before the form is posted. The trigger stays in the
    // database and aborts each insert into the settings.
    auto db = core::open_app_db(core::app_db_path());
    ASSERT_TRUE(db);
    db->exec("CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
  }
  std::string location = post("/pi/settings", "tax_pct=12");
  EXPECT_TRUE(location.starts_with("/pi?note=")) << location;
  // The database's own message reaches the player in the note, percent-encoded for the address.
  EXPECT_NE(location.find("disk%20is%20full"), std::string::npos) << location;
  EXPECT_TRUE(location.ends_with("&bad=1"));
  EXPECT_FALSE(started_);
}

TEST_F(PiRoutesTest, RescanStartsAScanUnlessOneRunsAndFormsMustBeForms) {
  // Status 303 makes the browser fetch /pi with a GET, so reloading the page doesn't send the form
  // again. A started rescan needs no note, as the page shows its status.
  EXPECT_EQ(post("/pi/rescan", ""), "/pi");
  EXPECT_EQ(status_, 303);
  EXPECT_TRUE(started_);
  // Set by hand to stand for a scan in progress. The answer is the same redirect, and only the
  // empty list of parked bodies tells the two cases apart.
  lock_pi_scan_state()->running = true;
  EXPECT_EQ(post("/pi/rescan", ""), "/pi");
  EXPECT_FALSE(started_) << "a scan runs already";

  // The type is refused with 415 before the form is applied, so the stored document is still the
  // one from the start.
  post("/pi/settings", "tax_pct=12", "text/plain");
  EXPECT_EQ(status_, 415);
  EXPECT_EQ(stored(), STORED);
}

TEST_F(PiRoutesTest, RescanReadsNoBodySoAnyBodyAndTypeWill) {
  struct Case {
    const char* body;
    const char* type;
  };
  // The types run from none at all to JSON, and one body isn't valid form encoding. A route that
  // parsed its body would stumble over at least one of them.
  const Case cases[] = {
      {"", ""}, {"x", "text/plain"}, {R"({"tab":1})", "application/json"}, {"%zz&&==", "multipart/form-data"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(post("/pi/rescan", c.body, c.type), "/pi") << c.type;
    EXPECT_EQ(status_, 303) << c.type;
    EXPECT_TRUE(started_) << c.type;
  }
  // The guard still wants this dashboard's origin and its session.
  const std::string session = "brelvix_token=" + session_token();
  // Each request gets one thing right and the other wrong: the proper origin without a session,
  // then a valid session from a foreign origin. Either fault alone has to give 403.
  for (auto [origin, cookie] : {std::pair<std::string, std::string>{"http://127.0.0.1:8770", ""},
                                {"http://evil.example", session}}) {
    HttpRequest request = HttpRequest::from_target("POST", "/pi/rescan");
    request.headers.emplace_back("host", "127.0.0.1:8770");
    request.headers.emplace_back("origin", origin);
    request.headers.emplace_back("cookie", cookie);
    EXPECT_EQ(router_.handle(std::move(request)).status, 403) << origin;
  }
  // These requests bypass post(), which would have emptied the list, so an empty list proves that
  // neither of them started a scan.
  EXPECT_TRUE(parked_.empty());
}

}  // namespace
}  // namespace brelvix::app
