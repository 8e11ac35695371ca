// The labels thread's round over the character store and the pilots' snapshots, and the
// previews thread without a display.
#include <gtest/gtest.h>

#include "app/previews/previews_threads.hpp"
#include "core/config.hpp"
#include "core/pilots/log_capture.hpp"
#include "core/settings.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

// The labels a round publishes are keyed by previewed name, while the order positions cover the
// stored pilots, so the two results hold different sets of names.
TEST(PreviewLabels, ARoundLabelsThePreviewedPilotsAndPublishesTheOrder) {
  brelvix::testing::TempHome home;
  core::config_reload();
  brelvix::testing::write_pilots(home, {brelvix::testing::signed_in_pilot(1, "Ana", {}),
                                        brelvix::testing::signed_in_pilot(2, "Bo", {})});
  // "Gone" matches no stored pilot, so it takes no position. Ana isn't in the saved order and
  // follows the names that are: Bo 0, Ana 1.
  ASSERT_TRUE(core::pref_put("previews", nlohmann::json::parse(R"({"v": 3, "order": ["Bo", "Gone"]})")));

  PreviewsShared shared;
  // "Nobody" is a previewed name with no stored pilot behind it. It still gets a row, with an
  // empty label, while Bo, who isn't previewed, gets none.
  shared.client_names.replace({"Ana", "Nobody"});
  CachedQueueLookup snapshots = [](int64_t id) -> std::optional<CachedQueueState> {
    if (id == 1) return CachedQueueState{"Jita", "Rifter", "queue paused"};
    return std::nullopt;
  };
  preview_labels_round(shared, snapshots);

  auto labels = shared.labels.copy();
  ASSERT_TRUE(labels);
  ASSERT_EQ(labels->size(), 2u);
  const domain::PreviewLabel& ana = labels->at("Ana");
  EXPECT_EQ(ana.place, "Jita");
  EXPECT_EQ(ana.ship, "Rifter");
  EXPECT_EQ(ana.notice, "queue paused");
  EXPECT_TRUE(domain::same_preview_label(labels->at("Nobody"), {}));
  EXPECT_EQ(shared.order_positions.copy(), (domain::OrderPositions{{"Bo", 0}, {"Ana", 1}}));
}

TEST(PreviewsThread, WithoutADisplayItEndsAtOnceAndSaysSo) {
  brelvix::testing::ScopedEnv no_display("DISPLAY", nullptr);
  auto& log = brelvix::testing::LogCapture::instance();
  // The log is one shared instance, so it is cleared first; otherwise earlier messages could spoil
  // the exact count of 1.
  log.clear();
  // Called directly on the test's own thread: if it didn't return by itself, the test would hang
  // here.
  run_previews_ui_thread();
  EXPECT_EQ(log.count_containing("brelvix::previews: previews: no module handle"), 1u);
  EXPECT_FALSE(previews_running());
}

}  // namespace
}  // namespace brelvix::app
