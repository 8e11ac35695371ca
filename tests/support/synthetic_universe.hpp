// A universe database imported from the full-size synthetic static-data archive, for benchmarks
// that need the real map's size: the archive is written and read through a scratch folder of its
// own, which is gone again when the database stands.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "support/sde_archive_builder.hpp"

namespace brelvix::testing {

std::expected<SyntheticSdeCounts, std::string> install_synthetic_universe(const std::filesystem::path& db_path,
                                                                          const SyntheticSdeSize& size = {});

}  // namespace brelvix::testing
