/*
 * Checks the flip filters from stored text to the final list of picks. parse_flip_filters reads an
 * object or an array and rejects wrong types, while normalise brings numbers into range afterwards
 * as a separate step. apply_flip_filters judges one row and sizes the pick, and filter_flip_rows
 * does the same for a list, adding the search text, the wallet and the order. The positional
 * array, the numbered fields and the braced initialisers here depend on the same order of the 13
 * fields.
 */
#include "domain/market/flip_filters.hpp"

#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

using nlohmann::json;

// Compares field by field so that a failure shows which filter differs. A new filter has to be
// added here too, or a wrong value in it would go unnoticed.
void expect_same(const FlipFilters& got, const FlipFilters& want, const std::string& why) {
  EXPECT_EQ(got.cat, want.cat) << why;
  EXPECT_EQ(got.min_margin, want.min_margin) << why;
  EXPECT_EQ(got.max_margin, want.max_margin) << why;
  EXPECT_EQ(got.min_vol, want.min_vol) << why;
  EXPECT_EQ(got.max_price, want.max_price) << why;
  EXPECT_EQ(got.share, want.share) << why;
  EXPECT_EQ(got.min_day, want.min_day) << why;
  EXPECT_EQ(got.hide_bait, want.hide_bait) << why;
  EXPECT_EQ(got.hide_junk, want.hide_junk) << why;
  EXPECT_EQ(got.hide_falling, want.hide_falling) << why;
  EXPECT_EQ(got.hide_mine, want.hide_mine) << why;
  EXPECT_EQ(got.stock_days, want.stock_days) << why;
  EXPECT_EQ(got.wallet_cap, want.wallet_cap) << why;
}

// Starts from the defaults, so a case states just the fields it changes and still holds if a
// default moves.
FlipFilters with(std::function<void(FlipFilters&)> change) {
  FlipFilters filters;
  change(filters);
  return filters;
}

TEST(ParseFlipFilters, ReadsObjectsAndArrays) {
  struct Case { const char* text; FlipFilters want; };
  // Fields that are left out keep their defaults, and a short array fills from the first field on.
  // Keys are case-sensitive: "Min_Margin" is unknown and is skipped, even with a text where the
  // real filter needs a number. A repeated key does no harm inside an ignored value.
  const Case kCases[] = {
      {"{}", FlipFilters{}},
      {"[]", FlipFilters{}},
      {R"({"other": "x", "Min_Margin": "8"})", FlipFilters{}},
      {R"({"min_margin": 8})", with([](FlipFilters& f) { f.min_margin = 8; })},
      {R"({"share": 2.5, "hide_bait": false, "cat": "Ship", "unknown": {"a": 1, "a": 2}})",
       with([](FlipFilters& f) { f.share = 2.5; f.hide_bait = false; f.cat = "Ship"; })},
      {R"(["Ship"])", with([](FlipFilters& f) { f.cat = "Ship"; })},
      {R"(["", 1, 2, 3, 4, 5, 6, false, false, false, false, 7, 8])", with([](FlipFilters& f) {
         f = {"", 1, 2, 3, 4, 5, 6, false, false, false, false, 7, 8};
       })},
      // Ranges are normalise's business, not the reader's.
      {R"({"min_margin": 5000, "stock_days": -1})", with([](FlipFilters& f) { f.min_margin = 5000; f.stock_days = -1; })},
  };
  for (const Case& c : kCases) {
    auto filters = parse_flip_filters(c.text);
    ASSERT_TRUE(filters) << c.text << ": " << filters.error();
    expect_same(*filters, c.want, c.text);
  }
}

TEST(ParseFlipFilters, RejectsWrongTypesAndShapes) {
  struct Case { const char* text; const char* error; };
  // There is no conversion between types: "8" is not a number, 1 is not true, and null is an error
  // and not a way to ask for the default. Repeating a known key is refused, since either value
  // could be the one meant.
  constexpr Case kCases[] = {
      {R"({"min_margin": "8"})", "The flip filter min_margin needs a number."},
      {R"({"min_margin": null})", "The flip filter min_margin needs a number."},
      {R"({"hide_bait": 1})", "The flip filter hide_bait needs true or false."},
      {R"({"cat": 5})", "The flip filter cat needs a text."},
      {R"([5])", "The flip filter cat needs a text."},
      {R"(["", "5"])", "The flip filter min_margin needs a number."},
      {R"(["", 1, 2, 3, 4, 5, 6, false, false, false, false, 7, 8, 9])", "The flip filters hold more than 13 values."},
      {R"({"share": 1, "share": 2})", "The flip filter share is given twice."},
      {R"("min_margin")", "The flip filters are neither an object nor an array."},
      {"null", "The flip filters are neither an object nor an array."},
      {"{\"min_margin\": 8", "The flip filters are not valid JSON."},
      {"", "The flip filters are not valid JSON."},
  };
  for (const Case& c : kCases) {
    auto filters = parse_flip_filters(c.text);
    ASSERT_FALSE(filters) << c.text;
    EXPECT_EQ(filters.error(), c.error) << c.text;
  }
}

TEST(DeserializeFlipFilters, EachReaderTakesOnlyItsShape) {
  EXPECT_FALSE(deserialize_flip_filters_map(json::array()));
  EXPECT_FALSE(deserialize_flip_filters_seq(json::object()));
  // The general reader accepts both shapes, which the two readers above keep apart.
  EXPECT_TRUE(deserialize_flip_filters(json::object()));
  EXPECT_TRUE(deserialize_flip_filters(json::array()));
}

TEST(VisitFlipFiltersKey, NamesFieldsByNumber) {
  EXPECT_EQ(visit_flip_filters_key("cat"), FlipFilterField::cat);
  // Numbers start at 1 and follow the order of the array form, so moving a field changes how
  // stored arrays are read.
  EXPECT_EQ(static_cast<int>(*visit_flip_filters_key("cat")), 1);
  EXPECT_EQ(static_cast<int>(*visit_flip_filters_key("hide_mine")), 11);
  EXPECT_EQ(static_cast<int>(*visit_flip_filters_key("wallet_cap")), 13);
  EXPECT_FALSE(visit_flip_filters_key("Cat"));
  EXPECT_FALSE(visit_flip_filters_key(""));
}

TEST(NormaliseFlipFilters, ClampsNumbersAndCutsTheCategory) {
  std::string long_cat;
  // That makes 300 bytes. The category is cut at 200 bytes, not 200 characters, which here leaves
  // 100 whole letters.
  for (int i = 0; i < 150; ++i) long_cat += "\xC3\xA9";  // two bytes a character
  FlipFilters filters = with([&](FlipFilters& f) {
    f = {long_cat, 5000, INFINITY, -1, 2e9, -3, NAN, true, false, true, false, 0, 250};
  });
  filters.normalise();
  // Finite numbers go to the nearest bound, such as 5000 to 1000 and 250 to 100. Infinity and NaN
  // go to the lower bound instead: an infinite maximum margin becomes 0, which means no maximum,
  // and a NaN daily minimum becomes -1e9. Stock days start at 1, not 0.
  FlipFilters want = with([&](FlipFilters& f) {
    f = {long_cat.substr(0, 200), 1000, 0, 0, 1e9, 0, -1e9, true, false, true, false, 1, 100};
  });
  expect_same(filters, want, "out of range");

  // Several of these values sit exactly on a bound, and normalise must leave them as they are.
  FlipFilters in_range = with([](FlipFilters& f) { f = {"Ship", -1000, 1000, 1e12, 0, 100, 1e9, false, true, false, true, 365, 0}; });
  FlipFilters kept = in_range;
  kept.normalise();
  expect_same(kept, in_range, "in range");
}

TEST(SerializeFlipFilters, WritesEveryKeyAndReadsBack) {
  FlipFilters filters = with([](FlipFilters& f) { f = {"Ship", -2.5, 0, 100, 3, 12, -0.5, false, true, false, true, 7, 0}; });
  json stored = serialize_flip_filters(filters);
  EXPECT_EQ(stored.size(), 13u);
  EXPECT_TRUE(stored["hide_bait"].is_boolean());
  EXPECT_TRUE(stored["stock_days"].is_number());
  // Goes through text and not just the JSON object, so the written form has to satisfy the strict
  // reader too. Fractions such as -2.5 are exact in binary and can be compared with ==.
  auto back = parse_flip_filters(stored.dump());
  ASSERT_TRUE(back);
  expect_same(*back, filters, stored.dump());
}

// A row that passes the default filters: 20 % margin, 1M ISK a day at the default 10 % share.
FlipRow passing_row() {
  // The margin is set by hand and does not follow from the price and the profit, so cases can move
  // it alone. At the default share the row comes to 500 units a day, and 500 * 2000 gives the
  // million.
  FlipRow row;
  row.name = "Tritanium";
  row.category = "Material";
  row.type_id = 34;
  row.buy_price = 1000000;
  row.profit_per_unit = 2000;
  row.margin_pct = 20;
  row.daily_volume = 10000;
  row.buy_share = 0.5;
  row.buy_orders = 9;
  row.sell_orders = 9;
  return row;
}

TEST(ApplyFlipFilters, EachTestDropsOrPassesARow) {
  struct Case {
    const char* why;
    std::function<void(FlipFilters&, FlipRow&)> change;
    bool passes;
  };
  // Each case changes a fresh row or fresh defaults, so one reason decides the outcome. Bounds are
  // inclusive: a margin of exactly 5 passes. max_price and min_day count in millions of ISK, so 2
  // allows a buy price of 2,000,000. A maximum margin of 0 means none, and a NaN margin passes.
  // Categories are compared whole and by letter case, which is why "Blueprints" is not junk.
  const Case kCases[] = {
      {"the passing row", [](FlipFilters&, FlipRow&) {}, true},
      {"margin under the minimum", [](FlipFilters&, FlipRow& r) { r.margin_pct = 4.99; }, false},
      {"margin at the minimum", [](FlipFilters&, FlipRow& r) { r.margin_pct = 5; }, true},
      {"margin not a number", [](FlipFilters&, FlipRow& r) { r.margin_pct = NAN; }, true},
      {"margin over the maximum", [](FlipFilters&, FlipRow& r) { r.margin_pct = 40.01; }, false},
      {"no maximum", [](FlipFilters& f, FlipRow& r) { f.max_margin = 0; r.margin_pct = 900; }, true},
      {"junk category", [](FlipFilters&, FlipRow& r) { r.category = "Blueprint"; }, false},
      {"junk shown", [](FlipFilters& f, FlipRow& r) { f.hide_junk = false; r.category = "Blueprint"; }, true},
      {"not junk: plural", [](FlipFilters&, FlipRow& r) { r.category = "Blueprints"; }, true},
      {"not junk: small letters", [](FlipFilters&, FlipRow& r) { r.category = "blueprint"; }, true},
      {"falling exactly 10 %", [](FlipFilters&, FlipRow& r) { r.trend_7d_pct = -10; }, true},
      {"falling 10.01 %", [](FlipFilters&, FlipRow& r) { r.trend_7d_pct = -10.01; }, false},
      {"falling shown", [](FlipFilters& f, FlipRow& r) { f.hide_falling = false; r.trend_7d_pct = -50; }, true},
      {"volume under the minimum", [](FlipFilters& f, FlipRow&) { f.min_vol = 10000.01; }, false},
      {"buy price at the maximum", [](FlipFilters& f, FlipRow& r) { f.max_price = 2; r.buy_price = 2000000; }, true},
      {"buy price over the maximum",
       [](FlipFilters& f, FlipRow& r) { f.max_price = 2; r.buy_price = 2000000.01; }, false},
      {"ISK a day at the minimum", [](FlipFilters& f, FlipRow&) { f.min_day = 1; }, true},
      {"ISK a day under the minimum", [](FlipFilters& f, FlipRow&) { f.min_day = 1.01; }, false},
      {"a 2 % share cuts ISK a day to 400,000", [](FlipFilters& f, FlipRow&) { f.share = 2; }, false},
      {"bait", [](FlipFilters&, FlipRow& r) { r.bait = true; }, false},
      {"bait shown", [](FlipFilters& f, FlipRow& r) { f.hide_bait = false; r.bait = true; }, true},
      {"the category", [](FlipFilters& f, FlipRow&) { f.cat = "Material"; }, true},
      {"another category", [](FlipFilters& f, FlipRow&) { f.cat = "Materials"; }, false},
  };
  for (const Case& c : kCases) {
    FlipFilters filters;
    FlipRow row = passing_row();
    c.change(filters, row);
    EXPECT_EQ(apply_flip_filters(filters, {}, "", std::nullopt, row).has_value(), c.passes) << c.why;
  }
}

TEST(ApplyFlipFilters, HidesThePlayersOwnTypesAndSearchesNames) {
  const FlipRow row = passing_row();
  const std::unordered_set<int64_t> mine = {34};
  FlipFilters filters;
  EXPECT_FALSE(apply_flip_filters(filters, mine, "", std::nullopt, row));
  // Holding some other type does not hide this one; the set is matched against the row's type id.
  EXPECT_TRUE(apply_flip_filters(filters, {35}, "", std::nullopt, row));
  filters.hide_mine = false;
  EXPECT_TRUE(apply_flip_filters(filters, mine, "", std::nullopt, row));
  // The search text may sit anywhere in the name, not just at its start.
  EXPECT_TRUE(apply_flip_filters(filters, {}, "tani", std::nullopt, row));
  EXPECT_FALSE(apply_flip_filters(filters, {}, "pyerite", std::nullopt, row));
}

TEST(ApplyFlipFilters, SizesThePick) {
  auto pick = apply_flip_filters(FlipFilters{}, {}, "", std::nullopt, passing_row());
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->row.name, "Tritanium");
  EXPECT_DOUBLE_EQ(pick->units_per_day, 500);
  EXPECT_DOUBLE_EQ(pick->isk_per_day, 1000000);
  // 500 units a day over three days. At a million each they cost 1.5 billion, and at 2000 profit
  // each they earn 3 million.
  EXPECT_EQ(pick->quantity, 1500);  // three stock days
  EXPECT_EQ(pick->cost, 1500000000);
  EXPECT_EQ(pick->profit, 3000000);
}

TEST(FilterFlipRows, BudgetFromAKnownPositiveWallet) {
  struct Case { const char* why; std::optional<double> wallet; double wallet_cap; int64_t quantity; };
  // The budget is the wallet times the cap in percent: 10% of 1e9 is 100M, enough for 100 units at
  // a million. A missing or empty wallet and a cap of 0 set no budget, so the 1500 units of three
  // stock days stand. A budget too small for one unit still keeps the row, with a quantity of 0.
  const Case kCases[] = {
      {"10 % of a billion buys 100 at a million", 1e9, 10, 100},
      {"no wallet", std::nullopt, 10, 1500},
      {"an empty wallet", 0.0, 10, 1500},
      {"no wallet cap", 1e9, 0, 1500},
      {"a budget under one unit", 5e6, 10, 0},
  };
  const FlipRow rows[] = {passing_row()};
  for (const Case& c : kCases) {
    FlipFilters filters;
    filters.wallet_cap = c.wallet_cap;
    auto picks = filter_flip_rows(rows, filters, "", c.wallet, {});
    ASSERT_EQ(picks.size(), 1u) << c.why;
    EXPECT_EQ(picks[0].quantity, c.quantity) << c.why;
  }
}

TEST(FilterFlipRows, TrimsTheSearchAndOrdersByIskADay) {
  std::vector<FlipRow> rows;
  for (auto [name, profit] : {std::pair{"Tritanium", 2000.0}, {"Pyerite", 6000.0}, {"Trit Ore", 2000.0},
                              {"Tritanium Bar", 4000.0}}) {
    FlipRow row = passing_row();
    row.name = name;
    row.profit_per_unit = profit;
    rows.push_back(row);
  }
  auto names = [](const std::vector<FlipPick>& picks) {
    std::vector<std::string> out;
    for (const FlipPick& pick : picks) out.push_back(pick.row.name);
    return out;
  };
  // The space and the tab around the text are trimmed and its capitals folded before matching.
  // Picks run from the highest ISK a day down, and equal ones keep their input order, so
  // "Tritanium" stays ahead of "Trit Ore".
  EXPECT_EQ(names(filter_flip_rows(rows, FlipFilters{}, " TRIT\t", std::nullopt, {})),
            (std::vector<std::string>{"Tritanium Bar", "Tritanium", "Trit Ore"}));
  EXPECT_EQ(names(filter_flip_rows(rows, FlipFilters{}, "", std::nullopt, {})),
            (std::vector<std::string>{"Pyerite", "Tritanium Bar", "Tritanium", "Trit Ore"}));
}

// Letters beyond ASCII fold as the type names do for their lookup by name.
TEST(FilterFlipRows, SearchesNamesInAnyLetterCase) {
  struct Case { const char* name; const char* search; bool found; };
  // Both the name and the search text are folded, so the capital Æ may be on either side. The last
  // case shows the direction of the match: the name must contain the search, not the reverse.
  const Case kCases[] = {
      {"Hulk", "HUL\xE2\x84\xAA", true},  // the Kelvin sign lower-cases to k
      {"\xC3\x86gis Fleet", "\xC3\xA6gis", true},  // Æ and æ
      {"\xC3\xA6gis Fleet", "\xC3\x86GIS", true},
      {"Hulk", "hulks", false},
  };
  for (const Case& c : kCases) {
    FlipRow row = passing_row();
    row.name = c.name;
    const FlipRow rows[] = {row};
    EXPECT_EQ(filter_flip_rows(rows, FlipFilters{}, c.search, std::nullopt, {}).size(), c.found ? 1u : 0u)
        << c.name << " / " << c.search;
  }
}

}  // namespace
}  // namespace brelvix::domain
