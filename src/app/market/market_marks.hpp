// Storing and reading the market marks of the app database: the Flip finder's "✓ Ordered" and
// re-price buttons and the trade ticket write them; the tabs, the ticket and the scans read
// them back (recent keys, or placements to recognise the player's own fresh orders).
#pragma once

#include <cstdint>
#include <expected>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "domain/market/market_marks.hpp"
#include "domain/market/ticket_entry.hpp"

namespace brelvix::app {

inline constexpr std::string_view MARK_NOT_SAVED = "Couldn't save that.";

struct MarkOutcome {
  bool ok = false;
  std::string message;
  bool operator==(const MarkOutcome&) const = default;
};

// Checks the action's fields, builds its entry and stores the mark; a refusal or a failed
// save is ok false with the player's sentence.
MarkOutcome record_market_action(std::string_view action, std::string_view character, int64_t type_id,
                                 int64_t order_id, double price);

// Prunes the preference the action writes and sets the entry's mark, in one transaction so
// that two quick marks both stay. The error is the database's.
std::expected<void, std::string> record_market_mark(std::string_view action, const domain::TicketEntry& entry);

// The keys of the preference's marks that are recent for the window; none when it can't be read.
std::set<std::string> load_recent_marks(std::string_view preference, double window);

// The recent priced buy and sell marks.
std::vector<domain::Placement> load_placements();

}  // namespace brelvix::app
