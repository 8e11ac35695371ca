/*
 * Works one mode's queue an entry at a time and tells the player how each step went. Next and skip
 * first put the current entry's key in one of the mode's two sets, then hand over to
 * ticket_advance, which asks the provider afresh, drops entries whose keys are in either set and
 * presents the first one left. Progress lives in the caller's TicketState, so a provider may
 * return a finished entry again without it reappearing. Each public operation on the ticket
 * answers with a snapshot of that state.
 */
#include "domain/ticket/trade_ticket.hpp"

#include <cmath>

#include <fmt/format.h>

#include "base/format.hpp"
#include "base/text.hpp"
#include "domain/market/staple_advice.hpp"

namespace brelvix::domain {
namespace {

// The clipboard gets the plain number the game's price box takes: 1234.5 is "1234.50".
std::string plain_price(double price) { return fmt::format("{:.2f}", price); }

// The entry must have a price: the optional is read unchecked here, so both callers test it first.
bool copy_price(const TicketEntry& entry, TicketEffects& effects) {
  return effects.copy_to_clipboard(plain_price(*entry.price));
}

std::string step_message(const TicketEntry& entry, const MarketOpenResult& opened, bool price_copied) {
  std::string message;
  if (opened.opened) {
    // The opener's choice, not the entry's: a buy entry of a scan without a trader names nobody.
    message = fmt::format("Opened in {}'s client", opened.pilot);
  } else if (!opened.message.empty()) {
    message = opened.message;
  } else {
    message = "Couldn't open it";
  }
  // price_copied is true only after a price was found and copied, so the optional holds a value
  // here.
  if (price_copied) message += fmt::format(". price {} copied", format_isk_grouped(*entry.price));
  return message + ".";
}

std::string_view next_mode(std::string_view mode) {
  if (mode == "buy") return "sell";
  if (mode == "sell") return "undercut";
  if (mode == "undercut") return "buy";
  // A mode that is none of the three goes to sell, so cycling always lands on a known one.
  return "sell";
}

}  // namespace

std::string ticket_mode_title(std::string_view mode) {
  if (mode == "buy") return "Buy (Best flips)";
  if (mode == "sell") return "Sell (Ready to sell)";
  if (mode == "undercut") return "Re-price undercut orders";
  return std::string(mode);
}

TicketState new_ticket_state(std::map<std::string, TicketProvider, std::less<>> providers) {
  TicketState state;
  state.mode = TICKET_MODES[0];
  state.message = TICKET_FRESH_MESSAGE;
  state.providers = std::move(providers);
  for (std::string_view mode : TICKET_MODES) {
    // Indexing creates the empty set, so both maps have a key for each mode from the start.
    state.skipped[std::string(mode)];
    state.done[std::string(mode)];
  }
  return state;
}

TicketView ticket_view(const TicketState& state) {
  return {state.current, state.mode, ticket_mode_title(state.mode), state.message, state.left};
}

TicketView ticket_advance(TicketState& state, TicketEffects& effects) {
  std::string lower_title = base::ascii_lower(ticket_mode_title(state.mode));
  auto provider = state.providers.find(state.mode);
  // A mode without a provider counts as an empty queue, not as a failure.
  TicketEntries entries =
      provider == state.providers.end() ? TicketEntries(std::vector<TicketEntry>{}) : provider->second();
  // The current entry is dropped, so the Next that retries marks nothing as done and only asks the
  // provider again.
  if (!entries) {
    state.current.reset();
    state.left = 0;
    state.message = fmt::format("Couldn't load {}: {}. Press Next to retry.", lower_title, entries.error());
    return ticket_view(state);
  }
  const std::set<std::string>& skipped = state.skipped[state.mode];
  const std::set<std::string>& done = state.done[state.mode];
  std::vector<TicketEntry> remaining;
  for (TicketEntry& entry : *entries) {
    if (!skipped.contains(entry.key) && !done.contains(entry.key)) remaining.push_back(std::move(entry));
  }
  // Counted before the front entry is moved out: of 5 entries with 1 done and 1 skipped, left is
  // 3.
  state.left = remaining.size();
  if (remaining.empty()) {
    state.current.reset();
    state.message = fmt::format("Nothing left to do in {}.", lower_title);
    return ticket_view(state);
  }
  state.current = std::move(remaining.front());
  const TicketEntry& entry = *state.current;
  MarketOpenResult opened = effects.open_in_game_market(entry.character, entry.type_id);
  // Tried whether or not the window opened; an entry without a price leaves the clipboard alone.
  bool price_copied = entry.price && copy_price(entry, effects);
  state.message = step_message(entry, opened, price_copied);
  return ticket_view(state);
}

TicketView ticket_next(TicketState& state, TicketEffects& effects) {
  if (state.current) {
    // Both steps come before the advance, which filters by the done set and replaces the current
    // entry they read.
    effects.record_market_mark(state.mode, *state.current);
    state.done[state.mode].insert(state.current->key);
  }
  return ticket_advance(state, effects);
}

TicketView ticket_skip(TicketState& state, TicketEffects& effects) {
  // The key stays set aside across mode changes, until ticket_reset_skipped clears this mode's
  // set.
  if (state.current) state.skipped[state.mode].insert(state.current->key);
  return ticket_advance(state, effects);
}

TicketView ticket_copy_price(TicketState& state, TicketEffects& effects) {
  const std::optional<TicketEntry>& entry = state.current;
  // With no entry, no price, a price of 0 or a failed copy, the previous message stays.
  if (entry && entry->price && *entry->price != 0 && copy_price(*entry, effects)) {
    state.message = fmt::format("Price {} copied again.", format_isk_grouped(*entry->price));
  }
  return ticket_view(state);
}

TicketView ticket_copy_quantity(TicketState& state, TicketEffects& effects) {
  const std::optional<TicketEntry>& entry = state.current;
  if (!entry) return ticket_view(state);
  if (!entry->quantity || *entry->quantity == 0) {
    state.message = "Keep the order's quantity (nothing to copy).";
  } else if (effects.copy_to_clipboard(std::to_string(*entry->quantity))) {
    state.message = fmt::format("Quantity {} copied: paste it with Ctrl+V.", group_digits_ticket(*entry->quantity));
  }
  return ticket_view(state);
}

TicketView ticket_cycle_mode(TicketState& state) {
  // next_mode returns a view of a literal, never of its argument, so the string can be assigned
  // over.
  state.mode = next_mode(state.mode);
  state.current.reset();
  state.left = 0;
  state.message = fmt::format("{}: press Next for the first item.", ticket_mode_title(state.mode));
  return ticket_view(state);
}

TicketView ticket_reset_skipped(TicketState& state) {
  auto skipped = state.skipped.find(state.mode);
  // Only this mode's set is emptied; the entry on show stays until the next step.
  if (skipped != state.skipped.end()) skipped->second.clear();
  state.message = "Skipped items will come round again.";
  return ticket_view(state);
}

std::string format_isk_grouped(double amount) {
  // Rounded to the cent first, halves away from zero, so 0.125 reads 0.13 as a player expects.
  return base::format_grouped_number(std::round(amount * 100) / 100, 2);
}

std::string group_digits_ticket(int64_t value) { return group_digits_advice(value); }

}  // namespace brelvix::domain
