// The mining sync: a local copy of each pilot's ESI mining ledger and, at every check, how
// much each day's figure grew since the pilot's previous check and over how long (the ticks
// that time the mining screen's ISK per hour). The job `mining-sync` runs it every ten
// minutes, "Sync now" on Mining at once; runs take turns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "domain/finance/mining_ledger.hpp"

namespace brelvix::app {

// One note per failing pilot ("{name}: {error}") in store order; empty when nothing failed.
// Pilots without the mining scope, or who must sign in again, are passed over. The notes are
// logged and kept (sync_notes.hpp). Blocking.
std::vector<std::string> sync_mining_step();

// One check of a pilot at `now` (Unix seconds): the growth since the previous check as ticks
// (none at the first check, which only seeds), the ledger and the check time, all in one
// transaction. The number of ticks written, or the database's message.
std::expected<size_t, std::string> record_mining_ledger(const std::filesystem::path& db_path, int64_t character_id,
                                                        const domain::LedgerMap& fresh, double now);

}  // namespace brelvix::app
