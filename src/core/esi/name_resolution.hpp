// Names for any ids in ESI answers (types, pilots, corporations, systems, ...), from the
// cheapest source first: the universe database's item types, then names resolved before and
// kept for good in the response cache, and only the rest from ESI's /universe/names. A lookup
// never fails; ids that can't be named are absent from the result.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <vector>

#include "core/esi/esi_client.hpp"
#include "core/esi/static_cache.hpp"

namespace brelvix::core {

using NameMap = std::map<int64_t, std::string>;

// A walk that stopped at a failing request, with the names resolved before it.
struct PartialNames {
  EsiError error;
  NameMap names;
};

inline constexpr size_t NAMES_PER_REQUEST = 1000;

// The (id, name) pairs of a /universe/names answer; elements without an integer id and a
// string name are skipped.
void read_names_answer(const nlohmann::json& answer, NameMap& names);

NameMap names_for_ids(const EsiClient& client, const std::vector<int64_t>& ids);

// Ids from 1 to 999,999,999,999 through the cache, then ESI; new names are kept.
NameMap lookup_names_cached(const StaticCacheDb& cache, const EsiClient& client, const std::vector<int64_t>& ids);

// The ids sorted and without duplicates, 1000 a request; the first failing request ends it.
std::expected<NameMap, PartialNames> resolve_names_in_chunks(const EsiClient& client, std::vector<int64_t> ids);

}  // namespace brelvix::core
