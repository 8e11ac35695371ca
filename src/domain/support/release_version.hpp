// Release version texts ("v1.4", "1.2.3-beta") and their order.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brelvix::domain {

struct Version {
  uint64_t major = 0;
  uint64_t minor = 0;
  uint64_t patch = 0;
  friend auto operator<=>(const Version&, const Version&) = default;
};

// Leading "v"s and a "-…" or "+…" suffix are dropped; a missing minor or patch is 0 and pieces
// after the third are ignored. None for anything else.
std::optional<Version> parse_version(std::string_view text);

// "major.minor.patch" in decimal.
std::string version_text(const Version& version);

// True only when both parse and the candidate is greater.
bool is_newer_version(std::string_view current, std::string_view candidate);

}  // namespace brelvix::domain
