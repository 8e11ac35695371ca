// The item-kinds bar that the What to make, Build list and Slots tabs show: one checkbox per
// kind among the scan's items, with its count. Unticking one posts the bar to /industry/kinds
// and hides that kind's items from all three tabs.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "domain/industry/industry_scan_result.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::app {

// `items` are all of the scan's items; `tab` is "make", "build" or "slots".
std::string render_kinds_filter(std::span<const domain::CostedItem> items, std::string_view tab,
                                const domain::TextSet& hidden);

bool kind_is_hidden(const domain::CostedItem& item, const domain::TextSet& hidden);

}  // namespace brelvix::app
