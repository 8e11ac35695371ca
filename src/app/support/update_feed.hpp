// Where this copy looks for releases and how it fetches a release's files: only from the
// feed's own host and port, through the restricted client (no redirects, 120 s), bounded.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/support/bounded_fetch.hpp"

namespace brelvix::app {

inline constexpr uint64_t MAX_FEED_BYTES = 65536;
inline constexpr uint64_t MAX_SHA256_FILE_BYTES = 4096;
inline constexpr uint64_t MAX_ARCHIVE_BYTES = 209715200;

// BRELVIX_UPDATE_URL when set (even empty), else the built-in address; trimmed, and none when
// empty or not a trusted origin. Read again at every use.
std::optional<std::string> update_feed_url();

// The restricted client's settings: "brelvix/{version}", 120 s, no redirects.
FetchOptions update_fetch_options(uint64_t max_bytes);

// The file's bytes, or the sentence for the player.
std::expected<std::string, std::string> download_release_file(std::string_view url, uint64_t max_bytes);

}  // namespace brelvix::app
