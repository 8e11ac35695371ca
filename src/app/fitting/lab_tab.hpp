// The Lab tab of the fittings screen: the form that picks the hull, the starting setup, the
// pilot, the activity, the factions and the implants, remembered in the `fitting_lab`
// preference, with the comparison table under it.
#pragma once

#include <cstdint>
#include <string>

#include "app/screens/screen_renderer.hpp"
#include "domain/fitting/dogma_tables.hpp"

namespace brelvix::app {

std::string render_lab_form(const QueryMap& query);

// One hull option, marked when it is the chosen hull.
std::string render_option_selected(int64_t hull, const domain::DogmaTables& tables, int64_t type_id);

}  // namespace brelvix::app
