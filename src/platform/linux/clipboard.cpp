#include "platform/clipboard.hpp"

#include <cstdlib>

#include "platform/spawn.hpp"

namespace brelvix::platform {
namespace {

bool is_set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

// The tools read the text from their standard input, never from an argument, so no text can
// turn into an option; both then stay in the background as the selection's owner.
bool copy_to_clipboard(std::string_view text) {
  if (is_set("WAYLAND_DISPLAY")) {
    if (auto tool = find_on_path("wl-copy")) return run_with_input(*tool, {}, text, CLIPBOARD_WAIT);
  }
  if (is_set("DISPLAY")) {
    if (auto tool = find_on_path("xclip")) return run_with_input(*tool, {"-selection", "clipboard"}, text, CLIPBOARD_WAIT);
  }
  return false;
}

}  // namespace brelvix::platform
