// The network side of the star-map update: the pointer file that names the current build of
// the static data export, and the download of that build's archive into a private temporary
// file, with progress on the status line, a completeness check and one retry.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/http/http_client.hpp"
#include "core/sde/temp_file_guard.hpp"

namespace brelvix::core {

inline constexpr uint64_t SDE_PROGRESS_STEP = 5 * 1024 * 1024;
// Far above the real archive (about 100 MB); only stops a runaway body.
inline constexpr uint64_t SDE_DOWNLOAD_MAX_BYTES = uint64_t{4} << 30;
inline constexpr std::string_view SDE_NO_BUILD_MESSAGE = "SDE pointer file has no build number";

struct SdeClient {
  std::string base_url;
  std::string user_agent;
  http::Timeouts timeouts;
};

// The client for one update: "brelvix/0.7.5 ({contact})", 30 s to connect, 120 s of silence
// at most. A contact holding a line break would forge headers, so it is refused.
std::expected<SdeClient, std::string> sde_client(std::string_view contact);

// GETs "/tranquility/latest.jsonl" and reads the build from it.
std::expected<int64_t, std::string> fetch_sde_build(const SdeClient& client);

// The `buildNumber` of the first line whose object has `_key` "sde".
std::expected<int64_t, std::string> parse_sde_pointer(std::string_view text);

// Downloads build `build` into "brelvix-sde-{build}-{pid}.zip" in the temporary folder,
// trying a second time after 5 seconds when the first try fails.
std::expected<TempFileGuard, std::string> download_sde_archive(const SdeClient& client, int64_t build);

// One try: a fresh file at `path` (a stale one of ours is removed first), the body streamed
// into it, then checked against the announced length.
std::expected<void, std::string> download_sde_zip(const SdeClient& client, const std::string& url,
                                                  const std::filesystem::path& path);

}  // namespace brelvix::core
