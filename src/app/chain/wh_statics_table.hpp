// The wormhole statics table built into the program (assets/wh_statics.txt), read the first
// time a system panel asks for a system; concurrent first callers wait for the one read.
#pragma once

#include <cstdint>

#include "domain/chain/wh_statics.hpp"

namespace brelvix::app {

// Null for a system the table doesn't list.
const domain::WhStaticsRow* wh_statics_for(int64_t system_id);

// Every row, read on first use.
const domain::WhStaticsMap& load_wh_statics();

}  // namespace brelvix::app
