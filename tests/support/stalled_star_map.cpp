/*
 * Sets up a static-data host whose archive download stalls partway, and offers two folder checks
 * for before and after a program is stopped.
 */
#include "support/stalled_star_map.hpp"

#include <string>

namespace brelvix::testing {

StalledStarMap::StalledStarMap()
    : url_("BRELVIX_STATIC_DATA_URL", host_.base_url().c_str()), contact_("EVE_CONTACT", "pilot@example.com") {
  host_.on("GET", "/tranquility/latest.jsonl", FakeResponse{.body = "{\"_key\":\"sde\",\"buildNumber\":3001}\n"});
  // The body is 4 MiB (4 << 20 bytes) and stalls after 64 KiB (64 << 10), so a download starts but
  // does not finish.
  host_.on("GET", "/tranquility/eve-online-static-data-3001-jsonl.zip",
           FakeResponse{.body = std::string(size_t{4} << 20, 'z'), .stall_after = size_t{64} << 10});
}

bool StalledStarMap::download_under_way(const std::filesystem::path& folder) {
  // With an error code a missing folder gives an empty loop and false, so this can be polled
  // before the folder exists.
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("brelvix-sde-") && name.ends_with(".zip") && entry.file_size(ignored) > 0) return true;
  }
  return false;
}

std::vector<std::string> StalledStarMap::left_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  // No error code here: a folder that cannot be opened throws instead of looking empty.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

}  // namespace brelvix::testing
