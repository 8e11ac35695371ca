/*
 * Installs an opener that appends each URL to a list under a mutex and wakes waiters, so a test
 * can wait for an address opened on another thread.
 */
#include "support/browser_recorder.hpp"

#include "platform/browser.hpp"

namespace brelvix::testing {

BrowserRecorder::BrowserRecorder() {
  platform::install_browser_opener([this](const std::string& url) -> std::expected<void, std::string> {
    std::lock_guard lock(mutex_);
    urls_.push_back(url);
    changed_.notify_all();
    return {};
  });
}

// The opener captured `this`, so it is replaced before the members are destroyed.
BrowserRecorder::~BrowserRecorder() { platform::install_browser_opener(nullptr); }

std::vector<std::string> BrowserRecorder::urls() {
  std::lock_guard lock(mutex_);
  return urls_;
}

std::string BrowserRecorder::wait_for_url(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, wait, [&] { return !urls_.empty(); });
  return urls_.empty() ? "" : urls_.back();
}

}  // namespace brelvix::testing
