/*
 * Binds the refresh to the real import; the database path is asked for again at each build check.
 */
#include "app/jobs/star_map_refresh.hpp"

#include "core/sde/star_map_update.hpp"
#include "core/sde/universe_db.hpp"

namespace brelvix::app {

StarMapSource default_star_map_source() {
  return {
      .installed_build = [] { return core::read_sde_build(core::universe_db_path()); },
      .update = core::update_star_map,
  };
}

}  // namespace brelvix::app
