// The `fitting_last` preference: the fit the Fit tab shows again after a reload or a restart.
#pragma once

#include <expected>
#include <string>

#include "domain/fitting/fitting_last.hpp"

namespace brelvix::app {

// The stored fit, pilot and options; the defaults for whatever is missing or unreadable.
domain::FittingLast load_fitting_last();
domain::FitTabOptions read_fitting_last();

// Reads and writes in one transaction; the error is the settings store's.
std::expected<void, std::string> save_fitting_last(const domain::FitCalcForm& form);

}  // namespace brelvix::app
