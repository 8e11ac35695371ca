// The game's own web sites that the EVE access page sends the player to: the developer site
// where a sign-in application is registered, and the account site to log out of.
#pragma once

#include <string_view>

namespace brelvix::app {

inline constexpr std::string_view DEVELOPER_SITE_HOST = "developers.eveonline.com";
inline constexpr std::string_view DEVELOPER_APPLICATIONS_URL = "https://developers.eveonline.com/applications";
inline constexpr std::string_view ACCOUNT_SITE_HOST = "login.eveonline.com";
inline constexpr std::string_view ACCOUNT_SITE_URL = "https://login.eveonline.com/";

}  // namespace brelvix::app
