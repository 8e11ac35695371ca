// Whose game client the places' buttons drive: the `routes_fly_as` preference, 0 for the pilot
// being flown, else a character id (not checked against the stored pilots).
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace brelvix::app {

inline constexpr std::string_view ROUTES_FLY_AS_KEY = "routes_fly_as";

// 0 when unset or not a JSON integer in the signed 64-bit range.
int64_t routes_fly_as();

// Stores the choice; the confirmation, or the storage failure's text.
std::expected<std::string, std::string> handle_routes_fly_as(int64_t who);

}  // namespace brelvix::app
