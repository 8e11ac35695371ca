// The staples actions through the dashboard's router, asked in-process with the session
// cookie: adding by name, number or suggestion, removing, the item-name search, and quick
// changes that all stay.
#include "app/market/staples_actions.hpp"

#include <thread>

#include "app/market/staples_routes.hpp"
#include "app/server/session.hpp"
#include "core/esi/universe_lookup.hpp"
#include "core/settings.hpp"
#include "own_orders_fixture.hpp"

#include <SQLiteCpp/Database.h>

namespace brelvix::app {
namespace {

using nlohmann::json;

// Drives the staples add and remove actions and the item-name search through a router built in the
// test, and checks both the answer and the `staples` preference it leaves behind. A request goes
// through `ask`, which dresses it as one from the dashboard's own page; `location` and
// `staple_names` then turn the redirect and the stored object into text that can be compared. The
// thread test and the type id test call their functions directly instead. Steps within a test
// build on the staples stored before them, so their order matters.
class StaplesActionsTest : public OwnOrdersTest {
 protected:
  StaplesActionsTest() {
    ShellSources shell{.pilots = []() -> PilotList { return std::vector<PilotSummary>{}; },
                       .update_note = [] { return std::string(); },
                       .support_name = [] { return std::optional<std::string>(); }};
    router_ = build_router({.pool = pool_, .shell = shell, .features = {add_staples_routes}, .scans = {}});
  }
  // Host and origin name the port that `port_` puts in the environment, so they must change
  // together. A POST body has to arrive already percent-encoded: a bare `+` in a form means a
  // space, which is why the cases write `%2B35` for `+35`.
  HttpResponse ask(std::string_view method, std::string_view target, std::string body = "") {
    HttpRequest request = HttpRequest::from_target(std::string(method), target);
    request.headers.emplace_back("host", "127.0.0.1:8770");
    request.headers.emplace_back("origin", "http://127.0.0.1:8770");
    request.headers.emplace_back("cookie", "brelvix_token=" + session_token());
    if (method == "POST") request.headers.emplace_back("content-type", "application/x-www-form-urlencoded");
    request.body = std::move(body);
    return router_.handle(std::move(request));
  }
  static std::string location(const HttpResponse& response) {
    return std::string(response.header("location").value_or(""));
  }
  // Keys come in text order, not by number, so 424242 stands before 587 in the expected strings.
  static std::string staple_names() {
    std::string names;
    for (const auto& [type_id, name] : json_items(core::pref_get("staples"))) names += type_id + "=" + name + ";";
    return names;
  }
  // Copies the pairs out, so the loop in `staple_names` doesn't depend on the temporary that
  // `pref_get` returns. A preference that is no object gives an empty list, and an entry without a
  // name shows as "?". Entries must be objects themselves, because `value` throws on anything
  // else.
  static std::vector<std::pair<std::string, std::string>> json_items(const json& staples) {
    std::vector<std::pair<std::string, std::string>> items;
    if (!staples.is_object()) return items;
    for (const auto& [key, value] : staples.items()) items.emplace_back(key, value.value("name", "?"));
    return items;
  }
  // BEFORE INSERT also fires for an upsert of a key that exists, so replacing the stored staples
  // fails as well as storing the first ones. The tests look for the trigger's message in the
  // answers.
  void refuse_writes() {
    app_sql("CREATE TRIGGER no_writes BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'read only'); END");
  }

  // Set by a member initializer, so the port is in place before the constructor's body builds the
  // router.
  testing::ScopedEnv port_{"BRELVIX_PORT", "8770"};
  // Declared before `router_`, so it is built first and destroyed last.
  WorkerPool pool_{4};
  Router router_;
};

// The cases share one store and run in order, so `stored` includes what the earlier cases added.
struct AddCase {
  const char* body;
  const char* location;  // after "/flips?tab=staples"
  const char* stored;  // the staples afterwards, "type=name;" in key order
};

// A `type_id` above zero wins over `item`, while `type_id=0` falls back to the typed name. A typed
// number takes its name from the universe, or stands as its own name when the universe lacks it,
// as 424242 does. Case and outer spaces don't matter, and a blank `name` counts as none.
TEST_F(StaplesActionsTest, AddingFindsTheTypeAndNameAndSaysSo) {
  // Each case ending in `&bad=1` repeats the `stored` of the case before it, which shows that a
  // refused item changes nothing.
  const AddCase kCases[] = {
      {"item=34", "&note=Tritanium%20added%20to%20your%20staples.", "34=Tritanium;"},
      {"item=%2B35", "&note=Pyerite%20added%20to%20your%20staples.", "34=Tritanium;35=Pyerite;"},
      {"item=424242", "&note=424242%20added%20to%20your%20staples.", "34=Tritanium;35=Pyerite;424242=424242;"},
      {"item=%20%20", "&note=Type%20an%20item%20name.&bad=1", "34=Tritanium;35=Pyerite;424242=424242;"},
      {"item=", "&note=Type%20an%20item%20name.&bad=1", "34=Tritanium;35=Pyerite;424242=424242;"},
      {"item=0", "&note=Type%20an%20item%20name.&bad=1", "34=Tritanium;35=Pyerite;424242=424242;"},
      {"item=-5", "&note=Type%20an%20item%20name.&bad=1", "34=Tritanium;35=Pyerite;424242=424242;"},
      {"item=%20tRITANIUm%20&name=%20%20", "&note=Tritanium%20added%20to%20your%20staples.",
       "34=Tritanium;35=Pyerite;424242=424242;"},
      {"type_id=587&name=Rifter&item=x", "&note=Rifter%20added%20to%20your%20staples.",
       "34=Tritanium;35=Pyerite;424242=424242;587=Rifter;"},
      {"type_id=0&item=Mexallon", "&note=Mexallon%20added%20to%20your%20staples.",
       "34=Tritanium;35=Pyerite;36=Mexallon;424242=424242;587=Rifter;"},
      {"item=Foo", "&note=No%20market%20item%20called%20%22Foo%22.%20Pick%20one%20from%20the%20list%20as%20you%20type.&bad=1",
       "34=Tritanium;35=Pyerite;36=Mexallon;424242=424242;587=Rifter;"},
      {"type_id=34&name=Trit", "&note=Trit%20added%20to%20your%20staples.",
       "34=Trit;35=Pyerite;36=Mexallon;424242=424242;587=Rifter;"},
  };
  for (const AddCase& c : kCases) {
    // Twelve cases move the clock twelve seconds, and the last one adds 34 again, hence the `+ 12`
    // after the loop. A case added or dropped changes that number.
    clock_.advance(std::chrono::seconds(1));
    HttpResponse answer = ask("POST", "/staples/add", c.body);
    // A refusal is a redirect too, with its reason in the note, so the status alone doesn't tell
    // the two apart.
    EXPECT_EQ(answer.status, 303) << c.body;
    EXPECT_EQ(location(answer), std::string("/flips?tab=staples") + c.location) << c.body;
    EXPECT_EQ(staple_names(), c.stored) << c.body;
  }
  // Adding again replaced the name and the time.
  EXPECT_EQ(core::pref_get("staples")["34"]["added"], static_cast<double>(TEST_NOW.count() + 12));
}

TEST_F(StaplesActionsTest, WithoutTheUniverseATypedNumberIsItsOwnName) {
  // Without the file no name can be looked up: a number can still be added, but a typed name
  // matches nothing.
  std::filesystem::remove(core::universe_db_path());
  EXPECT_EQ(location(ask("POST", "/staples/add", "item=34")),
            "/flips?tab=staples&note=34%20added%20to%20your%20staples.");
  EXPECT_EQ(location(ask("POST", "/staples/add", "item=Tritanium")),
            "/flips?tab=staples&note=No%20market%20item%20called%20%22Tritanium%22.%20Pick%20one%20from%20the%20list"
            "%20as%20you%20type.&bad=1");
}

TEST_F(StaplesActionsTest, RemovingAnswersAPlainRedirectOrTheStoresError) {
  ASSERT_EQ(ask("POST", "/staples/add", "item=34").status, 303);
  ASSERT_EQ(ask("POST", "/staples/add", "item=35").status, 303);
  HttpResponse removed = ask("POST", "/staples/remove", "type_id=34");
  EXPECT_EQ(removed.status, 303);
  EXPECT_EQ(location(removed), "/flips?tab=staples");
  EXPECT_EQ(staple_names(), "35=Pyerite;");
  EXPECT_EQ(location(ask("POST", "/staples/remove", "type_id=587")), "/flips?tab=staples") << "not a staple";
  EXPECT_EQ(staple_names(), "35=Pyerite;");
  // The field must hold one whole number, given once. Both actions stop at 422, and the check
  // after the loop shows that neither wrote.
  for (const char* body : {"type_id=abc", "type_id=1&type_id=2", "type_id=1.5"}) {
    EXPECT_EQ(ask("POST", "/staples/remove", body).status, 422) << body;
    EXPECT_EQ(ask("POST", "/staples/add", body).status, 422) << body;
  }
  EXPECT_EQ(staple_names(), "35=Pyerite;");

  // Has to follow the adds above, which need a store that accepts writes.
  refuse_writes();
  HttpResponse refused = ask("POST", "/staples/remove", "type_id=35");
  EXPECT_EQ(refused.status, 400);
  EXPECT_TRUE(contains(refused.body, "read only")) << refused.body;
  // A failed add goes back to the tab with the store's error in the note, where a failed remove
  // answers 400 with the error in its body.
  HttpResponse not_added = ask("POST", "/staples/add", "item=36");
  EXPECT_TRUE(contains(location(not_added), "read%20only")) << location(not_added);
  EXPECT_TRUE(location(not_added).ends_with("&bad=1"));
  EXPECT_EQ(staple_names(), "35=Pyerite;");
}

// "+34" and "034" both read as 34, so one `type_id` removes the two. " 36" doesn't read as a
// number because of its space, and goes only by its exact `key`.
TEST_F(StaplesActionsTest, RemovingTakesEveryKeyOfTheTypeOrTheOneKeyThatIsNoNumber) {
  const json stored = json::parse(R"({"+34": {"name": "Tritanium"}, "034": {"name": "Tritanium"},
                                      "35": {"name": "Pyerite"}, "abc": {"name": "Old note"}, " 36": {},
                                      "x\u0001": {}})");
  ASSERT_TRUE(core::pref_put("staples", stored));
  EXPECT_EQ(location(ask("POST", "/staples/remove", "type_id=34")), "/flips?tab=staples");
  EXPECT_EQ(staple_names(), " 36=?;35=Pyerite;abc=Old note;x\x01=?;");
  EXPECT_EQ(location(ask("POST", "/staples/remove", "key=abc")), "/flips?tab=staples");
  EXPECT_EQ(location(ask("POST", "/staples/remove", "key=%2036")), "/flips?tab=staples");
  EXPECT_EQ(location(ask("POST", "/staples/remove", "key=x%01")), "/flips?tab=staples") << "a hand-edited control byte";
  EXPECT_EQ(location(ask("POST", "/staples/remove", "key=gone")), "/flips?tab=staples") << "not a staple";
  EXPECT_EQ(staple_names(), "35=Pyerite;");
}

// The four ranges don't overlap, so 40 adds make 40 keys. One add overwriting another's change
// would leave fewer.
TEST_F(StaplesActionsTest, QuickAddsFromManyThreadsAllStay) {
  std::vector<std::thread> threads;
  for (int64_t first : {1000, 2000, 3000, 4000}) {
    threads.emplace_back([first] {
      for (int64_t type_id = first; type_id < first + 10; ++type_id) {
        EXPECT_TRUE(handle_staples_add({type_id, "", "Item", ""})) << type_id;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(core::pref_get("staples").size(), 40u);
}

// A sign is accepted, but an exponent or a leading space is not.
TEST_F(StaplesActionsTest, StapleTypeIdsAreTheWholeNumberKeys) {
  EXPECT_EQ(collect_staple_type_ids(json::parse(R"({"34":1,"+35":1,"-1":1,"1e3":1,"abc":1," 7":1})")),
            (std::set<int64_t>{-1, 34, 35}));
  EXPECT_TRUE(collect_staple_type_ids(json::parse("[34]")).empty());
}

// A single letter, counted after trimming, gives an empty list and not an error.
TEST_F(StaplesActionsTest, TheTypeSearchAnswersAtMostFifteenNames) {
  for (const char* target : {"/market/types?q=a", "/market/types", "/market/types?q=%20t%20"}) {
    HttpResponse answer = ask("GET", target);
    EXPECT_EQ(answer.status, 200) << target;
    EXPECT_EQ(answer.header("content-type"), "application/json") << target;
    EXPECT_EQ(answer.body, R"({"types":[]})") << target;
  }
  EXPECT_EQ(ask("GET", "/market/types?q=tri").body, R"({"types":[{"id":34,"name":"Tritanium"}]})");
  {
    // The braces close this connection before the next request reads the same database.
    SQLite::Database universe(core::universe_db_path().string(), SQLite::OPEN_READWRITE);
    // Twenty matches exceed the limit, so the size below shows the cut.
    for (int i = 1; i <= 20; ++i) {
      universe.exec(fmt::format("INSERT INTO market_types (id, name, group_id) VALUES ({}, 'Crate {}', 1)", 900 + i, i));
    }
  }
  json many = json::parse(ask("GET", "/market/types?q=%20crate").body)["types"];
  EXPECT_EQ(many.size(), MARKET_TYPES_LIMIT);
  EXPECT_TRUE(many[0].contains("id"));
  EXPECT_TRUE(many[0]["name"].is_string());
}

}  // namespace
}  // namespace brelvix::app
