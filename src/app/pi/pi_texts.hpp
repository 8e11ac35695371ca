// The small texts every part of the PI page writes: numbers with one decimal or whole (ties
// to even, no thousands separator) and lists joined with a separator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace brelvix::app {

inline std::string pi_one_decimal(double x) { return fmt::format("{:.1f}", x); }
inline std::string pi_whole(double x) { return fmt::format("{:.0f}", x); }

inline std::string pi_joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += separator;
    text += parts[i];
  }
  return text;
}

}  // namespace brelvix::app
