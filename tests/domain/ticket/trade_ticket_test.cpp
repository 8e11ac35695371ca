/*
 * Drives the trade ticket, which leads the player through a queue one entry at a time, with fake
 * effects that record instead of acting. Next finishes the current entry by marking it and adding
 * its key to the done set, asks the mode's provider again, and takes the first entry that is
 * neither done nor skipped; then it opens the market window and copies the price. Skip moves on
 * without a mark. The state holds the done and skipped sets per mode, so they outlast a change of
 * mode.
 */
#include "domain/ticket/trade_ticket.hpp"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

// Records every outside action; the window opens as "Ana" unless told otherwise.
class RecordingEffects final : public TicketEffects {
 public:
  // Stores the pilot that was asked for, which can differ from the pilot named in the result.
  MarketOpenResult open_in_game_market(std::string_view pilot, int64_t type_id) override {
    opens.emplace_back(std::string(pilot), type_id);
    return open_result;
  }
  // Failed copies are recorded too, so a test can tell a copy that failed from one that was never
  // tried.
  bool copy_to_clipboard(std::string_view text) override {
    copies.emplace_back(text);
    return copy_works;
  }
  // Notes mode and key, as in "buy 2", before the result is known, so a mark that couldn't be
  // stored still shows.
  bool record_market_mark(std::string_view mode, const TicketEntry& entry) override {
    marks.push_back(std::string(mode) + " " + entry.key);
    return mark_works;
  }

  MarketOpenResult open_result{"Opened in Ana's client.", true, false, "Ana"};
  bool copy_works = true;
  bool mark_works = true;
  std::vector<std::pair<std::string, int64_t>> opens;
  std::vector<std::string> copies;
  std::vector<std::string> marks;
};

TicketEntry entry(std::string key, std::optional<double> price = 10, std::optional<int64_t> quantity = 5) {
  // The key doubles as the type id, so it must start with a number or std::stoll throws. The
  // character stays empty.
  return {key, std::stoll(key), "Item " + key, "", "", price, quantity};
}

// A provider that answers whatever the test last put in `queue`.
struct Queue {
  // Starts as a successful but empty list; a test can assign an error text instead to make the
  // provider fail.
  TicketEntries answer = std::vector<TicketEntry>{};
  TicketProvider provider() {
    // The lambda holds a pointer to this Queue and reads the answer at each call. Tests can thus
    // change the answer between steps, but the Queue must stay in place while the state is in use.
    return [this] { return answer; };
  }
};

std::string current_key(const TicketState& state) { return state.current ? state.current->key : "none"; }

TEST(TradeTicket, AFreshTicketWaitsForNextInBuyMode) {
  Queue queue;
  TicketState state = new_ticket_state({{"buy", queue.provider()}});
  EXPECT_EQ(ticket_view(state), (TicketView{std::nullopt, "buy", "Buy (Best flips)", "Press Next to start.", 0}));
  for (std::string_view mode : TICKET_MODES) {
    // The sets exist for modes without a provider too, here sell and re-price, so at() finds them
    // from the start.
    EXPECT_TRUE(state.skipped.contains(mode) && state.skipped.at(std::string(mode)).empty()) << mode;
    EXPECT_TRUE(state.done.contains(mode) && state.done.at(std::string(mode)).empty()) << mode;
  }
}

TEST(TradeTicket, NextAndSkipWalkOnePassAndResetBringsSkippedBack) {
  Queue queue;
  queue.answer = std::vector<TicketEntry>{entry("1"), entry("2"), entry("3")};
  TicketState state = new_ticket_state({{"buy", queue.provider()}});
  RecordingEffects effects;

  struct Step {
    const char* command;
    const char* current;
    size_t left;
  };
  // The count left includes the current entry. Next shows 1 of 3, Skip puts 1 aside, and two more
  // Nexts finish 2 and 3. Reset only empties the skipped set and picks nothing; the Next after it
  // finds 1 again.
  const Step steps[] = {{"next", "1", 3}, {"skip", "2", 2}, {"next", "3", 1}, {"next", "none", 0},
                        {"reset", "none", 0}, {"next", "1", 1}};
  for (const Step& step : steps) {
    std::string command = step.command;
    if (command == "next") ticket_next(state, effects);
    if (command == "skip") ticket_skip(state, effects);
    if (command == "reset") ticket_reset_skipped(state);
    EXPECT_EQ(current_key(state), step.current) << command;
    EXPECT_EQ(state.left, step.left) << command;
  }
  // The first Next finished nothing; skipped 1 was never marked and came back after the reset.
  EXPECT_EQ(effects.marks, (std::vector<std::string>{"buy 2", "buy 3"}));
  EXPECT_EQ(state.done.at("buy"), (std::set<std::string>{"2", "3"}));
  EXPECT_TRUE(state.skipped.at("buy").empty());
  // This call finishes 1 and finds nothing more; the second one starts without a current entry and
  // must cope with that.
  ticket_next(state, effects);
  ticket_next(state, effects);
  EXPECT_EQ(state.message, "Nothing left to do in buy (best flips).");

  // New items after the pass ended start a new one.
  queue.answer = std::vector<TicketEntry>{entry("1"), entry("4")};
  ticket_next(state, effects);
  // The provider offers 1 again, but it is in the done set by now, so 4 is taken.
  EXPECT_EQ(current_key(state), "4");
}

TEST(TradeTicket, AStepSaysWhatOpenedAndWhatWasCopied) {
  struct Case {
    const char* name;
    std::optional<double> price;
    MarketOpenResult opened;
    bool copy_works;
    const char* message;
    std::vector<std::string> copies;
  };
  // The effect's own message comes first; if it is empty, the text is made from the pilot's name
  // or says that the window didn't open. The price part follows only if there is a price and the
  // copy worked. The clipboard gets 1234.50 without the comma shown in the message, and the copy
  // is tried even when the window stays shut.
  const Case cases[] = {
      {"opened and copied", 1234.5, {"Opened in Ana's client.", true, false, "Ana"}, true,
       "Opened in Ana's client. price 1,234.50 copied.", {"1234.50"}},
      {"no price copies nothing", std::nullopt, {"", true, false, "Bo"}, true, "Opened in Bo's client.", {}},
      {"the copy failed", 7, {"", true, false, "Ana"}, false, "Opened in Ana's client.", {"7.00"}},
      {"refused with a reason", 0.5,
       {"Ana can open a market window after you grant it on EVE access.", false, true, ""}, true,
       "Ana can open a market window after you grant it on EVE access.. price 0.50 copied.", {"0.50"}},
      {"refused silently", 2, {"", false, false, ""}, true, "Couldn't open it. price 2.00 copied.", {"2.00"}},
  };
  for (const Case& c : cases) {
    Queue queue;
    queue.answer = std::vector<TicketEntry>{entry("34", c.price)};
    TicketState state = new_ticket_state({{"buy", queue.provider()}});
    RecordingEffects effects;
    effects.open_result = c.opened;
    effects.copy_works = c.copy_works;
    TicketView view = ticket_next(state, effects);
    EXPECT_EQ(view.message, c.message) << c.name;
    EXPECT_EQ(effects.copies, c.copies) << c.name;
    // A window that didn't open still leaves the entry to work on.
    EXPECT_EQ(view.entry, entry("34", c.price)) << c.name;
    // The entry names no character, so the window is asked for with an empty pilot, and exactly
    // once.
    EXPECT_EQ(effects.opens, (std::vector<std::pair<std::string, int64_t>>{{"", 34}})) << c.name;
  }
}

TEST(TradeTicket, AMarkThatCantBeStoredStillFinishesTheEntry) {
  Queue queue;
  queue.answer = std::vector<TicketEntry>{entry("1"), entry("2")};
  TicketState state = new_ticket_state({{"buy", queue.provider()}});
  RecordingEffects effects;
  effects.mark_works = false;
  ticket_next(state, effects);
  ticket_next(state, effects);
  // Only the second Next has an entry to finish, so there is a single mark. Its failure doesn't
  // keep 1 out of the done set, otherwise the ticket would offer 1 again and never reach 2.
  EXPECT_EQ(effects.marks, std::vector<std::string>{"buy 1"});
  EXPECT_EQ(state.done.at("buy"), (std::set<std::string>{"1"}));
  EXPECT_EQ(current_key(state), "2");
}

TEST(TradeTicket, AFailingProviderIsShownAndRetriedByNext) {
  Queue queue;
  queue.answer = std::vector<TicketEntry>{entry("1")};
  TicketState state = new_ticket_state({{"buy", queue.provider()}});
  RecordingEffects effects;
  ticket_next(state, effects);
  queue.answer = std::unexpected(std::string("No flip scan yet."));
  // This Next finishes 1 before it asks the provider, so the mark and the done key survive the
  // failure. No entry is current afterwards, and the retry below goes on with 2.
  TicketView view = ticket_next(state, effects);
  EXPECT_EQ(view.message, "Couldn't load buy (best flips): No flip scan yet.. Press Next to retry.");
  EXPECT_FALSE(view.entry);
  EXPECT_EQ(view.left, 0u);
  EXPECT_EQ(state.done.at("buy"), (std::set<std::string>{"1"}));
  queue.answer = std::vector<TicketEntry>{entry("1"), entry("2")};
  // The comma runs the step first and then hands over the changed state.
  EXPECT_EQ(current_key((ticket_next(state, effects), state)), "2");
}

TEST(TradeTicket, AModeWithoutAProviderHasNothingToDo) {
  TicketState state = new_ticket_state({});
  RecordingEffects effects;
  ticket_cycle_mode(state);
  // A mode without a provider behaves like one with an empty queue, not like one that failed to
  // load.
  EXPECT_EQ(ticket_next(state, effects).message, "Nothing left to do in sell (ready to sell).");
}

TEST(TradeTicket, CopiesAgainOnlyWhatTheEntryHas) {
  struct Case {
    const char* name;
    std::optional<double> price;
    std::optional<int64_t> quantity;
    bool copy_works;
    const char* after_price;
    const char* after_quantity;
    std::vector<std::string> copies;
  };
  const char* step = "Opened in Ana's client.";
  // Zero counts as no value for both: the price leaves the message as it was, the quantity tells
  // the player to keep the order's. A failed copy leaves the message unchanged as well.
  const Case cases[] = {
      {"both", 1234567.891, 4500, true, "Price 1,234,567.89 copied again.",
       "Quantity 4,500 copied: paste it with Ctrl+V.", {"1234567.89", "4500"}},
      {"re-price entry", 99.98, std::nullopt, true, "Price 99.98 copied again.",
       "Keep the order's quantity (nothing to copy).", {"99.98"}},
      {"zeros", 0, 0, true, step, "Keep the order's quantity (nothing to copy).", {}},
      {"the copies fail", 5, 3, false, step, step, {"5.00", "3"}},
  };
  for (const Case& c : cases) {
    Queue queue;
    queue.answer = std::vector<TicketEntry>{entry("1", c.price, c.quantity)};
    TicketState state = new_ticket_state({{"buy", queue.provider()}});
    RecordingEffects effects;
    effects.copy_works = c.copy_works;
    effects.open_result.message = step;
    ticket_next(state, effects);
    // Next has already copied the price and written its own message. Setting the message back and
    // clearing the copies leaves only what the two calls below do.
    state.message = step;
    effects.copies.clear();
    EXPECT_EQ(ticket_copy_price(state, effects).message, c.after_price) << c.name;
    state.message = step;
    EXPECT_EQ(ticket_copy_quantity(state, effects).message, c.after_quantity) << c.name;
    EXPECT_EQ(effects.copies, c.copies) << c.name;
    // The one window is from Next; copying again opens none.
    EXPECT_EQ(effects.opens.size(), 1u) << c.name;
  }

  // With no current entry both calls leave the starting message and touch no clipboard.
  TicketState idle = new_ticket_state({});
  RecordingEffects effects;
  EXPECT_EQ(ticket_copy_price(idle, effects).message, "Press Next to start.");
  EXPECT_EQ(ticket_copy_quantity(idle, effects).message, "Press Next to start.");
  EXPECT_TRUE(effects.copies.empty());
}

TEST(TradeTicket, ModesCycleAndKeepEachModesSets) {
  Queue buys;
  buys.answer = std::vector<TicketEntry>{entry("1"), entry("2")};
  TicketState state = new_ticket_state({{"buy", buys.provider()}});
  RecordingEffects effects;
  ticket_next(state, effects);
  // Entry 1 goes into the skipped set and 2 becomes current, which the first change of mode then
  // drops.
  ticket_skip(state, effects);
  const char* expected[] = {"Sell (Ready to sell): press Next for the first item.",
                            "Re-price undercut orders: press Next for the first item.",
                            "Buy (Best flips): press Next for the first item."};
  // Three changes lead through the modes and back to buy. Each drops the current entry and loads
  // nothing, so the count is 0 until Next is pressed.
  for (const char* message : expected) {
    TicketView view = ticket_cycle_mode(state);
    EXPECT_EQ(view.message, message);
    EXPECT_FALSE(view.entry);
    EXPECT_EQ(view.left, 0u);
  }
  EXPECT_EQ(state.mode, "buy");
  EXPECT_EQ(state.skipped.at("buy"), (std::set<std::string>{"1"}));
  // The dropped entry comes again; the skipped one stays out.
  EXPECT_EQ(ticket_next(state, effects).entry->key, "2");
  // Entry 2 was current when the mode changed, yet it has no mark and so could come again.
  EXPECT_EQ(effects.marks, std::vector<std::string>{}) << "a switch finishes nothing";

  // An unknown mode shows its own text as title, and the cycle treats it like the first mode, so
  // it goes on to sell.
  state.mode = "something else";
  EXPECT_EQ(ticket_view(state).title, "something else");
  EXPECT_EQ(ticket_cycle_mode(state).mode, "sell");
}

TEST(TradeTicket, NumbersForMessages) {
  // Rounding comes before grouping, so 999.999 carries over to 1,000.00 and gains its comma. 0.125
  // is an exact half in binary and goes up to 0.13, where rounding to even would give 0.12.
  const std::pair<double, const char*> amounts[] = {{0.004, "0.00"},  {999.999, "1,000.00"}, {1234567.891, "1,234,567.89"},
                                                    {5, "5.00"},      {0.5, "0.50"},         {0.125, "0.13"},
                                                    {-1234.5, "-1,234.50"}};
  for (auto [amount, text] : amounts) EXPECT_EQ(format_isk_grouped(amount), text) << amount;
  // The minus sign isn't counted as a digit: -4500 gets one comma, and three digits get none.
  const std::pair<int64_t, const char*> counts[] = {{1234567, "1,234,567"}, {999, "999"}, {-4500, "-4,500"}, {0, "0"}};
  for (auto [count, text] : counts) EXPECT_EQ(group_digits_ticket(count), text) << count;
}

}  // namespace
}  // namespace brelvix::domain
