// The real desktop program, started in the test's environment (its home, runtime folder and
// port), and ended with its process group when the object goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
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

  // The exit status once the program ended by itself within the time (128 + the signal when
  // a signal ended it).
  std::optional<int> wait_for_exit(std::chrono::milliseconds limit);

  // Sends `signal` to the program's process group; its exit status once it ended within the
  // time.
  std::optional<int> stop(int signal, std::chrono::milliseconds limit);

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
};

// The web view's own list of pages (WebKit's remote inspector, started with
// WEBKIT_INSPECTOR_HTTP_SERVER) gives the page's title and address, which the window's fixed
// title does not show.
struct InspectedPage {
  std::string title;
  std::string url;
};

std::optional<InspectedPage> inspected_page(uint16_t inspector_port);

}  // namespace brelvix::testing
