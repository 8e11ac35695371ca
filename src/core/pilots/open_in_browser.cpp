/*
 * Hands the address to the platform's browser opener and wraps the platform's reason for a failure
 * in a sentence for the player.
 */
#include "core/pilots/open_in_browser.hpp"

#include <fmt/format.h>

#include "platform/browser.hpp"

namespace brelvix::core {

std::expected<void, std::string> open_in_browser(std::string_view url) {
  auto opened = platform::open_in_browser(url);
  if (!opened) return std::unexpected(fmt::format("Couldn't open the page in your browser ({}).", opened.error()));
  return {};
}

}  // namespace brelvix::core
