// The stand-in game client of the display tests, run from a copy under the file name the
// test chooses (and, for the Wine loader, with the first argument it chooses); its commands
// go to its standard input. Ended with its copy when the object goes.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include <X11/Xlib.h>

namespace brelvix::testing {

struct FixtureClientOptions {
  std::string title{};
  std::string colour = "#ff0000";
  std::string size = "640x360";
  std::string file_name = "exefile.exe";
  std::string first_argument{};  // empty: the copy's path
};

class FixtureClient {
 public:
  explicit FixtureClient(FixtureClientOptions options);
  ~FixtureClient();
  FixtureClient(const FixtureClient&) = delete;
  FixtureClient& operator=(const FixtureClient&) = delete;

  // 0 when it did not show its window within 10 s.
  Window window() const { return window_; }
  uint32_t pid() const { return static_cast<uint32_t>(pid_); }
  // One command line: title …, minimise, restore, withdraw, resize w h, animate n.
  void send(const std::string& command);
  // Ends it now.
  void quit();

 private:
  std::filesystem::path dir_;
  pid_t pid_ = -1;
  int input_ = -1;
  Window window_ = 0;
};

}  // namespace brelvix::testing
