// The twenty navigation pages in rail order. The router registers one route per distinct
// path, the page handler finds the screen for a path and `tab`, the shell draws the rail.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace brelvix::app {

struct NavEntry {
  std::string_view slug;
  std::string_view title;
  std::string_view label;
  std::string_view path;  // may carry a query; the part before "?" is the route
  std::string_view icon;  // inner SVG elements of a 24 by 24 line icon
  std::optional<std::string_view> tab;
  std::optional<std::string_view> badge;
  uint8_t group;

  // Whether the page at `path` (without its query) with that `tab` value is this row.
  bool matches(std::string_view request_path, std::optional<std::string_view> request_tab) const;
};

extern const std::array<NavEntry, 20> NAV_TABLE;

std::string_view strip_query(std::string_view path);

const NavEntry* nav_entry_for(std::string_view path, std::optional<std::string_view> tab);

}  // namespace brelvix::app
