/*
 * Lends a read-only universe connection and turns a failed open into null, which callers test.
 */
#include "app/readmodel/universe_reader.hpp"

#include "core/sde/universe_db.hpp"

namespace brelvix::app {

core::PooledDatabase open_universe_reader() {
  auto db = core::open_universe_db_read_only(core::universe_db_path());
  if (!db) return nullptr;
  return std::move(*db);
}

}  // namespace brelvix::app
