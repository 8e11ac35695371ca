// The chain map's form routes through the real `brelvix serve`: the forms they read, the map
// they redirect to and the notes they carry.
#include "app/chain/map_routes.hpp"

#include <gtest/gtest.h>
#include <optional>

#include <fmt/format.h>

#include "app/live/wh_link_store.hpp"
#include "app/server/action_answers.hpp"
#include "app/server/route_table.hpp"
#include "base/form_encoding.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "core/app_db.hpp"
#include "core/config.hpp"
#include "core/sde/universe_db.hpp"
#include "platform/loopback_request.hpp"
#include "support/fixture_universe.hpp"
#include "support/serve_process.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

// A real serve process runs on a temporary home while the test posts raw form bodies to it and
// reads status, location and body back. The test process then opens the same database file to see
// what the server stored, so a check covers both the answer and its effect. Most expected
// locations are built with the app's own redirect helper; two are written out literally to pin the
// encoding. Configuration is reloaded before the server starts, so that both processes agree on
// the paths. The assertion here checks at compile time that the route function still fits the
// route table's function type.
static_assert(std::is_convertible_v<decltype(&add_map_routes), FeatureRoutes>);

constexpr int64_t JITA = 30000142;
constexpr int64_t C3 = 31002238;
constexpr std::string_view FORM_TYPE = "application/x-www-form-urlencoded";

// The server is optional so that it can start in SetUp, after the configuration is reloaded and,
// in the derived fixture, after a universe is installed. Members are destroyed in reverse order,
// so the server goes before the home directory it works in.
class MapRoutesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::config_reload();
    server_.emplace(home_.home());
  }
  void TearDown() override { core::config_reload(); }

  struct Answer {
    int status = 0;
    std::string location;
    std::string body;
  };
  // Over a raw socket, so the location header is read as sent.
  Answer post(const std::string& path, const std::string& body, std::string_view type = FORM_TYPE) {
    // The origin and the token cookie are the server's own, and the length is counted from the
    // body, so a refusal in these tests comes from the form or its type.
    std::string request = fmt::format(
        "POST {} HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nOrigin: {}\r\nCookie: brelvix_token={}\r\nContent-Type: {}\r\n"
        "Content-Length: {}\r\nConnection: close\r\n\r\n{}",
        path, server_->port(), server_->base_url(), server_->token(), type, body.size(), body);
    auto raw = platform::loopback_request(server_->port(), request, {std::chrono::seconds(2), std::chrono::seconds(10)});
    // A fatal assertion can't be used in a function that returns a value, so a bad answer is
    // recorded here and comes back as status 0.
    EXPECT_TRUE(raw && raw->starts_with("HTTP/1.1 ")) << path;
    if (!raw || raw->size() < 12) return {};
    // In "HTTP/1.1 303" the status is the three characters at offset 9, which is why at least 12
    // characters are required above.
    Answer answer{std::stoi(raw->substr(9, 3)), "", raw->substr(std::min(raw->find("\r\n\r\n") + 4, raw->size()))};
    // Only the search runs on a lower-cased copy, so the header may come in any case while the
    // value is cut from the original. The 12 skipped below are the line break, "location:" and the
    // space.
    size_t at = base::ascii_lower(*raw).find("\r\nlocation: ");
    if (at != std::string::npos) {
      at += 12;
      answer.location = raw->substr(at, raw->find("\r\n", at) - at);
    }
    return answer;
  }
  // Uses the same helper as the app, so a comparison with it checks the system, the note and the
  // ok flag, not how the URL is spelled.
  static std::string map_of(int64_t system, std::string note, bool ok = true) {
    return redirect_to_map_system(system, {ok, std::move(note)}).header("location").value_or("").data();
  }
  // Writes straight to the database the running server uses, with the lower system id as `a`,
  // which is the key order the lookups below expect.
  void save_link() {
    domain::WhLink link;
    link.a = JITA;
    link.b = C3;
    link.kind = "wormhole";
    link.first_seen = link.last_seen = base::unix_now();
    ASSERT_TRUE(save_wh_link(core::app_db_path(), link));
  }
  // Loads from the file on each call, so it sees what the other process wrote since the last one.
  domain::LinkMap links() { return load_wh_links(core::app_db_path(), base::unix_now()); }

  brelvix::testing::TempHome home_;
  std::optional<brelvix::testing::ServeProcess> server_;
};

TEST_F(MapRoutesTest, LinkActionsGoBackToTheFormsSystem) {
  save_link();
  // The ends are posted in the opposite order to the stored link, and it is still found under
  // {JITA, C3}. Without a system field the redirect names no system.
  auto marked = post("/map/link", "a=31002238&b=30000142&action=eol");
  EXPECT_EQ(marked.status, 303);
  EXPECT_EQ(marked.location, "/map?note=Chain%20updated.");
  auto link = links().at({JITA, C3});
  EXPECT_TRUE(link.eol_at);

  // `b` is missing, so the form is turned away before any action runs. Comparing the whole link
  // shows that the eol time set above wasn't touched either.
  auto refused = post("/map/link", "system=30000142&a=30000142&action=eol");
  EXPECT_EQ(refused.status, 422);
  EXPECT_TRUE(refused.body.starts_with("Failed to deserialize form body")) << refused.body;
  EXPECT_EQ(links().at({JITA, C3}), link) << "nothing changed";

  // An empty signature id is a readable form with a bad choice in it, so it gets a redirect with
  // an error note instead of a 422.
  EXPECT_EQ(post("/map/link", "a=30000142&b=31002238&action=sig&system=30000142&sig_id=").location,
            "/map?sys=30000142&note=Pick%20the%20signature.&bad=1");
  // Action names are case-sensitive, and the unknown one is repeated in the note as it was typed.
  EXPECT_EQ(post("/map/link", "a=30000142&b=31002238&action=Eol&system=31002238").location,
            map_of(C3, "Unknown link action Eol.", false));
  EXPECT_EQ(post("/map/link", "a=30000142&b=31002238", "text/plain").status, 415);
}

TEST_F(MapRoutesTest, ChainsSignaturesDscansAndImports) {
  save_link();
  // Only the chain's two buttons: an action they don't send removes nothing.
  for (const char* body : {"root=30000142", "root=30000142&action=", "root=30000142&action=Delete", "system=5"}) {
    EXPECT_EQ(post("/map/chain", body).status, 422) << body;
  }
  EXPECT_EQ(post("/map/chain", "root=30000142&action=delete").location, map_of(0, "Removed the chain, 1 link."));
  // The chain went with the request above; deleting from the same root again still succeeds, with
  // a count of 0.
  EXPECT_EQ(post("/map/chain", "root=30000142&system=31002238&action=delete").location,
            map_of(C3, "Removed the chain, 0 links."));
  EXPECT_EQ(post("/map/chain", "root=0&system=30000142&action=delete").location,
            map_of(JITA, "That chain is already gone.", false));
  // Deleting worked without a star map, but this action needs one, and this home has none.
  EXPECT_EQ(post("/map/chain", "root=31002238&action=wh-gone").location,
            map_of(0, "The star map isn't loaded yet.", false));

  // With no action named, the form counts as a paste, and an empty paste is refused.
  EXPECT_EQ(post("/map/sigs", "system=30000142&text=").location, map_of(JITA, "That paste had no signature rows.", false));
  EXPECT_EQ(post("/map/sigs", "system=30000142&action=Code&code=B274").status, 422) << "no form sends that action";
  EXPECT_EQ(post("/map/sigs", "system=30000142&action=remove_missing&text=ABC-123%09a%09b%09c").location,
            map_of(JITA, "Removed 0 signatures."));

  EXPECT_EQ(post("/map/dscan", "system=abc&text=x").status, 422);
  EXPECT_EQ(post("/map/dscan", "system=31002238&text=587%09Rifter%09Rifter%091%20km").location,
            map_of(C3, "D-scan saved: 1 object."));

  // An empty text field is still a field, so this reaches the import and stops at the absent star
  // map, while the empty body below fails as a form.
  EXPECT_EQ(post("/map/import", "text=").location, map_of(0, "The star map isn't loaded yet.", false));
  EXPECT_EQ(post("/map/import", "").status, 422) << "none of the form's fields";
}

// With the fixture universe, so the server has a star map.
class MapRoutesOnTheFixtureUniverseTest : public MapRoutesTest {
 protected:
  // The first reload makes the universe path point into this test's home. The base SetUp must come
  // last because it starts the server.
  void SetUp() override {
    core::config_reload();
    ASSERT_TRUE(brelvix::testing::install_fixture_universe(core::universe_db_path()));
    MapRoutesTest::SetUp();
  }
};

TEST_F(MapRoutesOnTheFixtureUniverseTest, AnImportedChainLosesItsWormholeSide) {
  using brelvix::testing::fixture::J105443;
  using brelvix::testing::fixture::THERA;
  double now = base::unix_now();
  // The second row leaves out eol, mass and kind and writes the system name in lower case, and it
  // must import all the same. The times are a minute old or less against a life of 57600 seconds
  // (16 hours), so neither link has expired when it is loaded.
  std::string text = fmt::format(
      "Brelvix chain v1\nJita > J105443 | - > ABC-123 | K162 | first={:.0f} last={:.0f} life=57600 eol=- mass=fresh "
      "kind=wormhole | \nj105443 > Thera | - > - | - | first={:.0f} last={:.0f} life=57600",
      now - 60, now - 30, now - 60, now - 30);
  std::string body = "text=" + base::percent_encode(text);
  EXPECT_EQ(post("/map/import", body).location, map_of(0, "Imported 2 wormholes."));
  domain::LinkMap imported = links();
  ASSERT_EQ(imported.size(), 2u);
  // "- > ABC-123" in the row means no signature on the Jita side and ABC-123 on the other.
  EXPECT_EQ(imported.at({JITA, J105443}).sig_b, "ABC-123");
  EXPECT_EQ(imported.at({JITA, J105443}).code, "K162");

  // The link from Jita stays, marked with the note, while the one behind it from J105443 to Thera
  // is removed.
  EXPECT_EQ(post("/map/chain", fmt::format("root={}&system={}&action=wh-gone", JITA, J105443)).location,
            map_of(J105443, "Kept the k-space side. The wormhole is off this chain."));
  domain::LinkMap left = links();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left.at({JITA, J105443}).note, "wh-gone");
  EXPECT_FALSE(left.contains({J105443, THERA}));
}

}  // namespace
}  // namespace brelvix::app
