// The per-pilot forms of the EVE access page: make a pilot main, give it a role, or remove it
// from this computer. Loads the character store, changes it and saves it once.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace brelvix::app {

// `action` is "main", "role" or "remove" (exact); `role` a value of PILOT_ROLES. The success
// note, or the failure note.
std::expected<std::string, std::string> set_pilot_role(int64_t character_id, std::string_view action,
                                                       std::string_view role);

}  // namespace brelvix::app
