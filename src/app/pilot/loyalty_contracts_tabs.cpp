/*
 * Turns ESI's loyalty and contract answers into tables. Loyalty goes through its answer twice:
 * first for the corporation ids, which are resolved to names in one call, then for the rows.
 * Contracts need no names but take the present time, against which each status is judged.
 */
#include "app/pilot/loyalty_contracts_tabs.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/format.hpp"
#include "base/unicode.hpp"
#include "domain/contract_status.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;

// Anything but an array gives an empty span, which leaves a table with just its head. The span
// views the answer's own storage, so the answer must outlive it.
std::span<const json> elements(const json& answer) {
  if (!answer.is_array()) return {};
  return {answer.get_ref<const json::array_t&>()};
}

double number_or_zero(const json& entry, std::string_view member) { return domain::json_number(entry, member).value_or(0); }

// Already escaped, so callers must not escape it again.
std::string escaped_text(const json& entry, std::string_view member) {
  const std::string* text = domain::json_text(entry, member);
  return text ? base::escape_html(*text) : std::string();
}

// ESI's codes as the game writes them: "item_exchange" reads "Item exchange".
std::string code_words(std::string_view code) {
  std::string words(code);
  std::ranges::replace(words, '_', ' ');
  // Escaping comes last, so that the capital goes to the first letter of the text and not into an
  // entity.
  return base::escape_html(base::utf8_upper_first(words));
}

std::string code_words(const json& entry, std::string_view member) {
  return code_words(domain::json_text_or_empty(entry, member));
}

std::string status_words(const json& entry, double now) {
  return code_words(domain::contract_status(domain::json_text_or_empty(entry, "status"),
                                            domain::json_text_or_empty(entry, "date_expired"), now));
}

// A courier contract is paid by its reward, with the collateral held against it; the others
// have a price.
std::string price_cell(const json& entry) {
  // A contract without a type is treated like the priced ones.
  const std::string* type = domain::json_text(entry, "type");
  if (!type || *type != "courier") return base::format_compact_number(number_or_zero(entry, "price"));
  const double reward = number_or_zero(entry, "reward");
  const double collateral = number_or_zero(entry, "collateral");
  // A dash needs both amounts to be 0 or less; with collateral alone, the cell still shows the
  // reward as 0.
  if (reward <= 0 && collateral <= 0) return "-";
  std::string cell = base::format_compact_number(reward) + " reward";
  if (collateral > 0) {
    cell += fmt::format(R"( <span class="muted small">{} collateral</span>)", base::format_compact_number(collateral));
  }
  return cell;
}

}  // namespace

std::vector<int64_t> loyalty_corporation_ids(const json& answer) {
  std::vector<int64_t> ids;
  // Reads the id just as loyalty_table does, so the names found match its lookups.
  for (const json& entry : elements(answer)) ids.push_back(domain::json_i64(entry, "corporation_id"));
  return ids;
}

std::string loyalty_table(const json& answer, const core::NameMap& names) {
  std::string rows;
  for (const json& entry : elements(answer)) {
    auto named = names.find(domain::json_i64(entry, "corporation_id"));
    // A corporation without a name still gets its row and points, under "corp".
    rows += fmt::format(R"(<tr><td>{}</td><td class="num">{}</td></tr>)",
                        named == names.end() ? std::string("corp") : base::escape_html(named->second),
                        base::format_grouped_number(number_or_zero(entry, "loyalty_points"), 0));
  }
  return R"(<table><thead><tr><th>Corporation</th><th class="num">Points</th></tr></thead><tbody>)" + rows +
         "</tbody></table>";
}

std::string render_pilot_loyalty(const core::EsiClient& client, const json& answer) {
  std::vector<int64_t> ids = loyalty_corporation_ids(answer);
  // An empty id list skips the name request.
  return loyalty_table(answer, ids.empty() ? core::NameMap{} : core::names_for_ids(client, ids));
}

std::string contracts_table(const json& answer, double now) {
  std::string rows;
  auto entries = elements(answer);
  // The minimum is needed because first() must not be asked for more than the span holds: 12
  // contracts give 12 rows, 95 give 40. They are taken in the answer's order, without sorting.
  for (const json& entry : entries.first(std::min(entries.size(), CONTRACTS_SHOWN))) {
    rows += fmt::format(R"(<tr><td>{}</td><td>{}</td><td>{}</td><td class="num">{}</td></tr>)",
                        status_words(entry, now), code_words(entry, "type"), escaped_text(entry, "title"),
                        price_cell(entry));
  }
  return R"(<table><thead><tr><th>Status</th><th>Type</th><th>Title</th><th class="num">Price</th></tr></thead><tbody>)" +
         rows + "</tbody></table>";
}

std::string render_pilot_contracts(const core::EsiClient&, const json& answer) {
  // The clock is read once, so that all rows are judged at the same moment.
  return contracts_table(answer, base::unix_now());
}

}  // namespace brelvix::app
