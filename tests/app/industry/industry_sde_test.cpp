/*
 * Checks when the map database opens for industry and when it is refused: absent, installed, or
 * carrying another schema value in its meta table.
 */
#include "app/industry/industry_sde.hpp"

#include "industry_fixture.hpp"

namespace brelvix::app {
namespace {

TEST_F(IndustryTest, TheIndustryConnectionOpensOnlyAnInstalledMapAndCannotWrite) {
  auto missing = open_industry_sde();
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), SDE_NOT_LOADED_FOR_INDUSTRY);
  EXPECT_FALSE(std::filesystem::exists(core::universe_db_path())) << "nothing is created";

  universe();
  auto db = open_industry_sde();
  ASSERT_TRUE(db) << db.error();
  EXPECT_THROW((*db)->exec("CREATE TABLE scratch (a INTEGER)"), SQLite::Exception);
  // The connection is closed before the helper changes the same database.
  db->reset();

  universe_sql("UPDATE meta SET value = '9' WHERE key = 'schema'");
  auto old_schema = open_industry_sde();
  ASSERT_FALSE(old_schema);
  EXPECT_EQ(old_schema.error(), SDE_NOT_LOADED_FOR_INDUSTRY);
}

}  // namespace
}  // namespace brelvix::app
