/*
 * Picks the key that releases are checked against; the environment is read only when no key is
 * built in.
 */
#include "app/support/support_build_settings.hpp"

#include <cstdlib>

namespace brelvix::app {

std::string release_public_key_hex() {
  if (!RELEASE_PUBLIC_KEY_HEX.empty()) return std::string(RELEASE_PUBLIC_KEY_HEX);
  const char* key = std::getenv("BRELVIX_RELEASE_PUBLIC_KEY");
  return key ? std::string(key) : std::string();
}

}  // namespace brelvix::app
