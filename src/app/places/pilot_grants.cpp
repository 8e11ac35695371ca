/*
 * A pending relogin refuses every scope; otherwise the scope must equal a stored one exactly.
 */
#include "app/places/pilot_grants.hpp"

#include <algorithm>

namespace brelvix::app {

bool pilot_may(const core::Character& pilot, std::string_view scope) {
  return !pilot.needs_relogin && std::ranges::find(pilot.scopes, scope) != pilot.scopes.end();
}

}  // namespace brelvix::app
