// The wormhole statics table built into the program: every wormhole system once, its rows
// read as the table writes them.
#include "app/chain/wh_statics_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <ranges>
#include <vector>

#include "app/server/static_assets.hpp"

namespace brelvix::app {
namespace {

// The game's wormhole systems: J-space, Thera, the shattered and the drifter systems alike.
constexpr int64_t FIRST_WORMHOLE_SYSTEM = 31000001;
constexpr int64_t LAST_WORMHOLE_SYSTEM = 31002604;

TEST(WhStaticsTable, ListsEveryWormholeSystemOnce) {
  const domain::WhStaticsMap& rows = load_wh_statics();
  std::vector<int64_t> ids;
  for (const auto& [id, row] : rows) ids.push_back(id);
  std::ranges::sort(ids);
  std::vector<int64_t> every(LAST_WORMHOLE_SYSTEM - FIRST_WORMHOLE_SYSTEM + 1);
  std::iota(every.begin(), every.end(), FIRST_WORMHOLE_SYSTEM);
  EXPECT_EQ(ids, every);

  // A later row of an id replaces the earlier, so a repeated id shows only in the text.
  size_t written = 0;
  for (auto line : std::views::split(builtin_asset("wh_statics.txt"), '\n')) {
    if (!line.empty() && line.front() != '#') ++written;
  }
  EXPECT_EQ(written, ids.size());
}

TEST(WhStaticsTable, RowsReadAsWritten) {
  struct Case {
    int64_t id;
    domain::WhStaticsRow want;
  };
  const Case cases[] = {
      {31000007, {"J105443", 1, "", {"Z060"}}},
      {31000008, {"J100744", 1, "Cataclysmic Variable", {"Z060"}}},
      {31000005, {"Thera", 12, "", {"E587", "V898", "Q063"}}},
      {31000001, {"J055520", 14, "Red Giant", {}}},
      {31002506, {"J005834", -1, "Cataclysmic Variable", {"N110", "Z060"}}},
      {31002510, {"J012157", -1, "", {"J244", "Z060", "C125"}}},
      {31001377, {"J113925", 4, "Black Hole", {"N766", "X877"}}},
  };
  for (const Case& c : cases) {
    const domain::WhStaticsRow* row = wh_statics_for(c.id);
    ASSERT_NE(row, nullptr) << c.id;
    EXPECT_EQ(*row, c.want) << c.id;
  }
  EXPECT_EQ(wh_statics_for(30000142), nullptr) << "k-space has no row";
}

}  // namespace
}  // namespace brelvix::app
