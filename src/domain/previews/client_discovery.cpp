/*
 * Sorts desktop windows into game clients and puts numbers and places on monitors, from values
 * passed in and with no state kept between calls. Titles take two steps: an over-long one becomes
 * empty in limited_client_title, and client_name_from_title then answers none for it. Monitor
 * lookup is layered, with monitor_of_window_rect trying the overlap rule first and its fallbacks
 * after.
 */
#include "domain/previews/client_discovery.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "base/unicode.hpp"

namespace brelvix::domain {
namespace {

constexpr std::string_view CLIENT_IMAGE = "exefile.exe";
constexpr std::string_view TITLE_PREFIX = "EVE - ";
constexpr size_t MAX_TITLE_UNITS = 256;

// A code point above 0xFFFF takes a surrogate pair in UTF-16, so an emoji counts as 2 here and a
// Cyrillic letter as 1.
size_t utf16_units(std::string_view text) {
  size_t units = 0;
  for (char32_t c : base::decode_utf8(text)) units += c > 0xFFFF ? 2 : 1;
  return units;
}

int64_t overlap_area(base::ScreenRect a, base::ScreenRect b) {
  // Worked out in 64 bits so that subtracting far-apart edges can't overflow. Both sides are
  // tested for being positive, because two negative ones would multiply to a positive area.
  int64_t width = std::min<int64_t>(a.right, b.right) - std::max<int64_t>(a.left, b.left);
  int64_t height = std::min<int64_t>(a.bottom, b.bottom) - std::max<int64_t>(a.top, b.top);
  return width > 0 && height > 0 ? width * height : 0;
}

}  // namespace

std::optional<std::string> client_name_from_title(std::string_view title) {
  if (title == "EVE") return std::string();
  // A title with nothing after the prefix gives the empty name, the same answer as plain "EVE".
  if (title.starts_with(TITLE_PREFIX)) return std::string(base::trim(title.substr(TITLE_PREFIX.size())));
  return std::nullopt;
}

std::string limited_client_title(std::string_view title) {
  return utf16_units(title) <= MAX_TITLE_UNITS ? std::string(title) : std::string();
}

bool is_client_image_name(std::string_view file_name) { return base::equals_ignore_ascii_case(file_name, CLIENT_IMAGE); }

std::optional<ClientWindow> find_client_by_pilot_name(const std::vector<ClientWindow>& clients,
                                                      std::string_view name) {
  for (const ClientWindow& client : clients) {
    if (base::equals_ignore_ascii_case(client.name, name)) return client;
  }
  return std::nullopt;
}

std::vector<DisplayMonitor> number_monitors(std::vector<DisplayMonitor> monitors) {
  std::ranges::stable_sort(monitors, [](const DisplayMonitor& a, const DisplayMonitor& b) {
    // Edges may be negative: monitors with left edges 0 and -1920 get numbers 2 and 1.
    return a.area.left != b.area.left ? a.area.left < b.area.left : a.area.top < b.area.top;
  });
  for (size_t i = 0; i < monitors.size(); ++i) monitors[i].number = i + 1;
  return monitors;
}

std::optional<DisplayMonitor> monitor_of_rect(const std::vector<DisplayMonitor>& monitors, base::ScreenRect rect) {
  std::optional<DisplayMonitor> best;
  int64_t best_area = 0;
  for (const DisplayMonitor& monitor : monitors) {
    int64_t area = overlap_area(monitor.area, rect);
    // Strictly greater, so a tie stays with the earlier monitor and a zero overlap never counts as
    // a match.
    if (area > best_area) {
      best_area = area;
      best = monitor;
    }
  }
  return best;
}

std::optional<DisplayMonitor> monitor_of_window_rect(const std::vector<DisplayMonitor>& monitors,
                                                     std::optional<base::ScreenRect> rect) {
  if (rect) {
    if (auto found = monitor_of_rect(monitors, *rect)) return found;
  }
  for (const DisplayMonitor& monitor : monitors) {
    if (monitor.primary) return monitor;
  }
  if (monitors.empty()) return std::nullopt;
  return monitors.front();
}

}  // namespace brelvix::domain
