// The finance sync: every signed-in pilot's wallet journal and personal market transactions
// archived from ESI into the app database, one net-worth snapshot per pilot and UTC day
// (wallet, assets at hub values, sell orders, buy escrow), and once per run PLEX's daily
// prices. The hourly job `finance-sync` and "Sync now" on Finances run it; runs take turns.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_db.hpp"

namespace brelvix::app {

// One note per failing pilot ("{name}: {error}") in store order, then the PLEX history's;
// empty when nothing failed. The notes are logged and kept (sync_notes.hpp). Blocking.
std::vector<std::string> sync_finances_step();

// Makes and keeps the figures the fleet overview, Finances and the Wallet tab show for the
// stored pilots and today, unless they are kept already: the sync's last step, so that the first
// render after it finds them.
void keep_finance_screens_figures();

// A pilot's snapshot of a day; a later one of the same day replaces it.
std::expected<void, std::string> insert_networth_row(core::AppDb& db, std::string_view date, int64_t character_id,
                                                     double wallet, double assets, double sell_orders,
                                                     double buy_escrow);

}  // namespace brelvix::app
