// What tells one universe database file from the next, for caches of what is read from it
// once: a new static-data build arrives as a new file (swapped in by rename), and an in-place
// rewrite changes the size or the modification time.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace brelvix::app {

struct UniverseFileIdentity {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modified_ns = 0;
  bool operator==(const UniverseFileIdentity&) const = default;
};

// The file at `core::universe_db_path()`; none when it is missing.
std::optional<UniverseFileIdentity> universe_file_identity();

}  // namespace brelvix::app
