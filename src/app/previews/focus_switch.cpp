/*
 * Brings a window to the front by trying several ways in turn until one succeeds. A pilot's name
 * is first matched against a fresh list of running clients; every route then ends in the overload
 * taking a `DesktopFocus`, which does the switching, timing and logging.
 */
#include "app/previews/focus_switch.hpp"

#include <chrono>

#include "app/previews/client_windows.hpp"
#include "app/previews/preview_settings_store.hpp"
#include "base/clock.hpp"
#include "base/text.hpp"
#include "core/log.hpp"

namespace brelvix::app {
namespace {

struct Attempt {
  platform::FocusStrategy strategy;
  const char* name;
};
// Tried in this order; the names serve only the log.
constexpr Attempt ATTEMPTS[] = {{platform::FocusStrategy::Direct, "direct"},
                                {platform::FocusStrategy::Attached, "attached"},
                                {platform::FocusStrategy::AltTab, "alt-tab"}};

}  // namespace

bool focus_client_window(platform::DesktopFocus& focus, domain::WindowHandle window) {
  if (!focus.is_window(window)) return false;
  // Restored before the foreground check, so the early return below can't leave the window
  // minimised.
  if (focus.is_minimised(window)) focus.restore(window);
  if (focus.foreground_window() == window) return true;
  auto started = base::clock().monotonic_now();
  bool in_front = false;
  const char* last = "";
  for (const Attempt& attempt : ATTEMPTS) {
    // Remembered before the try, so when all are refused the log names the last one, "alt-tab,
    // refused".
    last = attempt.name;
    if ((in_front = focus.bring_to_front(window, attempt.strategy))) break;
  }
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(base::clock().monotonic_now() - started);
  core::log("brelvix::previews")->info("previews: switch took {} ms ({}{})", took.count(), last,
                                       in_front ? "" : ", refused");
  return in_front;
}

bool focus_client_window(domain::WindowHandle window) {
  auto focus = platform::open_desktop_focus();
  return focus && focus_client_window(*focus, window);
}

bool focus_pilot_client(std::string_view name) {
  std::string_view wanted = base::trim(name);
  if (wanted.empty()) return false;
  auto client = domain::find_client_by_pilot_name(list_client_windows(), wanted);
  return client && focus_client_window(client->window);
}

void focus_client_after_open(std::string_view name) {
  if (load_preview_settings().focus_on_open) focus_pilot_client(name);
}

}  // namespace brelvix::app
