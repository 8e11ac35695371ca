#include "app/gank/background_start.hpp"

#include <mutex>
#include <system_error>
#include <thread>

namespace brelvix::app {
namespace {

struct Installed {
  std::mutex lock;
  BackgroundStart start;
};

Installed& installed() {
  static Installed one;
  return one;
}

bool detached(std::function<void()> work) {
  try {
    // Detached: each run takes its job's try-lock and stores its own outcome, so nobody waits.
    std::thread(std::move(work)).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

}  // namespace

bool start_in_background(std::function<void()> work) {
  BackgroundStart start;
  {
    std::lock_guard held(installed().lock);
    start = installed().start;
  }
  return start ? start(std::move(work)) : detached(std::move(work));
}

void install_background_start(BackgroundStart start) {
  std::lock_guard held(installed().lock);
  installed().start = std::move(start);
}

}  // namespace brelvix::app
