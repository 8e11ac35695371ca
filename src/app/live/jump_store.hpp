// The `jumps` table of the app database: every change of system the tracker saw, with its
// kind and the ship, only ever added to; and the ships recorded through one link.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "core/app_db.hpp"
#include "domain/chain/wh_link.hpp"

namespace brelvix::app {

struct JumpRecord {
  double ts = 0;
  int64_t character_id = 0;
  int64_t from_id = 0;
  int64_t to_id = 0;
  std::string_view kind;
  int64_t ship_type_id = 0;
};

// A failure is dropped: the next jump tries again.
void record_jump(core::AppDb& db, const JumpRecord& jump);

// The ship types of the wormhole and unconfirmed jumps through the link, either way, since it
// was first seen, in row order; 0 and unreadable values left out. Empty when the table can't
// be read.
std::vector<int64_t> ships_through_link(const std::filesystem::path& app_db, const domain::WhLink& link);
// The same on a connection the caller holds.
std::vector<int64_t> ships_through_link(core::AppDb& db, const domain::WhLink& link);

}  // namespace brelvix::app
