// One listing of the Popular fits tab: a hull's losses of one kind grouped by their modules,
// the six largest groups each with its size, median loss, figures with all skills V, modules,
// and buttons to open the example in the Fit tab, the lab or on zKillboard.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "domain/fitting/dogma_tables.hpp"
#include "domain/fitting/zkill_losses.hpp"

namespace brelvix::app {

inline constexpr size_t POPULAR_FITS_LISTED = 6;

// `unread`, when given, says why some of the kind's losses weren't read; it stands before the
// table, and in place of the sentence that there are no fits when none came.
std::string render_fit_listing(const domain::DogmaTables& tables, std::string_view label, std::string_view subtitle,
                               std::span<const domain::ZkillLoss> losses, std::string_view unread = {});

}  // namespace brelvix::app
