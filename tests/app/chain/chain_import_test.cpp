// Importing chain text: the answers, what is saved, and that the tracker's copy of the links
// takes an import, so the next jump through an imported link keeps what it brought.
#include "app/chain/chain_import.hpp"

#include <fmt/format.h>

#include "app/live/tracker.hpp"
#include "chain_fixture.hpp"
#include "domain/chain/chain_text.hpp"
#include "support/fake_service.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/scoped_env.hpp"

namespace brelvix::app::testing {
namespace {

using Outcome = std::expected<std::string, std::string>;

// Feeds chain text to the importer and checks its answer, the links it stores and how the tracker
// then treats them. The text is built from the manual clock, so a link's age and expiry are exact.
// The last test puts an import between two tracker ticks, since only a tracker that has taken the
// import can keep its marks.
class ChainImportTest : public ChainTest {
 protected:
  Outcome import(std::string_view text) { return import_chain_text(sources_, text); }
  // One line of chain text whose signatures stand in the order of its systems and whose life is a
  // day. Extra fields in rest go before the closing bar, so they need a trailing space.
  std::string line(std::string_view systems, double first, double last, std::string_view rest = "") {
    return fmt::format("{} | ABC-123 > XYZ-987 | B274 | first={:.0f} last={:.0f} life=86400 {}| n", systems, first,
                       last, rest);
  }
};

TEST_F(ChainImportTest, AnswersForWhatTheTextHolds) {
  EXPECT_EQ(import("Brelvix chain v1\n"),
            std::unexpected(std::string("Nothing to import: paste the text from a chain's Copy button.")));
  EXPECT_EQ(import("x\nJita > Foo | - | - | first=1 last=2"),
            std::unexpected(std::string("Line 1: not a chain line. Line 2: unknown system Jita or Foo.")));
  std::string text = "Brelvix chain v1\n" + line("J160650 > Jita", now() - 600, now() - 60) + "\n" +
                     line("Jita > Perimeter", now() - 600, now() - 60) + "\nJita > Foo | - | - | first=1 last=2";
  EXPECT_EQ(import(text), "Imported 2 wormholes. Line 4: unknown system Jita or Foo.");
  domain::WhLink imported = stored().at({JITA, C3});
  // The text names J160650 first, but the link is stored with Jita, the smaller id, as its first
  // end. The signatures have to change places with the systems.
  EXPECT_EQ(imported.sig_a, "XYZ-987") << "each signature with its system";
  EXPECT_EQ(imported.sig_b, "ABC-123");
  EXPECT_EQ(imported.note, "n");
  // The same text again is no newer than what is stored, so both links are skipped.
  EXPECT_EQ(import(text), "Imported 0 wormholes. 2 skipped: expired, or yours is as new. Line 4: unknown system "
                          "Jita or Foo.");
  // First seen 90000 s ago with a life of 86400 s, this link ran out an hour ago, although it was
  // last seen a minute ago.
  EXPECT_EQ(import(line("Jita > Thera", now() - 90000, now() - 60)),
            "Imported 0 wormholes. 1 skipped: expired, or yours is as new.");
  EXPECT_EQ(import(line("Jita > Thera", now() - 60, now())), "Imported 1 wormhole.");
  map_loaded_ = false;
  EXPECT_EQ(import(text), std::unexpected(std::string("The star map isn't loaded yet.")));
}

TEST_F(ChainImportTest, ATrackedJumpThroughAnImportedLinkOnlyMovesItsLastSighting) {
  brelvix::testing::ScopedEnv contact("EVE_CONTACT", "pilot@example.com");
  brelvix::testing::FakeService esi;
  brelvix::testing::ScopedEnv esi_url("BRELVIX_ESI_URL", esi.base_url().c_str());
  core::config_reload();
  brelvix::testing::save_pilots({brelvix::testing::signed_in_pilot(
      7, "Ana", {"esi-location.read_location.v1", "esi-location.read_online.v1"})});
  using brelvix::testing::FakeResponse;
  esi.on("GET", "/characters/7/online", FakeResponse{200, {}, "{\"online\":true}"});
  // The answers are given in turn: the first tick finds the pilot in Jita, the second in J160650,
  // which makes a jump.
  esi.on("GET", "/characters/7/location",
         std::vector<FakeResponse>{{200, {}, fmt::format("{{\"solar_system_id\":{}}}", JITA)},
                                   {200, {}, fmt::format("{{\"solar_system_id\":{}}}", C3)}});
  esi.on("GET", "/characters/7/ship", FakeResponse{200, {}, "{\"ship_type_id\":587}"});

  run_tracker_tick(sources_);
  // The import comes after the tracker's first tick, so its copy of the links already exists and
  // has to take the new one. The end-of-life time is 100 s before the clock's.
  ASSERT_TRUE(import(line("Jita > J160650", now() - 600, now() - 60, "eol=1780999900 mass=critical ")));
  domain::WhLink imported = stored().at({JITA, C3});
  advance(5);
  run_tracker_tick(sources_);
  domain::WhLink tracked = stored().at({JITA, C3});
  EXPECT_EQ(tracked.last_seen, now());
  // With the sighting put back, the comparison covers every other field at once.
  tracked.last_seen = imported.last_seen;
  EXPECT_EQ(tracked, imported);
  EXPECT_EQ(imported.code, "B274");
  EXPECT_TRUE(imported.critical);
}

}  // namespace
}  // namespace brelvix::app::testing
