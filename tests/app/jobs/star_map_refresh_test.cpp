/*
 * Checks what a star map refresh writes to the status line and which scans it starts. A
 * StarMapSource made of two lambdas stands for the stored build and the update, and the starters
 * only note their names. The status line is shared by the process, so it is read right after each
 * call, before the next one overwrites it.
 */
#include "app/jobs/star_map_refresh.hpp"

#include <gtest/gtest.h>

#include "base/status_line.hpp"

namespace brelvix::app {
namespace {

TEST(RefreshStarMap, WritesTheOutcomeAndStartsScansOnlyForANewMap) {
  struct Case {
    std::optional<int64_t> before;
    std::expected<std::optional<int64_t>, std::string> update;
    const char* status;
    std::vector<std::string> scans;
  };
  // Scans start only when there was no build before and the update yields one: none to 3050 starts
  // three, while 3000 to 3050 starts none. An empty result shows the note passed in, and an error
  // shows its own text.
  const Case cases[] = {
      {std::nullopt, std::optional<int64_t>(3050), "SDE ready (build 3050)", {"industry", "pi", "lp"}},
      {3000, std::optional<int64_t>(3000), "SDE ready (build 3000)", {}},
      {3000, std::optional<int64_t>(3050), "SDE ready (build 3050)", {}},
      {std::nullopt, std::optional<int64_t>(), "SDE not loaded. Try again.", {}},
      {std::nullopt,
       std::unexpected(std::string("EVE_CONTACT is unset. Open /access and save a contact email or URL.")),
       "EVE_CONTACT is unset. Open /access and save a contact email or URL.",
       {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> started;
    auto note = [&](std::string name) { return [&started, name] { started.push_back(name); }; };
    ScanStarters scans{note("industry"), note("pi"), note("lp"), note("flip"), note("haul")};
    // Stays empty if the update is never called, so comparing it with true also proves that the
    // call happened.
    std::optional<bool> forced;
    StarMapSource source{[&] { return c.before; },
                         [&](bool force) {
                           forced = force;
                           return c.update;
                         }};
    refresh_star_map(true, "SDE not loaded. Try again.", source, scans);
    EXPECT_EQ(forced, true);
    EXPECT_EQ(base::ui_status_get(), c.status);
    EXPECT_EQ(started, c.scans) << c.status;
  }
}

TEST(RefreshStarMap, ThreadBodiesPassTheirForceAndNotes) {
  std::vector<bool> forced;
  // An update without a build makes the status fall back to the note, which is how each thread
  // body's own note becomes visible.
  StarMapSource none{[] { return std::optional<int64_t>(); },
                     [&](bool force) -> std::expected<std::optional<int64_t>, std::string> {
                       forced.push_back(force);
                       return std::optional<int64_t>();
                     }};
  ScanStarters scans{[] {}, [] {}, [] {}, [] {}, [] {}};
  recheck_star_map_thread(none, scans);
  EXPECT_EQ(base::ui_status_get(), "SDE not loaded. Check the contact on EVE access and try again.");
  sde_missing_notice(none, scans);
  EXPECT_EQ(base::ui_status_get(), "SDE not loaded. Open EVE access and try again.");
  // In call order: the recheck forces the update, the notice does not.
  EXPECT_EQ(forced, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace brelvix::app
