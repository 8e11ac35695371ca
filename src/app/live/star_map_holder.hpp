// The process's star map, built lazily from universe.db and rebuilt whole when the file has
// changed and been left alone for half a minute. Readers get a shared read-only map and never
// wait for a build: the build runs without any lock, and a caller keeps the map it got for as
// long as it likes. Called from request handlers, jobs and threads alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>

#include "domain/chain/star_map.hpp"

namespace brelvix::app {

// What tells one universe database file from another.
struct UniverseDbStamp {
  // None when the file is missing or carries no valid build.
  std::optional<int64_t> build;
  // Unix seconds; none when the file or its time can't be read.
  std::optional<double> modified_at;
  friend bool operator==(const UniverseDbStamp&, const UniverseDbStamp&) = default;
};

UniverseDbStamp universe_db_stamp(const std::filesystem::path& universe_db);
// Of the configured universe.db.
UniverseDbStamp universe_db_stamp();

class StarMapHolder {
 public:
  // `path` names the universe database at each check (the configured one by default).
  explicit StarMapHolder(std::function<std::filesystem::path()> path);

  // The current map after deciding whether to rebuild it; none while no map could be built.
  // The file is looked at once a minute while a map is held, every 10 seconds before.
  std::shared_ptr<const domain::StarMap> get();

 private:
  bool check_due(double now, bool have_map);
  std::shared_ptr<const domain::StarMap> build(const std::shared_ptr<const domain::StarMap>& current);

  std::function<std::filesystem::path()> path_;
  std::shared_mutex map_lock_;
  std::shared_ptr<const domain::StarMap> map_;
  // Never held together with map_lock_, nor while the file is read.
  std::mutex check_lock_;
  double last_check_ = 0;
  UniverseDbStamp stamp_;
};

// The process-wide holder of the configured universe.db.
StarMapHolder& process_star_map();

// The current star map of the process; none while it is not loaded yet.
std::shared_ptr<const domain::StarMap> starmap_get();

}  // namespace brelvix::app
