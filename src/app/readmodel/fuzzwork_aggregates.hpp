// Fuzzwork's market aggregates for one station: what is cached and fresh comes from the
// process-wide cache, the rest is fetched in chunks of at most 200 ids, a few chunks at a
// time, and stored. Blocks the caller's thread; never reports an error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "app/readmodel/fuzzwork_answer.hpp"

namespace brelvix::app {

inline constexpr size_t FUZZWORK_CHUNK_IDS = 200;
// Chunks in flight at once for one lookup.
inline constexpr size_t FUZZWORK_PARALLEL_CHUNKS = 4;

// The aggregates of the requested types that are fresh in the cache or fetched now, plus any
// other types the answers carried. None when ids had to be fetched, none was fresh and no
// chunk was answered; an empty list gives an empty map without a request.
std::optional<HubAggregates> fuzzwork_aggregates(int64_t station_id, std::span<const int64_t> type_ids);

}  // namespace brelvix::app
