/*
 * Builds the HTML of a character's overview from one PilotSnapshot. render_character_overview
 * joins the key figures and a panel of smaller parts, then adds a panel that depends on the
 * pilot's role. The parts share one rule: failure_of tells a failed read from a value that is
 * truly zero or empty, and the part then shows a dash, is left out or prints the error. The trade
 * panel also needs a public ESI client, to get the trade skill levels.
 */
#include "app/pilot/character_overview.hpp"

#include <fmt/format.h>

#include "app/pilot/mission_hulls.hpp"
#include "app/pilot/pilot_html.hpp"
#include "app/pilot/trade_skill_levels.hpp"
#include "app/screens/screen_renderer.hpp"
#include "base/format.hpp"
#include "base/unicode.hpp"
#include "core/esi/client_builders.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;

std::string grouped(int64_t value) { return base::format_grouped_number(static_cast<double>(value), 0); }

// Both arguments go into the page as they are, so the caller has to escape text that comes from
// the snapshot.
std::string key_figure(std::string_view label, std::string_view value_html) {
  return fmt::format(R"(<div class="kpi"><h3>{}</h3><div class="big">{}</div></div>)", label, value_html);
}

// A figure whose read failed is "-", as a wallet without an answer is.
std::string key_figures(const PilotSnapshot& s) {
  // The value is formatted before the check, as an argument, and thrown away if the read failed.
  // Without the check a failed skills read would look like a pilot with 0 SP.
  auto unless_unread = [&s](std::string_view read, std::string value_html) {
    return s.failure_of(read) ? std::string("-") : std::move(value_html);
  };
  // The wallet carries its own optional, so it needs no failure check. "Where" falls back to the
  // system when the location has no name.
  return R"(<div class="kpis">)" +
         key_figure("Wallet", s.wallet ? base::format_compact_number(*s.wallet) : std::string("-")) +
         key_figure("SP", unless_unread("/skills", grouped(s.total_sp))) +
         key_figure("Ship", unless_unread("/ship", escape_html(s.ship))) +
         key_figure("Where", unless_unread("/location", escape_html(s.location.empty() ? s.system : s.location))) +
         "</div>";
}

// Corporation, alliance, account and role, each apart; a pilot outside an alliance shows none,
// and one whose public record couldn't be read "-" for both.
std::string pilot_line(const PilotSnapshot& s) {
  std::string line = s.failure_of("") ? std::string("-") : escape_html(s.corporation);
  if (!s.alliance.empty()) line += " \u00b7 " + escape_html(s.alliance);
  return fmt::format("<p>{} \u00b7 {} \u00b7 {}</p>", line, escape_html(s.account),
                     s.role.empty() ? std::string("no role") : escape_html(s.role));
}

// `kind` goes straight into the class attribute, so it has to be a plain CSS class name; the text
// is escaped.
std::string alert_list(const PilotSnapshot& s) {
  std::string items;
  for (const PilotAlert& alert : s.alerts) items += fmt::format(R"(<li class="{}">{}</li>)", alert.kind, escape_html(alert.text));
  return "<ul>" + items + "</ul>";
}

// An empty queue has its alert; a table of no rows would only be a header.
std::string queue_table(const PilotSnapshot& s) {
  if (s.queue.empty()) return {};
  std::string rows;
  // Entries past QUEUE_ROWS_SHOWN are dropped without a note.
  for (size_t i = 0; i < s.queue.size() && i < QUEUE_ROWS_SHOWN; ++i) {
    const QueueEntry& entry = s.queue[i];
    // An entry without a finish date shows as paused instead of a time left.
    rows += fmt::format(R"(<tr><td>{}</td><td class="num">{}</td><td>{}</td></tr>)", escape_html(entry.skill),
                        entry.finished_level,
                        entry.finish_date.empty() ? std::string("paused") : render_time_until(entry.finish_date));
  }
  return R"(<table><thead><tr><th>Skill</th><th class="num">Level</th><th>Finishes</th></tr></thead><tbody>)" + rows +
         "</tbody></table>";
}

std::string attribute_table(const PilotSnapshot& s) {
  // Without this a failed read would leave a table with nothing but its header.
  if (s.failure_of("/attributes")) return {};
  std::string rows;
  for (const auto& [name, value] : s.attributes) {
    rows += fmt::format(R"(<tr><td>{}</td><td class="num">{}</td></tr>)", escape_html(base::utf8_upper_first(name)), value);
  }
  return R"(<table><thead><tr><th>Attribute</th><th class="num">Points</th></tr></thead><tbody>)" + rows +
         "</tbody></table>";
}

// Adds to `met` without resetting it, so the caller has to start at 0. A skill missing from
// `levels` counts as level 0; with a target of 4, level 4 is reached and level 3 isn't.
std::string trade_skill_rows(const domain::SkillLevels& levels, size_t& met) {
  std::string rows;
  for (const TradeSkillTarget& target : TRADE_SKILL_TARGETS) {
    auto level = levels.find(target.skill);
    int32_t have = level == levels.end() ? 0 : level->second;
    bool reached = have >= target.target;
    if (reached) ++met;
    rows += fmt::format(R"(<tr><td>{}</td><td class="{}">{}</td><td class="num">{}</td></tr>)", escape_html(target.skill),
                        reached ? "num good" : "num", have, target.target);
  }
  return rows;
}

// The unallocated SP come with the skills and the remaps with the attributes: a part whose
// read failed is left out (the alerts name the failure).
std::string points_note(const PilotSnapshot& s) {
  std::vector<std::string> parts;
  if (!s.failure_of("/skills")) parts.push_back(fmt::format("{} unallocated SP.", grouped(s.unallocated_sp)));
  if (!s.failure_of("/attributes")) parts.push_back(fmt::format("{} available.", base::format_count(s.bonus_remaps, "remap")));
  if (parts.empty()) return {};
  return fmt::format(R"(<p class="muted small">{}</p>)", fmt::join(parts, " "));
}

}  // namespace

std::string render_mission_hulls_panel(const PilotSnapshot& snapshot) {
  // Shows the error, because counting hulls against unread skills would claim the pilot can fly
  // few or none.
  if (const SnapshotFailure* unread = snapshot.failure_of("/skills")) {
    return simple_panel("Mission hulls", bad_paragraph(unread->error));
  }
  // The rows and both counts come from the same call, so the sentence above the table agrees with
  // it.
  SkillRequirementRows hulls = render_skill_requirements(snapshot);
  return simple_panel("Mission hulls", fmt::format(R"(<p>{} of {} can fly.</p><table><thead><tr><th>Hull</th><th>Skills</th></tr></thead><tbody>{}</tbody></table>)",
                                                   hulls.can_fly, hulls.hulls, hulls.rows));
}

std::string render_trade_skills_panel(const PilotSnapshot& snapshot) {
  if (const SnapshotFailure* unread = snapshot.failure_of("/skills")) {
    return simple_panel("Trade skills", bad_paragraph(unread->error));
  }
  auto client = core::esi_client_public();
  // Without a client the result is an empty string and the page has no trade panel; failed skill
  // and level reads do print their reason.
  if (!client) return {};
  auto levels = trade_skill_levels(*client, snapshot.skill_levels);
  if (!levels) return simple_panel("Trade skills", bad_paragraph(levels.error()));
  size_t met = 0;
  // A statement of its own, because it fills `met`: inside the format call the order of evaluation
  // would be open and the count could be read too early.
  std::string rows = trade_skill_rows(*levels, met);
  return simple_panel("Trade skills",
                      fmt::format(R"(<p>{} of {} at the trader target.</p><table><thead><tr><th>Skill</th><th class="num">Have</th><th class="num">Target</th></tr></thead><tbody>{}</tbody></table>)",
                                  met, std::size(TRADE_SKILL_TARGETS), rows));
}

std::string render_character_overview(const PilotSnapshot& s) {
  std::string body = pilot_line(s) + alert_list(s) + queue_table(s) + attribute_table(s) + points_note(s);
  std::string page = key_figures(s) + simple_panel(s.name, body);
  // The role is compared exactly as written. A pilot with another role, or none, gets no extra
  // panel.
  if (s.role == "missions") page += render_mission_hulls_panel(s);
  if (s.role == "trader") page += render_trade_skills_panel(s);
  return page;
}

}  // namespace brelvix::app
