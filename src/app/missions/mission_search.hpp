// Finds the wiki pages of a mission by its typed name: prefix searches as typed and title-cased,
// a full-text title search when neither finds a recognisable mission title, the collected titles
// cached a day (an empty answer an hour), pages without a level in their title recognised by
// their details box, and the hits merged and ranked with exact names first. The missions screen
// and the search box's suggestions call it on the blocking pool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "domain/missions/mission_title.hpp"

namespace brelvix::app {

inline constexpr double MISSION_SEARCH_SECONDS = 86400;
inline constexpr double EMPTY_MISSION_SEARCH_SECONDS = 3600;
inline constexpr size_t MAX_SUGGESTED_NAMES = 15;

// Every hit; `limit` bounds how many titles without a level part are fetched to be recognised.
std::expected<std::vector<domain::MissionSearchHit>, std::string> search_missions(std::string_view query,
                                                                                size_t limit);

// The sorted distinct names of the hits for a query of 3 or more characters, at most 15; never
// fails (a failing search suggests nothing).
std::vector<std::string> suggest_missions(std::string_view query);

// (starts with the query 0 / holds it 1 / neither 2, " - " 0 / " of " 1 / neither 2, the
// lower-cased title); the smallest ranks first.
std::tuple<uint8_t, uint8_t, std::string> mission_search_rank_key(std::string_view title,
                                                                  std::string_view lower_query);

}  // namespace brelvix::app
