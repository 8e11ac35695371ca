// Market marks: the player's note that a row is dealt with (a buy order placed, an item
// listed, an order re-priced), kept with its time in one of three preferences until it ages
// past that preference's window. Recent buy and sell marks with a price are read back as
// placements, so a fresh order in the public book that matches one counts as the player's own
// before ESI lists it among the pilot's orders. Pure: the stored documents come in as JSON.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "domain/market/market_order.hpp"
#include "domain/market/ticket_entry.hpp"

namespace brelvix::domain {

inline constexpr std::string_view FLIPS_PLACED_PREF = "flips_placed";
inline constexpr std::string_view SELL_LISTED_PREF = "sell_listed";
inline constexpr std::string_view ORDERS_MODIFIED_PREF = "orders_modified";

// Seconds a mark of each preference stays recent.
inline constexpr double FLIPS_PLACED_WINDOW = 2700;
inline constexpr double SELL_LISTED_WINDOW = 4200;
inline constexpr double ORDERS_MODIFIED_WINDOW = 1500;

// Where one mark goes: "buy" marks by type, "sell" marks by pilot and type, every other
// action word under the entry's own key.
struct MarkSlot {
  std::string_view preference;
  std::string key;
  double window = 0;
};
MarkSlot mark_slot(std::string_view action, const TicketEntry& entry);

// The member's time: a bare number is the time itself, else its numeric "at", else 0.
double mark_time(const nlohmann::json& member);

// Strictly younger than the window: a mark exactly one window old is no longer recent.
bool is_recent_mark(double time, double window, double now);

// The keys of the document's recent members; none unless it is an object.
std::set<std::string> recent_mark_keys(const nlohmann::json& marks, double window, double now);

// The document with its expired members removed and the mark set under `key`, stored as
// {"at", "price" (null unless above 0), "type_id"}; a document that is not an object starts
// empty.
nlohmann::json marks_with(const nlohmann::json& marks, const MarkSlot& slot, double now, std::optional<double> price,
                          int64_t type_id);

struct Placement {
  int64_t type_id = 0;
  double price = 0;  // ISK, above 0
  double at = 0;     // the mark time
  bool is_buy = false;
  bool operator==(const Placement&) const = default;
};

// The recent priced marks of `flips_placed` (buys, keyed by type id) and then `sell_listed`
// (sells, keyed "pilot:type"), each in key order.
std::vector<Placement> read_placements(const nlohmann::json& flips_placed, const nlohmann::json& sell_listed,
                                       double now);

// `own_ids` plus the orders that match a placement of their type and side within half a cent,
// issued no more than 180 s before the mark. An order without a readable issue time never
// matches.
std::unordered_set<int64_t> match_orders_to_placements(std::span<const MarketOrder> orders,
                                                        const std::unordered_set<int64_t>& own_ids,
                                                        std::span<const Placement> placements);

// Adds the "order_id" of every element of a pilot's order list (0 when it is no whole
// number in range); an answer that is not an array adds nothing.
void add_own_order_ids(const nlohmann::json& answer, std::unordered_set<int64_t>& ids);

}  // namespace brelvix::domain
