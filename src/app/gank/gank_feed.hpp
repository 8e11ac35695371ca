// The live feed job: every 6 seconds it follows zKillboard's feed of kill packages from where
// it stopped (State's `seq`), stores the ganks of the watched area, keeps a day of CONCORD kills
// and fights of the live-alert systems, marks the gankers when new ganks came, and toasts fresh
// ganking or a possible camp. Nothing is reported: zKillboard's refusals are the back-off's.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace brelvix::app {

inline constexpr size_t FEED_PACKAGES_PER_RUN = 300;
inline constexpr std::chrono::milliseconds FEED_PACKAGE_PAUSE{100};
// How far behind the feed a stored place may be before a run jumps to the feed's number: on
// the first run of a process, and after that once the feed hasn't moved for 900 seconds.
inline constexpr int64_t FEED_JUMP_FIRST = 5000;
inline constexpr int64_t FEED_JUMP_STALLED = 60;
inline constexpr double FEED_STALL_SECONDS = 900;
inline constexpr size_t FEED_TOASTS_PER_RUN = 3;

void gank_feed_step();

// Forgets when the feed last moved, as a new process starts.
void gank_feed_forget_progress();

}  // namespace brelvix::app
