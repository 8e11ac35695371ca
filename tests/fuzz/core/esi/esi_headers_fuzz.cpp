// ESI's answer headers are outside text: dates, waits, ETags and page counts, and the access
// token whose claims name a cache entry.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/esi/esi_headers.hpp"
#include "core/esi/esi_memory_cache.hpp"
#include "core/esi/esi_throttle.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brelvix::core;
  std::string text(reinterpret_cast<const char*>(data), size);
  if (auto epoch = parse_http_date_epoch(text); epoch && (*epoch < 0 || *epoch > 253402300799.0)) __builtin_trap();
  http::Headers headers{{"Date", text}, {"Expires", text}, {"ETag", text}, {"Retry-After", text}};
  if (auto number = header_number(headers, "Retry-After"); number && !std::isfinite(*number)) __builtin_trap();
  if (esi_retry_wait_seconds(headers, 3) < 1.0) __builtin_trap();
  (void)esi_cache_expires(headers, 1.0);
  if (auto etag = esi_cache_etag(headers); etag && !is_visible_ascii(*etag)) __builtin_trap();
  (void)merge_revalidated_headers(headers, {{"etag", text}});
  std::string identity = esi_cache_identity(text);
  if (!identity.ends_with("|")) __builtin_trap();
  return 0;
}
