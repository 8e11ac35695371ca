// Every POST action of the dashboard, taken from its router, on the seeded home with stored
// settings: a request without any of its form's fields, or with only values that don't read,
// changes no row of the app database and no file of the home, and its answer says it failed.
// A HEAD of a page that remembers its filters stores nothing either.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <nlohmann/json.hpp>

#include "app/dashboard/dashboard_features.hpp"
#include "app/jobs/worker_pool.hpp"
#include "app/market/joined_scan_threads.hpp"
#include "app/server/route_table.hpp"
#include "app/server/form_post.hpp"
#include "app/server/session.hpp"
#include "core/app_db.hpp"
#include "core/config.hpp"
#include "core/settings.hpp"
#include "support/loopback_home.hpp"
#include "support/scoped_env.hpp"
#include "support/seeded_home.hpp"
#include "support/signed_in_home.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;

// Sends bad requests through a router built from the dashboard's own features, over a home with
// pilots, settings and a fake service. A table pairs each POST route with a body of unreadable
// values; the first test walks the router's routes, posts three bodies to each route that reads
// one, and compares a snapshot of the database and files with the one taken at the start. Scan
// starters are replaced by a counter, so a scan that a bad request sets off shows as a number. The
// second test visits pages with HEAD and then GET to tell reading from remembering.
constexpr std::string_view FORM = "application/x-www-form-urlencoded";
constexpr std::string_view JSON_BODY = "application/json";

// For each POST route, a body whose every field the page's form sends holds a value that field
// can't read; none for an action that reads no body (its button posts nothing).
struct ActionCase {
  // Looked up by the route's pattern, so it must be spelled exactly as the router registers it.
  std::string_view path;
  const char* unreadable;
  // Sets the content type of the post and also which pair of general bodies, form or JSON, goes
  // out before the unreadable one.
  std::string_view type = FORM;
};

// The values fail in different ways: %01 is a control character, x is no number, 1e999 is too
// large for a double, inf and nan can parse as doubles without being finite, and "maybe" is none
// of a field's choices. A new POST route needs an entry here, with nullptr if it reads no body,
// and each path may appear just once, because the test compares the length of this table with the
// number of routes.
constexpr ActionCase ACTIONS[] = {
    {"/launch", nullptr},
    {"/launch/account", "account=%01"},
    {"/launch/all", nullptr},
    {"/fleet/invite", nullptr},
    {"/bookmarks/go", "location_id=x&mode=%01&who=x"},
    {"/bookmarks/add", "name=%01&location_id=x&system_id=x"},
    {"/bookmarks/delete", "location_id=x"},
    {"/routes/fly-as", "who=x"},
    {"/finances/sync", nullptr},
    {"/mining/sync", nullptr},
    {"/login", "account=%00"},
    {"/access/setup", "client_id=%00&contact=%01&callback=javascript:alert(1)//"},
    {"/access/shared", "contact=%00"},
    {"/access/pilot", "id=x&action=%01&role=%01"},
    {"/access/sde", nullptr},
    {"/support/donate", nullptr},
    {"/orders/open", "type_id=x&character=%01&price=%01"},
    {"/industry/rescan", "tab=%01"},
    {"/industry/plan", "action=maybe&index=-1&type_id=x&runs=x&builder=%01"},
    {"/industry/target", "type_id=x&qty=x"},
    {"/industry/settings",
     "home=%01&buy_hub=x&per_jump=inf&load_m3=x&collateral_cap=nan&own_per_m3=1e999&share_pct=x&facility=maybe&"
     "me_rig=t9&te_rig=%01&structure_tax_pct=x"},
    {"/industry/slots", "bp_max_m=x&min_daily=inf&min_margin_pct=nan&ore_pct=x&away_hours=1e999&pilot=%01"},
    {"/industry/make", "min_margin_pct=x&min_daily=1e999&shown=nan"},
    {"/industry/kinds", "tab=%01&all=%01"},
    {"/update/check", nullptr},
    {"/update/install", nullptr},
    {"/update/checking", "on=maybe"},
    {"/lp/rescan", "tab=%01"},
    {"/pi/rescan", nullptr},
    {"/pi/settings",
     "systems=%01&min_sec=x&max_jumps=x&per_head=x&per_head_low=inf&per_head_null=nan&visit_days=x&tax_pct=1e999"},
    {"/pi/systems", "system=%01&mode=maybe"},
    {"/pi/terms", "ov_name=%01&ov_tax=x&ov_head=x"},
    {"/pi/planet-tax", "pt_id=x&pt_tax=x"},
    {"/copy", "text=%01"},
    {"/flips/placed", "type_id=x&price=1e999&character=%01&order_id=x"},
    {"/flips/repriced", "type_id=x&price=1e999&character=%01&order_id=x"},
    {"/flips/rescan", "tab=%01"},
    {"/flips/hub", "station_id=x&tab=%01"},
    {"/previews/focus", "name=%01"},
    {"/previews/settings",
     "next_key=%01&prev_key=%01&width=x&layout=maybe&strip_dir=maybe&active_client=maybe&active_colour=maybe"},
    {"/previews/show", "key=%01&show=maybe"},
    {"/previews/order", "names=%01"},
    {"/previews/arrange", "monitor=-1"},
    {"/previews/reset", nullptr},
    {"/staples/add", "type_id=x&item=%01&name=%01"},
    {"/staples/remove", "type_id=x"},
    {"/plex/vault", "vault%3AHauler=lots&vault%3AMain%20%26%20Co=1e999"},
    {"/missions/mark", "title=%01&mark=maybe&note=%01&tab=%01"},
    {"/ticket/action", "action=%01"},
    {"/hotkey", R"({"command":1})", JSON_BODY},
    {"/map/sigs", "system=x&text=%01&action=maybe&sig_id=%01&code=%01"},
    {"/map/link", "a=x&b=x&action=%01&system=x&sig_id=%01"},
    {"/map/chain", "root=x&system=x&action=maybe"},
    {"/map/import", "text=%01"},
    {"/map/dscan", "system=x&text=%01"},
    {"/fittings/calc", "eft=%01&pilot=%01&activity=%01&max_each=x&budget=x"},
    {"/gankers/settings", "center=%01&jumps=x&days=x&min_group=-1&alert_jumps=x&alert_hours=x"},
    {"/gankers/apply", nullptr},
    {"/gankers/never", "id=x&on=maybe"},
};

// Every row of every table of the app database, and every file under the test's folders but
// the database's own (its rows stand for it) and SQLite's shared-memory indexes, which readers
// write.
using Snapshot = std::map<std::string, std::string>;

// Keys start with "table " or "file ", so a table and a file can't overwrite each other's entry.
// The database is opened read-only, so that taking a snapshot doesn't alter what it measures.
Snapshot snapshot(const std::filesystem::path& root) {
  Snapshot shot;
  SQLite::Database db(core::app_db_path().string(), SQLite::OPEN_READONLY);
  SQLite::Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
  while (tables.executeStep()) {
    std::string table = tables.getColumn(0).getString();
    SQLite::Statement rows(db, "SELECT * FROM \"" + table + "\"");
    // Creates the entry before any row is read, so an empty table is recorded too and adding or
    // dropping one counts as a change.
    std::string& text = shot["table " + table];
    while (rows.executeStep()) {
      for (int column = 0; column < rows.getColumnCount(); ++column) text += rows.getColumn(column).getString() + "|";
      text += "\n";
    }
  }
  std::string database = core::app_db_path().string();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    std::string path = entry.path().string();
    // The prefix test also skips files whose names continue the database's path, such as its -wal
    // file.
    if (!entry.is_regular_file() || path.starts_with(database) || path.ends_with("-shm")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    shot["file " + path] = bytes.str();
  }
  return shot;
}

// Goes through the names of both snapshots, so an entry that was added or removed is reported as
// well as one whose content changed. The result is sorted by name and empty when nothing differs.
std::vector<std::string> differences(const Snapshot& before, const Snapshot& after) {
  std::set<std::string> names;
  for (const Snapshot* shot : {&before, &after}) {
    for (const auto& [name, content] : *shot) names.insert(name);
  }
  std::vector<std::string> changed;
  for (const std::string& name : names) {
    auto was = before.find(name);
    auto is = after.find(name);
    // The two end checks come first, because the contents can be compared only when both snapshots
    // have the entry.
    if (was == before.end() || is == after.end() || was->second != is->second) changed.push_back(name);
  }
  return changed;
}

// A failure of the action: a refused request, a redirect with the bad flag, or a reply that is
// not ok. The guard's 403 and 415 never reach the action, so they would hide what it does.
bool answered_a_failure(const HttpResponse& answer) {
  if (answer.status >= 400) return answer.status != 403 && answer.status != 415;
  // The flag has to be the last parameter of the address. A redirect without a location reads as
  // an empty string and so does not count as a failure.
  if (answer.status == 303) return answer.header("location").value_or("").ends_with("&bad=1");
  // With exceptions off, a body that isn't JSON gives a discarded value, which is no object: an
  // HTML page with status 200 counts as a success. A JSON object without "ok" does too, because
  // the default is true.
  json reply = json::parse(answer.body, nullptr, false);
  return answer.status == 200 && reply.is_object() && reply.value("ok", true) == false;
}

class PostActions : public ::testing::Test {
 protected:
  // The members are initialised before this body runs, so the port, the client id and the home are
  // in place when the configuration is reloaded. Pilots and settings are stored next, and the
  // router is built last.
  PostActions() {
    core::config_reload();
    EXPECT_TRUE(testing::seed_signed_in_home(testing::seeded_home_pilots()));
    testing::answer_for_seeded_home(loopback_.fake);
    // Gives the actions something to lose: a bad request that cleared a setting or put back a
    // default would show in the snapshot. Some entries match the table's bodies:
    // vault%3AMain%20%26%20Co decodes to the field "vault:Main & Co", whose stored amount is 7.
    const std::pair<const char*, json> stored[] = {
        {"plex_vault", {{"Hauler", 5}, {"Main & Co", 7}}},
        {"industry", {{"home", 60003760}, {"per_jump", 2500000.0}, {"facility", "raitaru"}}},
        {"industry_make", {{"min_margin_pct", 12.0}, {"min_daily", 4.0}, {"shown", 50.0}}},
        {"industry_slots", {{"bp_max", 9e7}, {"skip", {"Bo"}}}},
        {"industry_hidden_kinds", {"Ships"}},
        {"industry_targets", {{"34", 20}}},
        {"pi", {{"systems", {"Jita"}}, {"min_sec", 0.5}, {"planet_tax", {{"40000001", 4.0}}}}},
        {"previews", {{"next_key", "Ctrl+Alt+F6"}, {"width", 320}, {"layout", "free"}}},
        {"updates", {{"check", true}}},
        {"gank_watch", {{"enabled", true}, {"center", "Jita"}, {"jumps", 2}}},
        {"fitting_last", {{"eft", "[Rifter, Mine]"}, {"pilot", "all5"}, {"activity", "pvp"}}},
        {"mission_marks", {{"The Blockade", {{"mark", "fav"}, {"note", "easy"}, {"at", "2026-01-02"}}}}},
        {"routes_fly_as", testing::seeded::AVA},
    };
    for (const auto& [key, value] : stored) EXPECT_TRUE(core::pref_put(key, value)) << key;
    DashboardFeatures features = dashboard_features();
    ServerServices services{.pool = pool_, .shell = features.shell};
    services.screens = features.screens;
    services.pilot_tabs = features.pilot_tabs;
    services.features = features.routes;
    // No real scan can start through these five, so a rescan route that accepted a bad body would
    // only raise the counter.
    for (std::function<void()>* start : {&services.scans.industry, &services.scans.pi, &services.scans.lp,
                                         &services.scans.flip, &services.scans.haul}) {
      *start = [this] { ++scans_started_; };
    }
    router_ = build_router(std::move(services));
  }

  HttpResponse post(std::string_view target, std::string body, std::string_view type) {
    return router_.handle(signed_in_form_post(target, std::move(body), type));
  }
  // Sets the headers by hand for a request without a form. The host carries the same port as
  // BRELVIX_PORT below.
  HttpResponse page(std::string_view method, std::string_view target) {
    HttpRequest request = HttpRequest::from_target(std::string(method), target);
    request.headers = {{"host", "127.0.0.1:8770"}, {"cookie", "brelvix_token=" + session_token()}};
    return router_.handle(std::move(request));
  }

  testing::ScopedEnv port_{"BRELVIX_PORT", "8770"};
  testing::ScopedEnv client_id_{"EVE_CLIENT_ID", "fixture-client"};
  testing::LoopbackHome loopback_;
  // Declared before the router, whose services are built with it, and therefore destroyed after
  // it.
  WorkerPool pool_{2};
  Router router_;
  std::atomic<int> scans_started_{0};
  JoinedScanThreads threads_;
};

TEST_F(PostActions, ARequestWithoutTheFormsFieldsOrWithOnlyUnreadableValuesChangesNothingAndFails) {
  std::map<std::string_view, const ActionCase*> cases;
  for (const ActionCase& action : ACTIONS) cases[action.path] = &action;
  const std::filesystem::path root = loopback_.home.root();
  // Taken once, after the fixture has stored everything. Later snapshots are compared with this
  // one, so a change made by one request is reported again for the requests after it; the first
  // report names the cause.
  Snapshot before = snapshot(root);
  size_t posts = 0;
  for (const Router::Route& route : router_.routes()) {
    if (route.method != "POST") continue;
    // Counted before the lookup and before the skip, so that routes reading no body are part of
    // the total checked at the end.
    ++posts;
    auto found = cases.find(route.pattern);
    ASSERT_NE(found, cases.end()) << route.pattern << " needs its case here";
    if (!found->second->unreadable) continue;
    const ActionCase& action = *found->second;
    // Three steps for each route: no fields at all, a general body shared by routes of the same
    // type, and the route's own unreadable values. For /staples/remove these are the empty body,
    // the slots, kind and amount line, and type_id=x.
    const std::vector<std::string> bodies =
        action.type == FORM ? std::vector<std::string>{"", "slots=-1&kind=%00&amount=1e999", action.unreadable}
                            : std::vector<std::string>{"{}", R"({"slots":-1,"kind":"\u0000"})", action.unreadable};
    for (const std::string& body : bodies) {
      HttpResponse answer = post(route.pattern, body, action.type);
      EXPECT_TRUE(answered_a_failure(answer))
          << route.pattern << " " << body << ": " << answer.status << " "
          << answer.header("location").value_or(answer.body);
      EXPECT_EQ(differences(before, snapshot(root)), std::vector<std::string>()) << route.pattern << " " << body;
    }
  }
  // The loop shows that each POST route has a case; equal totals show the reverse. If a route were
  // removed and its case left behind, posts would be one less than the table's length.
  EXPECT_EQ(posts, std::size(ACTIONS)) << "every case is a route of the dashboard";
  EXPECT_EQ(scans_started_.load(), 0);
}

// The order matters: HEAD goes first and must leave the setting as it was, then GET on the same
// address must change it. Without the GET, an address that never stores anything would pass the
// HEAD check and prove nothing.
TEST_F(PostActions, AHeadOfAPageThatRemembersItsFiltersStoresNothing) {
  struct Visit {
    const char* target;
    const char* key;
  };
  // The settings listed in the fixture hold none of these keys, so the filters in each address are
  // new to the home.
  const Visit visits[] = {{"/missions?tab=level4&jumps=3", "level4_jumps"},
                          {"/fittings?tab=mining&kind=ice", "fitting_mining"},
                          {"/fittings?tab=lab&hull=587", "fitting_lab"}};
  for (const Visit& visit : visits) {
    json stored = core::pref_get(visit.key);
    HttpResponse head = page("HEAD", visit.target);
    EXPECT_EQ(head.status, 200) << visit.target;
    EXPECT_TRUE(head.body.empty()) << visit.target;
    EXPECT_EQ(core::pref_get(visit.key), stored) << visit.target;
    EXPECT_EQ(page("GET", visit.target).status, 200) << visit.target;
    EXPECT_NE(core::pref_get(visit.key), stored) << visit.target << ": a GET remembers";
  }
}

}  // namespace
}  // namespace brelvix::app
