/*
 * Passes the star map's getter, not a map, so each call asks anew.
 */
#include "app/live/chain_sources.hpp"

#include "app/live/star_map_holder.hpp"
#include "core/app_db.hpp"

namespace brelvix::app {

ChainSources process_chain_sources() { return {core::app_db_path(), starmap_get, &process_live_state()}; }

}  // namespace brelvix::app
