/*
 * Hands the stored `pi` preference to the domain's JSON reader, which makes the typed settings.
 */
#include "app/pi/pi_prefs.hpp"

#include "core/settings.hpp"

namespace brelvix::app {

domain::PiSettings load_pi_settings() { return domain::pi_settings_from_json(core::pref_get("pi")); }

}  // namespace brelvix::app
