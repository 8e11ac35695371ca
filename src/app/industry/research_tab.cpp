/*
 * Builds the research page from a scan: a table of the pilots' profitable blueprint originals with
 * each one's next research step, and beside it the places and pilots to research with. The pilots
 * with research skills are picked first, because the best of them sets the time estimates in the
 * originals table. Rows and researchers are held as pointers into the scan result, which has to
 * outlive them. Only the NPC labs need the universe database, and their list comes out empty when
 * it can't be read, so the rest still renders.
 */
#include "app/industry/research_tab.hpp"

#include <algorithm>
#include <exception>
#include <iterator>
#include <optional>
#include <tuple>
#include <unordered_set>
#include <vector>

#include <SQLiteCpp/Database.h>
#include <fmt/format.h>

#include "app/industry/industry_sde.hpp"
#include "app/industry/pilot_read_gaps.hpp"
#include "app/readmodel/jump_walks.hpp"
#include "app/readmodel/sql_reading.hpp"
#include "base/format.hpp"
#include "domain/industry/blueprint_effects.hpp"
#include "domain/industry/item_figures.hpp"
#include "domain/industry/job_time.hpp"

namespace brelvix::app {
namespace {

using domain::IndustryPilot;
using domain::IndustryScanResult;
using domain::PilotBlueprint;

// The page's badges spell out 10 and 20 as text, so a change here has to be made in `next_step`
// too.
constexpr int32_t ME_TARGET = 10;
constexpr int32_t TE_TARGET = 20;
constexpr int32_t LAB_JUMPS = 8;
constexpr size_t LABS_LISTED = 6;

// 0.45 is the lowest security that rounds to 0.5, where high-sec begins. `read_lab` reads the
// columns by position, so their order here is fixed. DISTINCT drops equal rows only: a system
// whose labs have different operations still gives several, which `nearest_labs` folds into one.
constexpr const char* HIGHSEC_LABS =
    "SELECT DISTINCT n.system_id, s.name, s.security, n.operation FROM npc_stations n JOIN systems s ON s.id = "
    "n.system_id WHERE n.lab = 1 AND s.security >= 0.45";

struct OriginalRow {
  const IndustryPilot* owner;
  const PilotBlueprint* blueprint;
};

struct NpcLab {
  std::string system;
  double security = 0;
  int32_t jumps = 0;
  std::string operation;
};

bool fully_researched(const PilotBlueprint& blueprint) {
  return blueprint.material_efficiency >= ME_TARGET && blueprint.time_efficiency >= TE_TARGET;
}

int32_t level(const IndustryScanResult& result, const IndustryPilot& pilot, std::string_view skill) {
  return pilot.skill_level(result.skill_ids, skill);
}

// One level in either skill is enough. The result may be empty, which `best_researcher` answers
// with null.
std::vector<const IndustryPilot*> researchers_of(const IndustryScanResult& result) {
  std::vector<const IndustryPilot*> researchers;
  for (const IndustryPilot& pilot : result.pilots) {
    if (level(result, pilot, "Science") > 0 || level(result, pilot, "Research") > 0) researchers.push_back(&pilot);
  }
  return researchers;
}

// A full tie goes to the later pilot.
const IndustryPilot* best_researcher(const IndustryScanResult& result,
                                     const std::vector<const IndustryPilot*>& researchers) {
  const IndustryPilot* best = nullptr;
  // The levels are compared in this order, so Metallurgy 5 with Research 1 beats Metallurgy 4 with
  // Research 5, and Laboratory Operation counts only when both are equal.
  auto rank = [&](const IndustryPilot& pilot) {
    return std::tuple(level(result, pilot, "Metallurgy"), level(result, pilot, "Research"),
                      level(result, pilot, "Laboratory Operation"));
  };
  for (const IndustryPilot* pilot : researchers) {
    if (!best || rank(*pilot) >= rank(*best)) best = pilot;
  }
  return best;
}

struct Originals {
  std::vector<OriginalRow> kept;
  // Counts originals, not blueprint types, whose product isn't among the scan's items.
  size_t hidden = 0;
};

// Only originals of blueprints whose products the scan found profitable; those still worth
// researching first, then by owner and higher ME.
Originals profitable_originals(const IndustryScanResult& result) {
  std::unordered_set<int64_t> profitable;
  for (const domain::CostedItem& item : result.items) profitable.insert(item.blueprint.bp_id);
  Originals originals;
  for (const IndustryPilot& pilot : result.pilots) {
    for (const PilotBlueprint& blueprint : pilot.blueprints) {
      // A `runs` of -1 marks an original. Copies are skipped before the lookup, so they don't add
      // to the hidden count.
      if (blueprint.runs != -1) continue;
      if (profitable.contains(blueprint.type_id)) {
        originals.kept.push_back({&pilot, &blueprint});
      } else {
        ++originals.hidden;
      }
    }
  }
  // False sorts before true, which puts unfinished blueprints on top, and ME is negated so that 8
  // comes before 2 for the same owner.
  std::ranges::stable_sort(originals.kept, [](const OriginalRow& a, const OriginalRow& b) {
    return std::tuple(fully_researched(*a.blueprint), std::string_view(a.owner->name), -a.blueprint->material_efficiency) <
           std::tuple(fully_researched(*b.blueprint), std::string_view(b.owner->name), -b.blueprint->material_efficiency);
  });
  return originals;
}

// A null researcher means no reduction, so the estimates still work for players without a trained
// pilot.
double reduction_of(const IndustryScanResult& result, const IndustryPilot* researcher, domain::ResearchKind kind) {
  return researcher ? domain::research_time_reduction(result.skill_ids, kind, *researcher) : 0;
}

// The order of the tests matters, as the first match returns. ME comes before TE: a blueprint at
// ME 7 and TE 0 gets only the ME badge, and one at ME 10 and TE 14 gets the step from TE 14 to 20.
std::string next_step(const IndustryScanResult& result, const PilotBlueprint& blueprint,
                      const IndustryPilot* researcher) {
  auto found = result.research_times.find(blueprint.type_id);
  if (found == result.research_times.end() || (found->second.material == 0 && found->second.time == 0)) {
    return R"(<span class="muted">can't be researched</span>)";
  }
  const int32_t me = blueprint.material_efficiency;
  const int32_t te = blueprint.time_efficiency;
  // A maxed blueprint has no next step.
  if (me >= ME_TARGET && te >= TE_TARGET) return R"(<span class="badge good">fully researched</span>)";
  // TE is below its target here, since the test above returned otherwise. TE rises two points a
  // level and ME one, hence the 2 passed here and the 1 further down; the result is in seconds and
  // shown in hours.
  if (me >= ME_TARGET) {
    double seconds = domain::research_time(found->second.time, te, TE_TARGET, 2,
                                           reduction_of(result, researcher, domain::ResearchKind::time));
    return fmt::format(R"(<span class="badge">TE {} → 20</span> <span class="muted small">about {}</span>)", te,
                       domain::hours_text(seconds / 3600));
  }
  double seconds = domain::research_time(found->second.material, me, ME_TARGET, 1,
                                         reduction_of(result, researcher, domain::ResearchKind::material));
  return fmt::format(R"(<span class="badge warn">ME {} → 10</span> <span class="muted small">about {}</span>)", me,
                     domain::hours_text(seconds / 3600));
}

std::string original_rows(const IndustryScanResult& result, const std::vector<OriginalRow>& kept,
                          const IndustryPilot* researcher) {
  // The wording depends on whether some pilot's blueprints went unread, as an empty table is then
  // no proof that there are none.
  if (kept.empty()) {
    if (industry_read_left_out(result, domain::BLUEPRINTS_READ)) {
      return R"(<tr><td colspan="5" class="muted">None of the blueprint originals that could be read make a profit )"
             R"(right now.</td></tr>)";
    }
    return R"(<tr><td colspan="5" class="muted">None of your blueprint originals make a profit right now.</td></tr>)";
  }
  std::string rows;
  for (const OriginalRow& row : kept) {
    auto name = result.names.find(row.blueprint->type_id);
    // A blueprint without a known name shows its type id. The last cell is markup from
    // `next_step`, so it isn't escaped.
    fmt::format_to(std::back_inserter(rows),
                   R"(<tr{}><td>{}</td><td>{}</td><td class="num">{}</td><td class="num">{}</td><td>{}</td></tr>)",
                   fully_researched(*row.blueprint) ? R"( class="dim")" : "",
                   name == result.names.end() ? std::to_string(row.blueprint->type_id) : base::escape_html(name->second),
                   base::escape_html(row.owner->name), row.blueprint->material_efficiency,
                   row.blueprint->time_efficiency, next_step(result, *row.blueprint, researcher));
  }
  return rows;
}

std::string researcher_rows(const IndustryScanResult& result, const std::vector<const IndustryPilot*>& researchers) {
  std::string rows;
  for (const IndustryPilot* pilot : researchers) {
    int32_t lab_operation = level(result, *pilot, "Laboratory Operation");
    // One slot comes without skills and each level of the two skills adds one, each skill held to
    // 0 to 5. Levels 4 and 2 give 7 slots, and 11 is the most.
    int32_t slots = 1 + std::clamp(lab_operation, 0, 5) +
                    std::clamp(level(result, *pilot, "Advanced Laboratory Operation"), 0, 5);
    fmt::format_to(std::back_inserter(rows),
                   R"(<tr><td>{}</td><td class="num">{}</td><td class="num">{}</td><td class="num">{}</td>)"
                   R"(<td class="num">{}</td><td class="num">{} / {}</td></tr>)",
                   base::escape_html(pilot->name), level(result, *pilot, "Science"), level(result, *pilot, "Research"),
                   level(result, *pilot, "Metallurgy"), lab_operation, pilot->active_other_jobs, slots);
  }
  return rows;
}

// The statement must stand on a row. A null in any column or a system out of reach gives no lab,
// so one odd row doesn't end the list.
std::optional<NpcLab> read_lab(const SQLite::Statement& query, const JumpDepths& reach) {
  std::optional<int64_t> system = column_integer(query, 0);
  std::optional<std::string> name = column_text(query, 1);
  std::optional<double> security = column_number(query, 2);
  std::optional<std::string> operation = column_text(query, 3);
  if (!system || !name || !security || !operation) return std::nullopt;
  auto jumps = reach.find(*system);
  if (jumps == reach.end()) return std::nullopt;
  return NpcLab{std::move(*name), *security, jumps->second, std::move(*operation)};
}

// The nearest high-sec systems with a lab, each once; none without the universe database.
std::vector<NpcLab> nearest_labs(int64_t home_system) {
  auto db = open_industry_sde();
  if (!db) return {};
  std::vector<NpcLab> labs;
  try {
    SQLite::Statement query(**db, HIGHSEC_LABS);
    const JumpDepths reach = highsec_systems_within(home_system, LAB_JUMPS);
    while (query.executeStep()) {
      if (auto lab = read_lab(query, reach)) labs.push_back(std::move(*lab));
    }
  } catch (const std::exception&) {
    return {};
  }
  // The name in the key puts a system's rows side by side, as they share the same jumps, which
  // `unique` needs because it only compares neighbours. The stable sort keeps the query's first
  // row for each system.
  std::ranges::stable_sort(labs, [](const NpcLab& a, const NpcLab& b) {
    return std::tie(a.jumps, a.system) < std::tie(b.jumps, b.system);
  });
  auto repeats = std::ranges::unique(labs, [](const NpcLab& a, const NpcLab& b) { return a.system == b.system; });
  labs.erase(repeats.begin(), repeats.end());
  // Cutting after the repeats are gone gives up to six different systems.
  if (labs.size() > LABS_LISTED) labs.resize(LABS_LISTED);
  return labs;
}

std::string places(const IndustryScanResult& result) {
  std::string entries;
  for (const auto& [id, name] : result.structure_names) {
    fmt::format_to(std::back_inserter(entries),
                   R"(<dt><b>{}</b><br><span class="muted small">you researched or copied here</span></dt>)"
                   R"(<dd>structure</dd>)",
                   base::escape_html(name));
  }
  for (const NpcLab& lab : nearest_labs(result.home_system)) {
    fmt::format_to(std::back_inserter(entries),
                   R"(<dt>{} · {}<br><span class="muted small">NPC lab · {} · {:.1f}</span></dt>)"
                   R"(<dd>ME · TE · copy</dd>)",
                   base::escape_html(lab.system), base::escape_html(lab.operation),
                   base::format_count(lab.jumps, "jump"), lab.security);
  }
  return entries;
}

}  // namespace

std::string render_research_tab(const IndustryScanResult& result) {
  const std::vector<const IndustryPilot*> researchers = researchers_of(result);
  const IndustryPilot* best = best_researcher(result, researchers);
  const Originals originals = profitable_originals(result);
  const auto hidden = static_cast<int64_t>(originals.hidden);
  // Starts with a space because it follows a full stop in the paragraph, and is empty when nothing
  // is hidden.
  std::string hiding = hidden > 0 ? fmt::format(" Hiding {} whose {} sell at a profit.",
                                                base::format_count(hidden, "original"),
                                                base::noun_for(hidden, "product doesn't", "products don't"))
                                  : "";
  return fmt::format(
      R"(<div class="grid"><section class="panel"><header><h2>Your blueprint originals</h2><span class="sub">ME )"
      R"(first: it saves materials on every run</span></header><div class="scroll"><table class="sortable"><thead>)"
      R"(<tr><th>Blueprint</th><th>Owner</th><th class="num">ME</th><th class="num">TE</th><th>Next</th></tr></thead>)"
      R"(<tbody>{}</tbody></table></div><p class="muted small body">Times are estimates for {} (Metallurgy cuts ME )"
      R"(time, Research cuts TE time), before any structure bonus. A bought BPO arrives at ME 0: research it before )"
      R"(the Build list's ME 10 numbers hold.{}</p></section><section class="panel"><header><h2>Where to research)"
      R"(</h2></header><div class="body"><dl class="kv">{}</dl><h3>Researchers</h3><table><thead><tr><th>Pilot</th>)"
      R"(<th class="num">Science</th><th class="num">Research</th><th class="num">Metallurgy</th><th class="num">Lab )"
      R"(Op</th><th class="num">Busy / slots</th></tr></thead><tbody>{}</tbody></table></div></section></div>)",
      original_rows(result, originals.kept, best), best ? base::escape_html(best->name) : "an untrained pilot", hiding,
      places(result), researcher_rows(result, researchers));
}

}  // namespace brelvix::app
