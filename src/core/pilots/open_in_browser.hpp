// Opening a page in the player's browser: the sign-in's authorisation address, and outside
// pages of other subsystems. Only absolute http:// and https:// addresses are opened.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace brelvix::core {

// The error is "Couldn't open the page in your browser ({reason})."
std::expected<void, std::string> open_in_browser(std::string_view url);

}  // namespace brelvix::core
