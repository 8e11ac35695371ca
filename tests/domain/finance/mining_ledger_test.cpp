/*
 * Checks the mining ledger from raw JSON to stored figures. Entries are read, summed per day, type
 * and solar system, then compared with what is stored, so that only growth is reported and a kept
 * figure never drops. Sums and differences stop at the int64 limits instead of wrapping around.
 */
#include "domain/finance/mining_ledger.hpp"

#include <simdjson.h>

#include <cstring>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
constexpr int64_t MIN = std::numeric_limits<int64_t>::min();

std::string describe(const std::optional<MiningEntry>& e) {
  return fmt::format("{}|{}|{}|{}", e->date, e->type_id, e->solar_system_id, e->quantity);
}

// Only JSON integers that fit int64 are taken: 1230.0, "500" and 9223372036854775808 all read as
// 0, and a date that is not a string reads as empty. The date is cut at ten characters rather than
// bytes, so the two é keep all 12 bytes.
TEST(MiningEntry, KeepsTheDayOfTheDateAndTheIntegersBothReadersAlike) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case kCases[] = {
      {R"({"date": "2024-05-01", "type_id": 1230, "solar_system_id": 30000142, "quantity": 500})",
       "2024-05-01|1230|30000142|500"},
      {R"({"date": "2024-05-01T11:22:33Z", "type_id": 1230.0, "quantity": "500"})", "2024-05-01|0|0|0"},
      {R"({"date": "2024-\u00e9\u00e9-01xyz", "quantity": -5})", "2024-\xc3\xa9\xc3\xa9-01|0|0|-5"},
      {R"({"date": 20240501, "solar_system_id": 9223372036854775808})", "|0|0|0"},
      {R"([1, 2, 3])", "|0|0|0"},
  };
  simdjson::dom::parser parser;
  for (const Case& c : kCases) {
    EXPECT_EQ(describe(read_mining_entry(nlohmann::json::parse(c.text))), c.want) << c.text;
    simdjson::dom::element element;
    ASSERT_EQ(parser.parse(c.text, std::strlen(c.text)).get(element), simdjson::SUCCESS) << c.text;
    // A simdjson element is valid only until its parser parses again, so it has to be read within
    // this pass.
    EXPECT_EQ(describe(read_mining_entry(element)), c.want) << c.text;
  }
}

// Key c reaches MAX and then gets 1 more, which must leave it at MAX. Its growth from a stored MIN
// would also overflow and is held at MAX.
TEST(MiningLedger, EntriesOfOneKeyAddUpAndOnlyGrowthIsAnIncrease) {
  LedgerKey a{"2024-05-01", 1230, 30000142};
  LedgerKey b{"2024-05-01", 1228, 30000142};
  LedgerKey c{"2024-05-02", 1230, 30000142};
  std::vector<MiningEntry> entries = {{a.date, a.type_id, a.solar_system_id, 300},
                                      {b.date, b.type_id, b.solar_system_id, 40},
                                      {a.date, a.type_id, a.solar_system_id, 500},
                                      {c.date, c.type_id, c.solar_system_id, 0},
                                      {c.date, c.type_id, c.solar_system_id, MAX},
                                      {c.date, c.type_id, c.solar_system_id, 1}};
  LedgerMap fresh = mining_normalize_entries(entries);
  EXPECT_EQ(fresh, (LedgerMap{{a, 800}, {b, 40}, {c, MAX}}));

  LedgerMap stored = {{a, 500}, {c, MIN}};
  std::vector<LedgerIncrease> increases = mining_ledger_increases(stored, fresh);
  ASSERT_EQ(increases.size(), 3u);
  // The fresh map's order: b sorts before a by its type.
  EXPECT_EQ(increases[0].key, b);
  EXPECT_EQ(increases[0].growth, 40) << "a key not stored grows by all of it";
  EXPECT_EQ(increases[1].key, a);
  EXPECT_EQ(increases[1].growth, 300);
  EXPECT_EQ(increases[2].growth, MAX) << "a growth beyond the range stops at its limit";

  EXPECT_TRUE(mining_ledger_increases({{a, 800}, {b, 50}}, {{a, 800}, {b, 40}, {c, 0}}).empty())
      << "equal, lower and zero figures are no increase";
}

// The larger figure wins, but with nothing stored the fresh one is taken as it is, even when
// negative.
TEST(MiningLedger, AStoredFigureNeverGoesDown) {
  struct Case {
    std::optional<int64_t> stored;
    int64_t fresh;
    int64_t kept;
  };
  const Case kCases[] = {{std::nullopt, 500, 500}, {500, 800, 800}, {800, 500, 800}, {800, 800, 800},
                         {std::nullopt, -3, -3},   {-3, 0, 0}};
  for (const Case& c : kCases) {
    EXPECT_EQ(mining_kept_figure(c.stored, c.fresh), c.kept) << c.stored.value_or(-1) << " " << c.fresh;
  }
}

// Text shorter than ten characters gets the general format message, as "2024-03-0" shows; only
// longer text is checked part by part, with the failing part as the error.
TEST(ParseMiningDate, MovesByWholeDaysAndNamesWhatDoesNotRead) {
  struct Case {
    const char* date;
    int days;
    const char* want;  // the date, or the error
  };
  const Case kCases[] = {
      {"2024-03-01", -1, "2024-02-29"}, {"2024-01-31", 30, "2024-03-01"}, {"2024/01/05", 0, "2024-01-05"},
      {"2024-05-01T10:00:00Z", -29, "2024-04-02"}, {"2023-12-31", 1, "2024-01-01"}, {"2024-03-0", 0, "expected YYYY-MM-DD"},
      {"", 0, "expected YYYY-MM-DD"},   {"20x4-01-01", 0, "year"},       {"2024-0x-01", 0, "month"},
      {"2024-01-x1", 0, "day"},
  };
  for (const Case& c : kCases) {
    auto moved = parse_mining_date(c.date, c.days);
    EXPECT_EQ(moved ? *moved : moved.error(), c.want) << c.date << " " << c.days;
  }
}

}  // namespace
}  // namespace brelvix::domain
