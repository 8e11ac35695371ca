// The trade ticket: a queue of market chores worked one item at a time, so the player can
// trade without reading a table. Each step opens the next item's market window in the game
// and puts its price on the clipboard; three modes (buy the best flips, sell the hangar's
// goods, re-price beaten orders) each have their own source of items. Pure: the items come
// from providers and every outside action goes through the effects, both handed in. The
// callers hold the one ticket lock around every operation here.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "domain/market/ticket_entry.hpp"

namespace brelvix::domain {

// The order matters: switching modes steps through it.
inline constexpr std::array<std::string_view, 3> TICKET_MODES = {"buy", "sell", "undercut"};

inline constexpr std::string_view TICKET_FRESH_MESSAGE = "Press Next to start.";

// "Buy (Best flips)", "Sell (Ready to sell)", "Re-price undercut orders"; any other text as it is.
std::string ticket_mode_title(std::string_view mode);

// One mode's whole queue as things stand now, in working order, or the player's sentence why
// it can't be had. Called afresh at every step; it may be slow.
using TicketEntries = std::expected<std::vector<TicketEntry>, std::string>;
using TicketProvider = std::function<TicketEntries()>;

struct MarketOpenResult {
  std::string message;  // may be empty
  bool opened = false;
  bool needs_grant = false;  // the pilot first has to grant the window scope
  std::string pilot;  // whose client it opened in, when it did
  bool operator==(const MarketOpenResult&) const = default;
};

// The ticket's three outside actions.
class TicketEffects {
 public:
  virtual ~TicketEffects() = default;
  // An empty pilot name lets the opener choose the pilot.
  virtual MarketOpenResult open_in_game_market(std::string_view pilot, int64_t type_id) = 0;
  virtual bool copy_to_clipboard(std::string_view text) = 0;
  // True when stored. The ticket doesn't read it: a mark that can't be stored only lets the
  // item show again sooner.
  virtual bool record_market_mark(std::string_view mode, const TicketEntry& entry) = 0;
};

using TicketKeySets = std::map<std::string, std::set<std::string>, std::less<>>;

struct TicketState {
  std::optional<TicketEntry> current;
  std::string mode;
  std::string message;
  // Per mode; a done set only ever grows, so a finished item stays out until the process ends.
  TicketKeySets skipped;
  TicketKeySets done;
  std::map<std::string, TicketProvider, std::less<>> providers;
  size_t left = 0;  // entries of the pass still to work, the current one included
};

struct TicketView {
  std::optional<TicketEntry> entry;
  std::string mode;
  std::string title;
  std::string message;
  size_t left = 0;
  bool operator==(const TicketView&) const = default;
};

TicketState new_ticket_state(std::map<std::string, TicketProvider, std::less<>> providers);
TicketView ticket_view(const TicketState& state);

// Finishes the current entry (marks it and puts it in the done set), then presents the next.
TicketView ticket_next(TicketState& state, TicketEffects& effects);
// Sets the current entry aside for this pass, then presents the next.
TicketView ticket_skip(TicketState& state, TicketEffects& effects);
TicketView ticket_copy_quantity(TicketState& state, TicketEffects& effects);
TicketView ticket_copy_price(TicketState& state, TicketEffects& effects);
// buy → sell → undercut → buy; drops the current entry, keeps every key set.
TicketView ticket_cycle_mode(TicketState& state);
TicketView ticket_reset_skipped(TicketState& state);
// Asks the mode's provider and presents the first entry neither done nor skipped.
TicketView ticket_advance(TicketState& state, TicketEffects& effects);

// An ISK amount for messages: rounded to the cent, grouped by thousands, two decimals.
std::string format_isk_grouped(double amount);
// A whole number for messages, grouped by thousands.
std::string group_digits_ticket(int64_t value);

}  // namespace brelvix::domain
