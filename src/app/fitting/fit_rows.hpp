// Pieces every list of fits on the fittings screen shares: what a fit looks like it is for and
// the form that opens a fit in the Fit tab.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "domain/fitting/fit.hpp"

namespace brelvix::app {

struct NamedCount {
  std::string name;
  uint64_t count = 0;
};

// "<span class="muted">High:</span> 2&times; Gun, Plate": the names escaped, a count shown from 2.
std::string counted_names_line(std::string_view label, std::span<const NamedCount> entries);

// "PvE", "PvP" or "Mining".
std::string_view looks_like_text(domain::FitActivity activity);

// The hidden-field form posting the fit and the pilot to POST /fittings/calc.
std::string open_in_fittings_form(std::string_view eft, std::string_view pilot,
                                  std::string_view button = "Open in Fittings");

}  // namespace brelvix::app
