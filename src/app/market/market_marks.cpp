/*
 * Turns a player's buy, sell or modify action into a stored mark and reads recent marks back.
 * record_market_action checks the fields, builds the entry and hands it to record_market_mark,
 * which can also be called directly with a finished entry and does no field checks of its own.
 * Both the writing and the reading side take the current time here and pass it to the domain
 * functions that prune or filter.
 */
#include "app/market/market_marks.hpp"

#include "base/format.hpp"
#include "core/settings.hpp"

namespace brelvix::app {
namespace {

struct ActionRule {
  std::string_view action;
  std::string_view refusal;
  std::string_view success;
};

constexpr ActionRule ACTION_RULES[] = {
    {"buy", "That item has no type.", "Marked ordered. It stays hidden until your orders update."},
    {"sell", "Say which pilot listed it.", "Marked listed. It stays hidden until the hangar updates."},
    {"modify", "That order has no id.", "Marked re-priced. It stays quiet until the market data catches up."},
};

// The last line serves "modify" alone, because record_market_action turns unknown actions away
// first. A new action needs its own branch here and in entry_key as well as a row in the table.
bool refused(std::string_view action, std::string_view character, int64_t type_id, int64_t order_id) {
  if (action == "buy") return type_id <= 0;
  if (action == "sell") return character.empty() || type_id <= 0;
  return order_id <= 0;
}

// A buy or listing of type 34 gives "34" or "{character}:34", so two pilots listing the same type
// keep separate keys; a re-price is keyed by order id.
std::string entry_key(std::string_view action, std::string_view character, int64_t type_id, int64_t order_id) {
  if (action == "buy") return std::to_string(type_id);
  if (action == "sell") return std::string(character) + ":" + std::to_string(type_id);
  return std::to_string(order_id);
}

}  // namespace

MarkOutcome record_market_action(std::string_view action, std::string_view character, int64_t type_id,
                                 int64_t order_id, double price) {
  const ActionRule* rule = nullptr;
  for (const ActionRule& known : ACTION_RULES) {
    if (known.action == action) rule = &known;
  }
  if (!rule) return {false, "Unknown mark."};
  if (refused(action, character, type_id, order_id)) return {false, std::string(rule->refusal)};
  domain::TicketEntry entry;
  entry.key = entry_key(action, character, type_id, order_id);
  entry.type_id = type_id;
  entry.character = std::string(character);
  // Zero or a negative price leaves the entry's price at its default.
  if (price > 0) entry.price = price;
  // A mark that wasn't stored would bring the row back and let the next scan count the new
  // order as a competitor, so the player hears of it.
  if (!record_market_mark(action, entry)) return {false, std::string(MARK_NOT_SAVED)};
  return {true, std::string(rule->success)};
}

std::expected<void, std::string> record_market_mark(std::string_view action, const domain::TicketEntry& entry) {
  domain::MarkSlot slot = domain::mark_slot(action, entry);
  double now = base::unix_now();
  // The new marks are computed from the value handed to the callback, not from an earlier read, so
  // a mark stored in between isn't overwritten.
  auto stored = core::pref_update(slot.preference, [&](const core::Json& current) -> std::expected<core::Json, std::string> {
    return domain::marks_with(current, slot, now, entry.price, entry.type_id);
  });
  if (!stored) return std::unexpected(stored.error());
  return {};
}

std::set<std::string> load_recent_marks(std::string_view preference, double window) {
  return domain::recent_mark_keys(core::pref_get(preference), window, base::unix_now());
}

std::vector<domain::Placement> load_placements() {
  // One clock reading serves both preferences, so buys and listings are judged at the same moment.
  double now = base::unix_now();
  return domain::read_placements(core::pref_get(domain::FLIPS_PLACED_PREF), core::pref_get(domain::SELL_LISTED_PREF),
                                 now);
}

}  // namespace brelvix::app
