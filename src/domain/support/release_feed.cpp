/*
 * Decides whether a release feed offers something newer than the running version, and picks the
 * hash out of a checksum text. parse_release_feed drops drafts and prereleases, compares versions,
 * then looks up both files by names built from the version; one missing piece means no release.
 * The hash search works on its own, on text the caller supplies.
 */
#include "domain/support/release_feed.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "base/text.hpp"
#include "base/unicode.hpp"
#include "domain/json_fields.hpp"
#include "domain/support/hex_text.hpp"
#include "domain/support/release_version.hpp"

namespace brelvix::domain {
namespace {

bool is_json_true(const nlohmann::json& feed, std::string_view key) {
  const nlohmann::json* value = json_member(feed, key);
  // Only a JSON boolean counts; the text "true" or the number 1 leaves the flag unset.
  return value && value->is_boolean() && value->get<bool>();
}

bool is_hex_digit(char c) { return hex_digit_value(c) >= 0; }

}  // namespace

std::string release_archive_name(std::string_view version) { return "Brelvix-" + std::string(version) + ".zip"; }

std::string release_sha256_name(std::string_view version) { return release_archive_name(version) + ".sha256"; }

std::optional<Release> parse_release_feed(const nlohmann::json& feed, std::string_view current) {
  if (is_json_true(feed, "draft") || is_json_true(feed, "prerelease")) return std::nullopt;
  const std::string* tag = json_text(feed, "tag_name");
  if (!tag) return std::nullopt;
  auto have = parse_version(current);
  auto offered = parse_version(*tag);
  // An equal version is refused as well, and so is either version that doesn't parse.
  if (!have || !offered || !(*offered > *have)) return std::nullopt;
  Release release;
  // File names are built from this rewritten version, not the raw tag, so 1.4.0 looks for names
  // ending in "1.4.0.zip" and "1.4.0.zip.sha256".
  release.version = version_text(*offered);
  auto zip_url = find_release_asset_url(feed, release_archive_name(release.version));
  auto sha256_url = find_release_asset_url(feed, release_sha256_name(release.version));
  if (!zip_url || !sha256_url) return std::nullopt;
  release.zip_url = std::move(*zip_url);
  release.sha256_url = std::move(*sha256_url);
  release.notes = json_text_or_empty(feed, "body");
  release.signature = json_text_or_empty(feed, "signature");
  return release;
}

std::optional<std::string> find_release_asset_url(const nlohmann::json& feed, std::string_view name) {
  const nlohmann::json* assets = json_member(feed, "assets");
  if (!assets || !assets->is_array()) return std::nullopt;
  for (const nlohmann::json& asset : *assets) {
    const std::string* asset_name = json_text(asset, "name");
    const std::string* url = json_text(asset, "browser_download_url");
    // A matching asset without an address is passed over, and a later one of that name can still
    // answer.
    if (asset_name && url && *asset_name == name) return *url;
  }
  return std::nullopt;
}

std::optional<std::string> find_sha256_hex(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    // Words end at Unicode white space; a byte that is no UTF-8 belongs to the word.
    char32_t c = 0;
    size_t length = base::decode_utf8_char(text, at, c);
    if (length > 0 && base::is_white_space(c)) {
      at += length;
      continue;
    }
    size_t start = at;
    while (at < text.size()) {
      length = base::decode_utf8_char(text, at, c);
      if (length > 0 && base::is_white_space(c)) break;
      // An undecodable byte has length 0; stepping by 1 keeps the loop moving.
      at += length > 0 ? length : 1;
    }
    std::string_view word = text.substr(start, at - start);
    // The whole word must fit: 65 digits are skipped, not cut to 64. In a line of hash, blanks and
    // file name, the hash is found first.
    if (word.size() == 64 && std::all_of(word.begin(), word.end(), is_hex_digit)) return base::ascii_lower(word);
  }
  return std::nullopt;
}

}  // namespace brelvix::domain
