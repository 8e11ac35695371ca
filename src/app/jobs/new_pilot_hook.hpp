// Notices that a pilot was added to the character store and starts the scans at once, so a
// new pilot need not wait for each scan's next turn. The tracker job runs it every time.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>

#include "app/jobs/job_work.hpp"

namespace brelvix::app {

class NewPilotHook {
 public:
  NewPilotHook(std::filesystem::path characters_file, std::function<size_t()> count_characters);

  // One look at the file: counts the pilots only when it changed, and starts the five scans
  // when the count grew since the last look. The first look only records.
  void run(const ScanStarters& scans);

 private:
  enum class Look { Never, Missing, Present };

  std::filesystem::path file_;
  std::function<size_t()> count_;
  std::mutex mutex_;
  Look look_ = Look::Never;
  std::filesystem::file_time_type written_{};
  size_t count_seen_ = 0;
};

}  // namespace brelvix::app
