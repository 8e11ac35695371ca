/*
 * Stats the universe database file and packs the result into a comparable identity.
 */
#include "app/readmodel/universe_file.hpp"

#include <sys/stat.h>

#include "core/sde/universe_db.hpp"

namespace brelvix::app {

std::optional<UniverseFileIdentity> universe_file_identity() {
  struct stat info {};
  std::string text = core::universe_db_path().string();
  if (::stat(text.c_str(), &info) != 0) return std::nullopt;
  // The seconds are widened to 64 bits before scaling: 2 s and 5 ns become 2000000005.
  return UniverseFileIdentity{text, info.st_dev, info.st_ino, info.st_size,
                              int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec};
}

}  // namespace brelvix::app
