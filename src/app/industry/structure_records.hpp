// A player structure's public record (its system and name) as the industry scan needs it for
// a structure home and for the structures that host the pilots' other jobs: the copy kept in
// the response cache for a day, else the first pilot allowed to read it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "domain/industry/esi_readers.hpp"
#include "domain/industry/industry_pilot.hpp"

namespace brelvix::app {

inline constexpr double STRUCTURE_RECORD_TTL_SECONDS = 86400;

// "structure:{id}"
std::string structure_record_key(int64_t structure_id);

// None when it isn't cached and no pilot could read it. The pilots are asked one after the
// other; a fresh answer is cached (a failure to store is ignored).
std::optional<domain::StructureRecord> find_structure_record(int64_t structure_id,
                                                             std::span<const domain::IndustryPilot> pilots);

}  // namespace brelvix::app
