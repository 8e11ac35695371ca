/*
 * Builds a universe database by writing a synthetic archive to a scratch folder, reading it back
 * with the core import code and saving the result at the given path. The first step that fails
 * ends the import, and its error is returned.
 */
#include "support/synthetic_universe.hpp"

#include "core/sde/sde_archive.hpp"
#include "core/sde/sde_zip.hpp"
#include "core/sde/universe_save.hpp"
#include "support/temp_home.hpp"

namespace brelvix::testing {

namespace {

// The build number the benchmarks' universes have always carried.
constexpr int64_t SYNTHETIC_BUILD = 3001;

}  // namespace

std::expected<SyntheticSdeCounts, std::string> install_synthetic_universe(const std::filesystem::path& db_path,
                                                                          const SyntheticSdeSize& size) {
  const std::filesystem::path scratch = make_temp_dir("brelvix-synthetic-sde-");
  // Run as a lambda so that every early return still reaches the removal of the scratch folder
  // below. The archive is a local inside it and is gone before the folder is.
  auto installed = [&]() -> std::expected<SyntheticSdeCounts, std::string> {
    SyntheticSdeCounts counts = write_synthetic_sde_archive(scratch / "sde.zip", scratch / "parts", size);
    auto archive = core::SdeArchive::open(scratch / "sde.zip");
    if (!archive) return std::unexpected(archive.error());
    auto data = core::read_sde_zip(*archive);
    if (!data) return std::unexpected(data.error());
    if (auto saved = core::save_universe_db(db_path, SYNTHETIC_BUILD, *data); !saved) {
      return std::unexpected(saved.error());
    }
    // The counts come from the archive writer and are returned only once the database is saved.
    return counts;
  }();
  // A failed removal is ignored, so it cannot hide the result of the import.
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  return installed;
}

}  // namespace brelvix::testing
