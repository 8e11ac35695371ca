// The release feed (a GitHub-style release object plus our `signature`), the release record
// taken from it, the names of a release's two files and the `.sha256` file's hash.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::domain {

struct Release {
  std::string version;  // major.minor.patch of the tag
  std::string notes;
  std::string zip_url;
  std::string sha256_url;
  std::string signature;  // as the feed gave it; checked only at install
  friend bool operator==(const Release&, const Release&) = default;
};

// "Brelvix-{version}.zip" and that name with ".sha256".
std::string release_archive_name(std::string_view version);
std::string release_sha256_name(std::string_view version);

// A published release newer than `current` that has both files, else none.
std::optional<Release> parse_release_feed(const nlohmann::json& feed, std::string_view current);

// The download address of the first asset of exactly that name that has one.
std::optional<std::string> find_release_asset_url(const nlohmann::json& feed, std::string_view name);

// The first white-space-separated word of 64 hexadecimal digits, lowered.
std::optional<std::string> find_sha256_hex(std::string_view text);

}  // namespace brelvix::domain
