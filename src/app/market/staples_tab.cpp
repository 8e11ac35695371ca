/*
 * Renders the staples tab as one HTML panel: the add box, suggestions taken from past trades, and
 * a table of the evaluated staples. The stored preference is read once and passed to the
 * evaluation, the suggestions and the list of unreadable members. Names, advice and errors are
 * escaped where they enter the markup, since they come from stored or fetched text. The forms post
 * to the add and remove routes, with hidden fields that choose which path the action takes.
 */
#include "app/market/staples_tab.hpp"

#include <unordered_set>

#include <fmt/format.h>

#include "app/market/market_copy_buttons.hpp"
#include "app/market/staples_evaluation.hpp"
#include "app/market/type_names_script.hpp"
#include "app/prefs/core_prefs.hpp"
#include "app/readmodel/finance_reads.hpp"
#include "base/format.hpp"
#include "core/app_db.hpp"
#include "core/esi/universe_lookup.hpp"
#include "core/settings.hpp"

namespace brelvix::app {
namespace {

// The add box, offering type names as the player types.
const std::string& add_form() {
  // Built on the first call and reused, as nothing in it depends on the player or the stored
  // staples. The datalist id and the input's `list` have to match the id given to the script.
  static const std::string form =
      R"(<form method="post" action="/staples/add" class="inline staple-add">
        <input name="item" placeholder="Item name" list="staple-types" autocomplete="off" required>
        <datalist id="staple-types"></datalist>
        <button class="btn sm">Add staple</button></form>
        )" +
      type_names_script("form.staple-add input[name=item]", "staple-types");
  return form;
}

// Statuses other than paused and due get an empty class and so no colour of their own.
std::string_view status_class(std::string_view status) {
  if (status == domain::STAPLE_PAUSED) return "warnc";
  if (status == domain::STAPLE_DUE) return "good";
  return "";
}

std::string staple_row(const domain::StapleRow& row) {
  return fmt::format(
      R"(<tr><td>{}</td><td class="{}">{}</td><td class="num">{}</td><td class="num">{:.1f}%</td>)"
      R"(<td class="num">{}</td><td>{}</td><td class="acts"><form method="post" action="/staples/remove" )"
      R"(class="inline"><input type="hidden" name="type_id" value="{}"><button class="btn sm">Remove</button>)"
      R"(</form></td></tr>)",
      base::escape_html(row.name), status_class(row.status), base::escape_html(row.status),
      row.buy_price ? render_price_copy_button(*row.buy_price, "Copy buy price") : std::string("—"),
      row.margin_pct.value_or(0), base::format_compact_number(row.profit_per_day), base::escape_html(row.advice),
      row.type_id);
}

// A member no item can be priced for (a hand-edited key that is no number), removed by its
// member name.
std::string unreadable_staple_row(const std::string& member, const std::string& name) {
  // Built from the raw member name and escaped as a whole further down; escaping the member here
  // as well would show a quote in it as entity text.
  std::string why = fmt::format("\"{}\" isn't a type id, so it can't be priced. Remove it and add the item again.",
                                member);
  return fmt::format(
      R"(<tr><td>{}</td><td class="bad">no type id</td><td class="num">—</td><td class="num">—</td>)"
      R"(<td class="num">—</td><td>{}</td><td class="acts"><form method="post" action="/staples/remove" )"
      R"(class="inline"><input type="hidden" name="key" value="{}"><button class="btn sm">Remove</button>)"
      R"(</form></td></tr>)",
      base::escape_html(name), base::escape_html(why), base::escape_html(member));
}

// The name is escaped once and used twice, in the hidden field and on the button. Posting the name
// with the id spares the add its own name lookup.
std::string suggestion_form(const StapleSuggestion& suggestion) {
  std::string name = base::escape_html(suggestion.name);
  return fmt::format(
      R"(<form method="post" action="/staples/add" class="inline"><input type="hidden" name="type_id" value="{0}">)"
      R"(<input type="hidden" name="name" value="{1}"><button class="btn sm">Add {1}</button> )"
      R"(<span class="muted small">{2}</span></form>)",
      suggestion.type_id, name, base::format_compact_number(suggestion.profit));
}

// Nothing when the trade summary can't be read.
std::string suggestion_forms(const core::Json& stored) {
  // The window is the one the evaluation uses, so suggestions and rows judge the same days of
  // trades.
  auto summary = trade_history_summary(core::app_db_path(), staples_trade_window_start());
  if (!summary) return {};
  std::unordered_set<int64_t> staples;
  for (const auto& [type_id, name] : staples_by_name(stored)) staples.insert(type_id);
  std::vector<int64_t> suggested = domain::suggest_staples(*summary, staples);
  // Cut before the names are fetched, so only suggestions that will be shown are looked up. The
  // size test matters: a bare resize would pad a shorter list with type id 0.
  if (suggested.size() > MAX_STAPLE_SUGGESTIONS) suggested.resize(MAX_STAPLE_SUGGESTIONS);
  std::map<int64_t, std::string> names = core::type_names_from_universe(suggested);
  std::string forms;
  for (int64_t type_id : suggested) forms += suggestion_form(staple_suggestion_for_type(type_id, names, *summary));
  return forms;
}

}  // namespace

// Works with gaps in either map: type 34 found in neither gives the name "34" and a profit of 0.
StapleSuggestion staple_suggestion_for_type(int64_t type_id, const std::map<int64_t, std::string>& names,
                                            const std::map<int64_t, domain::ItemTradeProfit>& summary) {
  auto named = names.find(type_id);
  auto traded = summary.find(type_id);
  return {named == names.end() ? std::to_string(type_id) : named->second, type_id,
          traded == summary.end() ? 0 : traded->second.profit};
}

std::string render_staples_tab() {
  // One read, so the rows, the suggestions and the unreadable members show the same document.
  const core::Json stored = core::pref_get(STAPLES_PREF);
  auto rows = evaluate_staples(stored);
  // The add box stays usable when the evaluation fails, but the suggestions and the unreadable
  // members are left out.
  if (!rows) {
    return fmt::format(
        R"(<section class="panel"><header><h2>Staples</h2></header><div class="scroll">{}<p class="bad">{}</p>)"
        R"(</div></section>)",
        add_form(), base::escape_html(rows.error()));
  }
  std::string body;
  for (const domain::StapleRow& row : *rows) body += staple_row(row);
  // The evaluation leaves these members out, so they follow its sorted rows; without them here the
  // player would have no button to remove them.
  for (const auto& [member, name] : staples_without_type_id(stored)) {
    body += unreadable_staple_row(member, name);
  }
  // Reached only when both loops added nothing, so a lone unreadable member still shows its row.
  // The colspan equals the seven header cells below and has to change with them.
  if (body.empty()) body = R"(<tr><td colspan="7">No staples yet. Add a type id, or pin one of the suggestions.</td></tr>)";
  return fmt::format(
      "<section class=\"panel\"><header><h2>Staples</h2></header><div class=\"scroll\">\n        "
      "<p class=\"muted small\">Kept on buy while the price stays within 10% of what you paid and the margin stays "
      "at least 5%. Due staples lead the trade ticket.</p>\n        {}{}\n        "
      "<table><thead><tr><th>Item</th><th>Status</th><th class=\"num\">Buy</th><th class=\"num\">Margin</th><th "
      "class=\"num\">ISK/day</th><th>Why</th><th></th></tr></thead>\n        "
      "<tbody>{}</tbody></table></div></section>",
      add_form(), suggestion_forms(stored), body);
}

}  // namespace brelvix::app
