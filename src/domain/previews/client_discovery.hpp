// Which top-level windows are game clients and which pilot each one shows, and the monitors
// the previews are placed on: the rules, without asking the window system anything.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/screen_geometry.hpp"

namespace brelvix::domain {

// A window of the desktop, as the window system names it; 0 is none.
using WindowHandle = uint64_t;

struct ClientWindow {
  std::string name;  // empty while the client is at character select
  WindowHandle window = 0;
  uint32_t process_id = 0;
  bool minimised = false;
  friend bool operator==(const ClientWindow&, const ClientWindow&) = default;
};

// "EVE" gives the empty name, "EVE - {name}" the trimmed name, anything else none.
std::optional<std::string> client_name_from_title(std::string_view title);

// Titles longer than the client's own limit (256 UTF-16 units) are read as empty.
std::string limited_client_title(std::string_view title);

// The game client's executable file name, with ASCII case ignored.
bool is_client_image_name(std::string_view file_name);

// The first client whose name equals `name` with ASCII letters folded.
std::optional<ClientWindow> find_client_by_pilot_name(const std::vector<ClientWindow>& clients,
                                                      std::string_view name);

using base::DisplayMonitor;

// Sorted by the left, then the top edge (stable), and numbered from 1.
std::vector<DisplayMonitor> number_monitors(std::vector<DisplayMonitor> monitors);

// The monitor a rectangle overlaps most; none when it overlaps none.
std::optional<DisplayMonitor> monitor_of_rect(const std::vector<DisplayMonitor>& monitors, base::ScreenRect rect);

// As above, falling back to the primary monitor (else the first).
std::optional<DisplayMonitor> monitor_of_window_rect(const std::vector<DisplayMonitor>& monitors,
                                                     std::optional<base::ScreenRect> rect);

}  // namespace brelvix::domain
