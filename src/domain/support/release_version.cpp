/*
 * Turns version texts into three numbers and compares them as numbers, not as text, so 1.10.0
 * ranks above 1.9.9. A text that can't be read gives no version, and the comparison then answers
 * false.
 */
#include "domain/support/release_version.hpp"

#include <array>

#include <fmt/format.h>

#include "base/text.hpp"

namespace brelvix::domain {
namespace {

// Checking the digits first refuses signs and inner blanks, and an empty piece fails too, so
// "1..2" and "1." are no versions.
std::optional<uint64_t> read_piece(std::string_view piece) {
  if (piece.empty()) return std::nullopt;
  for (char c : piece) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return base::parse_unsigned(piece, UINT64_MAX);
}

}  // namespace

std::optional<Version> parse_version(std::string_view text) {
  text = base::trim(text);
  while (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.remove_prefix(1);
  // Dropping the suffix makes "1.2.3-beta" equal to "1.2.3", so neither counts as newer than the
  // other.
  text = text.substr(0, text.find_first_of("-+"));
  if (text.empty()) return std::nullopt;
  std::array<uint64_t, 3> numbers{};
  for (size_t index = 0; index < numbers.size(); ++index) {
    size_t dot = text.find('.');
    auto number = read_piece(text.substr(0, dot));
    if (!number) return std::nullopt;
    numbers[index] = *number;
    // For "1.4" the second round finds no dot and stops here, leaving the patch at its initial 0.
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
    // A fourth piece and beyond are not read at all.
    if (index + 1 == numbers.size()) break;
  }
  return Version{numbers[0], numbers[1], numbers[2]};
}

std::string version_text(const Version& version) {
  return fmt::format("{}.{}.{}", version.major, version.minor, version.patch);
}

bool is_newer_version(std::string_view current, std::string_view candidate) {
  auto have = parse_version(current);
  auto offered = parse_version(candidate);
  return have && offered && *offered > *have;
}

}  // namespace brelvix::domain
