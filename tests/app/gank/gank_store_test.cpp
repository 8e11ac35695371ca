// The stored settings and working memory: defaults for what is missing or invalid, an error
// for a database that can't be read, and writers that change only their own fields.
#include "app/gank/gank_store.hpp"

#include <thread>

#include "gank_fixture.hpp"

namespace brelvix::app::testing {
namespace {

class GankStoreTest : public GankTest {};

TEST_F(GankStoreTest, MissingOrInvalidDocumentsReadAsTheDefaults) {
  EXPECT_EQ(load_gank_cfg(), domain::Cfg{});
  EXPECT_EQ(load_gank_state(), domain::State{});
  // A number where a bool belongs, text that isn't JSON, and a repeated key. One bad field is
  // enough to reject the whole document: the valid "Jita" isn't kept either.
  for (std::string text : {R"({"enabled":1,"center":"Jita"})", "not json", R"({"jumps":10,"jumps":10})"}) {
    store_text(GANK_CFG_KEY, text);
    EXPECT_EQ(load_gank_cfg(), domain::Cfg{}) << text;
  }
  // An array is read by position, so the second element is the center.
  store_text(GANK_CFG_KEY, R"([true,"Jita",5])");
  EXPECT_EQ(load_gank_cfg()->center, "Jita");
}

TEST_F(GankStoreTest, AnUnreadableDatabaseIsAnErrorAndNothingIsWritten) {
  domain::Cfg cfg;
  cfg.enabled = true;
  store_cfg(cfg);
  break_app_db();
  ASSERT_FALSE(load_gank_cfg());
  EXPECT_TRUE(load_gank_cfg().error().starts_with("Couldn't read the gank watch settings: "))
      << load_gank_cfg().error();
  ASSERT_FALSE(load_gank_state());
  EXPECT_TRUE(load_gank_state().error().starts_with("Couldn't read the gank watch state: "));
  // The callback must not even run. Writing defaults plus one change over a state that couldn't be
  // read would lose the marks.
  bool changed = false;
  EXPECT_FALSE(update_gank_state([&](domain::State&) { changed = true; }));
  EXPECT_FALSE(changed);
}

TEST_F(GankStoreTest, AWriterChangesItsFieldsOverAnInvalidStateAndKeepsTheMarks) {
  store_text(GANK_STATE_KEY,
             R"({"seq":5000,"applied":{"90000001":[7,9]},"concord":[{"killmail_id":1,"time":"t","system_id":2}]})");
  auto stored = update_gank_state([](domain::State& state) { state.feed_at = "2026-06-09T09:33:20Z"; });
  ASSERT_TRUE(stored);
  domain::State read = stored_state();
  EXPECT_EQ(read, *stored);
  // The seq of 5000 is gone, as the invalid state reads as the defaults, but the marks in
  // `applied` are carried over: they record which contacts were set.
  EXPECT_EQ(read.seq, 0);
  EXPECT_EQ(read.feed_at, "2026-06-09T09:33:20Z");
  EXPECT_EQ(read.applied.at("90000001"), (std::vector<int64_t>{7, 9}));
}

// Each thread raises its own field 20 times. If reading and writing weren't one step, a thread
// could write back an old value of the other's field, and a count would end below 20.
TEST_F(GankStoreTest, WritersOnTwoThreadsLoseNoChangeOfTheOther) {
  constexpr int ROUNDS = 20;
  auto writer = [](auto field) {
    return std::thread([field] {
      for (int i = 0; i < ROUNDS; ++i) ASSERT_TRUE(update_gank_state(field));
    });
  };
  std::thread feed = writer([](domain::State& state) { ++state.seq; });
  std::thread sweep = writer([](domain::State& state) { ++state.loading_done; });
  feed.join();
  sweep.join();
  domain::State read = stored_state();
  EXPECT_EQ(read.seq, ROUNDS);
  EXPECT_EQ(read.loading_done, uint64_t{ROUNDS});
}

}  // namespace
}  // namespace brelvix::app::testing
