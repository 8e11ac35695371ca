/*
 * Sets a process-wide option that SQLite refuses once it is initialized.
 */
#include "core/sqlite_setup.hpp"

#include <sqlite3.h>

namespace brelvix::core {

bool configure_sqlite() { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }

}  // namespace brelvix::core
