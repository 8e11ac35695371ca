// The Flips tab's filter bar: a GET form to /flips that submits itself on every change, with
// the search, the category, the number boxes and the hiding rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "domain/market/flip_filters.hpp"

namespace brelvix::app {

// `category_options` are the category select's options; `buying` the names hidden only
// because the player is buying them.
std::string render_flip_filter_bar(const domain::FlipFilters& filters, std::string_view search,
                                   std::string_view category_options, const std::vector<std::string>& buying);

}  // namespace brelvix::app
