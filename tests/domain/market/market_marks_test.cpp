/*
 * Checks the marks that record when a market action was taken, kept as JSON documents of key to
 * time, price and type. mark_slot picks the preference, key and window for an action, marks_with
 * writes a mark into a document, and recent_mark_keys and read_placements read such documents
 * back. Placements are then compared with market orders to find the player's own. The time is
 * passed in as NOW, in Unix seconds, so no result depends on the clock.
 */
#include "domain/market/market_marks.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

using nlohmann::json;

// 2026-08-18T12:00:00Z
constexpr double NOW = 1787054400;

TicketEntry entry_of(std::string key, int64_t type_id, std::string character = "") {
  TicketEntry entry;
  entry.key = std::move(key);
  entry.type_id = type_id;
  entry.character = std::move(character);
  return entry;
}

// Fills what matching looks at and leaves the other fields at their defaults; issued is optional
// so that a case can leave the time out.
MarketOrder order_of(int64_t id, int64_t type_id, double price, bool buy, std::optional<std::string> issued) {
  MarketOrder order;
  order.order_id = id;
  order.type_id = type_id;
  order.price = price;
  order.is_buy_order = buy;
  order.issued = std::move(issued);
  return order;
}

// The window is open at its old end: with 2700 s, an age of 2699 is recent and 2700 is not. A bare
// number is taken as the time itself, while an entry whose "at" is missing or text is passed over.
TEST(MarketMarks, AMarkIsRecentUntilExactlyOneWindowOld) {
  json marks = {{"old", {{"at", NOW - 2700}}}, {"young", {{"at", NOW - 2699}}}, {"bare", NOW - 10},
                {"bare_old", NOW - 3000}, {"no_time", {{"price", 5}}}, {"text_time", {{"at", "1787054400"}}}};
  EXPECT_EQ(recent_mark_keys(marks, FLIPS_PLACED_WINDOW, NOW), (std::set<std::string>{"bare", "young"}));
  // A document that is an array or null counts as having no marks and must not throw.
  EXPECT_TRUE(recent_mark_keys(json::array({1, 2}), FLIPS_PLACED_WINDOW, NOW).empty());
  EXPECT_TRUE(recent_mark_keys(json(), FLIPS_PLACED_WINDOW, NOW).empty());
}

// A buy is keyed by type, a sell by character and type, a change by the entry's own key. Modify
// and undercut share one slot, so a later mark of either kind replaces the earlier one for the
// same key.
TEST(MarketMarks, EachActionHasItsPreferenceKeyAndWindow) {
  TicketEntry entry = entry_of("987", 34, "Ana");
  struct Case { const char* action; std::string_view preference; const char* key; double window; };
  const Case cases[] = {
      {"buy", FLIPS_PLACED_PREF, "34", 2700},
      {"sell", SELL_LISTED_PREF, "Ana:34", 4200},
      {"modify", ORDERS_MODIFIED_PREF, "987", 1500},
      {"undercut", ORDERS_MODIFIED_PREF, "987", 1500},
  };
  for (const Case& c : cases) {
    MarkSlot slot = mark_slot(c.action, entry);
    EXPECT_EQ(slot.preference, c.preference) << c.action;
    EXPECT_EQ(slot.key, c.key) << c.action;
    EXPECT_EQ(slot.window, c.window) << c.action;
  }
}

// The modify window is 1500 s, so the mark aged 1500 goes and the one aged 1499 stays, at
// 1787054400 - 1499 = 1787052901. The JSON library compares integers and floats by value, so the
// stored doubles equal the whole numbers in the text.
TEST(MarketMarks, WritingPrunesTheExpiredAndStoresTheMark) {
  json marks = {{"1", {{"at", NOW - 1500}, {"price", 1.0}, {"type_id", 1}}},
                {"2", {{"at", NOW - 1499}, {"price", 2.0}, {"type_id", 2}}}};
  MarkSlot slot = mark_slot("modify", entry_of("3", 0));
  EXPECT_EQ(marks_with(marks, slot, NOW, 5.5, 34),
            json::parse(R"({"2":{"at":1787052901,"price":2.0,"type_id":2},"3":{"at":1787054400,"price":5.5,"type_id":34}})"));
  // No price, or one of 0 or less, is stored as null; a document that is no object starts over.
  MarkSlot buy = mark_slot("buy", entry_of("", 34));
  for (std::optional<double> price : {std::optional<double>(), std::optional<double>(0), std::optional<double>(-1)}) {
    EXPECT_EQ(marks_with(json::array(), buy, NOW, price, 34), json::parse(R"({"34":{"at":1787054400,"price":null,"type_id":34}})"));
  }
}

// Buys come before sells, each in the key order of the JSON object, where "+35" sorts before "34".
// A mark needs a recent time, a price above 0 and a readable type id, so the bare time under "39"
// gives no placement.
TEST(MarketMarks, RecentPricedBuyAndSellMarksAreThePlacements) {
  json placed = {{"34", {{"at", NOW - 100}, {"price", 5.0}}},
                 {"+35", {{"at", NOW - 100}, {"price", 6.0}}},
                 {"36", {{"at", NOW - 2700}, {"price", 6.0}}},
                 {"37", {{"at", NOW - 100}, {"price", nullptr}}},
                 {"38", {{"at", NOW - 100}, {"price", 0}}},
                 {"x", {{"at", NOW - 100}, {"price", 6.0}}},
                 {"39", NOW - 100}};
  // A sell key holds its type id after the first colon, and further parts are ignored:
  // "Bo:40:extra" gives 40. This side uses the longer window of 4200 s.
  json listed = {{"Ana:34", {{"at", NOW - 4199}, {"price", 7.0}}},
                 {"Bo:40:extra", {{"at", NOW - 10}, {"price", 8.0}}},
                 {"Ana", {{"at", NOW - 10}, {"price", 8.0}}},
                 {"Ana:", {{"at", NOW - 10}, {"price", 8.0}}},
                 {"Cy:41", {{"at", NOW - 4200}, {"price", 8.0}}}};
  EXPECT_EQ(read_placements(placed, listed, NOW),
            (std::vector<Placement>{{35, 6.0, NOW - 100, true}, {34, 5.0, NOW - 100, true},
                                    {34, 7.0, NOW - 4199, false}, {40, 8.0, NOW - 10, false}}));
  EXPECT_TRUE(read_placements(json(), json("text"), NOW).empty());
}

// The issue time may lie up to 180 s before the placement: 11:57:00 matches NOW at 12:00:00 and
// 11:56:59 does not.
TEST(MarketMarks, AnOrderMatchesAPlacementOfItsSidePriceAndTime) {
  const Placement placement{34, 5.00, NOW, true};
  auto order = [](int64_t id, double price, bool buy, std::optional<std::string> issued) {
    return order_of(id, 34, price, buy, std::move(issued));
  };
  struct Case { const char* why; MarketOrder order; bool mine; };
  const Case cases[] = {
      {"half a cent off, 100 s before", order(1, 5.004, true, "2026-08-18T11:58:20Z"), true},
      {"180 s before", order(2, 5.00, true, "2026-08-18T11:57:00Z"), true},
      {"a cent off", order(3, 5.01, true, "2026-08-18T11:58:20Z"), false},
      {"181 s before", order(4, 5.00, true, "2026-08-18T11:56:59Z"), false},
      {"a sell", order(5, 5.00, false, "2026-08-18T11:58:20Z"), false},
      {"no issue time", order(6, 5.00, true, std::nullopt), false},
      {"an unreadable issue time", order(7, 5.00, true, "soon"), false},
  };
  for (const Case& c : cases) {
    std::vector<MarketOrder> orders{c.order};
    // The ids passed in, here 99, are part of the result whether or not an order matches.
    auto mine = match_orders_to_placements(orders, {99}, std::vector<Placement>{placement});
    EXPECT_EQ(mine.contains(c.order.order_id), c.mine) << c.why;
    EXPECT_TRUE(mine.contains(99)) << c.why;
  }
  // Side, price and time fit here, so the type alone keeps the order out.
  std::vector<MarketOrder> other_type{order_of(8, 35, 5.0, true, "2026-08-18T11:59:00Z")};
  EXPECT_EQ(match_orders_to_placements(other_type, {}, std::vector<Placement>{placement}).size(), 0u);
}

// An element without a usable id can add no more than 0, and the set holds that once however many
// such elements there are.
TEST(MarketMarks, OwnOrderIdsAreWholeNumbersOrZero) {
  std::unordered_set<int64_t> ids;
  add_own_order_ids(json::parse(R"([{"order_id":5},{"order_id":6.5},{"other":1},{"order_id":"7"},
                                    {"order_id":18446744073709551615},3])"),
                    ids);
  EXPECT_EQ(ids, (std::unordered_set<int64_t>{5, 0}));
  // A document that is no array adds nothing, so 9 is missing and the two ids from before remain.
  add_own_order_ids(json::parse(R"({"order_id":9})"), ids);
  EXPECT_EQ(ids.size(), 2u);
}

}  // namespace
}  // namespace brelvix::domain
