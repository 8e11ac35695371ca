/*
 * Opens the universe database for the industry code, but turns the caller away first when no
 * installed build can be read there.
 */
#include "app/industry/industry_sde.hpp"

#include <SQLiteCpp/Database.h>

#include "core/sde/universe_db.hpp"

namespace brelvix::app {

std::expected<core::PooledDatabase, std::string> open_industry_sde() {
  std::filesystem::path path = core::universe_db_path();
  if (!core::read_sde_build(path)) return std::unexpected(std::string(SDE_NOT_LOADED_FOR_INDUSTRY));
  return core::open_universe_db_read_only(path);
}

}  // namespace brelvix::app
