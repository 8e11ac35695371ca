/*
 * Checks how a public ESI answer is kept in the static cache under a key: it is served without a
 * request until its lifetime ends, and after that ESI is asked again. A failure then is returned
 * as a failure, never replaced by the old body.
 */
#include "app/industry/cached_public_reads.hpp"

#include "core/esi/static_cache.hpp"
#include "industry_fixture.hpp"

namespace brelvix::app {
namespace {

using namespace std::chrono_literals;

class CachedPublicReadsTest : public IndustryTest {
 protected:
  std::expected<json, core::EsiError> prices(double lifetime = INDUSTRY_PUBLIC_TTL_SECONDS) {
    return esi_get_cached_json(ADJUSTED_PRICES_KEY, lifetime, ADJUSTED_PRICES_PATH);
  }
  size_t asked() { return fake_.count("GET", "/markets/prices"); }
};

TEST_F(CachedPublicReadsTest, AnAnswerServesItsLifetimeAndAnExpiredOneIsNeverReturned) {
  const json body = json::array({{{"type_id", TRITANIUM}, {"adjusted_price", 5.5}}});
  esi_json("/markets/prices", body);
  EXPECT_EQ(prices(), body);
  clock_.advance(3599s);
  EXPECT_EQ(prices(), body);
  EXPECT_EQ(asked(), 1u) << "a second call within the hour sends nothing";

  clock_.advance(2s);
  esi_json("/markets/prices", {{"error", "down"}}, 503);
  auto expired = prices();
  ASSERT_FALSE(expired) << "expired with ESI down: its failure, not the old body";
  EXPECT_TRUE(expired.error().esi_down);
  // Only a lower bound, since a failed request may be sent more than once.
  EXPECT_GT(asked(), 1u);
}

TEST_F(CachedPublicReadsTest, ALifetimeOfZeroAsksEveryTime) {
  esi_json("/markets/prices", json::array());
  EXPECT_EQ(prices(0), json::array());
  EXPECT_EQ(prices(0), json::array());
  EXPECT_EQ(asked(), 2u);
}

TEST_F(CachedPublicReadsTest, AFreshBodyThatIsNoJsonReadsAsNull) {
  auto db = core::open_static_cache().connect();
  ASSERT_TRUE(db);
  // Writes the row straight into the cache with an end 60 s ahead, so it counts as fresh. The
  // broken text therefore reads as null, and no request is made to replace it.
  SQLite::Statement insert(**db, "INSERT INTO ttl VALUES (?1, 'not json', ?2)");
  insert.bind(1, std::string(INDUSTRY_SYSTEMS_KEY));
  insert.bind(2, base::unix_seconds(clock_.now()) + 60);
  insert.exec();
  EXPECT_EQ(esi_get_cached_json(INDUSTRY_SYSTEMS_KEY, 3600, INDUSTRY_SYSTEMS_PATH), json(nullptr));
  EXPECT_TRUE(fake_.requests("GET", "/industry/systems").empty());
}

}  // namespace
}  // namespace brelvix::app
