/*
 * Settles the two fee percentages for a database by filling them from one source after another.
 * The stored setting comes first, and a pair set in full ends the search there. Otherwise the path
 * is compared as text with the app's own database path, and on a match the cached pilot fees fill
 * whichever figure is still open. The defaults close the remaining gaps.
 */
#include "app/readmodel/trader_fees_for_db.hpp"

#include <optional>
#include <vector>

#include "app/prefs/core_prefs.hpp"
#include "app/readmodel/trader_fees_cache.hpp"
#include "core/app_db.hpp"
#include "core/settings.hpp"

namespace brelvix::app {
namespace {

// The names are views into the parsed text, which has to outlive this value. The rooted flag keeps
// "/a" apart from "a", whose names are equal.
struct PathParts {
  bool rooted = false;
  std::vector<std::string_view> names;
  bool operator==(const PathParts&) const = default;
};

bool is_separator(char c) { return c == '/' || c == '\\'; }

PathParts path_parts(std::string_view text) {
  PathParts parts;
  parts.rooted = !text.empty() && is_separator(text.front());
  size_t at = 0;
  while (at < text.size()) {
    size_t end = at;
    while (end < text.size() && !is_separator(text[end])) ++end;
    std::string_view name = text.substr(at, end - at);
    // Empty names come from repeated or trailing separators. A "." is kept only as the first name
    // of an unrooted path, so "a/./b//" equals "a/b" and "/./a" equals "/a", but "./a" differs
    // from "a".
    if (!name.empty() && !(name == "." && (parts.rooted || !parts.names.empty()))) parts.names.push_back(name);
    at = end + 1;
  }
  return parts;
}

struct SettingFees {
  std::optional<double> broker_pct;
  std::optional<double> sales_tax_pct;
};

// Only JSON numbers count; a text holding digits is no figure.
SettingFees fees_setting(const std::filesystem::path& db_path) {
  auto stored = core::settings_get_json(db_path, "trader_fees");
  if (!stored || !*stored || !(*stored)->is_object()) return {};
  const nlohmann::json& object = **stored;
  auto number = [&](const char* name) -> std::optional<double> {
    auto it = object.find(name);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
  };
  return {number("broker_pct"), number("sales_tax_pct")};
}

}  // namespace

bool same_path_text(std::string_view a, std::string_view b) { return path_parts(a) == path_parts(b); }

FeePercents trader_fees_for_db(const std::filesystem::path& db_path) {
  SettingFees setting = fees_setting(db_path);
  // Presence decides, not the amount: a stored 0 counts as set.
  if (setting.broker_pct && setting.sales_tax_pct) return {*setting.broker_pct, *setting.sales_tax_pct};
  if (same_path_text(db_path.string(), core::app_db_path().string())) {
    if (auto pilot_fees = read_trader_fees(market_hub_from_db(db_path))) {
      // Each figure is filled on its own: a set broker fee of 1.0 with no tax, and pilot fees of
      // 2.0 and 4.0, gives 1.0 and 4.0.
      if (!setting.broker_pct) setting.broker_pct = pilot_fees->broker_pct;
      if (!setting.sales_tax_pct) setting.sales_tax_pct = pilot_fees->sales_tax_pct;
    }
  }
  return {setting.broker_pct.value_or(DEFAULT_BROKER_PCT), setting.sales_tax_pct.value_or(DEFAULT_SALES_TAX_PCT)};
}

}  // namespace brelvix::app
