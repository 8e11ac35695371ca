// Pieces every list of fits on the fittings screen shares: what a fit looks like it is for and
// the form that opens a fit in the Fit tab.
#pragma once

#include <string>
#include <string_view>

#include "domain/fitting/fit.hpp"

namespace brelvix::app {

// "PvE", "PvP" or "Mining".
std::string_view looks_like_text(domain::FitActivity activity);

// The hidden-field form posting the fit and the pilot to POST /fittings/calc.
std::string open_in_fittings_form(std::string_view eft, std::string_view pilot);

}  // namespace brelvix::app
