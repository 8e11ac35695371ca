// Where the wallet archive or the mining archive stands, as the money screens key the figures
// they keep: the counter that every write to the archive's tables advances inside the writing
// transaction (the app database's triggers do it, so no writer can miss it), with the schema's
// version, which a dropped or rebuilt table moves. The same marker means the same rows.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "core/app_db.hpp"

namespace brelvix::app {

// Journal, transactions, net-worth snapshots and the industry jobs the flows credit.
inline constexpr std::string_view FINANCE_ARCHIVE = "finance";
// The mining ledger and its ticks.
inline constexpr std::string_view MINING_ARCHIVE = "mining";

struct ArchiveMarker {
  int64_t counter = 0;
  int64_t schema_version = 0;
  friend bool operator==(const ArchiveMarker&, const ArchiveMarker&) = default;
};

// The database's message when the marker can't be read.
std::expected<ArchiveMarker, std::string> read_archive_marker(core::AppDb& db, std::string_view archive);

}  // namespace brelvix::app
