// The mining screen's figures: ISK mined today, over 7 and 30 days, ISK per hour of timed
// sessions, per pilot and per ore, and the 30 days of the "ISK mined by day" chart. Pure: the
// screen reads the mining tables and hands the rows, prices and names in.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brelvix::domain {

inline constexpr std::string_view MINING_SCOPE = "esi-industry.read_character_mining.v1";

// How far back the page counts: ledger days from the 30th day before today's day number, and
// ticks from 30 days before the time of the page.
inline constexpr int64_t MINING_MONTH_DAYS = 30;
inline constexpr double MINING_MONTH_SECONDS = 2'592'000;

struct MiningLedgerRow {
  int64_t character_id = 0;
  std::string date;  // YYYY-MM-DD
  int64_t type_id = 0;
  int64_t quantity = 0;  // units mined that day
};

// One growth of a ledger figure seen at a check.
struct MiningTick {
  double ts = 0;
  int64_t character_id = 0;
  int64_t type_id = 0;
  int64_t quantity = 0;
  double span = 0;  // seconds since the pilot's previous check
};

struct MiningPilot {
  std::string name;
  std::string account;  // empty without an account label
  std::vector<std::string> scopes;
  int64_t character_id = 0;
};

struct MiningPilotRow {
  std::string name;
  std::string account;  // "Unassigned" when the pilot has none
  int64_t character_id = 0;
  double today_isk = 0;
  double week_isk = 0;
  double month_isk = 0;
  double session_isk = 0;    // the pilot's timed sessions of the last 7 days
  double session_hours = 0;
  bool has_mining_scope = false;
};

struct MiningOreRow {
  std::string name;
  int64_t type_id = 0;
  int64_t quantity = 0;  // units in the 30 days
  double isk = 0;
};

struct MiningDay {
  std::string date;
  double isk = 0;
};

struct MiningPage {
  double today_isk = 0;
  double week_isk = 0;
  double month_isk = 0;  // shown as "30 days"
  double session_isk = 0;  // timed sessions that ended in the last 7 days
  double session_hours = 0;
  std::vector<MiningPilotRow> pilots;  // most ISK in the 30 days first, then by name
  std::vector<MiningOreRow> ores;      // most ISK first
  std::vector<MiningDay> by_day;       // 30 days, oldest first, the last being today
};

using TypePrices = std::unordered_map<int64_t, double>;
using TypeNames = std::unordered_map<int64_t, std::string>;

// `today` is the UTC day of `now` (Unix seconds); a type without a price is worth 0. Fails
// only when `today` is not a YYYY-MM-DD date.
std::expected<MiningPage, std::string> mining_page_data(const std::vector<MiningLedgerRow>& ledger,
                                                        const std::vector<MiningTick>& ticks,
                                                        const std::vector<MiningPilot>& pilots,
                                                        const TypePrices& prices, const TypeNames& names,
                                                        std::string_view today, double now);

// Position of a mining kind in the fixed order "ore", "moon", "ice", "gas", "mercoxit"; none
// for any other name (matched exactly).
std::optional<int> mining_kind_order(std::string_view kind);

}  // namespace brelvix::domain
