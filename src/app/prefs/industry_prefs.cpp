/*
 * Loads the stored industry preference and leaves interpreting its JSON to the domain.
 */
#include "app/prefs/industry_prefs.hpp"

#include "core/settings.hpp"

namespace brelvix::app {

domain::IndustrySettings load_industry_settings() {
  return domain::industry_settings_from_json(core::pref_get("industry"));
}

}  // namespace brelvix::app
