// Reads one whole static data archive into the rows of universe.db. Pure reading: no network,
// no database, nothing kept between calls.
#pragma once

#include <expected>
#include <string>
#include <vector>

#include "core/sde/sde_archive.hpp"
#include "core/sde/sde_data.hpp"
#include "core/sde/type_line.hpp"

namespace brelvix::core {

// Streams "types.jsonl" into its records, in file order.
std::expected<std::vector<TypeLine>, std::string> read_sde_types(const SdeArchive& archive);

// The first file that is missing or has a bad line ends the reading with "{file}: {cause}".
std::expected<SdeData, std::string> read_sde_zip(const SdeArchive& archive);

}  // namespace brelvix::core
