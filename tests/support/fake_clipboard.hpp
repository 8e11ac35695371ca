// A stand-in clipboard tool: an `xclip` first on PATH (with DISPLAY set and no Wayland) that
// keeps each text it reads on its standard input, and its arguments, in files of the test's
// own. The copies run through the real clipboard code, so what the tool received is exactly
// what the player would paste.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/scoped_env.hpp"

namespace brelvix::testing {

class FakeClipboard {
 public:
  // `script` is the tool's body after it has logged its arguments and input; its exit status
  // is the tool's (an empty body exits 0).
  explicit FakeClipboard(std::string_view script = "", std::string_view tool = "xclip");
  ~FakeClipboard();
  FakeClipboard(const FakeClipboard&) = delete;
  FakeClipboard& operator=(const FakeClipboard&) = delete;

  // Each text the tool was handed, oldest first.
  std::vector<std::string> copies() const;
  // Each start's arguments, one text per start, arguments separated by a line feed.
  std::vector<std::string> arguments() const;
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<ScopedEnv> path_;
  ScopedEnv display_{"DISPLAY", ":97"};
  ScopedEnv wayland_{"WAYLAND_DISPLAY", nullptr};
};

}  // namespace brelvix::testing
