// The Build list tab: everything the last scan costed at home in one ranked table with
// filters that work in the page, and the item inspector beside it. Every listed item's
// inspector comes with the page, so opening another item needs no request.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/industry/industry_scan_result.hpp"

namespace brelvix::app {

// At most this many items are listed, plus those the pilots' own ore fully covers.
inline constexpr size_t BUILD_LIST_CAP = 250;

// `type_id` names the item the inspector opens on when it is listed.
std::string render_build_list(const domain::IndustryScanResult& result, std::optional<int64_t> type_id);

}  // namespace brelvix::app
