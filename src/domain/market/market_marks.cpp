/*
 * Stores the player's marks and uses them to recognise the player's own fresh orders. An action is
 * first mapped to a slot, and the slot's key and window then decide where the mark is written and
 * which older ones are dropped on the way. Reading goes the other way: recent priced marks become
 * placements, and public orders that fit one join the set of own order ids. The caller passes in
 * the current time, on the same clock as the marks and the orders' issue times.
 */
#include "domain/market/market_marks.hpp"

#include <cmath>
#include <unordered_map>

#include "base/text.hpp"
#include "domain/esi_date.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;

// The game accepts an order up to a little before the player presses the button, and the
// player may set the mark a while after placing the order.
constexpr double ISSUED_BEFORE_MARK_SECONDS = 180;
// Tolerates rounding in stored prices: 100.004 still matches 100, while 100.01 does not.
constexpr double SAME_PRICE_ISK = 0.005;

double member_number_or_zero(const json& member, std::string_view name) {
  return json_number(member, name).value_or(0);
}

}  // namespace

MarkSlot mark_slot(std::string_view action, const TicketEntry& entry) {
  if (action == "buy") return {FLIPS_PLACED_PREF, std::to_string(entry.type_id), FLIPS_PLACED_WINDOW};
  if (action == "sell") {
    return {SELL_LISTED_PREF, entry.character + ":" + std::to_string(entry.type_id), SELL_LISTED_WINDOW};
  }
  return {ORDERS_MODIFIED_PREF, entry.key, ORDERS_MODIFIED_WINDOW};
}

// Both stored shapes are accepted, so a document may mix bare times with full marks.
double mark_time(const json& member) {
  if (member.is_number()) return member.get<double>();
  return member_number_or_zero(member, "at");
}

// With a window of 2700 and now at 10000, a mark at 7301 is recent and one at 7300 is not. A time
// ahead of now counts as recent.
bool is_recent_mark(double time, double window, double now) { return window > now - time; }

std::set<std::string> recent_mark_keys(const json& marks, double window, double now) {
  std::set<std::string> keys;
  if (!marks.is_object()) return keys;
  for (const auto& [key, member] : marks.items()) {
    if (is_recent_mark(mark_time(member), window, now)) keys.insert(key);
  }
  return keys;
}

json marks_with(const json& marks, const MarkSlot& slot, double now, std::optional<double> price, int64_t type_id) {
  json kept = json::object();
  if (marks.is_object()) {
    for (const auto& [key, member] : marks.items()) {
      // Expired members are dropped only here, on a write; reading leaves the document as it is.
      if (is_recent_mark(mark_time(member), slot.window, now)) kept[key] = member;
    }
  }
  json stored_price = price && *price > 0 ? json(*price) : json(nullptr);
  // Set after the copying, so a new mark replaces an older one under the same key.
  kept[slot.key] = json{{"at", now}, {"price", stored_price}, {"type_id", type_id}};
  return kept;
}

std::vector<Placement> read_placements(const json& flips_placed, const json& sell_listed, double now) {
  std::vector<Placement> placements;
  if (flips_placed.is_object()) {
    for (const auto& [key, member] : flips_placed.items()) {
      double at = member_number_or_zero(member, "at");
      std::optional<double> price = json_number(member, "price");
      std::optional<int64_t> type_id = base::parse_i64(key);
      // A mark stored without a price stays a valid mark but can't identify an order, so it gives
      // no placement.
      if (is_recent_mark(at, FLIPS_PLACED_WINDOW, now) && price && *price > 0 && type_id) {
        placements.push_back({*type_id, *price, at, true});
      }
    }
  }
  if (sell_listed.is_object()) {
    for (const auto& [key, member] : sell_listed.items()) {
      size_t colon = key.find(':');
      if (colon == std::string::npos) continue;
      std::string_view rest = std::string_view(key).substr(colon + 1);
      // Takes what lies between the first colon and the next one, or the end: "7:34" and "7:34:x"
      // both give 34.
      std::optional<int64_t> type_id = base::parse_i64(rest.substr(0, rest.find(':')));
      double at = member_number_or_zero(member, "at");
      double price = member_number_or_zero(member, "price");
      if (type_id && is_recent_mark(at, SELL_LISTED_WINDOW, now) && price > 0) {
        placements.push_back({*type_id, price, at, false});
      }
    }
  }
  return placements;
}

std::unordered_set<int64_t> match_orders_to_placements(std::span<const MarketOrder> orders,
                                                        const std::unordered_set<int64_t>& own_ids,
                                                        std::span<const Placement> placements) {
  std::unordered_set<int64_t> mine = own_ids;
  if (placements.empty()) return mine;
  std::unordered_map<int64_t, std::vector<const Placement*>> by_type;
  // The map points into `placements`, which has to stay unchanged while the orders are matched.
  for (const Placement& placement : placements) by_type[placement.type_id].push_back(&placement);
  for (const MarketOrder& order : orders) {
    // Known ids skip the date parsing and the search.
    if (mine.contains(order.order_id)) continue;
    auto group = by_type.find(order.type_id);
    if (group == by_type.end()) continue;
    std::optional<double> issued = order.issued ? parse_esi_datetime(*order.issued) : std::nullopt;
    if (!issued) continue;
    for (const Placement* placement : group->second) {
      // A mark at 1000 accepts orders issued from 820 on, with no upper limit. A placement is not
      // used up by a match, so several orders can match the same one.
      if (placement->is_buy == order.is_buy_order && std::abs(order.price - placement->price) < SAME_PRICE_ISK &&
          *issued >= placement->at - ISSUED_BEFORE_MARK_SECONDS) {
        mine.insert(order.order_id);
        break;
      }
    }
  }
  return mine;
}

void add_own_order_ids(const json& answer, std::unordered_set<int64_t>& ids) {
  if (!answer.is_array()) return;
  // A 0 added for an unreadable id hides no order from read_market_order, which rejects id 0.
  for (const json& element : answer) ids.insert(json_i64(element, "order_id"));
}

}  // namespace brelvix::domain
