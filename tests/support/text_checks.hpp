// Checks that many tests make of a rendered page or text: whether a part occurs in it, and how
// often.
#pragma once

#include <cstddef>
#include <string_view>

namespace brelvix::testing {

inline bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Non-overlapping occurrences; an empty part occurs nowhere.
inline size_t occurrences(std::string_view text, std::string_view part) {
  if (part.empty()) return 0;
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

}  // namespace brelvix::testing
