// A player structure's ESI record (its name, system and type), as the pilot's own client may
// read it: a record once read is kept for good in the static table, and ESI's refusal (403, the
// pilot has no docking access) is remembered for that pilot for an hour in the `ttl` table,
// because every refusal counts against ESI's error limit, near which the client slows every
// caller. Other failures are not stored, so the next view asks again. The assets tab, the places screen and
// the fittings screen read structures through it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/esi/esi_client.hpp"
#include "core/esi/static_cache.hpp"

namespace brelvix::app {

inline constexpr double STRUCTURE_REFUSAL_SECONDS = 3600;

// "/universe/structures/{id}/"
std::string structure_record_path(int64_t structure_id);

// None when ESI refused it, now or within the hour, or the read failed.
std::optional<nlohmann::json> read_structure_record(const core::EsiClient& client, const core::StaticCacheDb& cache,
                                                    int64_t structure_id);

}  // namespace brelvix::app
