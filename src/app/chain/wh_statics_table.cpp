/*
 * Parses the built-in statics text once into a static map and hands out references and pointers
 * into it; nothing changes the map after that, so they stay good while the program runs.
 */
#include "app/chain/wh_statics_table.hpp"

#include <mutex>

#include "app/server/static_assets.hpp"

namespace brelvix::app {

const domain::WhStaticsMap& load_wh_statics() {
  static std::once_flag once;
  static domain::WhStaticsMap rows;
  std::call_once(once, [] { rows = domain::parse_wh_statics(builtin_asset("wh_statics.txt")); });
  return rows;
}

const domain::WhStaticsRow* wh_statics_for(int64_t system_id) {
  const domain::WhStaticsMap& rows = load_wh_statics();
  auto found = rows.find(system_id);
  return found == rows.end() ? nullptr : &found->second;
}

}  // namespace brelvix::app
