/*
 * Renders the stored invention result as HTML. render_invention_tab locks the scan state and keeps
 * it locked until the page text is complete, because result_body and the row builders work on
 * pointers into the stored rows. result_body sorts those rows into two lists by whether skills are
 * still missing, and each list becomes its own table. A running or failed scan adds a note on top
 * without hiding the last result.
 */
#include "app/industry/invention_tab.hpp"

#include <iterator>
#include <span>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "app/industry/tab_markup.hpp"
#include "app/number_texts.hpp"
#include "base/format.hpp"
#include "domain/industry/invention_scan_state.hpp"

namespace brelvix::app {
namespace {

using domain::InventionRow;
using domain::InventionScanResult;

// The table stops here, but the summary line counts the whole list: with 130 inventable rows it
// says 130 and shows the first 100, in the order the scan stored them.
constexpr size_t INVENTABLE_LISTED = 100;
constexpr size_t TRAINING_LISTED = 40;
// Line break and indentation placed between the parts of the training section. It affects the
// layout of the HTML source, not what the browser shows.
constexpr std::string_view TRAINING_LINE = "\n            ";

std::string decryptor_name(const domain::InventionOption& option) {
  return option.decryptor ? base::escape_html(*option.decryptor) : "none";
}

// The running state is tested first, so the error of an earlier scan disappears while a new one
// works. An idle state without an error gives an empty string, which callers can put in front of
// any body.
std::string state_note(const domain::InventionScanState& state) {
  if (state.running) return R"(<p class="muted">Costing invention…</p>)";
  if (!state.error.empty()) return R"(<p class="bad">)" + base::escape_html(state.error) + "</p>";
  return "";
}

// `training_below`: the "Worth training for" section follows, so the empty table can point to it.
std::string inventable_rows(std::span<const InventionRow* const> rows, bool training_below, bool skills_left_out) {
  // The colspan has to equal the number of headings in result_body's table, eleven now; a new
  // column needs both changed, and a cell in the row format below.
  if (rows.empty()) {
    return fmt::format(R"(<tr><td colspan="11" class="muted">Nothing profitable to invent with {} right now.{}</td></tr>)",
                       skills_left_out ? "the pilots' skills that could be read" : "your pilots' skills",
                       training_below ? " See what's worth training for below." : "");
  }
  std::string html;
  // span::first requires a count no larger than the span, hence the minimum.
  for (const InventionRow* row : rows.first(std::min(rows.size(), INVENTABLE_LISTED))) {
    const domain::InventionOption& option = row->option;
    // Chance is a fraction, so 0.34 is passed on as 34. The invention cost covers all of the
    // option's units and is divided here: 3,000,000 over 10 units shows as 300,000 a unit. An
    // option with no units shows zero instead of dividing by it. The cost and profit fields are
    // per unit already.
    fmt::format_to(std::back_inserter(html),
                   R"(<tr><td>{} <span class="muted small">{}</span></td><td>{}</td><td class="num">{}%</td><td>{}</td>)"
                   R"(<td class="num">{} <span class="muted small">ME{} TE{}</span></td><td class="num">{}</td>)"
                   R"(<td class="num">{}</td><td class="num">{}</td><td class="num"><b class="good">{}</b></td>)"
                   R"(<td class="num">{}</td><td class="num"><b>{}</b></td></tr>)",
                   base::escape_html(row->name), row->tier, base::escape_html(row->inventor), whole(option.chance * 100),
                   decryptor_name(option), option.runs, option.me, option.te,
                   compact(option.units > 0 ? option.invention_cost / static_cast<double>(option.units) : 0),
                   compact(option.cost_per_unit), compact(row->sell_price), compact(option.profit_per_unit),
                   whole(row->daily_volume), compact(row->isk_per_day));
  }
  return html;
}

// Escaping once after joining is enough, as the ", " separators hold nothing that HTML treats
// specially.
std::string join_skills(const std::vector<std::string>& skills) {
  std::string joined;
  for (const std::string& skill : skills) joined += (joined.empty() ? "" : ", ") + skill;
  return base::escape_html(joined);
}

// Returns nothing for an empty list, so the whole section disappears; result_body tells
// inventable_rows about this through training_below. The hub name must arrive escaped, since it
// goes into the heading as it is.
std::string training_section(std::span<const InventionRow* const> rows, const std::string& hub) {
  if (rows.empty()) return "";
  std::string html;
  for (const InventionRow* row : rows.first(std::min(rows.size(), TRAINING_LISTED))) {
    fmt::format_to(std::back_inserter(html),
                   R"(<tr><td>{} <span class="muted small">{}</span></td><td class="small">{}</td><td class="num">{}%)"
                   R"(</td><td>{}</td><td class="num"><b class="good">{}</b></td><td class="num">{}</td>)"
                   R"(<td class="num"><b>{}</b></td></tr>)",
                   base::escape_html(row->name), row->tier, join_skills(row->train), whole(row->option.chance * 100),
                   decryptor_name(row->option), compact(row->option.profit_per_unit), whole(row->daily_volume),
                   compact(row->isk_per_day));
  }
  // Numbered placeholders let the layout line {0} repeat: {1} is the hub and {2} the finished
  // rows.
  return fmt::format(
      R"(<section class="panel"><header><h2>Worth training for</h2><span class="sub">profitable even at the minimum )"
      R"(skill levels; nobody can invent these yet</span></header>{0}<p class="summary"><span class="muted">Costed )"
      R"(with the required skills at their minimum level (higher levels raise the chance and the profit). "Train" )"
      R"(lists what none of your pilots has yet; any one pilot needs all of it.</span></p>{0}<div class="scroll">)"
      R"(<table class="sortable"><thead><tr><th>Item</th><th>Train</th><th class="num">Chance</th><th>Decryptor</th>)"
      R"(<th class="num">Profit/unit</th><th class="num">{1}/day</th><th class="num">ISK/day</th></tr></thead>{0})"
      R"(<tbody>{2}</tbody></table></div></section>)",
      TRAINING_LINE, hub, html);
}

// The two lists hold pointers into result.rows, so the result must stay alive and unchanged until
// the string is built. Splitting keeps the scan's order within each list.
std::string result_body(const std::string& note, const InventionScanResult& result, bool skills_left_out) {
  std::vector<const InventionRow*> inventable;
  std::vector<const InventionRow*> training;
  for (const InventionRow& row : result.rows) (row.train.empty() ? inventable : training).push_back(&row);
  const std::string hub = base::escape_html(result.hub_name);
  const std::string materials_hub = base::escape_html(result.materials_hub_name);
  const std::string scanned = base::format_utc_datetime(result.finished_at);
  // The placeholders are numbered, so a new argument belongs at the end; one added in the middle
  // would shift the later numbers. {12} is last for that reason of position, though it is printed
  // right after the count {2}, with a verb that has to agree with it. The formulas are fixed
  // prose: a change to how the scan calculates chance, cost or price needs the same change in this
  // text.
  return fmt::format(
      R"({0}<section class="panel"><header><h2>Invention</h2><span class="sub">T2: T1 copy + datacores · T3: relic + )"
      R"(datacores (+ decryptor) → copy → build</span></header>{1}<p class="summary"><b>{2}</b> {12} a profit to )"
      R"(invent and build, out of {3} that {4} trades. Left out: {5} invention skills none of your pilots have, {6} )"
      R"(money, {7} an input with no seller at the materials hub. Scanned <span )"
      R"(data-ago="{8}">{8}</span>.{1}<span class="muted">Chance = base × (1 + (science + science)/30 + )"
      R"(encryption/40) × decryptor, with the best of your pilots. Each copy carries the datacores, decryptor, and )"
      R"(invention fees of its failed attempts. Inputs at {9}'s lowest ask, or {4}'s when {9} has no seller (bought, )"
      R"(not built); T3 relics are used up by every attempt and priced the same way, sold at {4}'s lowest ask but )"
      R"(never above the 30-day average, after fees. The decryptor is whichever earns most per unit. ISK/day = profit )"
      R"(per unit × your Industry share of {4}'s daily sales. T1 copies and the copying time aren't counted.</span>)"
      R"(</p>{1}<div class="scroll"><table class="sortable"><thead><tr><th>Item</th><th>Inventor</th><th )"
      R"(class="num">Chance</th><th>Decryptor</th><th class="num">Runs per copy</th><th class="num">Invention/unit)"
      R"(</th><th class="num">Cost/unit</th><th class="num">Sells</th><th class="num">Profit/unit</th><th )"
      R"(class="num">{4}/day</th><th class="num">ISK/day</th></tr></thead>{1}<tbody>{10}</tbody></table></div>)"
      R"(</section>{11})",
      note, LINE, inventable.size(), result.traded, hub,
      base::format_count(static_cast<int64_t>(result.no_skill), "needs", "need"),
      base::format_count(static_cast<int64_t>(result.unprofitable), "loses", "lose"),
      base::format_count(static_cast<int64_t>(result.no_seller), "has", "have"), scanned,
      materials_hub, inventable_rows(inventable, !training.empty(), skills_left_out), training_section(training, hub),
      base::noun_for(static_cast<int64_t>(inventable.size()), "T2 or T3 item makes", "T2 and T3 items make"));
}

}  // namespace

// The lock lasts until the return value is built, as result_body reads the stored result by
// reference. Releasing it sooner would let a finishing scan replace the rows under the pointers.
std::string render_invention_tab(bool skills_left_out) {
  auto state = domain::lock_invention_scan_state();
  const std::string note = state_note(*state);
  // The note is shown here too, so a first scan that is running or has failed is visible before
  // any result exists.
  if (!state->last) {
    return note + R"(<section class="panel"><div class="body"><p>Invention is costed after each Industry scan. )"
                  R"(Rescan starts one.</p></div></section>)";
  }
  return result_body(note, *state->last, skills_left_out);
}

}  // namespace brelvix::app
