// Who lives here: zKillboard's list kept an hour and its refusals shown, the killmails from ESI
// newest first within the time a render may take, and the groups' table.
#include "app/chain/who_lives_here.hpp"

#include <fmt/format.h>

#include "app/live/universe_fixture.hpp"
#include "core/sde/universe_db.hpp"
#include "map_page_fixture.hpp"

namespace brelvix::app::testing {
namespace {

using brelvix::testing::FakeResponse;
using brelvix::testing::json_answer;

// One fake service answers both zKillboard's list and ESI's killmails, told apart by path, and the
// tests count its requests to see what was kept and what was asked again. A test fills list_
// through kill or listed, publishes it with answer_list and draws C3 with box. answer_list sends
// the list as it stands at that moment, so it comes after the last kill. Time moves only by the
// fixture's advance, which makes the waits and ages exact.
constexpr const char* LIST_PATH = "/systemID/31000880/";
constexpr int64_t ASTRAHUS = 35832;

// Pads the id with zeros to 40 hex digits, so each id gets its own well-formed hash: 7 becomes 39
// zeros and a 7.
std::string hash_of(int64_t id) { return fmt::format("{:040x}", id); }

class WhoLivesHereTest : public MapPageTest {
 protected:
  // The types are written before any render, so a lost ship can be told from a lost structure: the
  // Astrahus and the control tower count as structures, the Rifter doesn't.
  WhoLivesHereTest() {
    write_universe(core::universe_db_path(), 1, [](SQLite::Database& db) {
      db.exec("INSERT INTO type_info VALUES (35832, 'Astrahus', 1657, 'Citadel', 65, 'Structure', 1, 1, 8000, 1),"
              "(12235, 'Amarr Control Tower', 365, 'Control Tower', 23, 'Starbase', 1, 1, 8000, 1),"
              "(587, 'Rifter', 25, 'Frigate', 6, 'Ship', 1, 1, 27289, 1)");
    });
  }

  std::string box() {
    std::string out;
    render_who_lives_here(out, C3, map_.get());
    return out;
  }
  // Adds the list entry alone; a test that wants its own killmail answer registers it separately.
  void listed(int64_t id) { list_.push_back({{"killmail_id", id}, {"zkb", {{"hash", hash_of(id)}, {"totalValue", 1e6}}}}); }
  // A kill `days` ago: the corporation killed the victim's corporation's ship.
  void kill(int64_t id, double days, int64_t killer, int64_t victim, int64_t ship = 587) {
    listed(id);
    // The age is counted from the clock at this call, so a later advance makes the kill older.
    std::string time = base::format_utc_datetime(now() - days * 86400);
    fake_.on("GET", fmt::format("/killmails/{}/{}", id, hash_of(id)),
             json_answer(fmt::format(R"({{"killmail_id":{},"killmail_time":"{}","solar_system_id":31000880,
               "attackers":[{{"corporation_id":{}}}],"victim":{{"corporation_id":{},"ship_type_id":{}}}}})",
                                     id, time, killer, victim, ship)));
  }
  void answer_list() { fake_.on("GET", LIST_PATH, json_answer(list_.dump())); }
  // Counts by path prefix, across ids and hashes; requests for the list don't match.
  size_t killmail_requests() {
    size_t count = 0;
    for (const auto& request : fake_.requests()) count += request.path.starts_with("/killmails/") ? 1 : 0;
    return count;
  }

  nlohmann::json list_ = nlohmann::json::array();
};

// Three ways to draw nothing: a k-space system, no map, and an id the map doesn't know. None may
// cost a request.
TEST_F(WhoLivesHereTest, OnlyForWormholeClassSystems) {
  std::string out;
  render_who_lives_here(out, JITA, map_.get());
  render_who_lives_here(out, C3, nullptr);
  render_who_lives_here(out, 99, map_.get());
  EXPECT_EQ(out, "");
  EXPECT_TRUE(fake_.requests().empty());
}

TEST_F(WhoLivesHereTest, AnObjectAnswerIsKeptAnHourAndMeansNoKills) {
  fake_.on("GET", LIST_PATH, json_answer(R"({"note":"none"})"));
  std::string html = box();
  EXPECT_NE(html.find("<h2>Who lives here</h2><span class=\"sub\">zKillboard, last 30 days</span>"), std::string::npos);
  EXPECT_NE(html.find("<p class=\"muted small\">No kills here in the last 30 days.</p>"), std::string::npos);
  // 3599 seconds is still within the hour; 2 more make 3601, and the list is asked for again.
  advance(3599);
  box();
  EXPECT_EQ(fake_.count("GET", LIST_PATH), 1u);
  advance(2);
  box();
  EXPECT_EQ(fake_.count("GET", LIST_PATH), 2u);
}

TEST_F(WhoLivesHereTest, OnlyOlderKillsNameTheLastOne) {
  // The newest kill is already older than 30 days, so it gives the "40 days ago" and the one of 45
  // days is never fetched.
  kill(100, 40, 98000001, 98000002);
  kill(90, 45, 98000001, 98000002);
  answer_list();
  EXPECT_NE(box().find("No kills here in the last 30 days (last one 40 days ago).</p>"), std::string::npos);
  EXPECT_EQ(killmail_requests(), 1u) << "reading stops at the first killmail before the date";

  list_ = nlohmann::json::array();
  kill(200, 12, 1000125, 1000127);  // NPC corporations on both sides: no group
  fake_.on("GET", LIST_PATH, json_answer(list_.dump()));
  // Past the hour, or the first list would still be used. The kill is then 12 days and an hour
  // old, which still reads as 12 days.
  advance(3601);
  EXPECT_NE(box().find("No kills here in the last 30 days (last one 12 days ago).</p>"), std::string::npos);
}

TEST_F(WhoLivesHereTest, GroupsMostActiveFirstWithTheirStructuresAndNames) {
  kill(5, 1, 98000001, 98000002, ASTRAHUS);
  kill(4, 2, 98000001, 98000002, 12235);
  kill(3, 3, 98000001, 98000003);
  answer_list();
  // Only one corporation gets a name, with brackets that must be escaped; the other falls back to
  // its id.
  fake_.on("POST", "/universe/names", json_answer(R"([{"id":98000001,"name":"Hole <Owners>","category":"corporation"}])"));
  std::string html = box();
  EXPECT_NE(html.find("<p class=\"small\">Last kill here 24h ago.</p>"), std::string::npos) << html;
  std::string first = between(html, "<tbody><tr>", "</tr>");
  // 98000002, with no kills and 2 losses, stands before 98000001 with its 3 kills: both losses
  // were structures, and the order isn't the plain sum of kills and losses.
  EXPECT_EQ(first, "<td><a href=\"https://zkillboard.com/corporation/98000002/\" target=\"_blank\" rel=\"noopener\">"
                   "98000002</a> <span class=\"muted small\">Corp</span></td><td class=\"num\">0</td><td class=\"num\">2"
                   "</td><td class=\"num warnc\">2</td><td>24h ago</td>");
  EXPECT_NE(html.find(">Hole &lt;Owners&gt;</a> <span class=\"muted small\">Corp</span></td><td class=\"num\">3</td>"
                      "<td class=\"num\">0</td><td class=\"num\"></td><td>24h ago</td>"),
            std::string::npos);
  size_t asked = killmail_requests();
  // Long enough for the list to go stale, so the killmails are met again and must come from the
  // cache.
  advance(4000);
  box();
  EXPECT_EQ(killmail_requests(), asked) << "a killmail read once is kept for good";
}

TEST_F(WhoLivesHereTest, AHashOfAnotherFormIsNeverSent) {
  // A path, a short one with a query mark, and 41 hex digits, one too many.
  for (std::string hash : {std::string("../x"), std::string("ab?c"), hash_of(7) + "0"}) {
    list_.push_back({{"killmail_id", 7}, {"zkb", {{"hash", hash}}}});
  }
  answer_list();
  EXPECT_NE(box().find("No kills here in the last 30 days.</p>"), std::string::npos);
  EXPECT_EQ(killmail_requests(), 0u);
  // Looks into the cache file itself: a refused hash must leave no entry behind either.
  SQLite::Database cache((home_.data() / "static_cache.db").string(), SQLite::OPEN_READONLY);
  EXPECT_EQ(cache.execAndGet("SELECT count(*) FROM static WHERE key LIKE '/killmails/%'").getInt64(), 0);
}

TEST_F(WhoLivesHereTest, ARefusalIsShownAndTheNextRenderWithinItsWaitAsksNothing) {
  struct Case { FakeResponse answer; const char* shown; };
  // An "error" in the answer is a refusal even with status 200, unlike the object with a note
  // above, which means no kills.
  const Case kCases[] = {
      {json_answer("busy", 503), "zKillboard answered 503"},
      {json_answer(R"({"error":"Invalid request, see <docs>"})"), "Invalid request, see &lt;docs&gt;"},  // with a 200
  };
  for (const Case& c : kCases) {
    // The wait and the last outcome outlive a render, so the first case's refusal would keep the
    // second from asking at all.
    zkb_backoff_forget();
    gank_record_outcome(ZKB_API_KEY, ZkbOutcome::success());
    fake_.clear_requests();
    fake_.on("GET", LIST_PATH, c.answer);
    EXPECT_NE(box().find(fmt::format("<h2>Who lives here</h2></header><div class=\"body\"><p class=\"warnc small\">"
                                     "zKillboard didn&#39;t answer: {}</p>", c.shown)),
              std::string::npos) << c.shown;
    EXPECT_NE(box().find("zKillboard didn&#39;t answer: waiting 60 s before asking again (it was slow or refused)"),
              std::string::npos) << c.shown;
    EXPECT_EQ(fake_.count("GET", LIST_PATH), 1u) << c.shown;
  }
}

TEST_F(WhoLivesHereTest, KillmailsAreReadForTwentySecondsARenderAndTheRestLater) {
  // Each killmail takes ESI 8 seconds.
  for (int64_t id = 1; id <= 5; ++id) {
    listed(id);
    // The handler moves the clock while it answers, which makes ESI slow without any real waiting.
    fake_.on_request("GET", fmt::format("/killmails/{}/{}", id, hash_of(id)), [this, id](const auto&) {
      advance(8);
      return json_answer(fmt::format(R"({{"killmail_id":{},"killmail_time":"{}","attackers":[{{"corporation_id":98000001}}]}})",
                                     id, base::format_utc_datetime(now() - 3600)));
    });
  }
  answer_list();
  // Reads begin at 0, 8 and 16 seconds; at 24 the 20 are spent, so 3 kills are shown. The next
  // render reads only the remaining 2 and shows all 5.
  EXPECT_NE(box().find("<td class=\"num\">3</td>"), std::string::npos);
  EXPECT_EQ(killmail_requests(), 3u);
  EXPECT_NE(box().find("<td class=\"num\">5</td>"), std::string::npos);
  EXPECT_EQ(killmail_requests(), 5u);
}

}  // namespace
}  // namespace brelvix::app::testing
