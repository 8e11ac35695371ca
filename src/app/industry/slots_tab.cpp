/*
 * Turns the slot plan computed by the domain code into an HTML table, grouped by pilot, with a
 * settings form above it. render_industry_slots_tab loads the settings, has the plan built, reads
 * the running jobs and hands all of it to table_body, which calls job_row for the planned jobs and
 * slot_state for the group rows. Jobs and assignments point into the plan's items and pilots by
 * index, so they have meaning only together with the plan they came from. One text for the current
 * time is taken per page and shared by the job query and the slot counts, so the two can't
 * disagree about which jobs have ended.
 */
#include "app/industry/slots_tab.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SQLiteCpp/Database.h>
#include <fmt/format.h>

#include "app/industry/industry_page_prefs.hpp"
#include "app/industry/kinds_filter.hpp"
#include "app/number_texts.hpp"
#include "app/prefs/industry_prefs.hpp"
#include "app/readmodel/sql_reading.hpp"
#include "app/screens/screen_renderer.hpp"
#include "app/server/type_icons.hpp"
#include "base/format.hpp"
#include "core/app_db.hpp"
#include "domain/industry/item_figures.hpp"
#include "domain/industry/slot_plan.hpp"

namespace brelvix::app {
namespace {

using domain::CostedItem;
using domain::IndustryScanResult;
using domain::SlotBlueprint;
using domain::SlotClass;
using domain::SlotJob;
using domain::SlotPlan;

// The value is a percentage from 0 to 100, the same unit as the ore_pct setting it is compared
// with.
struct OreShareOption {
  double value;
  std::string_view label;
};
constexpr std::array<OreShareOption, 3> ORE_SHARE_OPTIONS = {{
    {0, "Any"}, {75, "Mostly high-sec ore (75%+)"}, {100, "Only high-sec ore"}}};

// Jobs past their end date are left out even if their status is still active. Dates are compared
// as text, which follows time order only while the stored dates and the bound one share the same
// year-first layout.
constexpr const char* RUNNING_JOBS =
    "SELECT character_id, end_date FROM industry_jobs WHERE activity = 1 AND status = 'active' AND end_date > ?1";

// One running job as read from the query, with both columns known to be present.
struct ActiveJobRow {
  int64_t character_id = 0;
  std::string end_date;
};

// A null in either column gives no row: without the character the job can't be assigned to a
// pilot, and without the end date there is nothing to show.
std::optional<ActiveJobRow> read_active_job_row(const SQLite::Statement& query) {
  std::optional<int64_t> character = column_integer(query, 0);
  std::optional<std::string> end = column_text(query, 1);
  if (!character || !end) return std::nullopt;
  return ActiveJobRow{*character, std::move(*end)};
}

// Character id → end dates of its running manufacturing jobs, in row order; none when the
// archive can't be read.
std::unordered_map<int64_t, std::vector<std::string>> running_jobs(const std::string& now) {
  std::unordered_map<int64_t, std::vector<std::string>> ends;
  auto db = core::open_app_db(core::app_db_path());
  // An archive that can't be opened gives the same empty map as one without running jobs, so
  // callers can't tell the two apart.
  if (!db) return ends;
  try {
    SQLite::Statement query(*db, RUNNING_JOBS);
    query.bind(1, now);
    while (query.executeStep()) {
      if (auto row = read_active_job_row(query)) ends[row->character_id].push_back(std::move(row->end_date));
    }
  } catch (const std::exception&) {
    // Drops what was gathered so far, so a query that fails halfway doesn't show the jobs of some
    // pilots and miss those of others.
    return {};
  }
  return ends;
}

// A pilot whose skills weren't read may well build: it stays a choice.
bool may_build(const domain::IndustryPilot& pilot, const domain::SkillIds& skill_ids) {
  return pilot.skill_level(skill_ids, "Industry") > 0 || pilot.left_out(domain::SKILLS_READ);
}

// A browser doesn't send an unticked checkbox. The hidden "pilot" field next to it is sent either
// way, so the receiver can tell a pilot who was unticked from one who wasn't on the form.
std::string render_slot_pilot_checkboxes(const IndustryScanResult& result, const domain::SlotSettings& settings) {
  std::string boxes;
  for (const domain::IndustryPilot& pilot : result.pilots) {
    if (!may_build(pilot, result.skill_ids)) continue;
    std::string name = base::escape_html(pilot.name);
    // The skip list is searched with the raw name, not the escaped one used in the markup; a name
    // with an ampersand would otherwise not be found and would show as ticked.
    bool skipped = std::ranges::find(settings.skip, pilot.name) != settings.skip.end();
    fmt::format_to(std::back_inserter(boxes),
                   R"(<label><input type="hidden" name="pilot" value="{0}"><input type="checkbox" name="use" )"
                   R"(value="{0}"{1}> {0}</label>)",
                   name, skipped ? "" : " checked");
  }
  return boxes;
}

// The stored share matches an option within half a percent, so 74.8 selects the 75 option. A value
// such as 50 matches none, and the browser then shows the first option, "Any".
std::string render_ore_share_options(double ore_pct) {
  std::string options;
  for (const OreShareOption& option : ORE_SHARE_OPTIONS) {
    fmt::format_to(std::back_inserter(options), R"(<option value="{}"{}>{}</option>)", option.value,
                   std::abs(option.value - ore_pct) < 0.5 ? " selected" : "", option.label);
  }
  return options;
}

// A blueprint a pilot owns shows the owner, and a copy also its runs left; one to buy shows its
// price. The switch has no default, so the compiler can warn when a new source isn't handled.
std::string blueprint_cell(const SlotBlueprint& blueprint) {
  switch (blueprint.source) {
    case SlotBlueprint::Source::Original:
      return fmt::format(R"(<span class="good">{} · BPO</span>)", base::escape_html(blueprint.owner));
    case SlotBlueprint::Source::Copy:
      return fmt::format(R"(<span class="good">{} · BPC {}</span>)", base::escape_html(blueprint.owner),
                         base::format_count(blueprint.runs_left, "run"));
    case SlotBlueprint::Source::Bought:
      break;
  }
  return fmt::format("Buy {}{}", compact(blueprint.price), blueprint.another ? " (another)" : "");
}

std::string filler_chip(const CostedItem& item, SlotClass slot_class) {
  switch (slot_class) {
    case SlotClass::Fits:
      return "";
    case SlotClass::MostlyOre:
    case SlotClass::OutsideMaterials:
      return fmt::format(R"( <span class="chip" title="Outside your Materials filter: it fills a slot that would sit )"
                         R"(idle">fills a free slot · {}% ore</span>)",
                         whole(domain::ore_percent(item)));
    case SlotClass::UnderMargin:
      break;
  }
  return fmt::format(R"( <span class="chip" title="Under your minimum margin: it fills a slot that would sit idle">)"
                     R"(fills a free slot · {}% margin</span>)",
                     whole(domain::margin_of(item.cost) * 100));
}

// The job's candidate and pilot are indexes into plan.items and plan.pilots, so the plan passed in
// must be the one the job belongs to; neither index is checked.
std::string job_row(const SlotJob& job, const SlotPlan& plan) {
  const domain::SlotItem& planned = plan.items[job.assignment.candidate];
  const CostedItem& item = *planned.item;
  const double units = job.assignment.units_per_day;
  // Placeholders are numbered because some values are used more than once: {0}, the product id, is
  // the row key, the link target and the posted type_id, and {5}, the runs, is both shown and
  // posted. Inserting an argument in the middle shifts the numbers after it. Units a day get one
  // decimal below 10 and none from 10 up.
  return fmt::format(
      R"(<tr data-key="{0}"><td>{1} <a href="/industry?tab=build&amp;type_id={0}">{2}</a>{3}</td><td>{4}</td>)"
      R"(<td class="num">{5}</td><td class="num">{6}</td><td class="num">{7}</td><td class="num">{8}</td>)"
      R"(<td class="num{9}">{10}%</td><td class="num"><b>{11}</b></td><td class="acts"><form method="post" )"
      R"(action="/industry/plan" class="inline"><input type="hidden" name="type_id" value="{0}"><input )"
      R"(type="hidden" name="action" value="add"><input type="hidden" name="runs" value="{5}"><input type="hidden" )"
      R"(name="builder" value="{12}"><button class="btn sm" title="Add these runs to the Supply plan">+ Plan</button>)"
      R"(</form></td></tr>)",
      item.blueprint.product_id, type_icon_img(item.blueprint.product_id, 32, 20, true), base::escape_html(item.name),
      filler_chip(item, planned.slot_class), blueprint_cell(job.blueprint), job.runs, domain::hours_text(job.job_seconds / 3600),
      base::format_grouped_number(units, units < 10 ? 1 : 0), compact(job.materials_a_day),
      item.all_from_ore ? " good" : "", whole(domain::ore_percent(item)), compact(job.assignment.isk_per_day),
      base::escape_html(plan.pilots[job.assignment.pilot]->name));
}

// What the group row says of a pilot's slots now: free and running ones, or that its running
// jobs weren't read, so none of them counts as free.
std::string slot_state(const domain::IndustryPilot& pilot, uint64_t slots, bool jobs_unread,
                       const std::unordered_map<int64_t, std::vector<std::string>>& running, const std::string& now) {
  // This has to come first: without the pilot's jobs, the counts below would present busy slots as
  // free.
  if (jobs_unread) return "running jobs couldn't be read";
  auto ends = running.find(pilot.character_id);
  // A pilot without archived running jobs isn't in the map and passes an empty span. The span
  // points into the map's vector, so the map has to stay unchanged during the call.
  domain::PilotSlotStatus status = domain::pilot_slot_status(
      slots, ends == running.end() ? std::span<const std::string>() : std::span<const std::string>(ends->second), now);
  // The counts are unsigned, so more active jobs than slots would wrap around to a huge number
  // without this test; 11 jobs on 10 slots give 0.
  const uint64_t seen_free = slots > pilot.active_manufacturing_jobs ? slots - pilot.active_manufacturing_jobs : 0;
  std::string finishing =
      status.finishing.empty() ? std::string() : " · frees up " + render_finish_times(status.finishing);
  // Free slots are counted twice, from the archived end dates and from the scan's job count, and
  // the lower number is shown. If the archive leaves 7 free while the scan saw 5 jobs on 10 slots,
  // the row says 5 free and 5 running.
  return fmt::format("<b>{} free now</b> · {} running{}", std::min(status.free, seen_free),
                     pilot.active_manufacturing_jobs, finishing);
}

// Writes a group row for each pilot in the plan, then its jobs, then a line for each slot left
// over. plan.slots runs parallel to plan.pilots, so one index serves both, and the assignments
// refer to their pilot by that same index.
std::string table_body(const IndustryScanResult& result, const domain::SlotSettings& settings, const SlotPlan& plan,
                       const std::unordered_map<int64_t, std::vector<std::string>>& running, const std::string& now) {
  std::string body;
  // The inserter holds the string itself and not a position in it, so it can be mixed with the
  // direct appends to body further down.
  auto out = std::back_inserter(body);
  for (size_t p = 0; p < plan.pilots.size(); ++p) {
    const domain::IndustryPilot& pilot = *plan.pilots[p];
    const uint64_t slots = plan.slots[p];
    size_t planned = 0;
    double day = 0;
    // A pass of its own before the job rows, because the group row above them already shows the
    // pilot's total per day.
    for (const domain::SlotAssignment& assignment : plan.assignments) {
      if (assignment.pilot != p) continue;
      ++planned;
      day += assignment.isk_per_day;
    }
    const bool jobs_unread = pilot.left_out(domain::INDUSTRY_JOBS_READ);
    fmt::format_to(out,
                   R"(<tr class="group"><td colspan="9"><b>{}</b> <span class="muted small">{} slot{} · {} · {} a )"
                   R"(day</span></td></tr>)",
                   base::escape_html(pilot.name), slots, slots == 1 ? "" : "s",
                   slot_state(pilot, slots, jobs_unread, running, now), compact(day));
    for (const SlotJob& job : plan.jobs) {
      if (job.assignment.pilot == p) body += job_row(job, plan);
    }
    // With unread jobs a slot without a plan may be busy, so it isn't called free.
    const std::string_view unplanned = jobs_unread ? "Unplanned" : "Free";
    // With 10 slots and 7 planned jobs this writes three lines; when the plan fills the slots it
    // writes none.
    for (uint64_t left = planned; left < slots; ++left) {
      fmt::format_to(out,
                     R"(<tr><td colspan="9" class="muted">{}: nothing left that this pilot can build and sell within )"
                     R"(these limits.</td></tr>)",
                     unplanned);
    }
  }
  // Its slots can't be counted without its skills.
  for (const domain::IndustryPilot& pilot : result.pilots) {
    // Pilots the user has unticked are left out here too, so they don't come back as a row with
    // unknown slots.
    if (!pilot.left_out(domain::SKILLS_READ) || std::ranges::find(settings.skip, pilot.name) != settings.skip.end()) {
      continue;
    }
    fmt::format_to(out,
                   R"(<tr class="group"><td colspan="9"><b>{}</b> <span class="muted small">slots not known: the )"
                   R"(skills couldn't be read</span></td></tr>)",
                   base::escape_html(pilot.name));
  }
  return body;
}

// Some settings are shown in other units than they are kept in: a blueprint limit of 50,000,000
// ISK appears as 50 (millions), and a minimum margin of 0.05 as 5 (percent). The receiver of the
// form has to convert both back.
std::string settings_form(const IndustryScanResult& result, const domain::SlotSettings& settings) {
  return fmt::format(
      R"(<form method="post" action="/industry/slots" class="filterbar"><label>Blueprints up to <input )"
      R"(type="number" name="bp_max_m" value="{}" min="0" step="5" style="width:5em">M</label><label>{} sells ≥ )"
      R"(<input type="number" name="min_daily" value="{}" min="0" style="width:4em">/day</label><label )"
      R"(title="Items with a thinner margin than this don't get a slot: a small price dip would wipe them out">)"
      R"(Margin ≥ <input type="number" name="min_margin_pct" value="{}" min="0" max="100" style="width:4em">%)"
      R"(</label><label>Materials <select name="ore_pct">{}</select></label><label title="Each job gets enough runs )"
      R"(to keep its slot busy this long: set it to the time until you're next in game">Queue for <input )"
      R"(type="number" name="away_hours" value="{}" min="1" max="720" style="width:4em"> h</label><span )"
      R"(class="muted small">Pilots:</span> {}<button class="btn sm primary">Update</button></form>)",
      whole(settings.bp_max / 1'000'000), base::escape_html(result.hub.name), whole(settings.min_daily),
      whole(settings.min_margin * 100), render_ore_share_options(settings.ore_pct), whole(settings.away_hours),
      render_slot_pilot_checkboxes(result, settings));
}

}  // namespace

std::string render_finish_times(std::span<const std::string> end_dates) {
  std::string times;
  // Keeps the order of the dates given and returns empty text for none. The pieces are markup
  // already, so callers must not escape the result.
  for (const std::string& end : end_dates) times += (times.empty() ? "" : ", ") + render_time_until(end);
  return times;
}

// The settings, share and hidden kinds are loaded once and used both for building the plan and for
// the text around it, so the summary describes the plan that is shown.
std::string render_industry_slots_tab(const IndustryScanResult& result) {
  const domain::SlotSettings settings = load_slot_settings();
  const double share = load_industry_settings().share;
  const domain::TextSet hidden = load_hidden_kinds();
  const SlotPlan plan = domain::build_slot_plan(result, settings, share, hidden);
  // Counts the assignments with any class but Fits, the same ones filler_chip marks in the table,
  // so the number in the summary matches the chips.
  const size_t fillers = static_cast<size_t>(std::ranges::count_if(plan.assignments, [&](const auto& assignment) {
    return plan.items[assignment.candidate].slot_class != SlotClass::Fits;
  }));
  const std::string now = base::format_utc_datetime(base::unix_now());
  const std::string body = table_body(result, settings, plan, running_jobs(now), now);
  // Adds up the slots of the pilots in the plan; pilots with unread skills have a row in the table
  // but no part in this total.
  uint64_t slots = 0;
  for (uint64_t count : plan.slots) slots += count;
  double isk = 0;
  for (const domain::SlotAssignment& assignment : plan.assignments) isk += assignment.isk_per_day;
  double materials = 0;
  double blueprints = 0;
  for (const SlotJob& job : plan.jobs) {
    materials += job.materials_a_day;
    // Blueprints are added per job, so two jobs on one item that each need a bought blueprint
    // count two prices. Owned originals and copies add nothing.
    if (job.blueprint.source == SlotBlueprint::Source::Bought) blueprints += job.blueprint.price;
  }
  const std::string hub = base::escape_html(result.hub.name);
  return fmt::format(
      R"(<section class="panel"><header><h2>Slot plan</h2><span class="sub">every job slot filled with what earns )"
      R"(most, one blueprint per job</span></header>{}{}<p class="summary"><b>{} of {}</b> {} used{} · <b )"
      R"(class="good">{}</b> a day · materials <b>{}</b> a day · blueprints to buy <b>{}</b>. <span class="muted">A )"
      R"(slot gets what your {}% share of {} leaves, so two slots on one item split it. Runs keep each slot busy )"
      R"(for {} (Queue for), so set it to the time until you're next in game; a copy never gets more runs )"
      R"(than it has left. "Free now" counts slots with no running job; the times are when running jobs finish. )"
      R"(Each builder needs the blueprint and materials in their own hangar at home, and must be docked there to )"
      R"(start the job.</span></p><div class="scroll"><table id="slot-plan"><thead><tr><th>Build</th>)"
      R"(<th>Blueprint</th><th class="num">Runs</th><th class="num">Job time</th><th class="num">Units/day</th>)"
      R"(<th class="num">Materials/day</th><th class="num">Ore</th><th class="num">ISK/day</th><th></th></tr>)"
      R"(</thead><tbody>{}</tbody></table></div></section>)",
      render_kinds_filter(result.items, "slots", hidden), settings_form(result, settings), plan.assignments.size(),
      slots, base::noun_for(static_cast<int64_t>(slots), "slot"),
      fillers == 0 ? std::string() : fmt::format(" ({} filled with the next best, marked)", fillers), compact(isk),
      compact(materials), compact(blueprints), whole(share * 100), hub, base::format_written_count(whole(settings.away_hours), "hour"), body);
}

}  // namespace brelvix::app
