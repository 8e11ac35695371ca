/*
 * Reads and writes one preference: reading falls back to 0, while writing reports a failure
 * instead of confirming.
 */
#include "app/places/fly_as.hpp"

#include "core/settings.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::app {

int64_t routes_fly_as() {
  const core::Json stored = core::pref_get(ROUTES_FLY_AS_KEY);
  return domain::json_integer(&stored).value_or(0);
}

// The id is stored as given; anything but 0, negative numbers included, is confirmed as a picked
// pilot.
std::expected<std::string, std::string> handle_routes_fly_as(int64_t who) {
  if (auto stored = core::pref_put(ROUTES_FLY_AS_KEY, who); !stored) return std::unexpected(stored.error());
  return who != 0 ? "Routes use the pilot you picked."
                  : "Routes use the pilot you are flying (online, main first), else your main.";
}

}  // namespace brelvix::app
