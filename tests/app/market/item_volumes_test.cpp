// Item names, categories and hold volumes: the universe database's, with ships packaged as ESI
// gives them, fetched once.
#include "app/market/item_volumes.hpp"

#include <nlohmann/json.hpp>

#include "core/sde/universe_db.hpp"
#include "market_fixture.hpp"
#include "support/fixture_universe.hpp"

namespace brelvix::app {
namespace {

namespace fixture = testing::fixture;
using testing::json_answer;

// Installs the fixture universe and answers for two ships only, so the asked list covers a
// material, a ship with a good answer, one with none, one with a malformed answer and an id that
// isn't in the database.
class ItemVolumesTest : public MarketTest {
 protected:
  ItemVolumesTest() {
    EXPECT_TRUE(testing::install_fixture_universe(core::universe_db_path()));
    // The packaged 2500 must win over the 27289 in the same answer.
    fake_.on("GET", "/universe/types/587", json_answer(R"({"type_id":587,"packaged_volume":2500,"volume":27289})"));
    fake_.on("GET", "/universe/types/670", json_answer(R"({"type_id":670,"packaged_volume":"480"})"));
    // The Wolf's type isn't answered: the fake says 404.
  }
  static constexpr int64_t UNKNOWN = 999999;
  const std::vector<int64_t> asked_ = {fixture::TRITANIUM, fixture::RIFTER, fixture::WOLF, fixture::CAPSULE, UNKNOWN};
};

// The unknown id has no entry in the expected map. The second read must give the same values with
// no further request for the Rifter, and Tritanium is never asked about because it isn't a ship.
TEST_F(ItemVolumesTest, ShipsTakeEsisPackagedVolumeFetchedOnce) {
  const ItemVolumes want = {
      {fixture::TRITANIUM, {"Tritanium", "Material", 0.01}},
      {fixture::RIFTER, {"Rifter", "Ship", 2500}},
      {fixture::WOLF, {"Wolf", "Ship", 27289}},        // no answer: the database volume
      {fixture::CAPSULE, {"Capsule", "Ship", 500}},    // a text is no number
  };
  EXPECT_EQ(read_item_volumes(asked_), want);
  EXPECT_EQ(read_item_volumes(asked_), want);
  EXPECT_EQ(fake_.count("GET", "/universe/types/587"), 1u);
  EXPECT_EQ(fake_.count("GET", "/universe/types/34"), 0u);
}

TEST_F(ItemVolumesTest, WithoutAnEsiClientShipsKeepTheDatabaseVolume) {
  testing::ScopedEnv no_contact{"EVE_CONTACT", ""};
  // The configuration has to be read again before the changed variable counts. The Rifter then
  // keeps 27289 where the test above got 2500.
  core::config_reload();
  ItemVolumes got = read_item_volumes(asked_);
  EXPECT_EQ(got.at(fixture::RIFTER).volume, 27289);
  EXPECT_EQ(fake_.requests().size(), 0u);
}

TEST_F(ItemVolumesTest, WithoutAUniverseNothingIsKnown) {
  // With the database file gone the read returns an empty map, even for ships that ESI could
  // answer for.
  std::filesystem::remove(core::universe_db_path());
  EXPECT_TRUE(read_item_volumes(asked_).empty());
}

TEST(EsiPackagedVolume, OnlyANumberCounts) {
  struct Case {
    const char* body;
    std::optional<double> want;
  };
  // Text, null and a missing field give no value, and the plain volume is not used in its place.
  // An array around the object counts as no answer too, without an exception.
  const Case cases[] = {{R"({"packaged_volume":2500})", 2500}, {R"({"packaged_volume":2.5})", 2.5},
                        {R"({"packaged_volume":"2500"})", std::nullopt}, {R"({"packaged_volume":null})", std::nullopt},
                        {R"({"volume":5})", std::nullopt}, {R"([{"packaged_volume":1}])", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(esi_packaged_volume(nlohmann::json::parse(c.body)), c.want) << c.body;
}

}  // namespace
}  // namespace brelvix::app
