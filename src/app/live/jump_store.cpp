/*
 * Appends jumps and lists the ships of those that match a link. Query and insert failures don't
 * reach the caller: a failed insert is dropped, and a failed query gives the ships read up to
 * then.
 */
#include "app/live/jump_store.hpp"

#include <SQLiteCpp/SQLiteCpp.h>

#include "domain/chain/tracked_jumps.hpp"

namespace brelvix::app {

void record_jump(core::AppDb& db, const JumpRecord& jump) {
  try {
    // No column names are given, so the six values must follow the table's own column order.
    SQLite::Statement insert(db, "INSERT INTO jumps VALUES (?1,?2,?3,?4,?5,?6)");
    insert.bind(1, jump.ts);
    insert.bind(2, jump.character_id);
    insert.bind(3, jump.from_id);
    insert.bind(4, jump.to_id);
    insert.bind(5, std::string(jump.kind));
    insert.bind(6, jump.ship_type_id);
    insert.exec();
  } catch (const std::exception&) {
  }
}

std::vector<int64_t> ships_through_link(const std::filesystem::path& app_db, const domain::WhLink& link) {
  auto db = core::open_app_db(app_db);
  if (!db) return {};
  return ships_through_link(*db, link);
}

std::vector<int64_t> ships_through_link(core::AppDb& db, const domain::WhLink& link) {
  std::vector<int64_t> ships;
  try {
    // For a link between 1 and 2, jumps from 1 to 2 and from 2 to 1 both match, and one at exactly
    // first_seen counts. A ship type recorded twice is listed twice.
    SQLite::Statement query(db, R"sql(SELECT ship_type_id FROM jumps WHERE ts >= ?1 AND kind IN (?2, ?3)
                                       AND ((from_id = ?4 AND to_id = ?5) OR (from_id = ?5 AND to_id = ?4)))sql");
    query.bind(1, link.first_seen);
    query.bind(2, std::string(domain::JUMP_WORMHOLE));
    query.bind(3, std::string(domain::JUMP_UNCONFIRMED));
    query.bind(4, link.a);
    query.bind(5, link.b);
    while (query.executeStep()) {
      const SQLite::Column ship = query.getColumn(0);
      if (ship.isInteger() && ship.getInt64() > 0) ships.push_back(ship.getInt64());
    }
  } catch (const std::exception&) {
    // Keeps what was read.
  }
  return ships;
}

}  // namespace brelvix::app
