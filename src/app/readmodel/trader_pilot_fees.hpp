// The trading pilot's fees at a hub, read from ESI: the pilot whose role is "trader" (else
// the main pilot), its skills and standings toward the hub's owners, and a note for the
// player on how the fees were found. Blocks on ESI; never fails: what can't be read gives the
// untrained fees.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "domain/hubs.hpp"
#include "domain/market/trader_fees.hpp"

namespace brelvix::app {

inline constexpr std::string_view NO_CHARACTER_FILE_NOTE = "No character file, so fees assume an untrained pilot.";
inline constexpr std::string_view NO_TRADER_NOTE = "No trader set: fees assume an untrained character.";
inline constexpr std::string_view SKILLS_UNREADABLE_NOTE =
    "Couldn't read trade skills, so fees assume an untrained character.";

struct TraderFeesReport {
  std::string trader_name;  // empty when no pilot was used
  std::vector<std::string> notes;  // at most one
  domain::TraderFees fees;
  // At least one trade skill name was resolved and the pilot's skills were read.
  bool skills_read = false;
};

TraderFeesReport work_out_trader_fees(const domain::TradeHub& hub);

}  // namespace brelvix::app
