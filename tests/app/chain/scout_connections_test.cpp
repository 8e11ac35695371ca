// The Thera and Turnur panel: the cached list, the remembered failure, the origins and their
// nearest connections.
#include "app/chain/scout_connections.hpp"

#include <nlohmann/json.hpp>

#include "app/chain/chain_tree_view.hpp"
#include "core/esi/static_cache.hpp"
#include "map_page_fixture.hpp"
#include "support/pilot_fixtures.hpp"

namespace brelvix::app::testing {
namespace {

using brelvix::testing::json_answer;

// Each test chooses what EVE-Scout answers, or puts a list in the static cache, then renders the
// panel and counts the requests to this path to tell a remembered result from a fresh one. Pilots
// need two things to become an origin: a record in the pilot store, which sets the order, and a
// place in the live state, which says where they are and whether they are online. The clock is
// moved just short of and just past each time limit.
constexpr const char* PATH = "/v2/public/signatures";

// The second row has Jita's id but class "c2". The class alone must drop it, since a pilot in Jita
// would otherwise have it at zero jumps.
constexpr const char* TWO_CONNECTIONS = R"([
  {"signature_type": "wormhole", "in_system_id": 30000144, "in_system_name": "Perimeter", "in_region_name": "The Forge",
   "in_system_class": "hs", "out_system_name": "Thera", "in_signature": "PER-111", "out_signature": "THE-222",
   "max_ship_size": "xlarge", "remaining_hours": 12},
  {"signature_type": "wormhole", "in_system_id": 30000142, "in_system_name": "Jita", "in_region_name": "The Forge",
   "in_system_class": "c2", "out_system_name": "Turnur", "remaining_hours": 3}
])";

class ScoutConnectionsTest : public MapPageTest {
 protected:
  std::string panel() { return render_scout_connections(sources_, render_unlocated_pilots_note(live_)); }
  // Counts from the start of the test, so the expected numbers below are running totals.
  size_t asked() { return fake_.count("GET", PATH); }
  void pilots(const std::vector<core::Character>& list) { brelvix::testing::write_pilots(home_, list); }
  core::Character pilot(int64_t id, std::string name) { return brelvix::testing::signed_in_pilot(id, std::move(name), {}); }
};

TEST_F(ScoutConnectionsTest, ACachedListSendsNothingAndAFetchedOneIsKeptFiveMinutes) {
  core::StaticCacheDb cache = core::open_static_cache();
  // Stored under the key the panel reads, with its life of 300 seconds, so the first render has no
  // reason to ask.
  ASSERT_TRUE(core::ttl_put(cache, "evescout:signatures", nlohmann::json::parse(TWO_CONNECTIONS), 300));
  pilots({pilot(1, "Ava")});
  place(1, "Ava", JITA);
  std::string html = panel();
  EXPECT_EQ(asked(), 0u);
  EXPECT_NE(html.find("<h3>Ava (Jita)</h3><table><thead><tr><th>To</th><th>Exit system</th><th class=\"num\">Jumps"
                      "</th><th>Signature here → there</th><th>Up to</th><th class=\"num\">Left</th></tr></thead><tbody>"
                      "<tr><td><b>Thera</b></td><td>Perimeter"),
            std::string::npos);
  EXPECT_EQ(html.find("<b>Turnur</b>"), std::string::npos) << "a wormhole-space exit is never listed";
  EXPECT_NE(html.find("<td>freighters</td><td class=\"num\">12 h</td>"), std::string::npos);

  // One second past the 300 of the cached list. The new answer is empty, which tells it apart from
  // the old one.
  advance(301);
  fake_.on("GET", PATH, json_answer("[]"));
  EXPECT_NE(panel().find("<h3>Ava (Jita)</h3><p class=\"muted small\">Nothing within 40 jumps.</p>"), std::string::npos);
  // 299 seconds after the fetch the list is still held and the total stays at 1, so an empty list
  // is kept like a full one.
  advance(299);
  EXPECT_NE(panel().find("Nothing within 40 jumps."), std::string::npos);
  EXPECT_EQ(asked(), 1u);
}

TEST_F(ScoutConnectionsTest, AFailureIsShownAndRememberedTwoMinutes) {
  fake_.on("GET", PATH, json_answer(R"({"error":"down"})", 500));
  pilots({pilot(1, "Ava")});
  place(1, "Ava", JITA);
  // Cut out up to the line break so that the full error text can be compared with the later
  // render, not just its opening words.
  std::string failed = between(panel(), "<div class=\"scroll body\">", "<br>");
  EXPECT_TRUE(failed.starts_with("<p class=\"warnc\">EVE-Scout didn&#39;t answer: ")) << failed;
  // Still inside the 120 seconds: the same text appears and nothing is sent. The 2 seconds added
  // below make 121, and the panel asks again.
  advance(119);
  EXPECT_EQ(between(panel(), "<div class=\"scroll body\">", "<br>"), failed);
  EXPECT_EQ(asked(), 1u);
  advance(2);
  // An answer that isn't JSON counts as a failure too, even without an error status.
  fake_.on("GET", PATH, json_answer("not json"));
  EXPECT_NE(panel().find("EVE-Scout didn&#39;t answer: "), std::string::npos);
  EXPECT_EQ(asked(), 2u);
}

TEST_F(ScoutConnectionsTest, OriginsAreTheOnlinePilotsSystemsOnceEachInStoreOrder) {
  fake_.on("GET", PATH, json_answer(TWO_CONNECTIONS));
  EXPECT_NE(panel().find("<p class=\"muted\">Set an Industry home or log a pilot in to see the nearest connections.</p>"),
            std::string::npos);
  pilots({pilot(1, "Ava"), pilot(2, "Bo"), pilot(3, "Cy"), pilot(4, "Di")});
  // Bo is placed before Ava on purpose. Both are in Jita, and Ava still heads the only Jita origin
  // because she comes first in the store.
  place(2, "Bo", JITA);
  place(1, "Ava", JITA);
  place(3, "Cy", PERIMETER, 0, false);
  // System 0 stands for an unknown place, so an online pilot there gives no origin.
  place(4, "Di", 0);
  std::string html = panel();
  EXPECT_NE(html.find("<h3>Ava (Jita)</h3>"), std::string::npos);
  EXPECT_EQ(html.find("<h3>Bo"), std::string::npos) << "one origin per system";
  EXPECT_EQ(html.find("<h3>Cy"), std::string::npos) << "offline";
  EXPECT_EQ(html.find("<h3>Di"), std::string::npos) << "nowhere known";
  EXPECT_NE(html.find("<td class=\"num\">1</td>"), std::string::npos) << "Perimeter is one gate from Jita";
  EXPECT_NE(html.find("Data: <a href=\"https://www.eve-scout.com/\" target=\"_blank\" rel=\"noopener\">EVE-Scout</a>.</p>"),
            std::string::npos);
  // Without a star map there are no jumps to count, so the notice appears although located pilots
  // and a list are at hand.
  map_loaded_ = false;
  EXPECT_NE(panel().find("<p class=\"muted\">The star map isn't loaded yet.</p>"), std::string::npos);
}

}  // namespace
}  // namespace brelvix::app::testing
