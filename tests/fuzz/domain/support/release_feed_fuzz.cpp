// The release feed comes from the network as JSON of any shape.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "domain/support/release_feed.hpp"
#include "domain/support/release_version.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto feed = nlohmann::json::parse(text, nullptr, false);
  if (auto release = brelvix::domain::parse_release_feed(feed, "0.7.5")) {
    // A release offered must name a version newer than the running one.
    if (!brelvix::domain::is_newer_version("0.7.5", release->version)) __builtin_trap();
  }
  (void)brelvix::domain::find_release_asset_url(feed, "Brelvix-1.4.0.zip");
  (void)brelvix::domain::parse_version(text);
  return 0;
}
