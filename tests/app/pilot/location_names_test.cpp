/*
 * Checks how a location id becomes a display name: from the names the caller passes, from a fixed
 * wording, or from a structure record read through ESI and kept in the static cache. The tests
 * count requests to the fake service and move a manual clock to show which answers are remembered
 * and for how long. Names come back as plain text, so escaping is left to whoever writes the HTML.
 */
#include "app/readmodel/location_names.hpp"

#include "app/readmodel/structure_records.hpp"
#include "core/esi/client_builders.hpp"
#include "pilot_fixture.hpp"

namespace brelvix::app {
namespace {

using LocationNames = PilotTest;

TEST_F(LocationNames, GamePlacesComeFromTheCallersNames) {
  sign_in({pilot(AVA, "Ava")});
  auto client = core::esi_client_for_character(AVA);
  ASSERT_TRUE(client);
  const core::NameMap names = {{60003760, "Jita IV - Moon 4"}, {2004, "Safety Wrap"}};
  struct Case {
    int64_t id;
    const core::NameMap* names;
    const char* want;
  };
  const core::NameMap none;
  // The caller's name wins even over the fixed wording: 2004 is "Asset safety" with no names but
  // "Safety Wrap" when the map has it. 999999999999 is still not looked up as a structure, which
  // the empty request list below proves.
  const Case cases[] = {
      {60003760, &names, "Jita IV - Moon 4"},  {60003760, &none, "Location 60003760"},
      {2004, &none, "Asset safety"},           {2004, &names, "Safety Wrap"},
      {999'999'999'999, &none, "Location 999999999999"},
  };
  auto cache = core::open_static_cache();
  for (const Case& c : cases) EXPECT_EQ(location_display_name(*client, cache, c.id, *c.names), c.want) << c.id;
  EXPECT_TRUE(fake_.requests().empty());
}

TEST_F(LocationNames, AReadableStructureIsAskedOnceAndKept) {
  sign_in({pilot(AVA, "Ava")});
  fake_.on("GET", structure_record_path(PLAYER_STRUCTURE),
           testing::json_answer(R"({"name":"Perimeter - Tranquility <Trade>","solar_system_id":30000144})"));
  auto client = core::esi_client_for_character(AVA);
  auto cache = core::open_static_cache();
  for (int view = 0; view < 2; ++view) {
    EXPECT_EQ(location_display_name(*client, cache, PLAYER_STRUCTURE, {}), "Perimeter - Tranquility <Trade>");
  }
  EXPECT_EQ(fake_.count("GET", structure_record_path(PLAYER_STRUCTURE)), 1u);
}

TEST_F(LocationNames, NoDockingAccessIsRememberedForAnHourAndOtherFailuresNot) {
  sign_in({pilot(AVA, "Ava"), pilot(BO, "Bo")});
  std::atomic<int> status = 403;
  // The handler captures status by reference, so each later assignment changes what Ava is told
  // from then on. It is atomic so that it can be read from another thread.
  fake_.on_request("GET", structure_record_path(PLAYER_STRUCTURE), [&](const testing::ReceivedRequest& request) {
    // Bo may dock there; Ava may not.
    if (request.header("Authorization") == "Bearer access-90000002") return testing::json_answer(R"({"name":"Citadel"})");
    return testing::json_answer(R"({"error":"Forbidden"})", status);
  });
  auto ava = core::esi_client_for_character(AVA);
  auto cache = core::open_static_cache();
  auto asked = [&] { return fake_.count("GET", structure_record_path(PLAYER_STRUCTURE)); };

  EXPECT_EQ(location_display_name(*ava, cache, PLAYER_STRUCTURE, {}), NO_DOCKING_ACCESS);
  // The refusal is 3599 seconds old here and still stands; two more seconds make it 3601, and the
  // structure is asked about again.
  clock_.advance(std::chrono::seconds(3599));
  EXPECT_EQ(location_display_name(*ava, cache, PLAYER_STRUCTURE, {}), NO_DOCKING_ACCESS);
  EXPECT_EQ(asked(), 1u);
  clock_.advance(std::chrono::seconds(2));
  EXPECT_EQ(location_display_name(*ava, cache, PLAYER_STRUCTURE, {}), NO_DOCKING_ACCESS);
  EXPECT_EQ(asked(), 2u);

  status = 500;
  clock_.advance(std::chrono::seconds(3601));
  EXPECT_EQ(location_display_name(*ava, cache, PLAYER_STRUCTURE, {}), NO_DOCKING_ACCESS);
  // A failed view may send more than one request, so the test compares counts before and after a
  // second view instead of expecting an exact number. The clock stands still between them, so a
  // remembered failure would leave the count unchanged.
  size_t after_one_view = asked();
  EXPECT_EQ(location_display_name(*ava, cache, PLAYER_STRUCTURE, {}), NO_DOCKING_ACCESS);
  EXPECT_GT(asked(), after_one_view);

  // Ava's refusal is hers: Bo may still read it, and then everyone sees the name.
  status = 403;
  clock_.advance(std::chrono::seconds(3601));
  EXPECT_EQ(location_display_name(*ava, cache, PLAYER_STRUCTURE, {}), NO_DOCKING_ACCESS);
  auto bo = core::esi_client_for_character(BO);
  EXPECT_EQ(location_display_name(*bo, cache, PLAYER_STRUCTURE, {}), "Citadel");
  // Ava's latest refusal is zero seconds old at this point, so a stored name has to be looked for
  // before a remembered refusal.
  EXPECT_EQ(location_display_name(*ava, cache, PLAYER_STRUCTURE, {}), "Citadel");
}

}  // namespace
}  // namespace brelvix::app
