// The real desktop program, started in the test's environment (its home, runtime folder and
// port), and ended with its process group when the object goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brelvix::testing {

class BrelvixProcess {
 public:
  // `env` is added to the test's own environment for the child.
  explicit BrelvixProcess(std::vector<std::pair<std::string, std::string>> env = {});
  ~BrelvixProcess();
  BrelvixProcess(const BrelvixProcess&) = delete;
  BrelvixProcess& operator=(const BrelvixProcess&) = delete;

  // The exit status once the program ended by itself within the time.
  std::optional<int> wait_for_exit(std::chrono::milliseconds limit);

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
};

}  // namespace brelvix::testing
