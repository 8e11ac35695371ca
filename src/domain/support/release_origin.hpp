// Which update and site addresses may be used: https anywhere, or plain http to this machine's
// loopback with an explicit port. A download must come from the feed's own host and port.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brelvix::domain {

struct UrlOrigin {
  std::string scheme;
  std::string authority;
};

// The scheme and authority of an address; none without "://", with an empty authority or
// with user information before an "@".
std::optional<UrlOrigin> split_url_origin(std::string_view url);

// Whether `url` may be used with `reference` as the trusted origin; judge one address alone by
// passing it twice.
bool same_trusted_origin(std::string_view url, std::string_view reference);

}  // namespace brelvix::domain
