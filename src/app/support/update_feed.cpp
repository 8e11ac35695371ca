/*
 * Decides where releases come from and downloads their files within a size limit. The feed address
 * is the anchor: download_release_file accepts a file's address only if it shares the feed's
 * origin, then fetches it with the options from update_fetch_options.
 */
#include "app/support/update_feed.hpp"

#include <cstdlib>

#include <fmt/format.h>

#include "app/support/support_build_settings.hpp"
#include "base/text.hpp"
#include "core/build_settings.hpp"
#include "domain/support/release_origin.hpp"

namespace brelvix::app {

std::optional<std::string> update_feed_url() {
  const char* env = std::getenv("BRELVIX_UPDATE_URL");
  std::string url(base::trim(env ? std::string_view(env) : BUILTIN_UPDATE_FEED_URL));
  if (url.empty() || !domain::same_trusted_origin(url, url)) return std::nullopt;
  return url;
}

FetchOptions update_fetch_options(uint64_t max_bytes) {
  return FetchOptions{.user_agent = fmt::format("brelvix/{}", core::PROGRAM_VERSION), .max_bytes = max_bytes};
}

std::expected<std::string, std::string> download_release_file(std::string_view url, uint64_t max_bytes) {
  // The address comes from the caller, so it is checked before any request is made. The feed
  // address is read anew here, so a changed variable applies at once.
  if (!domain::same_trusted_origin(url, update_feed_url().value_or(""))) {
    return std::unexpected(fmt::format("Refusing a download that isn't https on the update server: {}", url));
  }
  auto body = fetch_bounded(url, update_fetch_options(max_bytes));
  if (!body) {
    // Going over max_bytes gets its own sentence, since it isn't a network failure.
    if (body.error().too_big) return std::unexpected(std::string("The download is far bigger than a release should be."));
    return std::unexpected(fmt::format("Download failed: {}", body.error().message));
  }
  return std::move(*body);
}

}  // namespace brelvix::app
