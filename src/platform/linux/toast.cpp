#include "platform/toast.hpp"

#include <cstdlib>
#include <mutex>

#include "platform/spawn.hpp"

namespace brelvix::platform {
namespace {

std::mutex recorder_mutex;
ToastRecorder installed_recorder;

bool has_display() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// Notification servers read the body as markup; the title never is.
std::string escape_body_markup(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

}  // namespace

std::expected<void, std::string> show_toast(std::string_view title, std::string_view text) {
  ToastRecorder recorder;
  {
    std::lock_guard lock(recorder_mutex);
    recorder = installed_recorder;
  }
  if (recorder) {
    recorder(std::string(title), std::string(text));
    return {};
  }
  if (!has_display()) return std::unexpected(std::string("no display for notifications"));
  // "--" ends the options, so a title that starts with "-" is shown, not parsed.
  auto started = spawn_detached("notify-send", {"--app-name=Brelvix", "--", std::string(title), escape_body_markup(text)});
  if (!started) return std::unexpected("notify-send: " + started.error());
  return {};
}

void install_toast_recorder(ToastRecorder recorder) {
  std::lock_guard lock(recorder_mutex);
  installed_recorder = std::move(recorder);
}

}  // namespace brelvix::platform
