// What a build fixes for updates and the product site: the release public key that proves
// releases, the release feed and the site configuration addresses. This build has none of
// them, so it fetches nothing unless BRELVIX_UPDATE_URL or BRELVIX_SITE_URL names a source.
#pragma once

#include <string>
#include <string_view>

namespace brelvix::app {

// 64 lowercase hex digits of the Ed25519 public key; empty: this build trusts no release.
inline constexpr std::string_view RELEASE_PUBLIC_KEY_HEX = "";
inline constexpr std::string_view BUILTIN_UPDATE_FEED_URL = "";
inline constexpr std::string_view BUILTIN_SITE_URL = "";

// The key that proves releases: the built-in one, or, only in a build without one (a
// developer or test build), BRELVIX_RELEASE_PUBLIC_KEY. A build that carries a key can never
// be pointed at another.
std::string release_public_key_hex();

}  // namespace brelvix::app
