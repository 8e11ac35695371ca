// The character page's Fittings tab: the fits the pilot saved in the game, by ship and name,
// each with an "Open in Fittings" form that hands its fit text to the fittings screen.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/esi/name_resolution.hpp"
#include "domain/fitting/dogma_tables.hpp"

namespace brelvix::app {

// The panel, read as the pilot.
std::string render_saved_fits_tab(int64_t character_id);

// The body for ESI's fittings answer; `tables` is null when the dogma tables can't be had, so
// no fit gets a form.
std::string saved_fits_body(int64_t character_id, const nlohmann::json& answer, const core::NameMap& ship_names,
                            const domain::DogmaTables* tables);

}  // namespace brelvix::app
