/*
 * Reads flip filters from JSON, writes them back and applies them to market rows. The FIELDS table
 * drives reading, writing and clamping: a FlipFilterField is a position in it plus one, and each
 * entry's variant selects the type check and the member to touch. parse_flip_filters checks the
 * text, then an object is read by key or an array by position. filter_flip_rows prepares the
 * search text and budget once, runs apply_flip_filters on each row and sorts what passes. Reading
 * doesn't clamp; normalise has to be called for that.
 */
#include "domain/market/flip_filters.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <variant>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/text.hpp"
#include "base/unicode.hpp"
#include "domain/market/market_numbers.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;

// The bounds are inclusive and are applied by normalise alone; set_field stores a number outside
// them as it is.
struct NumberRange {
  double FlipFilters::*member;
  double low;
  double high;
};
using FieldMember = std::variant<std::string FlipFilters::*, NumberRange, bool FlipFilters::*>;

// The member pointer's type doubles as the JSON type the field accepts, so a new field needs just
// a table entry and a matching enum value at the same place.
struct FieldRule {
  std::string_view key;
  FieldMember member;
};

// In field order: index + 1 is the field number.
const std::array<FieldRule, 13> FIELDS = {{
    {"cat", &FlipFilters::cat},
    {"min_margin", NumberRange{&FlipFilters::min_margin, -1000, 1000}},
    {"max_margin", NumberRange{&FlipFilters::max_margin, 0, 1000}},
    {"min_vol", NumberRange{&FlipFilters::min_vol, 0, 1e12}},
    {"max_price", NumberRange{&FlipFilters::max_price, 0, 1e9}},
    {"share", NumberRange{&FlipFilters::share, 0, 100}},
    {"min_day", NumberRange{&FlipFilters::min_day, -1e9, 1e9}},
    {"hide_bait", &FlipFilters::hide_bait},
    {"hide_junk", &FlipFilters::hide_junk},
    {"hide_falling", &FlipFilters::hide_falling},
    {"hide_mine", &FlipFilters::hide_mine},
    {"stock_days", NumberRange{&FlipFilters::stock_days, 1, 365}},
    {"wallet_cap", NumberRange{&FlipFilters::wallet_cap, 0, 100}},
}};

constexpr size_t MAX_CATEGORY_CHARS = 100;

// Compared exactly, letter case included, as the static data names them.
constexpr std::array<std::string_view, 8> JUNK_CATEGORIES = {
    "Blueprint", "SKINs", "Apparel", "Celestial", "Expert Systems", "Ancient Relics", "Personalization",
    "Special Edition Assets"};

// Merges several lambdas into one callable, so that std::visit picks the one matching the
// variant's alternative.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The field must be 1 to FIELDS.size(); nothing is checked here, and 0 would wrap around to a huge
// index.
const FieldRule& rule_of(FlipFilterField field) { return FIELDS[static_cast<size_t>(field) - 1]; }

// Writes the one member that the field's rule points to. On a wrong JSON type the filters stay
// unchanged and the error names the key.
std::expected<void, std::string> set_field(FlipFilters& filters, FlipFilterField field, const json& value) {
  const FieldRule& rule = rule_of(field);
  auto wrong_type = [&](const char* wanted) {
    return std::unexpected(fmt::format("The flip filter {} needs {}.", rule.key, wanted));
  };
  return std::visit(
      Overloaded{
          [&](std::string FlipFilters::*text) -> std::expected<void, std::string> {
            if (!value.is_string()) return wrong_type("a text");
            filters.*text = value.get<std::string>();
            return {};
          },
          [&](const NumberRange& number) -> std::expected<void, std::string> {
            if (!value.is_number()) return wrong_type("a number");
            filters.*number.member = value.get<double>();
            return {};
          },
          [&](bool FlipFilters::*flag) -> std::expected<void, std::string> {
            if (!value.is_boolean()) return wrong_type("true or false");
            filters.*flag = value.get<bool>();
            return {};
          },
      },
      rule.member);
}

bool is_junk_category(std::string_view category) {
  return std::find(JUNK_CATEGORIES.begin(), JUNK_CATEGORIES.end(), category) != JUNK_CATEGORIES.end();
}

// Ordering for display: the larger ISK a day first, by the IEEE 754 total order.
bool earns_more(const FlipPick& a, const FlipPick& b) { return total_order_less(b.isk_per_day, a.isk_per_day); }

}  // namespace

void FlipFilters::normalise() {
  for (const FieldRule& rule : FIELDS) {
    if (const auto* number = std::get_if<NumberRange>(&rule.member)) {
      double& value = this->*number->member;
      // NaN and infinities become the low bound, since clamp can't put a NaN in range: a share of
      // 150 becomes 100, but an infinite share becomes 0.
      value = std::isfinite(value) ? std::clamp(value, number->low, number->high) : number->low;
    }
  }
  cat = std::string(base::utf8_prefix(cat, MAX_CATEGORY_CHARS));
}

// Keys must match exactly, letter case included. The result is numbered from 1, as rule_of
// expects.
std::optional<FlipFilterField> visit_flip_filters_key(std::string_view key) {
  for (size_t i = 0; i < FIELDS.size(); ++i) {
    if (FIELDS[i].key == key) return static_cast<FlipFilterField>(i + 1);
  }
  return std::nullopt;
}

std::expected<FlipFilters, std::string> deserialize_flip_filters_map(const json& object) {
  if (!object.is_object()) return std::unexpected(std::string("The flip filters are not a JSON object."));
  FlipFilters filters;
  for (const auto& [key, value] : object.items()) {
    std::optional<FlipFilterField> field = visit_flip_filters_key(key);
    // Unknown keys are passed over without an error, whereas a known key with a wrong type fails
    // the whole read.
    if (!field) continue;
    if (auto set = set_field(filters, *field, value); !set) return std::unexpected(set.error());
  }
  return filters;
}

std::expected<FlipFilters, std::string> deserialize_flip_filters_seq(const json& array) {
  if (!array.is_array()) return std::unexpected(std::string("The flip filters are not a JSON array."));
  if (array.size() > FIELDS.size()) {
    return std::unexpected(fmt::format("The flip filters hold more than {} values.", FIELDS.size()));
  }
  FlipFilters filters;
  // Values are matched by position, so reordering FIELDS changes what a stored array means. A
  // shorter array leaves the remaining fields at their defaults.
  for (size_t i = 0; i < array.size(); ++i) {
    if (auto set = set_field(filters, static_cast<FlipFilterField>(i + 1), array[i]); !set) {
      return std::unexpected(set.error());
    }
  }
  return filters;
}

std::expected<FlipFilters, std::string> deserialize_flip_filters(const json& value) {
  if (value.is_object()) return deserialize_flip_filters_map(value);
  if (value.is_array()) return deserialize_flip_filters_seq(value);
  return std::unexpected(std::string("The flip filters are neither an object nor an array."));
}

std::expected<FlipFilters, std::string> parse_flip_filters(std::string_view text) {
  // A parsed JSON object keeps only one value per key, so a repeated top-level key has to be
  // caught while parsing.
  std::optional<std::string> repeated;
  std::unordered_set<std::string> seen;
  auto watch_keys = [&](int depth, json::parse_event_t event, json& parsed) {
    // Depth 1 is the inside of the outermost value, so keys of nested objects are not watched.
    // Just the first repeat is kept for the message.
    if (depth == 1 && event == json::parse_event_t::key && !repeated) {
      const auto& key = parsed.get_ref<const std::string&>();
      if (!seen.insert(key).second) repeated = key;
    }
    // Returning true keeps the element; the callback watches and filters nothing out.
    return true;
  };
  json value;
  try {
    value = json::parse(text, watch_keys, /*allow_exceptions=*/false);
  } catch (const json::exception&) {
    value = json::value_t::discarded;
  }
  if (value.is_discarded()) return std::unexpected(std::string("The flip filters are not valid JSON."));
  // Checked after validity, so broken JSON is reported as such even when a key was repeated before
  // the break.
  if (repeated) return std::unexpected(fmt::format("The flip filter {} is given twice.", *repeated));
  return deserialize_flip_filters(value);
}

// Writes every field under its key, defaults included, in a form deserialize_flip_filters_map
// reads back.
json serialize_flip_filters(const FlipFilters& filters) {
  json object = json::object();
  for (const FieldRule& rule : FIELDS) {
    std::visit(Overloaded{
                   [&](std::string FlipFilters::*text) { object[std::string(rule.key)] = filters.*text; },
                   [&](const NumberRange& number) { object[std::string(rule.key)] = filters.*number.member; },
                   [&](bool FlipFilters::*flag) { object[std::string(rule.key)] = filters.*flag; },
               },
               rule.member);
  }
  return object;
}

// Returns the row with its planned order, or nothing at the first failed test. lowered_search must
// already be in lower case, because just the row's name is lowered here.
std::optional<FlipPick> apply_flip_filters(const FlipFilters& filters, const std::unordered_set<int64_t>& mine,
                                           std::string_view lowered_search, std::optional<double> budget,
                                           const FlipRow& row) {
  // Each test is written so that a value that is not a number passes it.
  if (row.margin_pct < filters.min_margin) return std::nullopt;
  // A limit of 0 means no upper limit, here and for max_price.
  if (filters.max_margin > 0 && row.margin_pct > filters.max_margin) return std::nullopt;
  if (filters.hide_junk && is_junk_category(row.category)) return std::nullopt;
  if (filters.hide_falling && row.trend_7d_pct < -10) return std::nullopt;
  if (filters.hide_mine && !mine.empty() && mine.contains(row.type_id)) return std::nullopt;
  if (row.daily_volume < filters.min_vol) return std::nullopt;
  // max_price and min_day are in millions of ISK: 5 stands for 5000000.
  if (filters.max_price > 0 && row.buy_price > filters.max_price * 1e6) return std::nullopt;

  // The share is stored in percent and passed as a fraction, so 10 becomes 0.1.
  double units = flip_units_per_day(filters.share / 100, row.daily_volume, row.buy_share, row.buy_orders,
                                    row.sell_orders);
  double isk_per_day = row.profit_per_unit * units;
  if (isk_per_day < filters.min_day * 1e6) return std::nullopt;
  if (filters.hide_bait && row.bait) return std::nullopt;
  if (!filters.cat.empty() && row.category != filters.cat) return std::nullopt;
  if (!lowered_search.empty() && base::utf8_lower(row.name).find(lowered_search) == std::string::npos) {
    return std::nullopt;
  }

  // Whether there is a budget is passed separately from its amount, so that having none is not
  // mistaken for a budget of 0.
  int64_t quantity = size_flip_order(units, row.buy_price, budget.has_value(), budget.value_or(0), row.trend_7d_pct,
                                     row.daily_volume, filters.stock_days);
  // A row with nothing to order still passes, with a quantity, cost and profit of 0.
  if (quantity < 1) quantity = 0;
  auto count = static_cast<double>(quantity);
  return FlipPick{row, units, isk_per_day, quantity, row.buy_price * count, row.profit_per_unit * count};
}

std::vector<FlipPick> filter_flip_rows(std::span<const FlipRow> rows, const FlipFilters& filters,
                                       std::string_view search, std::optional<double> wallet,
                                       const std::unordered_set<int64_t>& mine) {
  // Trimmed first, so a search of blanks alone matches every name.
  const std::string lowered = base::utf8_lower(base::trim(search));
  std::optional<double> budget;
  // A wallet of 2e8 with a cap of 25 gives a budget of 5e7. An unknown or empty wallet, or a cap
  // of 0, sets no budget at all.
  if (wallet && *wallet > 0 && filters.wallet_cap > 0) budget = *wallet * filters.wallet_cap / 100;
  std::vector<FlipPick> picks;
  for (const FlipRow& row : rows) {
    if (auto pick = apply_flip_filters(filters, mine, lowered, budget, row)) picks.push_back(std::move(*pick));
  }
  // NaN earnings can get through the tests, so the comparison has to be a total order; a plain >
  // would break the sort's requirements. Equal earners keep the order of `rows`.
  std::stable_sort(picks.begin(), picks.end(), earns_more);
  return picks;
}

}  // namespace brelvix::domain
